#include "ui/map/map_view_state.h"

uint16_t gShownWeatherZone;
