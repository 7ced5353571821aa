#include "game/sim/air/splitting.h"

// These arrive with the splitting of flights.
void SpreadFlight(int32_t) {}
void StreamPathfinders(int32_t) {}
void StreamIntruders(int32_t) {}
void SpaceNightStream() {}
void DivideFlightCheck() {}
