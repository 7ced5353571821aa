// Map view state saved with the game: the view origin and the weather zone
// whose report is shown.
#pragma once

#include <cstdint>

extern int32_t gViewX, gViewY; // map coordinates of the map window's top-left
extern uint16_t gShownWeatherZone;
