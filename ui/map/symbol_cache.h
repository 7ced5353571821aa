// Map symbols drawn from prepared copies: a sprite turned and scaled once
// for its angle and scale, so that a frame of many flights and clouds draws
// plain keyed copies instead of turning and stretching each one again.
#pragma once

#include <cstdint>

#include "engine/display.h"

// Draws image id by its hot spot at (x, y), turned by angle degrees and
// scaled (n/4000); false when the image is not loaded.
bool DrawSymbol(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale, const EngRect* clip);
// Draws the unturned symbols ids[i] at (x + dx[i], y + dy[i]) in order, as
// DrawSymbol would one by one, from one composed copy of the group.
constexpr int32_t kSymbolGroupMax = 8;
void DrawSymbolGroup(const int32_t* ids, const int32_t* dx, const int32_t* dy, int32_t count, int32_t x,
                     int32_t y, int32_t scale, const EngRect* clip);
// Forgets the prepared copies (the images they came from changed).
void ClearSymbolCache();
