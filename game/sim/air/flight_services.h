// Flight upkeep: plane chains and releasing empty flights.
#pragma once

#include <cstdint>

void RelinkFlightAircraft(int32_t a, int32_t b);
void ReleaseEmptyFlight(int32_t flight);
