#include "game/sim/air/splitting.h"

#include <algorithm>
#include <iterator>

#include "app/trace_stack.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/fuel_range.h"

namespace {

constexpr int32_t kStreamStartMinute = 1140; // 19:00
constexpr int32_t kFirstRaidFlight = 200;
constexpr int32_t kMaxSplits = 50;

bool IsNight() {
    return gDaylight < 50;
}

bool SplitsInThrees(int32_t type) {
    return type == 231 || type == 232;
}

uint32_t PlaneBound() {
    return std::min<uint32_t>(gPlaneCount, kPlaneSlots);
}

// Planes of the flight at or above the given status, by the planes' own links.
int32_t CountFlightPlanes(int32_t flight, int32_t status) {
    int32_t n = 0;
    ForEachFlightPlaneSlot(flight, PlaneBound(), [&](uint32_t i) {
        if (gPlane[i].flight == flight && gPlane[i].status >= status) ++n;
        return true;
    });
    return n;
}

// fn(i, plane) for each plane from slot 0 up that may fly in the flight, in
// ascending order, until fn returns false; fn checks the plane's flight.
template <typename Fn> void ForEachPlaneSlotFrom0(int32_t flight, Fn fn) {
    const uint32_t end = PlaneBound();
    if (end == 0 || !fn(0u, gPlane[0])) return;
    ForEachFlightPlaneSlot(flight, end, [&](uint32_t i) { return fn(i, gPlane[i]); });
}

// The split flight's share of its raid's task: the route the flight it left flies.
void FollowOldRoute(int32_t j, int32_t flight) {
    Flight& n = gFlight[j];
    const Flight& f = gFlight[flight];
    n.targetX = f.targetX;
    n.targetY = f.targetY;
    n.moveMode = f.moveMode;
    n.leader = -1;
    std::copy(std::begin(f.wayX), std::end(f.wayX), std::begin(n.wayX));
    std::copy(std::begin(f.wayY), std::end(f.wayY), std::begin(n.wayY));
    n.legStartX = n.legEndX = gFlightPos[j].x;
    n.legStartY = n.legEndY = gFlightPos[j].y;
    if (n.wayX[0] > 0) SetCourse(j);
}

bool StreamGates(int32_t flight) {
    const Flight& f = gFlight[flight];
    return gGameSelect == 1 && gFlightPos[flight].side == 0 && IsRaidIndex(f.raid) &&
           gRaid[f.raid].startMinute >= kStreamStartMinute;
}

void StreamOut(int32_t flight, uint32_t feet, int32_t keep) {
    uint32_t delay = feet;
    for (int32_t k = 0; k < kMaxSplits && gFlight[flight].planeCount > keep; ++k) {
        const int32_t j = SplitStreamFlight(flight);
        if (j < 0) return;
        if (j > 0) {
            gFlight[j].moveDelay = static_cast<int32_t>(delay);
            delay += feet;
        }
    }
}

} // namespace

// Both chains rebuilt: the old flight's planes above ready, then the new flight's.
void RelinkSplit(int32_t flight, int32_t j) {
    RelinkFlightAircraft(flight, j);
    RelinkFlightAircraft(j, j);
}

void CopyPosition(int32_t from, int32_t to, uint8_t hidden) {
    FlightPos& p = gFlightPos[to];
    const FlightPos& q = gFlightPos[from];
    p.side = q.side;
    p.hidden = hidden;
    p.typeCode = q.typeCode;
    p.x = q.x;
    p.y = q.y;
    gFlightHeading[to] = gFlightHeading[from];
    gFlight[to].originX = q.x;
    gFlight[to].originY = q.y;
}

void SetSplitSpeeds(int32_t j, int32_t flight) {
    CalcFlightBestSkill(j);
    CalcFlightSpeed(j);
    CalcFlightSpeed(flight);
}

namespace {

// The fuel and damage ranges and count of the planes above ready along the chain, from one walk;
// relinking first a chain whose first plane is not the flight's.
struct ChainRanges {
    int32_t mostFuel = 0, leastFuel = 99999, mostDamage = 0, leastDamage = 100, count = 0;
};

ChainRanges FlightChainRanges(int32_t flight, bool relink) {
    ChainRanges r;
    if (!IsFlightIndex(flight) || gPlane == nullptr) return r;
    const int32_t first = gFlight[flight].firstPlane;
    if (relink && (!IsPlaneIndex(first) || gPlane[first].flight != flight))
        RelinkFlightAircraft(flight, flight);
    if (gFlight[flight].firstPlane == 0) return r;
    ForEachChainPlane(flight, [&](int32_t, Plane& p) {
        ++r.count;
        r.mostFuel = std::max(r.mostFuel, p.fuel);
        r.leastFuel = std::min(r.leastFuel, p.fuel);
        r.mostDamage = std::max<int32_t>(r.mostDamage, p.damage);
        r.leastDamage = std::min<int32_t>(r.leastDamage, p.damage);
    });
    return r;
}

// FlightDamageRange(...) != 0: the chain's walk meets its first plane.
bool ChainHasPlane(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr) return false;
    const int32_t first = gFlight[flight].firstPlane;
    return first >= 1 && first < kPlaneSlots && gPlane[first].flight == flight &&
           gPlane[first].status > PLANE_READY;
}

} // namespace

void FlightFuelRange(int32_t flight, int32_t* most, int32_t* least) {
    const ChainRanges r = FlightChainRanges(flight, true);
    *most = r.mostFuel;
    *least = r.leastFuel;
}

int32_t FlightDamageRange(int32_t flight, int32_t* most, int32_t* least) {
    const ChainRanges r = FlightChainRanges(flight, false);
    *most = r.mostDamage;
    *least = r.leastDamage;
    return r.count;
}

void DivideFlightCheck() {
    PushDStack("in DivideFlightCheck.1%4528@");
    // Dividing hands out slots, which the walk meets, and moves the count, read at each flight.
    SlotWalk walk(LiveFlightSlots());
    for (int32_t flight = walk.Next(-1);
         static_cast<uint32_t>(flight) < gFlightCount && flight < kFlightSlots; flight = walk.Next(flight)) {
        const Flight& f = gFlight[flight];
        if (f.planeType < 1 || !IsPlaneTypeIndex(f.planeType)) continue;
        if (f.planeCount < 1 || f.missionType == MISSION_RETURNING) {
            SetDStackTop("in DivideFlightCheck.5%4532@");
            if (!ChainHasPlane(flight)) ReleaseEmptyFlight(flight);
            continue;
        }
        SetDStackTop("in DivideFlightCheck.2%4529@");
        // The fuel range, then the damage range: the second walk would see the chain the first left.
        const ChainRanges ranges = FlightChainRanges(flight, true);
        const int32_t mostFuel = ranges.mostFuel, leastFuel = ranges.leastFuel;
        const int32_t mostDamage = ranges.mostDamage, leastDamage = ranges.leastDamage;
        if (ranges.count == 0) {
            SetDStackTop("in DivideFlightCheck.3%4530@");
            CheckRaidLead(flight);
            ReleaseEmptyFlight(flight);
            continue;
        }
        SetDStackTop("in DivideFlightCheck.4%4531@");
        const PlaneType& type = gPlaneType[f.planeType];
        const int32_t d = type.durability, base = type.fuel;
        if ((leastDamage * 4 < d && mostDamage * 4 >= d) ||
            (IsNight() && mostDamage > 2 && f.planeCount > 1) ||
            (leastFuel * 2 < base && mostFuel * 2 >= base))
            DivideFlight(flight);
    }
    RecountFlights();
    PopDStack();
}

void DivideFlight(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr || !IsPlaneTypeIndex(gFlight[flight].planeType)) return;
    const int32_t j = AllocFlight();
    if (j < 0) return;
    PushDStack("in DivideFlight%4533@");
    Flight& f = gFlight[flight];
    const PlaneType& type = gPlaneType[f.planeType];
    // The last flying plane stays, so the old flight never ends up empty.
    int32_t left = CountFlightPlanes(flight, PLANE_FLYING);
    int32_t moved = 0;
    ForEachPlaneSlotFrom0(flight, [&](uint32_t i, Plane& p) {
        if (left <= 1) return false;
        if (p.flight != flight || p.status != PLANE_FLYING) return true;
        const bool hurt = p.damage * 4 >= type.durability || (IsNight() && p.damage > 2);
        if (!hurt && !(f.damagedCount == 0 && p.fuel * 2 < type.fuel)) return true;
        p.flight = static_cast<uint16_t>(j);
        NotePlaneFlight(static_cast<int32_t>(i));
        ++moved;
        --left;
        return !IsNight();
    });
    if (f.damagedCount > 0)
        f.damagedCount = 0;
    else
        f.lowFuelCount = 0;
    if (moved == 0) {
        PopDStack();
        return;
    }
    Flight& n = gFlight[j];
    f.planeCount = static_cast<int16_t>(f.planeCount - moved);
    f.plotStrength = static_cast<int16_t>(std::max(0, f.plotStrength - moved));
    n.planeType = f.planeType;
    RelinkSplit(flight, j);
    n.planeCount = n.plotStrength = static_cast<int16_t>(moved);
    n.lowFuelCount = n.damagedCount = 0;
    n.leader = -1;
    n.minutesAloft = f.minutesAloft;
    std::copy(std::begin(f.photoReport), std::end(f.photoReport), std::begin(n.photoReport));
    CopyPosition(flight, j, gFlightPos[flight].side == 0 ? 1 : 0);
    RecountFlights();
    n.altitude = f.altitude;
    n.orderedAltitude = f.orderedAltitude;
    n.group = f.group;
    n.straggler = 1;
    n.raid = -1;
    ReturnRaidFlight(j);
    n.raid = f.raid;
    NoteFlightRaid(j);
    n.attackDoctrine = f.attackDoctrine;
    n.detection = f.detection;
    n.idLevel = f.idLevel;
    n.disruption = f.disruption;
    n.patrolX = f.patrolX;
    n.patrolY = f.patrolY;
    n.fullSpeedMinutes = f.fullSpeedMinutes;
    SetDStackTop("in SetFlightSpeed%4534@");
    SetSplitSpeeds(j, flight);
    PopDStack();
}

void SpaceNightStream() {
    const uint32_t step = FeetTravelled(200, 2);
    // One pass over the flights: each belongs to one raid, and each raid's
    // delays grow in flight order as a pass per raid would give them.
    uint32_t delay[kRaidSlots] = {};
    ForEachListedSlot(LiveFlightSlots(), kFlightSlots, [&](int32_t i) {
        Flight& f = gFlight[i];
        const int32_t r = f.raid;
        if (i < kFirstRaidFlight || r < 1 || r >= kRaidSlots || gRaid[r].night != 1 || gRaid[r].complete != 0)
            return true;
        if (f.missionType != MISSION_BOMBING || f.planeType < 1 || f.planeCount < 1 || f.moveDelay >= 0)
            return true;
        delay[r] += step;
        f.moveDelay = static_cast<int32_t>(delay[r]);
        return true;
    });
}

int32_t SplitStreamFlight(int32_t flight) {
    if (!IsFlightIndex(flight) || gPlane == nullptr || !IsPlaneTypeIndex(gFlight[flight].planeType))
        return -1;
    const int32_t j = AllocFlight();
    if (j < 0) return -1;
    Flight& f = gFlight[flight];
    const PlaneType& type = gPlaneType[f.planeType];
    const int32_t limit = SplitsInThrees(f.planeType) ? 3 : 1;
    int32_t left = CountFlightPlanes(flight, PLANE_READY);
    int32_t moved = 0;
    ForEachPlaneSlotFrom0(flight, [&](uint32_t i, Plane& p) {
        if (moved >= limit || left <= 1) return false;
        if (p.flight != flight || p.status < PLANE_READY || p.fuel * 2 <= type.fuel) return true;
        p.flight = static_cast<uint16_t>(j);
        NotePlaneFlight(static_cast<int32_t>(i));
        ++moved;
        --left;
        return true;
    });
    if (moved == 0) return -1;
    Flight& n = gFlight[j];
    f.planeCount = static_cast<int16_t>(f.planeCount - moved);
    f.plotStrength = static_cast<int16_t>(std::max(0, f.plotStrength - moved));
    n.planeCount = n.plotStrength = static_cast<int16_t>(moved);
    n.planeType = f.planeType;
    n.missionType = f.missionType;
    n.lowFuelCount = n.damagedCount = 0;
    RelinkSplit(flight, j);
    n.minutesAloft = f.minutesAloft;
    n.taskDone = 0;
    for (const int32_t w : {0, 1, 2, 4})
        n.photoReport[w] = f.photoReport[w];
    CopyPosition(flight, j, 1);
    RecountFlights();
    int32_t altitude = f.altitude;
    if (f.altitude > 9999 && f.altitude < 25000) altitude = f.altitude + 1000 * Random(7) - 3000;
    n.altitude = n.orderedAltitude = static_cast<uint16_t>(altitude);
    n.group = f.group;
    n.raid = f.raid;
    NoteFlightRaid(j);
    FollowOldRoute(j, flight);
    n.attackDoctrine = f.attackDoctrine;
    n.detection = f.detection;
    n.disruption = f.disruption;
    n.straggler = f.straggler;
    n.fullSpeedMinutes = f.fullSpeedMinutes;
    n.movePoints = 0;
    n.stepCost = kFeetPerCell;
    SetSplitSpeeds(j, flight);
    return j;
}

namespace {

// The streams and the spread below go on out of line from the tests of the flight itself that rule
// out most flights at every step.
[[gnu::noinline]] void StreamIntruderFlight(int32_t flight) {
    const Flight& f = gFlight[flight];
    if (!StreamGates(flight)) return;
    StreamOut(flight, FeetTravelled(200, f.planeCount > 11 ? 3 : 6), 1);
}

[[gnu::noinline]] void StreamBomberFlight(int32_t flight, bool heavyBomber) {
    const Flight& f = gFlight[flight];
    if (!StreamGates(flight)) return;
    const bool pathfinder =
        f.missionType == MISSION_PATHFINDER && gRaid[f.raid].planesLaunched <= f.planeCount;
    if (!heavyBomber && !pathfinder) return;
    StreamOut(flight, FeetTravelled(200, 2), 4);
}

[[gnu::noinline]] void SpreadInterceptors(int32_t flight) {
    const Flight& f = gFlight[flight];
    if (!IsFlightIndex(f.leader)) return;
    const int32_t raid = gFlight[f.leader].raid;
    const bool nightRaid = IsRaidIndex(raid) && gRaid[raid].night == 1;
    if (!nightRaid && gFlightPos[f.leader].side != 1) return;
    for (int32_t k = 0; k < kMaxSplits && gFlight[flight].planeCount > 1; ++k) {
        int32_t best = -1, bestDistance = 9999;
        for (int32_t i = 1; i < kFlightSlots; ++i) {
            const Flight& t = gFlight[i];
            if (t.raid != raid || t.planeCount < 1) continue;
            if (t.interceptLink >= RandomFrom1(6) || t.idLevel == 0) continue;
            const int32_t d = FlightDistance(static_cast<int16_t>(flight), static_cast<int16_t>(i));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        if (best < 0) return;
        DetachInterceptors(flight, best);
    }
}

} // namespace

void StreamIntruders(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    if (f.missionType != MISSION_NIGHT_INTRUDER && f.missionType != MISSION_ELECTRONIC_WARFARE) return;
    if (f.planeCount < 2) return;
    StreamIntruderFlight(flight);
}

void StreamPathfinders(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    const bool heavyBomber = SplitsInThrees(f.planeType) && f.missionType == MISSION_BOMBING;
    if ((!heavyBomber && f.missionType != MISSION_PATHFINDER) || f.planeCount < 5) return;
    StreamBomberFlight(flight, heavyBomber);
}

void SpreadFlight(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    // The flight's own tests first: they rule out most flights at every step.
    if (gFlightPos[flight].side != 1 || f.moveMode != 2 || gDaylight > 50 || f.planeCount < 4) return;
    SpreadInterceptors(flight);
}
