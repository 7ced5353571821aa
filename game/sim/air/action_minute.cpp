/*
 * Paces the action phase and decides when its day is over. OneMinute asks TickGate whether a tick
 * is due and only then records the replay minute, moves the flights, runs the minute's step and
 * updates the weather, so the tick count and the simulation advance together. AllRaidsComplete
 * needs both the raid list and the flight count to be clear before the final clock limit.
 */
#include "game/sim/air/action_minute.h"

#include "app/trace_stack.h"
#include "engine/display.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

uint32_t gTickCount;

namespace {

uint32_t gLastTickMs;

constexpr int16_t kLastActionClock = 2160; // 12:00 of the next day
constexpr int16_t kMidnight = 1440;

} // namespace

bool TickGate() {
    const uint32_t now = GetTickMs();
    const int32_t delay = gPrefs.word[PREF_TICK_MS];
    // Elapsed time rather than a sum, so the gate survives the clock wrapping.
    if (now - gLastTickMs < static_cast<uint32_t>(delay > 0 ? delay : 0) || gPaused != 0) return false;
    gTickCount += 1;
    gLastTickMs = GetTickMs();
    return true;
}

bool OneMinute() {
    PushDStack("In One Minute%367@");
    const bool ran = TickGate();
    if (ran) {
        RecordReplayMinute();
        {
            const FlightPlaneScope planesByFlight;
            // One list of live slots serves the movement and the minute's step.
            const LiveFlightScope liveFlights;
            MoveAll();
            MinuteStep();
        }
        UpdateWeather();
        // A time step of 4 gives a cadence of 6, so clouds update on ticks 6, 12 and 18. A step of
        // 10 or more skips the update, which also keeps the modulo from dividing by zero.
        const int32_t cadence = 10 - gTimeStep;
        if (cadence > 0 && gTickCount % static_cast<uint32_t>(cadence) == 0) UpdateClouds(0);
    }
    PopDStack();
    return ran;
}

bool AllRaidsComplete() {
    PushDStack("In AllRaidsComplete%244@");
    bool done = true;
    if (gClock < kLastActionClock) {
        if (gClock > kMidnight && gDaylight > 99) SendAllFlightsHome();
        // A raid starting at 600 with a time step of 5 holds the day open until the clock reaches
        // 606.
        for (int32_t r = 0; r < kRaidSlots && done; ++r)
            if (gRaid[r].startMinute + gTimeStep >= gClock) done = false;
        if (done) {
            RecountFlights();
            done = gFlightCount == 0;
        }
    }
    SetMessageFont();
    if (done) ShowMessage(1, gClock < 300 ? "NO MISSIONS TODAY%245@" : "ALL MISSIONS COMPLETED%246@");
    PopDStack();
    return done;
}

void SendAllFlightsHome() {
    for (int32_t i = 1; i < kFlightSlots; ++i) {
        if (gFlightPos[i].x <= 0 || gFlightPos[i].y <= 0) continue;
        gFlight[i].missionType = MISSION_RETURNING;
        gFlight[i].routedHome = 1;
        SendFlightHome(i);
    }
}
