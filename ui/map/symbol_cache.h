// Map symbols drawn from prepared copies: a sprite turned and scaled once
// for its angle and scale, with the runs of its opaque pixels, so that a
// frame of many flights and clouds copies runs instead of turning,
// stretching and testing each pixel again.
#pragma once

#include <cstdint>

#include "engine/display.h"

// Draws image id by its hot spot at (x, y), turned by angle degrees and
// scaled (n/4000); false when the image is not loaded.
bool DrawSymbol(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale, const EngRect* clip);
// Draws image id unturned, scaled (n/4000), blended at opacity (0..128) by
// its hot spot at (x, y), as DrawImageBlended does; false when not loaded.
bool DrawSymbolBlended(int32_t id, int32_t x, int32_t y, int32_t opacity, int32_t scale, const EngRect* clip);
// Groups of unturned symbols: ids[i] at (x + dx[i], y + dy[i]), the same
// layout seen again and again (the puffs of a cloud cell).
constexpr int32_t kSymbolGroupMax = 8;
struct SymbolGroup {
    int32_t x, y, count;
    int32_t ids[kSymbolGroupMax], dx[kSymbolGroupMax], dy[kSymbolGroupMax];
};
// Draws the groups in order, as DrawSymbol would draw their symbols one by
// one, each group from one composed copy once seen.
void DrawSymbolGroups(const SymbolGroup* groups, int32_t count, int32_t scale, const EngRect* clip);
// Forgets the prepared copies (the images they came from changed).
void ClearSymbolCache();
