// Effects the action phase shows on the strategic map: highlighted flights
// and raids, explosions and paced pauses.
#pragma once

#include <cstdint>

#include "game/screen_calls.h"

// The frames an explosion burst shows, for tests: called after each redraw
// with the explosions' frames (-1 before the first).
using ExplosionFrameHook = void (*)(const int32_t* frames, int32_t count);
extern ExplosionFrameHook gExplosionFrameHook;
