// Effects the action phase shows on the strategic map: highlighted flights
// and raids, explosions and paced pauses.
#pragma once

#include <cstdint>

#include "ui/map/map_highlights.h"

// count explosions within 5 map units of (x, y).
void ShowExplosions(int32_t x, int32_t y, int32_t count);
// count explosions scattered within spread map units of (x, y).
void ShowExplosionsSpread(int32_t x, int32_t y, int32_t count, int32_t spread);
// count small explosions scattered within spread map units of (x, y).
void ShowSmallExplosions(int32_t x, int32_t y, int32_t count, int32_t spread);
// Waits while pumping input; stops early on a quit.
void PauseFor(int32_t milliseconds);
// A pause only while sound effects are on: it paces combat and bombing.
void PauseForSound(int32_t milliseconds);
// Marks the strategic map for a redraw at the next frame.
void RequestMapRedraw();

// The frames an explosion burst shows, for tests: called after each redraw
// with the explosions' frames (-1 before the first).
using ExplosionFrameHook = void (*)(const int32_t* frames, int32_t count);
extern ExplosionFrameHook gExplosionFrameHook;
