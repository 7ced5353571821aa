// Splitting and spreading flights: stragglers, night streams, detached interceptors.
#pragma once

#include <cstdint>

void SpreadFlight(int32_t flight);
void StreamPathfinders(int32_t flight);
void StreamIntruders(int32_t flight);
void SpaceNightStream();
void DivideFlightCheck();
// Splits the flight's damaged or low-fuel planes off into a straggler flight.
void DivideFlight(int32_t flight);
// Largest and smallest fuel of the flight's planes above ready.
void FlightFuelRange(int32_t flight, int32_t* most, int32_t* least);
// The planes above ready along the flight's chain, with their largest and smallest damage.
int32_t FlightDamageRange(int32_t flight, int32_t* most, int32_t* least);
// A few planes of the flight fly on as a flight of their own; -1 when none could.
int32_t SplitStreamFlight(int32_t flight);
