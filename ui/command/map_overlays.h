// Lines and boxes drawn over the strategic map, and the highlighted place.
#pragma once

#include <cstdint>

// 1 when the line is stored, 0 when the list is full.
int32_t AddMapLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void ClearMapLines();
// Marks a place and, with the centre flag, brings it into view.
void HighlightTarget(int32_t location, int32_t centre);
