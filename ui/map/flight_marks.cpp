/*
 * Chooses the symbol number for a flight in two steps: FlightMarkForScreen decides by screen mode
 * or preference whether the flight is marked at all, then FlightMark picks the symbol from its
 * side, task and mission.
 */
#include "ui/map/flight_marks.h"

#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "ui/kit/screen_art.h"

namespace {
constexpr int32_t kPrefAttackerMarks = 4;
constexpr int32_t kPrefDefenderMarks = 5;
constexpr uint32_t kRecallPick = 10, kPatrolPick = 11, kMovePatrolPick = 12;

bool IsDefender(int32_t f) {
    return gFlightPos[f].side == 1;
}
} // namespace

int32_t FlightMark(int32_t f) {
    if (!IsFlightIndex(f)) return -1;
    const Flight& fl = gFlight[f];
    if (!IsDefender(f)) return fl.taskDone ? 0 : 1;
    switch (fl.missionType) {
    case MISSION_INTERCEPT:
        return 2;
    case MISSION_RETURNING:
        return 3;
    case MISSION_PATROL:
        return 4;
    default:
        return -1;
    }
}

int32_t FlightMarkForScreen(int32_t f, int32_t) {
    if (!IsFlightIndex(f)) return -1;
    const Flight& fl = gFlight[f];
    switch (gScreenMode) {
    case kPatrolPick:
    case kMovePatrolPick:
        // A patrol point only admits the flight; FlightMark still goes by the mission, so a
        // returning flight that has a point gets 3, not 4.
        return IsDefender(f) && fl.patrolX > 0 && fl.patrolY > 0 ? FlightMark(f) : -1;
    case kRecallPick:
        return IsDefender(f) && !fl.taskDone ? FlightMark(f) : -1;
    default: {
        const int32_t word = IsDefender(f) ? kPrefDefenderMarks : kPrefAttackerMarks;
        return gPrefs.word[word] >= 1 ? FlightMark(f) : -1;
    }
    }
}
