#include "game/sim/day_cycle.h"

#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/raids_flights.h"

void ClearRaidsAndFlights() {
    // Cancelling a raid's groups and targets arrives with the raid bookkeeping.
    std::memset(gRaid, 0, sizeof gRaid);
    std::memset(gFlightPos, 0, sizeof gFlightPos);
    std::memset(gFlight, 0, sizeof gFlight);
}

void ClearDailyPilotCounts() {
    std::memset(gPilotsDrawnToday, 0, sizeof gPilotsDrawnToday);
}

// The recount arrives with the day-cycle processes.
void RecountPlaceDefences() {}

// The rest of the bookkeeping arrives with the turn loop.
void SkipIdleTime() {}
void AlertFatigue(int32_t) {}
void ClearPlaneFlightLinks() {}
void UpdateGroupNavAids() {}
void CounterNavigationAids() {}
void ApplyMarkerDamage() {}
int32_t ConsumeOilAndFuel() { return 0; }
