#include "game/data/raids_flights.h"

Raid gRaid[kRaidSlots];
Flight gFlight[kFlightSlots];
FlightPos gFlightPos[kFlightSlots];
FlightPos gFlightPosPrev[kFlightSlots];
uint32_t gFlightCount;

const char* const kRaidKindNames[6] = {
    "", "Bombing Mission", "Night Bombing Mission", "Recon Mission", "Fighter Sweep", "Night Intruder Mission",
};
