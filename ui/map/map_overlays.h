// What the map screens draw over the strategic map: the route lines and the
// box list, the map itself, flight headings and the input poll between steps.
#pragma once

#include <cstdint>

constexpr int32_t kNoFlight = -1;

// 1 when the line is stored, 0 when the list is full.
int32_t AddMapLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
void ClearMapLines();
void ClearMapBoxes();
// Marks a place and, with the centre flag, brings it into view.
void HighlightTarget(int32_t location, int32_t centre);
// A box of size 15 at the map point.
void AddMapSpot(int32_t x, int32_t y, uint32_t colour);
// Draws the side's map view; flight is the one to show as moved, or kNoFlight.
void DrawMap(int32_t side, int32_t flag, int32_t flight);
// Heading in whole degrees 0..359 from the first point to the second.
int32_t GetHeading(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Reads input at most every 125 ms so the window stays alive during a tick.
void PollInputTick();
// The font of the message panel.
void SetMessageFont();
