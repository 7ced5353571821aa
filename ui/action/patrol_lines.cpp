/*
 * Replaces the map's lines and boxes with marks worked out from the flight tables. Both public
 * functions clear first, scan the slots from kFirstDefenderSlot on and finish by resetting
 * gMapCacheKey. Each wipes the other's marks, so only the last one called shows, and neither draws
 * the map itself.
 */
#include "ui/action/patrol_lines.h"

#include <algorithm>
#include <cstdlib>

#include "game/data/raids_flights.h"
#include "ui/action/defender_orders.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

constexpr uint32_t kLightGreen = 0x80ff80, kWhite = 0xffffff;
constexpr int32_t kOnStation = 10;
constexpr int32_t kOwnBox = 16, kHomeBox = 20;

bool OnMap(const FlightPos& at) {
    return at.x > 1 && at.y > 1;
}

// A unit going home: a white box round it, its way-points joined and a spot
// at the end.
void MarkCourseHome(int32_t flight) {
    const Flight& f = gFlight[flight];
    const FlightPos& at = gFlightPos[flight];
    AddMapBox(at.x, at.y, kWhite, kHomeBox);
    int32_t x = at.x, y = at.y;
    // The way-points end at the first x below 1, or after ten.
    for (int32_t i = 0; i < 10 && f.wayX[i] >= 1; i++) {
        AddMapLine(x, y, f.wayX[i], f.wayY[i], int32_t(kWhite));
        x = f.wayX[i];
        y = f.wayY[i];
    }
    if (x != at.x || y != at.y) AddMapSpot(x, y, kWhite);
}

} // namespace

void DrawPatrolLines() {
    ClearMapLines();
    ClearMapBoxes();
    // Every slot: a flight still on the ground lies beyond the map flights' count.
    const int32_t end = kFlightSlots;
    for (int32_t f = kFirstDefenderSlot; f < end; f++) {
        const Flight& flight = gFlight[f];
        if (flight.patrolX <= 1 || flight.patrolY <= 1 || flight.missionType != MISSION_PATROL) continue;
        const FlightPos& at = gFlightPos[f];
        // Within 10 on both axes counts as arrived: a flight at 100,100 with its point at 108,95
        // gets no mark, with 111,95 it does.
        if (std::abs(at.x - flight.patrolX) <= kOnStation && std::abs(at.y - flight.patrolY) <= kOnStation)
            continue;
        AddMapSpot(flight.patrolX, flight.patrolY, kLightGreen);
        // A flight without a map position still gets its spot, but has no place to start a line
        // from.
        if (OnMap(at)) AddMapLine(at.x, at.y, flight.patrolX, flight.patrolY, int32_t(kLightGreen));
    }
    gMapCacheKey = uint32_t(-1);
}

void MarkRecallableFlights() {
    ClearMapLines();
    ClearMapBoxes();
    for (int32_t f = kFirstDefenderSlot; f < kFlightSlots; f++) {
        const FlightPos& at = gFlightPos[f];
        if (gFlight[f].planeCount <= 0 || at.side != 1 || !OnMap(at)) continue;
        if (gFlight[f].missionType == MISSION_RETURNING)
            MarkCourseHome(f);
        else
            AddMapBox(at.x, at.y, kLightGreen, kOwnBox);
    }
    gMapCacheKey = uint32_t(-1);
}
