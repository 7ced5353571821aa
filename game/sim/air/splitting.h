// Splitting and spreading flights: stragglers, night streams, detached interceptors.
#pragma once

#include <cstdint>

// Filling a flight split off from another: both plane chains rebuilt (the
// old flight's first), the old position and heading taken over, and the
// speeds of the new flight and then the old one recomputed.
void RelinkSplit(int32_t flight, int32_t j);
void CopyPosition(int32_t from, int32_t to, uint8_t hidden);
void SetSplitSpeeds(int32_t j, int32_t flight);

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
