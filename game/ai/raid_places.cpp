#include "game/ai/raid_places.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "game/ai/trace_scope.h"
#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/calendar.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"

namespace {

constexpr int32_t kNoPlace = -1;
constexpr int32_t kScreenedRadarDevice = 56;
constexpr int32_t kChainRadarDevice = 55;

// Target classes by place type, as the alternative-target search groups them.
constexpr int8_t kAlternateClass[kLocationTypeCount] = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 5, 5, 3,  7, 7,
                                                        7, 3, 3, 3, 9, 9, 9, 0, 0, 6, 4, 6, 6, 12, 6};
// The same for the search near a raid's point; plant types 11 and 20 fall elsewhere.
constexpr int8_t kNearbyClass[kLocationTypeCount] = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3,  7, 7,
                                                     7, 3, 3, 3, 3, 9, 9, 0, 0, 6, 4, 6, 6, 12, 6};

bool IsTypeCode(int32_t t) {
    return t >= 0 && t < kLocationTypeCount;
}

int32_t AlternateClass(int32_t t) {
    if (!IsTypeCode(t)) return 0;
    if ((t == LOC_ALUMINUM || t == 13) && GetCampaignMonth() > gAiStrategy + 5) return 7;
    return kAlternateClass[t];
}

// Strategic targets of the 1943/44 game: everything but radar, flak, commands,
// airfields, decoys and troops.
bool IsStrategicForAlternate(int32_t t) {
    return t == 0 || t == 1 || t == 7 || (t >= 9 && t <= 28) || t == 30;
}

bool IsDefenderPlace(const Location& l) {
    return l.side == 1;
}

bool IsFrontLineMarker(const Location& l) {
    return l.size == 102 || l.size == 103;
}

// The ground war's hold on a place: a countdown above 0 while troops are about to take it.
int32_t GroundStrength(const Location& l) {
    return l.captureTimer;
}

int32_t DistanceTo(const Location& l, int32_t x, int32_t y) {
    return MapDistance(l.x, l.y, x, y);
}

bool InBounds(const Location& l) {
    return InMapBounds(l.x, l.y);
}

// Whether the place is at least reach from (x, y) along an axis, where the
// distance is at least that: while the sum of squares cannot wrap.
bool BeyondAlongAnAxis(const Location& l, int32_t x, int32_t y, int64_t reach) {
    constexpr int64_t kNoWrap = 46340;
    const int64_t dx = std::abs(int64_t(l.x) - x), dy = std::abs(int64_t(l.y) - y);
    return dx <= kNoWrap && dy <= kNoWrap && (dx >= reach || dy >= reach);
}

// The defender's places along x within reach of x, from the place index,
// which lists every place by x; or every defender place when the index may
// not hold them all, the offsets could wrap the squares or the window holds
// most places anyway. The visitor's own tests decide, and it settles ties
// by slot: the order is not by slot.
template <typename Visit> void VisitDefenderPlacesNear(int32_t x, int32_t y, int64_t reach, Visit visit) {
    const std::vector<uint16_t>& slots = DefenderPlaceSlots();
    const uint32_t count =
        gLocationCount <= static_cast<uint32_t>(kLocationSlots) ? gLocationCount : kLocationSlots;
    // Offsets from a point this close to the map stay within the squares that cannot wrap.
    constexpr int32_t kNear = 13000;
    const bool indexed = gLocationByXCount == count && (slots.empty() || slots.back() < count);
    if (!indexed || reach > kNear || x < 1 || y < 1 || x > kNear || y > kNear) {
        for (const int32_t i : slots)
            visit(i);
        return;
    }
    const int32_t from = FindLocationByX(x - static_cast<int32_t>(reach) + 1);
    const int32_t to = FindLocationByX(x + static_cast<int32_t>(reach));
    // A window holding most places is walked slower than the defender's list.
    if (2 * static_cast<size_t>(to - from) > slots.size()) {
        for (const int32_t i : slots)
            visit(i);
        return;
    }
    for (int32_t k = from; k < to; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        if (l.side == 1 && l.type >= 0 && l.type < kLocationTypeCount) visit(static_cast<int32_t>(i));
    }
}

// The nearest of the slots (ascending) passing the test whose distance from
// (x, y) is at least lowest and below limit; ties keep the smaller index.
// The slots hold every place the test can pass.
template <typename Test>
int32_t NearestPlace(const std::vector<uint16_t>& slots, int32_t x, int32_t y, int32_t lowest, int32_t limit,
                     Test passes) {
    int32_t best = kNoPlace, bestD = 0;
    // Within the map, a place farther than the limit along either axis is
    // past it (while the sum of squares cannot wrap); off it, the distance
    // is the off-map one: no test is needed to leave such a place out.
    const bool boxed = limit <= kOffMapDistance;
    for (const int32_t i : slots) {
        const Location& l = gLocation[i];
        if (boxed && (l.x < 1 || l.y < 1 || x < 1 || y < 1 || BeyondAlongAnAxis(l, x, y, limit))) continue;
        if (!passes(l)) continue;
        const int32_t d = DistanceTo(l, x, y);
        if (d < lowest || d >= limit) continue;
        if (best == kNoPlace || d < bestD) best = i, bestD = d;
    }
    return best;
}

// The attacker's command now planning, or null.
const Location* CurrentCommand() {
    if (gCurrentHQ == 0 || !IsLocationIndex(gCurrentHQ)) return nullptr;
    return &gLocation[gCurrentHQ];
}

// A radar whose first slot holds the screened set (any set before the
// computer's strategy moves on).
bool HasWantedRadarSet(const Location& l) {
    return gAiStrategy < 1 || l.deviceSlot[0] == kScreenedRadarDevice;
}

bool IsWorkingRadar(const Location& l) {
    return l.type == LOC_RADAR && l.damage < 55 && !l.targeted && HasWantedRadarSet(l);
}

int32_t DeviceRange(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].range : 0;
}

} // namespace

int32_t FindAlternateTarget(int32_t x, int32_t y, int16_t code) {
    TraceScope trace("in FindAlternateTarget");
    int32_t rt = code;
    int32_t bound = 20, minimum = 20;
    bool sameClass = false;
    if (code >= 300) {
        rt = code - 300, bound = 30, minimum = -1, sameClass = true;
    } else if (code >= 200) {
        rt = code - 200, bound = 6, minimum = -1, sameClass = true;
    } else if (code >= 100) {
        rt = code - 100, minimum = -1;
    }
    if (!IsTypeCode(rt)) return kNoPlace;
    const bool game43 = gYear >= 43;
    const int32_t rtClass = AlternateClass(rt);
    const int32_t zone = GetWeatherZone(x, y);
    const bool cloudy = zone >= 0 && zone < kWeatherZones && gZoneCloudCover[zone] >= 25;
    const bool areasOnly = game43 && cloudy && code < 100 && rtClass >= 3;
    const Location* hq = CurrentCommand();

    // The weight is at least a quarter of the distance and stays under the
    // bound: no place this far counts, off the map included. The distance is
    // at least the larger offset while the squares cannot wrap.
    if (x < 1 || y < 1) return kNoPlace;
    const int64_t reach = 4 * bound;
    int32_t best = kNoPlace, bestW = 0;
    VisitDefenderPlacesNear(x, y, reach, [&](int32_t i) {
        const Location& l = gLocation[i];
        if (l.x < 1 || l.y < 1) return;
        if (BeyondAlongAnAxis(l, x, y, reach)) return;
        const int32_t t = l.type;
        if (!IsTypeCode(t)) return;
        const int32_t cls = AlternateClass(t);
        if (game43 && IsStrategicForAlternate(t) != IsStrategicForAlternate(rt)) return;
        if (sameClass && cls != rtClass) return;
        if (hq && l.reportedDamage + l.reportedRailDamage - l.reconAge / 5 > hq->maxTargetDamage) return;
        if (l.delay >= 2) return;
        if (game43 && t == LOC_RADAR) return;
        if (t == LOC_AREA && l.capacity <= 1) return;
        if (!game43 && (l.parent == 506 || l.parent == 507)) return;
        if (areasOnly && t != LOC_AREA) return;
        if (!IsDefenderPlace(l) || cls <= 0 || IsFrontLineMarker(l) || l.targeted) return;
        if (cls <= 2 && gLastDay <= 9) return;
        if (l.reportedDamage + l.reportedRailDamage >= 50) return;

        const int32_t d = DistanceTo(l, x, y);
        int32_t w;
        if ((t == rt && l.capacity > 9) || l.capacity > 29)
            w = d / 4;
        else if (t == rt || (cls == rtClass && l.capacity >= 5) || l.capacity >= 20)
            w = d / 3;
        else if (cls == rtClass || (t == LOC_AREA && l.capacity > 4 && l.groundLink > 999) || l.capacity > 9)
            w = d / 2;
        else
            w = d;
        if (l.capacity < 3 && gLastDay < 9) w *= 2;
        if (w >= bound || d <= minimum) return;
        if (best == kNoPlace || w < bestW || (w == bestW && i < best)) best = i, bestW = w;
    });
    return best;
}

int32_t FindNearbyTarget(int32_t x, int32_t y) {
    TraceScope trace("in FindNearbyTarget");
    const bool game43 = gYear >= 43;
    const Location* hq = CurrentCommand();
    return NearestPlace(DefenderPlaceSlots(), x, y, 1, 75, [game43, hq](const Location& l) {
        if (!IsTypeCode(l.type) || !IsDefenderPlace(l)) return false;
        const int32_t cls = kNearbyClass[l.type];
        if (cls <= 0) return false;
        if (gYear == 40 && gLastDay <= 8 && cls != 2) return false;
        const int32_t damage = l.reportedRailDamage + l.reportedDamage;
        if ((hq && damage > hq->maxTargetDamage) || damage >= 60) return false;
        if (game43 && l.type == LOC_RADAR) return false;
        if (l.delay >= 2 || IsFrontLineMarker(l)) return false;
        if (l.targeted && cls != 2) return false;
        if (cls <= 2 && gLastDay <= 9 && gYear != 40) return false;
        return l.type != LOC_AREA || l.capacity > 1;
    });
}

int32_t FindRadarTarget43(int32_t x, int32_t y) {
    TraceScope trace("in FindRadarTarget43");
    int32_t rx = x, ry = y;
    if (y < 300) {
        const int32_t d10 = gDayOfMonth % 10;
        rx = 400 + d10, ry = 200 - d10;
    } else if (y > 800 && gLocation[368].side == 0) {
        rx = 925, ry = 1075;
    }
    const int32_t r0 = NearestPlace(SlotsOfType(LOC_RADAR), rx, ry, 1, 600, [](const Location& l) {
        return l.type == LOC_RADAR && GroundStrength(l) < 1 && InBounds(l);
    });
    if (r0 == kNoPlace) return kNoPlace;
    return NearestPlace(
        SlotsOfType(LOC_RADAR), gLocation[r0].x + 2, gLocation[r0].y + 2, 1, 300,
        [](const Location& l) { return l.type == LOC_RADAR && l.damage < 55 && !l.targeted && InBounds(l); });
}

int32_t FindVWeaponSite(int32_t x, int32_t y) {
    TraceScope trace("in FindVWeaponSite");
    return NearestPlace(SlotsOfType(LOC_V_SITE), x, y, 1, 700, [](const Location& l) {
        return l.type == LOC_V_SITE && !l.targeted && l.damage < 50 && InBounds(l);
    });
}

int32_t FindAreaTarget(int32_t x, int32_t y) {
    TraceScope trace("in FindAreaTarget");
    return NearestPlace(SlotsOfType(LOC_AREA), x, y, 1, 700, [](const Location& l) {
        return l.type == LOC_AREA && l.capacity > 1 && GroundStrength(l) < 1 && !l.targeted &&
               l.railDamage < 25 && InBounds(l);
    });
}

int32_t FindIntruderAirfield(int32_t x, int32_t y) {
    TraceScope trace("in FindIntruderAirfield");
    int32_t best = kNoPlace, bestD = 0;
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const Group& grp = gGroup[g];
        if (grp.side != 1 || !IsLocationIndex(grp.base)) continue;
        const int32_t cls = GroupPlaneClass(grp);
        if (cls < 0) continue;
        const Location& b = gLocation[grp.base];
        bool considered = cls == 2;
        // Busy bases come up more often: the draws are made group by group.
        if (!considered) considered = Random(200) < 10 * b.groupCount;
        if (!considered) considered = Random(200) < PlanesByStatus(grp, 6) && cls != 0;
        if (!considered) continue;
        const int32_t d = b.targeted ? 999 : DistanceTo(b, x, y);
        if (d <= 0 || d >= 700) continue;
        if (best == kNoPlace || d < bestD) best = grp.base, bestD = d;
    }
    return best;
}

void SetRaidFormUp(int32_t raid) {
    if (!IsRaidIndex(raid)) return;
    Raid& r = gRaid[raid];
    if (!IsGroupIndex(r.leadGroup)) return;
    int32_t b = gGroup[r.leadGroup].base;
    if (!IsLocationIndex(b)) return;
    const int16_t c = GetLocationCommand(gLocation[b].parent);
    if (c != 2511) {
        const int16_t near = FindNearestAttackerAirfield(r.inbound1X, r.inbound1Y, c);
        if (IsLocationIndex(near)) b = near;
    }
    r.formUpX = gLocation[b].x;
    r.formUpY = gLocation[b].y;
}

int32_t AverageCloud(int32_t x, int32_t y, int32_t minute) {
    static constexpr int32_t kOffsets[9][2] = {{0, 0},     {0, -50},  {50, 0},   {0, 50}, {-50, 0},
                                               {-50, -50}, {-50, 50}, {50, -50}, {50, 50}};
    // The clouds drift south-east through the day, so look upwind of the point.
    const int32_t s = (minute - 270) / 2;
    int32_t sum = 0;
    for (const auto& o : kOffsets)
        sum += GetCloudCover(x - s + o[0], y - s + o[1]);
    return sum / 9;
}

int32_t FindScreenedRadar(int32_t location) {
    if (!IsLocationIndex(location)) return kNoPlace;
    const Location& ref = gLocation[location];
    return NearestPlace(SlotsOfType(LOC_RADAR), ref.x, ref.y, 0, INT32_MAX, [](const Location& l) {
        return l.type == LOC_RADAR && l.aaGuns + l.balloons < 10 && l.x < 316 && HasWantedRadarSet(l);
    });
}

int32_t FindNearestRadar(int32_t location) {
    if (!IsLocationIndex(location)) return kNoPlace;
    const Location& ref = gLocation[location];
    return NearestPlace(SlotsOfType(LOC_RADAR), ref.x, ref.y, 0, INT32_MAX, IsWorkingRadar);
}

int32_t FindRadarGap(int32_t location) {
    TraceScope trace("in FindRadarGap");
    const int32_t r = FindScreenedRadar(location);
    if (r == kNoPlace) return kNoPlace;
    const Location& radar = gLocation[r];
    if (radar.damage <= 54 && !radar.targeted) return kNoPlace;
    // A lone radar leaves a gap whatever the range.
    int32_t nearest = kOffMapDistance;
    for (const int32_t i : SlotsOfType(LOC_RADAR)) {
        if (i == r || !IsWorkingRadar(gLocation[i])) continue;
        const int32_t d = DistanceTo(gLocation[i], radar.x, radar.y);
        if (d < nearest) nearest = d;
    }
    const int32_t range = DeviceRange(gAiStrategy > 0 ? kScreenedRadarDevice : kChainRadarDevice);
    return range + 15 <= nearest ? r : kNoPlace;
}

void RetargetToBusiestAirfield(int32_t raid) {
    if (!IsRaidIndex(raid)) return;
    Raid& r = gRaid[raid];
    if (!IsLocationIndex(r.primaryTarget)) return;
    const Location& p = gLocation[r.primaryTarget];
    int32_t best = kNoPlace, bestCount = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (i == r.primaryTarget || !IsDefenderPlace(l) || !InBounds(l) || l.delay != 0 || l.targeted ||
            l.reportedDamage >= 60)
            continue;
        if (DistanceTo(l, p.x, p.y) >= 50 || l.groupCount < 1) continue;
        if (l.groupCount > bestCount) best = i, bestCount = l.groupCount;
    }
    if (best == kNoPlace) return;
    r.primaryTarget = static_cast<int16_t>(best);
    r.targetX = gLocation[best].x;
    r.targetY = gLocation[best].y;
}

int32_t FindNightDiversion(int32_t location) {
    if (!IsLocationIndex(location)) return location;
    const Location& l0 = gLocation[location];
    const int32_t reach = LocationRadius(l0);
    int32_t best = location, bestWeight = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (i == location || !IsDefenderPlace(l) || !InBounds(l) || l.delay != 0 || l.targeted) continue;
        if (Random(300) >= 10 * l.capacity + l.size) continue;
        if (l.reportedDamage + l.reportedRailDamage >= 60) continue;
        if (DistanceTo(l, l0.x, l0.y) >= reach) continue;
        const int32_t weight = 50 * l.capacity + l.size;
        if (weight > bestWeight) best = i, bestWeight = weight;
    }
    return best;
}

void SetDogLeg(int32_t raidA, int32_t raidB, int32_t locationA, int32_t locationB) {
    if (!IsRaidIndex(raidA) || !IsRaidIndex(raidB) || !IsLocationIndex(locationA) ||
        !IsLocationIndex(locationB))
        return;
    const int32_t ax = gLocation[locationA].x, ay = gLocation[locationA].y;
    const int32_t bx = gLocation[locationB].x, by = gLocation[locationB].y;
    Raid& a = gRaid[raidA];
    Raid& b = gRaid[raidB];
    a.targetX = bx, a.targetY = by;
    for (Raid* r : {&a, &b}) {
        r->initialX = ax + (ax - bx), r->initialY = ay + (ay - by);
        r->exitX = bx + (bx - ax), r->exitY = by + (by - ay);
    }
    b.primaryTarget = static_cast<int16_t>(locationA);
}
