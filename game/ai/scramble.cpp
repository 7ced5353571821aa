#include "game/ai/scramble.h"

#include <algorithm>
#include <cstdlib>

#include "game/ai/ai_common.h"
#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/location_walk.h"
#include "game/ai/patrol_assignment.h"

namespace {

constexpr int32_t kPatrolCover = 10;
constexpr int16_t kPatrolGroupMark = 1000;
constexpr int32_t kSectorHQA = 502, kSectorHQB = 503;
constexpr uint16_t kChainHomeDevice = 55;
constexpr int32_t kNavDeviceKept = 48;
constexpr int32_t kBandRows = 150;
constexpr int32_t kMaxScrambles = 2;

bool IsNightFighter(int32_t planeClass) {
    return planeClass == CLASS_NIGHT_FIGHTER;
}

int32_t Ready(const Group& g) {
    return PlanesByStatus(g, PLANE_READY);
}
bool HasPlanesOut(const Group& g) {
    return PlanesByStatus(g, PLANE_ASSIGNED) > 0 || PlanesByStatus(g, PLANE_FLYING) > 0;
}

// Map distance from the group's base to the point; off the map without a base.
int32_t BaseDistance(const Group& g, int32_t x, int32_t y) {
    if (!IsLocationIndex(g.base)) return kOffMapDistance;
    const Location& b = gLocation[g.base];
    return MapDistance(b.x, b.y, x, y);
}

int32_t TypeFuel(const Group& g) {
    return gPlaneType[g.planeType].fuel;
}

void SetPatrolPoint(Group& g, int32_t x, int32_t y) {
    g.patrolX = x;
    g.patrolY = y;
}

// The point moved by up to 8 map units on each axis; x is drawn first.
void ScatterPatrolPoint(Group& g, int32_t x, int32_t y) {
    const int32_t ax = RandomFrom1(9);
    const int32_t bx = RandomFrom1(9);
    const int32_t ay = RandomFrom1(9);
    const int32_t by = RandomFrom1(9);
    SetPatrolPoint(g, x + ax - bx, y + ay - by);
}

void SetPatrolAltitude(Group& g, int32_t feet) {
    g.raidAltitude[0] = static_cast<uint16_t>(std::clamp(feet, 0, 65535));
}

// 1940/41: a place whose cover the computer keeps up while raids are about.
bool IsTriggerPoint(const Location& l) {
    if (l.type == LOC_PRIMARY_AIRFIELD)
        return l.y > 550 && gDaylight > 50 && (l.parent == kSectorHQA || l.parent == kSectorHQB);
    if (l.type == LOC_RADAR && l.deviceSlot[0] == kChainHomeDevice)
        return (gDaylight < 99 && gHour > 15) || l.damage > 49;
    return false;
}

// The group in the trigger point's band of rows with the nearest base, -1 none.
int32_t NearestScrambleGroup(const Location& at) {
    int32_t best = -1, bestDistance = 200;
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        const Group& g = gGroup[i];
        const int32_t cls = GroupPlaneClass(g);
        if (cls < 0 || g.planeType < 1) continue;
        if (IsNightFighter(cls) && gHour >= 5 && gHour <= 16) continue;
        if (gDaylight < 99 && !IsNightFighter(cls)) continue;
        if (g.side != 1 || Ready(g) <= 2) continue;
        // Types 5 to 8 may go up while other planes of the group are out.
        if (HasPlanesOut(g) && (g.planeType < 5 || g.planeType > 8)) continue;
        if (!IsLocationIndex(g.base)) continue;
        const int32_t d =
            gLocation[g.base].y / kBandRows == at.y / kBandRows ? BaseDistance(g, at.x, at.y) : 999;
        if (d < bestDistance && d < TypeFuel(g)) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

bool GroundedByDaylight(int32_t planeClass) {
    if (IsNightFighter(planeClass)) return gHour >= 5 && gHour <= 17;
    return gDaylight < 50;
}

void AssignAllReady(int32_t group) {
    if (!IsGroupIndex(group)) return;
    Group& g = gGroup[group];
    uint8_t* ready = PlanesByStatusRef(g, PLANE_READY);
    uint8_t* assigned = PlanesByStatusRef(g, PLANE_ASSIGNED);
    *assigned = static_cast<uint8_t>(std::min(*assigned + *ready, 255));
    *ready = 0;
}

int32_t RaidLeadFlight(int32_t raid) {
    if (!IsActiveRaid(raid)) return -1;
    const int32_t lead = gRaid[raid].leadFlight;
    return lead >= 1 && gFlight[lead].planeType > 0 ? lead : -1;
}

bool IsRaidFlightTarget(int32_t flight) {
    if (flight < 1 || !IsFlightIndex(flight)) return false;
    const Flight& f = gFlight[flight];
    return f.planeType > 0 && RaidLeadFlight(f.raid) >= 1;
}

int16_t FindPatrolNear(int32_t x, int32_t y) {
    auto covers = [&](int32_t px, int32_t py) {
        return std::abs(px - x) < kPatrolCover && std::abs(py - y) < kPatrolCover;
    };
    // Every slot: a patrol still waiting to take off covers its point too.
    for (int32_t i = 1; i < kFlightSlots; ++i) {
        const Flight& f = gFlight[i];
        if (f.planeCount > 0 && f.missionType == MISSION_PATROL && covers(f.patrolX, f.patrolY))
            return static_cast<int16_t>(i);
    }
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const Group& grp = gGroup[g];
        if (grp.raidRole[0] == MISSION_PATROL && PlanesByStatus(grp, PLANE_ASSIGNED) > 0 &&
            covers(grp.patrolX, grp.patrolY))
            return static_cast<int16_t>(g + kPatrolGroupMark);
    }
    return -1;
}

void AIScramble() {
    if (!AIControlsDefender()) return;
    if (gYear > 42) {
        AINightScramble43();
        return;
    }
    if (gRadioActivity[0] < 150 || gRadioActivity[0] < gRadioActivityPrev[0] || gClock % 4 != 0) return;
    int32_t scrambles = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (!IsTriggerPoint(l) || FindPatrolNear(l.x, l.y) != -1) continue;
        const int32_t chosen = NearestScrambleGroup(l);
        if (chosen < 0) continue;
        Group& g = gGroup[chosen];
        ScatterPatrolPoint(g, l.x, l.y);
        if (g.planeType == 5 || g.planeType == 6) {
            // A section of three goes up; it does not count as a scramble.
            uint8_t* assigned = PlanesByStatusRef(g, PLANE_ASSIGNED);
            uint8_t* ready = PlanesByStatusRef(g, PLANE_READY);
            *assigned = static_cast<uint8_t>(std::min(*assigned + 3, 255));
            *ready = static_cast<uint8_t>(*ready - 3);
        } else {
            ++scrambles;
            AssignAllReady(chosen);
        }
        SetPatrolAltitude(g, (RandomFrom1(5) + 10) * 1000);
        LaunchGroupFlight(static_cast<int16_t>(chosen));
        if (scrambles > kMaxScrambles) return;
    }
}

void AIScrambleNearPoint(int32_t x, int32_t y) {
    if (y < 575 || gYear > 42 || !AIControlsDefender()) return;
    ForEachLocationInColumns(x - 50, x + 49, [&](int32_t, const Location& l) {
        if ((l.type != LOC_RADAR && l.type != LOC_SECONDARY_AIRFIELD) || l.side != 1) return;
        if (MapDistance(l.x, l.y, x, y) > 50 || l.x <= 1 || l.y <= 1) return;
        if (FindPatrolNear(l.x, l.y) != -1) return;
        int32_t best = -1, bestDistance = 9999;
        for (int32_t i = 0; i < kGroupSlots; ++i) {
            const Group& g = gGroup[i];
            const int32_t cls = GroupPlaneClass(g);
            if (cls < 0 || g.planeType < 1 || GroundedByDaylight(cls)) continue;
            if (g.side != 1 || Ready(g) <= 3 || HasPlanesOut(g)) continue;
            const int32_t d = BaseDistance(g, l.x, l.y);
            if (d < bestDistance && d < TypeFuel(g)) {
                bestDistance = d;
                best = i;
            }
        }
        if (best < 0) return;
        Group& g = gGroup[best];
        SetPatrolPoint(g, l.x, l.y);
        AssignAllReady(best);
        SetPatrolAltitude(g, (Random(3) + 1) * 5000);
        LaunchGroupFlight(static_cast<int16_t>(best));
    });
}

void AILaunchNightPatrol(int32_t x, int32_t y, int32_t distance) {
    int32_t best = -1, bestDistance = distance / 2;
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        const Group& g = gGroup[i];
        if (g.side != 1 || g.planeType < 1 || !IsNightFighter(GroupPlaneClass(g))) continue;
        if (Ready(g) <= 2 || HasPlanesOut(g)) continue;
        const int32_t d = BaseDistance(g, x, y);
        if (d < bestDistance && d < TypeFuel(g)) {
            bestDistance = d;
            best = i;
        }
    }
    if (best < 0) return;
    Group& g = gGroup[best];
    ScatterPatrolPoint(g, x, y);
    AssignAllReady(best);
    SetPatrolAltitude(g, (RandomFrom1(7) + 20) * 1000);
    LaunchGroupFlight(static_cast<int16_t>(best));
}

int16_t EstimateRaidStrength(int16_t raid) {
    const int32_t leadFlight = RaidLeadFlight(raid);
    if (leadFlight < 1) return 0;
    const FlightPos& lead = gFlightPos[leadFlight];
    int32_t strength = gFlight[leadFlight].estStrength;
    for (int32_t i = 200; i < kFlightSlots; ++i) {
        const Flight& f = gFlight[i];
        const FlightPos& p = gFlightPos[i];
        // A released slot keeps its last estimate; only flights in the air count.
        if (f.planeCount < 1 || f.taskDone != 0 || std::abs(p.x - lead.x) >= 50 ||
            std::abs(p.y - lead.y) >= 50)
            continue;
        strength += Random(100) < 67 ? f.estStrength : f.planeCount;
    }
    return static_cast<int16_t>(std::clamp(strength, 0, 32767));
}

void AINightScramble43() {
    if (gDaylight > 49 || gYear < 43) return;
    int32_t raid = -1, best = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& rd = gRaid[r];
        const int32_t lead = RaidLeadFlight(r);
        if (lead < 0 || rd.night == 0 || rd.complete != 0 || gFlight[lead].taskDone != 0) continue;
        const int32_t s = EstimateRaidStrength(static_cast<int16_t>(r));
        if (s > best) {
            best = s;
            raid = r;
        }
    }
    if (raid < 0) return;
    const Raid& r = gRaid[raid];
    const int32_t leadFlight = RaidLeadFlight(raid);
    const Flight& lead = gFlight[leadFlight];
    const int32_t px = gFlightPos[leadFlight].x, py = gFlightPos[leadFlight].y;
    const int32_t d0 = MapDistance(px, py, r.formUpX, r.formUpY);
    if (d0 < 200) return;

    // The defender guesses the target among the big places ahead of the raid.
    int32_t guess = -1, nearest = kOffMapDistance;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1 || l.size <= 199) continue;
        const int32_t d = MapDistance(px, py, l.x, l.y);
        if (d <= 99 || d >= nearest || MapDistance(l.x, l.y, r.formUpX, r.formUpY) <= d0) continue;
        if (Random(600) >= l.size) continue;
        nearest = d;
        guess = i;
    }
    if (guess < 1 || guess != r.primaryTarget) return;

    const Location& target = gLocation[guess];
    const int32_t tx = target.x, ty = target.y;
    const int32_t d1 = MapDistance(px, py, tx, ty);
    const int32_t n = target.size / 200 + 1;
    for (int32_t k = 0; k < n; ++k)
        AILaunchNightPatrol(tx, ty, d1);

    const uint16_t above = static_cast<uint16_t>(
        std::min((lead.estAltitude > 9999 ? lead.estAltitude : lead.altitude) + 1700, 65535));
    for (int32_t i = 200; i < kFlightSlots; ++i) {
        Flight& f = gFlight[i];
        const FlightPos& p = gFlightPos[i];
        if (f.planeCount < 1 || p.side != 1 || f.navDevice == kNavDeviceKept ||
            f.missionType == MISSION_RETURNING)
            continue;
        const int32_t d = MapDistance(p.x, p.y, tx, ty);
        if (d >= d1 || d >= 150) continue;
        const int32_t ax = Random(static_cast<uint32_t>(n));
        const int32_t bx = Random(static_cast<uint32_t>(n));
        const int32_t ay = Random(static_cast<uint32_t>(n));
        const int32_t by = Random(static_cast<uint32_t>(n));
        f.patrolX = tx + ax - bx;
        f.patrolY = ty + ay - by;
        f.orderedAltitude = above;
        f.movePoints = 0;
        f.moveMode = 1;
        f.missionType = MISSION_PATROL;
        f.stepCost = kFeetPerCell;
        f.engaged = 1;
        LayPatrolSquare(i, 2);
    }
}

int32_t ScrambleGroupAgainst(int32_t group, int32_t enemy) {
    if (!IsGroupIndex(group) || !IsRaidFlightTarget(enemy)) return 0;
    Flight& e = gFlight[enemy];
    const Raid& r = gRaid[e.raid];
    AssignAllReady(group);
    // The tally is cleared by the launch: the raid's count tells how many went.
    const int32_t before = r.interceptorCount;
    FormInterceptFlight(group, enemy);
    const int32_t sent = std::max(0, r.interceptorCount - before);
    e.interceptLink = static_cast<uint16_t>(std::min(e.interceptLink + sent, 65535));
    return sent;
}
