#include "ui/action/patrol_lines.h"

#include <algorithm>
#include <cstdlib>

#include "game/data/raids_flights.h"
#include "ui/action/defender_orders.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {

constexpr uint32_t kLightGreen = 0x80ff80;
constexpr int32_t kOnStation = 10;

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
        if (std::abs(at.x - flight.patrolX) <= kOnStation && std::abs(at.y - flight.patrolY) <= kOnStation)
            continue;
        AddMapSpot(flight.patrolX, flight.patrolY, kLightGreen);
        if (at.x > 1 && at.y > 1)
            AddMapLine(at.x, at.y, flight.patrolX, flight.patrolY, int32_t(kLightGreen));
    }
    gMapCacheKey = uint32_t(-1);
}
