/*
 * Works out which defender units and patrols can go to a point or against a raid, and keeps the
 * tallies between raids and the fighters chasing them. The two Gather functions filter by
 * readiness and reach, set the launch count and hand back rows sorted by distance. The field
 * interceptLink has two meanings: on a defender flight it is the slot of the raid it chases, on a
 * raid flight it is the number of planes sent against it. LeaveIntercept and RecallAllDefenders
 * therefore read a defender's link before clearing it, to find the tallies its planes must leave.
 */
#include "ui/action/defender_orders.h"

#include <algorithm>

#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/fuel_range.h"

namespace {

constexpr int32_t kPatrolHalfSide = 2;
constexpr int32_t kPatrolRangeAltitude = 10000;

// Every slot: a flight waiting on the ground lies beyond the count of the
// flights on the map.
int32_t FlightEnd() {
    return kFlightSlots;
}

// A defender unit that has arrived, with ready planes at a base on the map.
bool MayLaunch(int32_t g) {
    const Group& group = gGroup[g];
    if (group.planeType <= 0 || group.side != 1 || PlanesByStatus(group, PLANE_READY) == 0) return false;
    if (!HasArrived(group)) return false;
    // The base index is tested before it is used to look up the position.
    if (!IsLocationIndex(group.base)) return false;
    const LocationPos& at = gLocationPos[group.base];
    return InMapBounds(at.x, at.y);
}

// The combat range has to cover twice the distance: with a range of 600 a distance of 300 passes
// and 301, doubled to 602, does not. The doubling is done in 64 bits so that a large distance
// cannot overflow.
bool InReach(int32_t type, int32_t altitude, int32_t distance) {
    return 2 * int64_t(distance) <= int64_t(GetCombatRange(type, altitude));
}

void Order(std::vector<DefenderCandidate>& rows) {
    // The real distance orders the rows, however far: a stable sort keeps
    // groups before patrols and each in index order at one distance.
    std::stable_sort(rows.begin(), rows.end(), [](const DefenderCandidate& a, const DefenderCandidate& b) {
        return a.distance < b.distance;
    });
}

// Subtracts but stops at 0. Without the test 3 less 5 would wrap round to 65534 in the unsigned
// tally.
uint16_t Less(uint16_t tally, int32_t n) {
    return uint16_t(n >= tally ? 0 : tally - n);
}

} // namespace

// Planes are offered in twos or fours: 3 ready give 2, and 7 give 4. A single plane is offered
// alone, and 0 stays 0.
int32_t PatrolLaunchCount(int32_t ready) {
    if (ready < 2) return ready;
    return ready < 4 ? 2 : 4;
}

// When gGameSelect is 0 up to three planes are offered, so 2 ready give 2 and 5 give 3; otherwise
// the patrol steps apply.
int32_t InterceptLaunchCount(int32_t ready) {
    if (gGameSelect != 0) return PatrolLaunchCount(ready);
    return ready < 3 ? ready : 3;
}

bool IsDefenderFlight(int32_t f) {
    return f >= kFirstDefenderSlot && f < kFlightSlots && gFlightPos[f].side == 1 &&
           gFlight[f].planeCount > 0 && gFlight[f].planeType > 0;
}

// Slot 0 is refused, which fits interceptLink, where 0 means that no raid is chased.
bool IsRaidFlight(int32_t f) {
    return f > 0 && f < kFlightSlots && gFlightPos[f].side != 1;
}

std::vector<DefenderCandidate> GatherPatrolCandidates(int32_t x, int32_t y) {
    std::vector<DefenderCandidate> rows;
    for (int32_t g = 0; g < kGroupSlots; g++) {
        if (!MayLaunch(g)) continue;
        const Location& base = gLocation[gGroup[g].base];
        const int32_t d = MapDistance(x, y, base.x, base.y);
        // Reach is measured at the fixed patrol altitude, whereas GatherInterceptCandidates uses
        // the altitude of the raid.
        if (!InReach(gGroup[g].planeType, kPatrolRangeAltitude, d)) continue;
        rows.push_back({g, -1, d, PatrolLaunchCount(PlanesByStatus(gGroup[g], PLANE_READY))});
    }
    Order(rows);
    return rows;
}

std::vector<DefenderCandidate> GatherInterceptCandidates(int32_t raidFlight) {
    std::vector<DefenderCandidate> rows;
    if (!IsRaidFlight(raidFlight)) return rows;
    const FlightPos& raid = gFlightPos[raidFlight];
    const int32_t altitude = gFlight[raidFlight].altitude;
    for (int32_t g = 0; g < kGroupSlots; g++) {
        if (!MayLaunch(g)) continue;
        const Location& base = gLocation[gGroup[g].base];
        const int32_t d = MapDistance(raid.x, raid.y, base.x, base.y);
        if (!InReach(gGroup[g].planeType, altitude, d)) continue;
        rows.push_back({g, -1, d, InterceptLaunchCount(PlanesByStatus(gGroup[g], PLANE_READY))});
    }
    for (int32_t f = kFirstDefenderSlot; f < FlightEnd(); f++) {
        // Patrols already in the air join the list, measured from where they are now. Flights on
        // another mission, such as those returning, are passed over. Their launch count is 0, so
        // they get no launch button.
        if (!IsDefenderFlight(f) || gFlight[f].missionType != MISSION_PATROL) continue;
        const int32_t d = MapDistance(raid.x, raid.y, gFlightPos[f].x, gFlightPos[f].y);
        if (!InReach(gFlight[f].planeType, altitude, d)) continue;
        rows.push_back({gFlight[f].group, f, d, 0});
    }
    Order(rows);
    return rows;
}

// The link is copied before it is cleared, since it is the one way to the raid. A link of 0 or out
// of range is just cleared. If the target has no valid raid record, its flight tally alone is
// reduced.
void LeaveIntercept(int32_t f) {
    Flight& flight = gFlight[f];
    const int32_t t = flight.interceptLink;
    flight.interceptLink = 0;
    if (t <= 0 || t >= kFlightSlots) return;
    Flight& target = gFlight[t];
    target.interceptLink = Less(target.interceptLink, flight.planeCount);
    if (IsRaidIndex(target.raid))
        gRaid[target.raid].interceptorCount = Less(gRaid[target.raid].interceptorCount, flight.planeCount);
}

// The mission is set and the square laid before SetCourse runs, so the course is set with the new
// way points in place.
void ReturnToPatrol(int32_t f) {
    Flight& flight = gFlight[f];
    flight.missionType = MISSION_PATROL;
    flight.moveMode = 1;
    LayPatrolSquare(f, kPatrolHalfSide);
    SetCourse(f);
}

void RecallAllDefenders() {
    for (int32_t f = kFirstDefenderSlot; f < FlightEnd(); f++) {
        if (gFlight[f].planeCount <= 0 || gFlightPos[f].side != 1) continue;
        Flight& flight = gFlight[f];
        const int32_t t = flight.interceptLink;
        // A tally smaller than the flight's planes is left as it is.
        if (t > 0 && t < kFlightSlots) {
            Flight& target = gFlight[t];
            Raid* raid = IsRaidIndex(target.raid) ? &gRaid[target.raid] : nullptr;
            // Both tallies must be large enough before either is touched, so they change together
            // or not at all: 4 planes against a flight tally of 6 and a raid count of 3 change
            // neither. LeaveIntercept differs, stopping each tally at 0.
            if (flight.planeCount <= target.interceptLink &&
                (raid == nullptr || flight.planeCount <= raid->interceptorCount)) {
                target.interceptLink = uint16_t(target.interceptLink - flight.planeCount);
                if (raid != nullptr)
                    raid->interceptorCount = uint16_t(raid->interceptorCount - flight.planeCount);
            }
        }
        // The link goes even when the tallies were left alone, so a flight on its way home no
        // longer points at a raid.
        flight.interceptLink = 0;
        SendFlightHome(f);
    }
}

// The steps down have a floor of their own: 43 takes 200 to 100 but leaves 150 as it is, and 44
// needs at least 2000. The steps up rely on the clamp at the end, where 45000 + 10000 becomes
// 50000. Other ids change nothing but still pass through the clamp.
int32_t StepPatrolAltitude(int32_t altitude, int32_t id) {
    switch (id) {
    case 40:
        altitude += 100;
        break;
    case 41:
        altitude += 1000;
        break;
    case 42:
        altitude += 10000;
        break;
    case 43:
        if (altitude >= 200) altitude -= 100;
        break;
    case 44:
        if (altitude >= 2000) altitude -= 1000;
        break;
    case 45:
        altitude = 5000;
        break;
    default:
        break;
    }
    return std::clamp(altitude, 0, kMaxPatrolAltitude);
}

const char* DoctrineCode(int32_t group) {
    static const char* const kCodes[6] = {"", "DF", "BF", "DB", "BB", "RK"};
    if (!IsGroupIndex(group)) return "";
    const Group& g = gGroup[group];
    const int16_t hq = GetGroupHQ(group);
    if (!IsLocationIndex(hq) || !IsPlaneTypeIndex(g.planeType)) return "";
    // The doctrine is kept per headquarters and plane type, so groups of one type under one
    // headquarters show the same code. Values of 6 and up give an empty text, as does 0.
    const uint32_t code = gHQDoctrine[hq].doctrine[g.planeType];
    return code < 6 ? kCodes[code] : "";
}
