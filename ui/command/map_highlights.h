// Map highlights, explosions and pauses the action phase shows at flights
// and places.
#pragma once

#include <cstdint>

void HighlightFlight(int32_t flight, int32_t flag);
void HighlightTarget(int32_t location);
// count explosions spread round the map point.
void ShowExplosionsSpread(int32_t x, int32_t y, int32_t count, int32_t spread);
void ShowExplosions(int32_t x, int32_t y, int32_t count);
void PauseFor(int32_t ticks);
void PauseForSound(int32_t milliseconds);
