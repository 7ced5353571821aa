#include "game/sim/air/air_search.h"

// This arrives with air search and sighting.
void AirSearchUnit(int32_t) {}
