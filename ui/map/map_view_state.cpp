#include "ui/map/map_view_state.h"

int32_t gViewX, gViewY;
uint16_t gShownWeatherZone;
