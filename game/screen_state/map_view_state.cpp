#include "game/screen_state/map_view_state.h"

uint16_t gShownWeatherZone;
