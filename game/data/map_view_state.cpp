/*
 * Provides the storage for one 16-bit unsigned global, zero at program start.
 */
#include "game/data/map_view_state.h"

uint16_t gShownWeatherZone;
