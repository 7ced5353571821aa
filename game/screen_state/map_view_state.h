// Map view state saved with the game: the view origin and the weather zone
// whose report is shown.
#pragma once

#include <cstdint>

// The view origin gViewX, gViewY (view units at the map window's top-left)
// is the engine's, which the tile drawing reads.
#include "engine/tile_list.h"

extern uint16_t gShownWeatherZone;
