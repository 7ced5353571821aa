// The 1943/44 raid builder: weather and doctrine, candidates by command and
// role, lead and further groups, close escorts and waves of high escorts.
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/ai/raid_building.h"
#include "game/ai/raid_places.h"
#include "game/ai/request_common.h"
#include "game/ai/trace_scope.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/calendar.h"
#include "game/sim/turn_loop.h"
#include "game/ai/reference_data.h"

namespace {

constexpr int32_t kFastStreamKind = 105;
constexpr int32_t kNightCommandA = 2503, kNightCommandB = 2520;
constexpr int32_t kNoLayerParent = 2505, kNightLeadParent = 2510;
constexpr int32_t kRadarSet = 194;
constexpr int32_t kPathfinderKind = 7;
constexpr int32_t kSlowCruise = 199;

// Nominal planes by group role (candidates) or UnitKind (further groups and escorts).
constexpr int32_t kNominal43[9] = {36, 12, 4, 48, 32, 12, 4, 1, 1};
// Role code by PlaneClass.
constexpr int32_t kRole43[8] = {0, 3, 6, 4, 2, 1, 0, 7};

int32_t Nominal43(int32_t i) {
    return i >= 0 && i < 9 ? kNominal43[i] : kNominal43[0];
}

int32_t Role43(int32_t cls) {
    return cls >= 0 && cls < 8 ? kRole43[cls] : -1;
}

bool IsStrategic43(int32_t t) {
    return t == 0 || t == 1 || t == 7 || (t >= 9 && t <= 28) || t == 30;
}

bool IsHighAltitudeType(int32_t t) {
    return t == 0 || t == 7 || (t >= 9 && t <= 19) || t == 22 || t == 24 || t == 26;
}

bool IsPathfinderNav(int32_t nav) {
    return nav == 55 || nav == 56 || nav == 60;
}

bool IsOneOf(int32_t v, std::initializer_list<int32_t> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

// Cloud cover and cloud base of a weather zone; a point in no zone has none.
int32_t Cloud(int32_t z) {
    return z >= 0 && z < kWeatherZones ? gZoneCloudCover[z] : 0;
}
int32_t CloudBase(int32_t z) {
    return z >= 0 && z < kWeatherZones ? gZoneCloudBase[z] : 0;
}

int32_t Ready(const Group& g) {
    return PlanesByStatus(g, 6);
}
int32_t Assigned(const Group& g) {
    return PlanesByStatus(g, 7);
}

struct Candidate43 {
    int32_t group;
    int32_t distance;
    int32_t role;
    bool used;
};

struct FuelTallies {
    int32_t shortRange = 0, medium = 0, longRange = 0;
    int32_t& Of(int32_t fuel) { return fuel > 219 ? longRange : (fuel >= 180 ? medium : shortRange); }
    int32_t Sum() const { return shortRange + medium + longRange; }
};

enum Variant { kNoVariant, kHighVariant, kLowVariant };

} // namespace

int32_t AIBuildRaid43(int16_t target, int16_t kindArg, int16_t follow) {
    TraceScope trace("in AIBuildRaid43%64@");
    if (!IsLocationIndex(target)) return -1;
    if (!(kindArg >= 0 && kindArg < kAiMissionKinds) && kindArg != kFastStreamKind) return -1;
    const Location& tg = gLocation[target];
    if (tg.type == LOC_AREA && (tg.size == 102 || tg.size == 103)) return -1;
    const int32_t hq = CurrentPlanningHQ();
    if (hq) {
        int32_t z = GetWeatherZone(gLocation[hq].x, gLocation[hq].y);
        if (z == 3) z = 4;
        if (Cloud(z) > gHQDoctrine[hq].maxCloudCover) return -1;
    }

    const int32_t r = TakeBuilderRaidSlot(follow);
    if (r < 0) return -1;
    SetDStackTop("in AIBuildRAID43.1%65@");
    Raid& raid = gRaid[r];
    int32_t kind = kindArg;
    raid.raidKind = RaidKindOfMission(kind == kFastStreamKind ? 5 : kind);
    raid.singlePlane = 0;
    raid.planningHQ = static_cast<uint16_t>(gCurrentHQ);
    const bool maxEffort = MaximumEffortDay();
    bool fast = false;
    Variant variant = kNoVariant;
    if (kind == 6 || kind == 7 || kind == 8) {
        raid.night = 1;
        if (kind == 8) raid.singlePlane = 1;
        if (kind == 6) raid.singlePlane = follow != 1;
    } else if (kind == kFastStreamKind) {
        raid.night = 1;
        raid.raidKind = RAID_NIGHT_BOMBING;
        kind = 5;
        fast = true;
        variant = Random(100) >= 50 ? kHighVariant : kLowVariant;
    } else if (kind == 5) {
        raid.night = 1;
        if (follow == 0 && Random(99) < 10 && gCurrentHQ != kNightCommandB &&
            gHQDoctrine[hq].primaryTargetType == 0)
            fast = true;
    } else {
        raid.night = 0;
        if (kind == 1) raid.singlePlane = 1;
    }

    SetDStackTop("in AIBuildRAID43.3%66@");
    if (!gAiKeepRoute && BuildRaidRoute43(static_cast<int16_t>(r), target, static_cast<int16_t>(kind)) < 0)
        return CancelBuiltRaid(r);
    const int32_t fx = raid.formUpX, fy = raid.formUpY;
    const int32_t tx = tg.x, ty = tg.y;
    int32_t length = RaidRouteLength(static_cast<int16_t>(r));
    const int32_t d = MapDistance(fx, fy, tx, ty);
    int32_t cF = 0, cT = 0;
    if (gAiKeepRaidTime && follow == 0 && hq) {
        const int32_t s = raid.startHour * 60 + raid.startMinuteOfHour;
        cF = AverageCloud(fx, fy, s);
        cT = AverageCloud(tx, ty, s + d / 3);
        const int32_t limit = gHQDoctrine[hq].maxCloudCover / 2;
        if (cF > limit || cT > limit) return CancelBuiltRaid(r);
    }

    if (kind == 3 && d > 220 && fy < 700) kind = 2;
    if (d < 275) {
        if (variant == kLowVariant && Random(100) < 67) variant = kHighVariant;
    } else if (variant == kHighVariant && GetCampaignMonth() > 9) {
        variant = kLowVariant;
    }

    SetDStackTop("in AIBuildRAID43.7%67@");
    const int32_t zT = GetWeatherZone(raid.targetX, raid.targetY), zF = GetWeatherZone(fx, fy);
    int32_t waves = 6;
    if (gYear < 44 || follow == 1 || length < 900) waves = 4;
    if (gYear >= 44 && length < 400) waves = 2;
    if (kind == 0) waves = 1;

    int32_t wanted = tg.capacity * 30 * (100 - tg.damage) / 100;
    if (tg.type == LOC_AREA && tg.groundLink > 999) wanted *= 2;
    wanted = std::min(wanted, 120);
    if (tg.capacity > Random(10) + 10)
        wanted = 210;
    else if (!IsStrategic43(tg.type) || wanted < 60)
        wanted = 60;
    if (variant != kNoVariant)
        wanted = 10;
    else if (kind == 5 && tg.type == LOC_AREA && raid.targetX > 525)
        wanted = 240;
    else if (kind == 3)
        wanted = 60;
    else if (kind == 1 || kind == 6 || kind == 7)
        wanted = 1;

    if (!hq) {
        if (Cloud(zF) > 64 || Cloud(zT) > Random(10) + 55) return CancelBuiltRaid(r);
    } else {
        const int32_t c = gHQDoctrine[hq].maxCloudCover;
        if ((Cloud(zT) > c && cT > c / 3) || (Cloud(zF) > c && cF > c / 3)) return CancelBuiltRaid(r);
    }

    SetDStackTop("in AIBuildRAID43.9%81@");
    if (!gAiKeepAltitude) {
        int32_t altitude;
        if (kind == 3) {
            altitude = (RandomFrom1(3) + 14) * 1000;
        } else if (variant == kLowVariant) {
            altitude = 500;
        } else if ((kind == 5 && fast) || kind == 7 || kind == 8) {
            altitude = 39000;
        } else if (kind == 5) {
            if (CloudBase(zT) > 7000 && tg.type != LOC_AREA && d < 200)
                altitude = (Random(6) + 65) * 100;
            else
                altitude = (Random(5) + 18) * 1000;
        } else if (kind == 6 && raid.singlePlane) {
            altitude = 500;
        } else if (kind == 1) {
            if (Random(200) + 100 > d && CloudBase(zT) > 500)
                altitude = 500;
            else
                altitude = (Random(13) + 33) * 1000;
        } else if (kind == 4) {
            altitude = (Random(6) + 12) * 1000;
        } else if (IsHighAltitudeType(tg.type) || gCurrentHQ == 2501 || gCurrentHQ == 2502) {
            altitude = (RandomFrom1(5) + 22) * 1000;
        } else {
            altitude = (Random(11) + 15) * 1000;
        }
        // Never inside the cloud layer over the target: above its top.
        const int32_t base = CloudBase(zT), top = base + 100 * Cloud(zT);
        if (altitude >= base && altitude <= top) altitude = top + 1000;
        raid.altitude = static_cast<uint16_t>(std::clamp(altitude, 0, 65535));
    }

    SetDStackTop("in AIBuildRAID43.9A%82@");
    length = RaidRouteLength(static_cast<int16_t>(r));
    if (kind == 5 && follow == 0 && variant != kLowVariant && length > Random(400) + 1400) {
        fast = true;
        raid.altitude = 39000;
    }
    if (kind == 2 && !hq && gYear < 44 && Cloud(zT) + length >= 800 && Cloud(zT) > Random(5) + 5)
        return CancelBuiltRaid(r);
    int32_t minMorale = 40;
    if (hq)
        minMorale = gHQDoctrine[hq].minMorale;
    else if (kind == 2 || kind == 5)
        minMorale = std::clamp<int32_t>(Cloud(zF), 25, 50);

    // Candidates.
    SetDStackTop("in AIBuildRAID43.10%84@");
    std::vector<Candidate43> list;
    bool pathfinder = false;
    int32_t bombers = 0;
    FuelTallies tally;
    // Only units with a type that are not the defender's can pass the first test.
    for (const AttackerUnit& unit : AttackerUnits()) {
        const int32_t g = unit.group;
        const Group& grp = gGroup[g];
        const int32_t t = grp.planeType;
        if (grp.kind > 8 || grp.side == 1 || grp.arrivalDelay > 0 || t < 1 || !IsPlaneTypeIndex(t)) continue;
        if (!IsLocationIndex(grp.base)) continue;
        const Location& b = gLocation[grp.base];
        const PlaneType& pt = gPlaneType[t];
        if (!InMapBounds(b.x, b.y) || pt.fuel < 1 || grp.morale < minMorale) continue;
        // A command builds from its own units only: the test draws nothing, so it may come first.
        const int32_t h = unit.command;
        if (h < 0 || (hq && h != hq)) continue;
        const int32_t e = EffectiveGroupClass(grp);
        const int32_t k = GetGroupRole(g);
        const int32_t ready = Ready(grp), assigned = Assigned(grp);
        if (k < 0 || k > 8) continue;
        if (ready <= Nominal43(k) / 2 && kind != 1 && kind != 6) continue;
        if (grp.raid[0] >= 1) {
            const bool spare = ready > assigned / 2;
            const bool mayFlyAgain =
                (e == CLASS_ELECTRONIC_WARFARE && spare && kind == 7) ||
                (e == CLASS_NIGHT_FIGHTER && spare && kind == 6) ||
                (e == CLASS_FIGHTER_BOMBER && spare && kind == 6 && h == kNightCommandA) ||
                (e == CLASS_RECON && ready >= 1);
            if (!mayFlyAgain) continue;
        }
        const int32_t dg = MapDistance(fx, fy, b.x, b.y);
        if (dg > 2 * pt.fuel && h != 2536 && h != kNightCommandB) continue;
        if (kind == 8 && grp.radarDevice != kRadarSet) continue;
        if (kind == 7 && grp.radarDevice == kRadarSet) continue;
        if (variant == kHighVariant && grp.navDevice != 60) continue;
        if (variant == kLowVariant && grp.navDevice != 55) continue;
        if (fy > 750 && b.y < 300) continue;
        if (!hq &&
            ((!IsOneOf(tg.type, {0, 5, 24, 26}) && !IsOneOf(h, {2501, 2502, 2503})) || !IsLocationIndex(h) ||
             gHQDoctrine[h].computerControl == 0 || (h == 2501 && tg.type == LOC_V_SITE && Cloud(1) < 55)))
            continue;
        if (grp.kind == kPathfinderKind && !(gDayOfMonth % 3 == g % 3 && RandomFrom1(10) >= 2 &&
                                             Cloud(zT) >= 10 && kind == 2 && !pathfinder))
            continue;
        if (zT > 2 && IsOneOf(h, {2501, 2534, 2535, 2537})) continue;
        if (zT == 2 && !IsOneOf(h, {2503, 2520, 2502, 2501})) continue;
        if (h == kNightCommandA && ((gYear == 43 && ty > 790) || (gYear >= 44 && ty > 600))) continue;
        if (kind == 0 && (h == kNightCommandA || h == kNightCommandB ||
                          (AIControlsAttacker() && follow == 0 && (h == 2501 || h == 2502))))
            continue;
        if (kind == 6 &&
            ((zT != zF && h != kNightCommandA) || (e != CLASS_NIGHT_FIGHTER && !raid.singlePlane) ||
             (e == CLASS_FIGHTER_BOMBER && h != kNightCommandA)))
            continue;
        if (kind == 5 && (e != CLASS_LEVEL_BOMBER || (h != kNightCommandA && h != kNightCommandB) ||
                          b.parent == kNoLayerParent || (pt.speed > 349 && !fast) ||
                          (pt.speed < 350 && fast) || (h == kNightCommandA && !fast && length > pt.load / 8)))
            continue;
        if (IsOneOf(kind, {0, 2, 3, 4}) && (h == kNightCommandA || h == kNightCommandB)) continue;
        if (kind == 7 && (e != CLASS_ELECTRONIC_WARFARE || (r >= 1 && gRaid[r - 1].leadGroup == g) ||
                          Random(50) > grp.morale || Random(5) > ready))
            continue;
        int32_t range = GetCombatRange(t, raid.altitude);
        if (e == CLASS_FIGHTER && kind != 0 && kind != 3) {
            range *= 2;
            if (zT == 2 || zT == 5) range *= 2;
        }
        if (range <= length + 2 * dg) continue;

        list.push_back({g, dg, Role43(e), false});
        if (grp.kind == kPathfinderKind || IsPathfinderNav(grp.navDevice)) pathfinder = true;
        if (e != CLASS_FIGHTER) {
            ++bombers;
        } else if (bombers == 0 && IsOneOf(gCurrentHQ, {2534, 2536, 2519, 2535}) && pt.load >= 1 &&
                   kind == 3) {
            ++bombers;
        } else {
            ++tally.Of(GetTypeTotalFuel(t));
        }
    }

    SetDStackTop("in AIBuildRAID43.11%85@");
    const int32_t month = GetCampaignMonth();
    int32_t escortFactor = 100;
    if (Random(25) > Cloud(zT)) escortFactor += 100;
    if (Random(50) > Cloud(zF)) escortFactor += 100;
    if (follow == 1) escortFactor += 100;
    if (zT == 0 || ((zT == 1 || zT == 2) && month > 9) || (zT >= 4 && month > 5) || gAiForcedTarget > 0)
        escortFactor += 100;
    if (zF == 4 && month > 5 && (zT == 2 || zT == 5)) escortFactor += 100;

    SetDStackTop("in AIBuildRAID43.11A");
    // A day raid with no fighter listed goes only on a maximum effort or for
    // command 2536; the escort test at the end must not cancel it again.
    const bool unescorted = kind == 2 && tally.Sum() == 0;
    if (unescorted && !maxEffort && gCurrentHQ != 2536) return CancelBuiltRaid(r);
    if (list.empty()) return CancelBuiltRaid(r);
    if (kind == 2 && ((bombers < 3 && pathfinder) || bombers < 2)) return CancelBuiltRaid(r);
    SetDStackTop("in AIBuildRAID43.11B");
    if (kind == 2 && tally.Sum() < length / escortFactor && zT != 2 && zT != 5 && !maxEffort && follow == 0)
        return CancelBuiltRaid(r);
    if (kind == 2 && length > escortFactor + 700 && tally.medium + tally.longRange < 2 && !maxEffort)
        return CancelBuiltRaid(r);
    SetDStackTop("in AIBuildRAID43.11C");
    if (kind == 2 && length > escortFactor + 900 && tally.longRange < 4 && zF != 4 && zF != 5 && !maxEffort &&
        follow == 0)
        return CancelBuiltRaid(r);
    SetDStackTop("in AIBuildRAID43.11D");
    if (kind == 5 && !fast && static_cast<int32_t>(list.size()) < length / 100 && zT == 1)
        return CancelBuiltRaid(r);

    // Odd slots take their groups farthest first, even slots nearest first.
    SetDStackTop("in AIBuildRAID43.12%87@");
    const bool farthestFirst = r % 2 == 1;
    std::vector<Candidate43> ordered;
    for (const Candidate43& c : list)
        if (farthestFirst ? c.distance <= 600 : c.distance <= 599) ordered.push_back(c);
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Candidate43& a, const Candidate43& b) {
        return farthestFirst ? a.distance > b.distance : a.distance < b.distance;
    });
    raid.leadGroup = -1;

    int32_t required = kind;
    if (kind == 5)
        required = 2;
    else if (kind == 7 || kind == 8)
        required = 7;
    else if (kind == 6) {
        if (!raid.singlePlane)
            required = 6;
        else if (gYear >= 44 || gCurrentHQ != kNightCommandA)
            required = 3;
        else
            required = Random(99) > 49 ? 3 : 6;
    }

    SetDStackTop("in AIBuildRAID43.13%89@");
    const bool fighterBombHq = IsOneOf(gCurrentHQ, {2534, 2519, 2535, 2536});
    int32_t lead = -1, planes = 0, flyingTime = 0, booked = 0;
    bool fighterLead = false;
    for (size_t i = 0; i < ordered.size(); ++i) {
        size_t at = i;
        if (kind == 3 && fighterBombHq && EffectiveGroupClass(gGroup[ordered[i].group]) == CLASS_FIGHTER) {
            for (size_t j = 0; j < ordered.size(); ++j)
                if (ordered[j].role == required) {
                    at = j;
                    break;
                }
        }
        Candidate43& c = ordered[at];
        if (c.used) continue;
        Group& grp = gGroup[c.group];
        const PlaneType& pt = gPlaneType[grp.planeType];
        const int32_t h = BaseCommand(grp);
        const int32_t parent = gLocation[grp.base].parent;
        const bool fighter = EffectiveGroupClass(grp) == CLASS_FIGHTER;
        if (kind == 5 && !fast && h == kNightCommandA && pt.load < 5000) continue;
        if (kind == 2 && pathfinder && Cloud(zT) > 9 && zT < 3 && grp.kind != kPathfinderKind &&
            !IsPathfinderNav(grp.navDevice))
            continue;
        if (c.role != required) {
            bool fighterMayLead = false;
            if (kind == 3 && fighter) {
                if (IsOneOf(gCurrentHQ, {2534, 2519, 2535}))
                    fighterMayLead = pt.load > RandomFrom1(999);
                else if (gCurrentHQ == 2536)
                    fighterMayLead = pt.load > RandomFrom1(699);
            }
            if (!fighterMayLead) continue;
        }
        if (kind == 0 && pt.maneuver < 27) continue;
        if (kind == 5 && h != kNightCommandB && parent != kNightLeadParent) continue;

        const int32_t ready = Ready(grp);
        raid.leadGroup = static_cast<int16_t>(c.group);
        BookGroupIntoRaid(c.group, r, LeadMissionOf(kind), 0, 0);
        if (static_cast<int16_t>(raid.committedByType[grp.planeType]) < 1) {
            raid.leadGroup = 0;
            grp.raid[0] = -1;
            continue;
        }
        const int32_t cruise = pt.cruiseSpeed < 1 ? kSlowCruise : pt.cruiseSpeed;
        flyingTime = length * 60 / cruise;
        planes = ready, booked = 1, lead = c.group;
        c.used = true;
        fighterLead = fighter && c.role != required;
        break;
    }
    if (lead < 0) return CancelBuiltRaid(r);
    if (kind == 1 || kind == 6 || kind == 7 || kind == 8 || variant != kNoVariant) return r;

    const Group& leadGroup = gGroup[lead];
    const PlaneType& leadType = gPlaneType[leadGroup.planeType];
    const int32_t leadCommand = BaseCommand(leadGroup);
    if (!(kind == 3 && fighterLead)) {
        SetDStackTop("AIBuildRaid - Add Groups%90@");
        const size_t n = ordered.size();
        for (size_t i = 0; i < n; ++i)
            std::swap(ordered[i], ordered[static_cast<size_t>(Random(static_cast<uint32_t>(n)))]);
        SetDStackTop("AIBuildRaid - Add Groups-AGA%91@");
        for (size_t i = 0; i < n; ++i) {
            Candidate43& c = ordered[i];
            if (c.used || c.role != required || kind == 0) continue;
            Group& grp = gGroup[c.group];
            const PlaneType& pt = gPlaneType[grp.planeType];
            if (!raid.night && pt.service != leadType.service) continue;
            if (BaseCommand(grp) != leadCommand) continue;
            if (gLocation[grp.base].parent == kNightLeadParent && i % 2 == 0) continue;
            if (kind != 5 && pt.cruiseSpeed < leadType.cruiseSpeed) continue;
            const int32_t ready = Ready(grp);
            if (ready * 10 <= Nominal43(grp.kind) * 6 + 40) continue;
            BookGroupIntoRaid(c.group, r, LeadMissionOf(kind), 0, 0);
            planes += ready;
            ++booked;
            c.used = true;
            if (planes > wanted) break;
        }
        SetDStackTop("AIBuildRaid - Add Groups End%93@");
    }
    if (kind == 5) return fast || booked >= 3 ? r : CancelBuiltRaid(r);
    if (kind == 2 && planes < 30) return CancelBuiltRaid(r);

    SetDStackTop("in AIBuildRAID43.15%96@");
    int32_t escortWanted;
    if (length >= 900 && required != 0 && zF == 0 && follow == 0)
        escortWanted = planes * 125 / 100;
    else if (length >= 700 || required == 4)
        escortWanted = planes;
    else if (length >= 400)
        escortWanted = planes * 75 / 100;
    else
        escortWanted = planes / 2;
    int32_t delay = 0;
    int32_t escortPlanes = 0;
    if (kind == 0 || kind == 3) {
        SetDStackTop("AIBuildRaid - Assign Escort Groups%97@");
        for (Candidate43& c : ordered) {
            if (c.used || c.role != 0) continue;
            Group& grp = gGroup[c.group];
            const PlaneType& pt = gPlaneType[grp.planeType];
            if (BaseCommand(grp) != leadCommand) continue;
            const int32_t ready = Ready(grp);
            if (ready <= Nominal43(grp.kind) / 2) continue;
            if (kind == 0 && pt.maneuver < 27) continue;
            if (kind == 3 && pt.load < 1000) continue;
            BookGroupIntoRaid(c.group, r, MISSION_CLOSE_ESCORT, 0, 0);
            escortPlanes += ready;
            c.used = true;
            if (escortPlanes > escortWanted) return r;
        }
        if (escortPlanes < escortWanted / 4) return CancelBuiltRaid(r);
    } else {
        delay = length / 100 + (raid.inbound1Y < 110 ? 2 : 0);
    }

    SetDStackTop("in AIBuildRAID43.17%98@");
    escortPlanes = 0;
    int32_t high = 0;
    SetDStackTop("AIBuildRaid - Assign High Escort Groups%99@");
    for (Candidate43& c : ordered) {
        Group& grp = gGroup[c.group];
        const PlaneType& pt = gPlaneType[grp.planeType];
        // Long routes take their short-ranged fighters first and the long-ranged ones last.
        const bool failsWave =
            (kind == 0 && pt.maneuver < 29) ||
            (length >= 700 &&
             (((high == 0 || high == 3) && tally.shortRange > 0 && pt.fuel > 179) ||
              ((high == 1 || high == 2) && tally.medium + tally.longRange > 0 && pt.fuel < 180))) ||
            (length >= 900 && (high == 4 || high == 5) && tally.longRange > 0 && pt.fuel < 220);
        if (failsWave) {
            --tally.Of(pt.fuel);
        } else {
            const bool bombCarrier = kind == 3 && grp.specialLoad == 13 &&
                                     GroupPlaneClass(grp) == CLASS_FIGHTER &&
                                     pt.cruiseSpeed >= leadType.cruiseSpeed;
            const int32_t ready = Ready(grp);
            if (!c.used && (c.role == 0 || bombCarrier) && pt.maneuver >= 29 &&
                BaseCommand(grp) == leadCommand && ready > Nominal43(grp.kind) / 2 && grp.planeType >= 1) {
                --tally.Of(pt.fuel);
                int32_t groupDelay = delay;
                delay += length / 50;
                const int32_t altitude = (RandomFrom1(4) + 1) * 1000;
                const int32_t reach = pt.fuel * 3 / 4;
                if ((high == 1 || high == 3 || high == 5) && flyingTime * 4 > pt.fuel * 3)
                    groupDelay = flyingTime - reach + 2 * high;
                BookGroupIntoRaid(c.group, r, MISSION_HIGH_ESCORT, static_cast<int16_t>(groupDelay),
                                  static_cast<uint16_t>(altitude));
                escortPlanes += ready;
                ++high;
                c.used = true;
            }
        }
        if ((escortPlanes > escortWanted && high > waves - 3) || high >= waves) break;
    }

    if (unescorted) return r;
    if ((follow == 0 && escortPlanes < escortWanted / 3) || high < waves - 4 || high < 1)
        return CancelBuiltRaid(r);
    return r;
}
