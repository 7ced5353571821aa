// Results of the last map pick of flights.
#pragma once

#include <cstdint>

constexpr int32_t kPickFlightSlots = 1000;

extern uint32_t gPickFlights[kPickFlightSlots];
extern uint32_t gPickFlightCount;
