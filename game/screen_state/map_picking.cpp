#include "game/screen_state/map_picking.h"

uint32_t gPickFlights[kPickFlightSlots];
uint32_t gPickFlightCount;
