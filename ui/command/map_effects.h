// Effects the action phase shows at a flight: explosions on the map, a
// flight drawn highlighted, and the pause that lets a sound be heard.
#pragma once

#include <cstdint>

// n small explosions scattered within spread map units of (x, y).
void ShowSmallExplosions(int32_t x, int32_t y, int32_t n, int32_t spread);
// n explosions scattered within spread map units of (x, y).
void ShowExplosionsSpread(int32_t x, int32_t y, int32_t n, int32_t spread);
void HighlightFlight(int32_t flight, int32_t level);
void PauseForSound(int32_t milliseconds);
