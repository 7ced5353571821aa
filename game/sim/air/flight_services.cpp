#include "game/sim/air/flight_services.h"

// These arrive with the flight services of the action phase.
void RelinkFlightAircraft(int32_t, int32_t) {}
void ReleaseEmptyFlight(int32_t) {}
