// Splitting and spreading flights: stragglers, night streams, detached interceptors.
#pragma once

#include <cstdint>

void SpreadFlight(int32_t flight);
void StreamPathfinders(int32_t flight);
void StreamIntruders(int32_t flight);
void SpaceNightStream();
void DivideFlightCheck();
