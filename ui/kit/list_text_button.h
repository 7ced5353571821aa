// A text button in a list pane's row, drawn in the screen's text colours:
// the engine's label colours are made for a grey plate, and on the dark tab
// a row's "launch" or base name would not be seen.
#pragma once

#include <cstdint>

// colour: the text palette entry of the row (4 normal, 7 chosen).
// A text button on the screen itself, in the same colours.
void AddPlainTextButton(int32_t id, int32_t x, int32_t y, int32_t colour, const char* text);
void AddListTextButton(int32_t pane, int32_t id, int32_t x, int32_t y, int32_t colour, const char* text);
