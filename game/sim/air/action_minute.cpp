#include "game/sim/air/action_minute.h"

#include "game/data/campaign_block.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"

uint32_t gTickCount;

// The wall-clock delay between ticks arrives with the action minute.
bool TickGate() {
    if (gPaused) return false;
    gTickCount += 1;
    return true;
}

// Until flights move, a tick only advances the clock.
bool OneMinute() {
    if (!TickGate()) return false;
    gClock = static_cast<int16_t>(gClock + gTimeStep);
    gMinute = static_cast<int16_t>(gMinute + gTimeStep);
    if (gMinute > 59) {
        gMinute = static_cast<int16_t>(gMinute - 60);
        gHour = static_cast<int16_t>(gHour + 1 > 23 ? 0 : gHour + 1);
    }
    return true;
}

bool AllRaidsComplete() {
    if (gClock >= 2160) return true;
    for (int32_t r = 0; r < kRaidSlots; ++r)
        if (gRaid[r].startMinute + gTimeStep >= gClock) return false;
    RecountFlights();
    return gFlightCount == 0;
}

void SendAllFlightsHome() {}
