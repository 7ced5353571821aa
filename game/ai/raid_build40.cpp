// The 1940/41 raid builder and its route.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/ai/ai_common.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/ai/raid_building.h"
#include "game/ai/raid_places.h"
#include "game/ai/trace_scope.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"

namespace {

// The northern command and its two bases, and the night-bomber command.
constexpr int32_t kNorthCommand = 2511;
constexpr int32_t kNightCommand = 2514;
constexpr int32_t kNorthBaseA = 2676;
constexpr int32_t kNorthBaseB = 2677;
constexpr int16_t kExcludedFurtherType = 34;

// Nominal planes by UnitKind.
constexpr int32_t kNominal40[9] = {36, 12, 4, 64, 36, 12, 4, 4, 2};
// Role code by PlaneClass.
constexpr int32_t kRole40[8] = {0, 3, 6, 4, 2, 1, 8, 4};
// Target class by place type.
constexpr int32_t kTargetClass40[kLocationTypeCount] = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3, 7, 7,
                                                        7, 3, 3, 3, 9, 0, 0, 0, 0, 6, 4, 6, 6, 0, 6};

int32_t Nominal40(const Group& g, int32_t kind) {
    if (kind == 1) return kNominal40[UNIT_DETACHMENT];
    return g.kind < 9 ? kNominal40[g.kind] : kNominal40[UNIT_DETACHMENT];
}

int32_t Role40(int32_t cls) {
    return cls >= 0 && cls < 8 ? kRole40[cls] : -1;
}

bool IsNorthBase(int32_t b) {
    return b == kNorthBaseA || b == kNorthBaseB;
}

int32_t Ready(const Group& g) {
    return PlanesByStatus(g, 6);
}

struct Candidate40 {
    int32_t group;
    int32_t role;
    int32_t distance;
};

struct Point {
    int32_t x, y;
};

} // namespace

int32_t AIBuildRaid(int16_t target, int16_t kind, int16_t follow) {
    if (gYear >= 43) return AIBuildRaid43(target, kind, follow);
    TraceScope trace("in AIBuildRaid%101@");
    if (!IsLocationIndex(target) || kind < 0 || kind > 6) return -1;
    const Location& tg = gLocation[target];
    const int32_t ty = tg.y;
    const int32_t hq = CurrentPlanningHQ();
    const int32_t cloud0 = gZoneCloudCover[0];
    if (hq && gHQDoctrine[hq].maxCloudCover < cloud0) return -1;
    const int32_t targetClass = tg.type >= 0 && tg.type < kLocationTypeCount ? kTargetClass40[tg.type] : 0;

    int32_t wanted = ty < 585 ? 120 : 90;
    if (tg.type == LOC_RADAR || tg.type == LOC_SECONDARY_AIRFIELD || kind == 0) wanted = 30;
    if (kind == 5) {
        wanted = 60 + Random(static_cast<uint32_t>(std::max(tg.size / 5 + 1, 1)));
    } else {
        if (targetClass == 7 && gYear >= 41) wanted = 120;
        if (follow) wanted /= 2;
    }

    const int32_t r = TakeBuilderRaidSlot(follow);
    if (r < 0) return -1;
    Raid& raid = gRaid[r];
    raid.singlePlane = 0;
    raid.raidKind = RaidKindOfMission(kind);
    int32_t minMorale = 30;
    if (kind == 6) {
        raid.night = 1, minMorale = 49, wanted = 1, raid.singlePlane = 1;
    } else if (kind == 5) {
        wanted += 5 * r, raid.night = 1;
    } else {
        raid.night = 0;
        if (kind == 1) minMorale = 19, wanted = 1, raid.singlePlane = 1;
    }

    int32_t gap = -1;
    if (!gAiKeepRoute) {
        const int32_t formUpField = BuildRaidRoute40(static_cast<int16_t>(r), target, kind);
        if (formUpField < 0) return CancelBuiltRaid(r);
        gap = FindRadarGap(formUpField);
    }
    const int32_t length = RaidRouteLength(static_cast<int16_t>(r));
    const int32_t fx = raid.formUpX, fy = raid.formUpY;

    if (!gAiKeepAltitude) {
        int32_t altitude = (Random(6) + 15) * 1000;
        switch (kind) {
        case 3:
            altitude = 100;
            break;
        case 5:
            altitude = (Random(7) + 8) * 1000;
            break;
        case 6:
            altitude = 500;
            break;
        case 1:
            altitude = (Random(5) + 25) * 1000;
            break;
        case 4:
            altitude = (Random(6) + 10) * 1000;
            break;
        case 0:
            if (Random(99) < 66) altitude = 9900;
            break;
        default:
            break;
        }
        if (tg.type == LOC_RADAR && kind == 2) {
            altitude = 6000;
        } else if (gap >= 0 && kind == 2 && length < 500) {
            // Under the gap in the radar chain, low enough not to be seen.
            wanted /= 2;
            altitude = gAiStrategy == 0 ? 5900 : 2900;
        } else if (tg.reportedHeavyFlak >= 1 || tg.reconAge >= 3 || kind != 2) {
            if (kind == 5 && cloud0 < 20 && gMoonPhase >= 24 && ty < 450) altitude = 7000;
        } else if (gDay >= 4 && wanted >= 4 && !follow) {
            altitude = RandomFrom1(3) * 1000 + 6500;
        }
        raid.altitude = static_cast<uint16_t>(altitude);
    }

    int32_t k = kind;
    if (k == 4 && (ty < 625 || length >= 251)) {
        k = 2;
        if (tg.type == LOC_RADAR && !gAiKeepAltitude) raid.altitude = 6000;
    }
    if (hq) {
        minMorale = gHQDoctrine[hq].minMorale;
    } else if (k == 2 || k == 5) {
        minMorale = cloud0 + 20;
        if (gLastDay < 9) minMorale /= 2;
        minMorale = std::clamp(minMorale, 25, 50);
    }

    // Candidates.
    std::vector<Candidate40> list;
    int32_t fighterSupply = 0, bestExperience = 0;
    // Only units with a type that are not the defender's can pass the first test.
    for (const AttackerUnit& unit : AttackerUnits()) {
        const int32_t g = unit.group;
        const Group& grp = gGroup[g];
        const int32_t t = grp.planeType;
        if (t < 1 || !IsPlaneTypeIndex(t) || gPlaneType[t].fuel <= 0 || grp.side != 0) continue;
        const int32_t ready = Ready(grp);
        if (ready <= Nominal40(grp, k) / 4 || grp.morale < minMorale) continue;
        if (!IsLocationIndex(grp.base)) continue;
        const PlaneType& pt = gPlaneType[t];
        const Location& b = gLocation[grp.base];
        const int32_t cls = EffectiveGroupClass(grp);
        const int32_t c = unit.command;
        const int32_t d = MapDistance(fx, fy, b.x, b.y);

        if ((cls == CLASS_FIGHTER_BOMBER || cls == CLASS_RECON) &&
            ((b.x > 330 && fx < 300 && ty > 514) || (b.x < 250 && fx > 260 && ty > 514)))
            continue;
        if (hq && hq != kNightCommand && c != hq) continue;
        if (!hq && d > pt.fuel) continue;
        if (k == 6 && (cls != CLASS_NIGHT_FIGHTER || Random(120) > grp.morale || (Random(4) > ready && !hq)))
            continue;
        if (k == 5 && cls != CLASS_LEVEL_BOMBER) continue;
        if (k != 1 && ty > 400 && IsNorthBase(grp.base)) continue;
        if (ty < 401 && !IsNorthBase(grp.base)) continue;
        const bool crossing = !hq || ty > 514;
        if (b.x > 330 && fx < 260 && k != 5 && k != 6 && crossing) continue;
        if (b.x < 260 && fx > 330 && k != 5 && crossing) continue;
        if (k == 1 && cls != CLASS_RECON) continue;
        // The range last: the tests above are cheaper and draw the same either way.
        int32_t range = GetCombatRange(t, raid.altitude);
        if (cls == CLASS_FIGHTER) range = static_cast<int32_t>(range * 1.75);
        if (cls == CLASS_RECON) range = static_cast<int32_t>(range * 1.1);
        if (range <= length + 2 * d || grp.raid[0] >= 1) continue;

        list.push_back({g, Role40(cls), d});
        if (cls == CLASS_FIGHTER) fighterSupply += ready;
        if (cls >= 1 && ready > 9 && k != 1)
            bestExperience = std::max<int32_t>(bestExperience, grp.experience);
    }
    if ((k == 2 && fighterSupply == 0) || list.empty() || (k == 5 && list.size() < 2))
        return CancelBuiltRaid(r);

    // Farthest first on every third slot and for sweeps, so that raids start from different bases.
    const bool farthestFirst = r % 3 == 0 || k == 0;
    std::vector<Candidate40> ordered;
    for (const Candidate40& c : list)
        if (farthestFirst ? (c.distance >= 1 && c.distance <= 1000) : (c.distance >= 0 && c.distance <= 999))
            ordered.push_back(c);
    std::stable_sort(ordered.begin(), ordered.end(), [&](const Candidate40& a, const Candidate40& b) {
        return farthestFirst ? a.distance > b.distance : a.distance < b.distance;
    });
    const int32_t required = k == 5 ? 2 : k;

    SetDStackTop("AIBuildRaid - Pick Lead Group%104@");
    int32_t lead = -1, planes = 0, flyingTime = 0, booked = 0;
    raid.leadGroup = -1;
    for (const Candidate40& c : ordered) {
        Group& grp = gGroup[c.group];
        const PlaneType& pt = gPlaneType[grp.planeType];
        const int32_t cmd = BaseCommand(grp);
        if (k == 5 && cmd != kNightCommand && ty > 300) continue;
        if (k != 1 && k != 5 && k != 6 && cmd == kNightCommand) continue;
        if (ty < 401 && !IsNorthBase(grp.base)) continue;
        if (c.role != required) continue;
        if (k == 0 && pt.maneuver < 27) continue;
        if (k != 1 && grp.experience * 4 < bestExperience * 3) continue;
        // A type too slow to time the route cannot lead.
        if (pt.cruiseSpeed <= 0) continue;
        const int32_t ready = Ready(grp);
        raid.leadGroup = static_cast<int16_t>(c.group);
        BookGroupIntoRaid(c.group, r, LeadMissionOf(kind), 0, 0);
        if (static_cast<int16_t>(raid.committedByType[grp.planeType]) < 1) {
            grp.raid[0] = -1;
            raid.leadGroup = -1;
            continue;
        }
        if (k == 1 && (raid.altitude > 19000 || pt.maxAltitude > 40000)) raid.altitude = pt.maxAltitude;
        lead = c.group, planes = ready, booked = 1;
        flyingTime = length * 60 / pt.cruiseSpeed;
        break;
    }
    if (lead < 0) return CancelBuiltRaid(r);
    const Group& leadGroup = gGroup[lead];
    if (k == 1 || k == 6) return r;
    if (k == 3 && planes > 9) return r;

    const int32_t leadCommand = BaseCommand(leadGroup);
    const int32_t leadParent = gLocation[leadGroup.base].parent;
    if (k == 5 && leadCommand == kNorthCommand) {
        raid.formUpX = gLocation[leadGroup.base].x;
        raid.formUpY = gLocation[leadGroup.base].y;
    }
    SetDStackTop("AIBuildRaid - Add Groups%105@");
    if (k != 0) {
        for (const Candidate40& c : ordered) {
            if (planes > wanted) break;
            Group& grp = gGroup[c.group];
            if (grp.raid[0] == r) continue;
            const int32_t cmd = BaseCommand(grp);
            if (cmd == kNightCommand || grp.planeType == kExcludedFurtherType) continue;
            if (leadCommand == kNorthCommand && raid.night && grp.base != leadGroup.base) continue;
            if (c.role != required) continue;
            const bool sameParent = gLocation[grp.base].parent == leadParent;
            if (!sameParent && !(k == 5 && cmd == leadCommand)) continue;
            if (k != 5 && grp.planeType != leadGroup.planeType) continue;
            const int32_t ready = Ready(grp);
            if (ready <= Nominal40(grp, k) / 4) continue;
            BookGroupIntoRaid(c.group, r, LeadMissionOf(kind), 0, 0);
            planes += ready;
            ++booked;
        }
    }
    SetDStackTop("AIBuildRaid - Add Groups End%109@");
    if (k == 3 || k == 5) return r;
    if (planes < 10 && booked < 2) return CancelBuiltRaid(r);

    double share = 0.2;
    if (ty < 575)
        share = 0.8;
    else if (ty < 600 || k == 4)
        share = 0.6;
    else if (ty < 625)
        share = 0.4;
    int32_t escortWanted = std::max(static_cast<int32_t>(planes * share), 20);
    if (gLastDay < 9) escortWanted = std::min(escortWanted, 100);

    // Close escorts.
    SetDStackTop("AIBuildRaid - 101%110@");
    int32_t closePlanes = 0, closeGroups = 0, escortGroups = 0, slow = 0;
    for (const Candidate40& c : ordered) {
        Group& grp = gGroup[c.group];
        if (grp.raid[0] == r || c.role != 0) continue;
        const PlaneType& pt = gPlaneType[grp.planeType];
        const bool slowType = pt.maneuver < 27;
        if (BaseCommand(grp) != leadCommand || (k == 0 && slowType)) continue;
        const int32_t ready = Ready(grp);
        if (ready <= Nominal40(grp, k) / 4) continue;
        int16_t delay = 0;
        if (pt.fuel < 150 || leadCommand == kNorthCommand) delay = fx < 340 ? 2 : (fy < 300 ? 5 : 1);
        BookGroupIntoRaid(c.group, r, MISSION_CLOSE_ESCORT, delay, 0);
        closePlanes += ready;
        ++closeGroups;
        if (ready > 9 || (k == 2 && tg.type == LOC_RADAR)) ++escortGroups;
        if (slowType) ++slow;
        if (closePlanes > escortWanted && escortGroups >= 1) break;
    }
    if (closeGroups == 0) return CancelBuiltRaid(r);

    SetDStackTop("AIBuildRaid - Assign High Escort Groups%112@");
    int32_t highPlanes = 0;
    int32_t waves = escortGroups + 2;
    for (const Candidate40& c : ordered) {
        if (highPlanes > escortWanted && waves >= 3) break;
        Group& grp = gGroup[c.group];
        if (grp.raid[0] == r || c.role != 0 || BaseCommand(grp) != leadCommand) continue;
        const PlaneType& pt = gPlaneType[grp.planeType];
        const int32_t ready = Ready(grp);
        if (ready <= Nominal40(grp, k) / 4) continue;
        const bool slowType = pt.maneuver <= 26;
        if (slowType && slow > 0) continue;
        int32_t delay = 1;
        if (k != 0 && (pt.fuel < 150 || leadCommand == kNorthCommand))
            delay = waves + (fx < 340 ? 1 : (fy < 300 ? 6 : 0));
        if ((waves == 3 || waves == 5) && flyingTime > pt.fuel / 2)
            delay = flyingTime - pt.fuel / 2 + escortGroups;
        BookGroupIntoRaid(c.group, r, MISSION_HIGH_ESCORT, static_cast<int16_t>(delay),
                          static_cast<uint16_t>((RandomFrom1(4) + 1) * 1000));
        highPlanes += ready;
        if (slowType) ++slow;
        if (ready > 9) ++escortGroups, ++waves;
    }

    const int32_t fighters = CountRaidTypePlanes(r, 0);
    if (leadCommand == kNorthCommand) return r;
    if (escortGroups >= 1 && fighters >= 1 && (hq || (escortGroups > slow && highPlanes >= 13))) return r;
    return CancelBuiltRaid(r);
}

int32_t BuildRaidRoute40(int16_t raidIndex, int16_t target, int16_t kind) {
    if (!IsRaidIndex(raidIndex) || !IsLocationIndex(target)) return -1;
    TraceScope trace("in BuildRaidRoute40");
    Raid& r = gRaid[raidIndex];
    const Location& tg = gLocation[target];
    const int32_t tx = tg.x, ty = tg.y;
    r.primaryTarget = target;
    r.targetX = tx, r.targetY = ty;
    if (!r.night && kind != 0) {
        const int32_t s = FindNearbyTarget(tx, ty);
        r.secondaryTarget = static_cast<int16_t>(s);
        if (s >= 0) r.secondaryX = gLocation[s].x, r.secondaryY = gLocation[s].y;
    }

    const int32_t hq = CurrentPlanningHQ();
    int32_t home = FindNearestAirfield(tx, ty);
    int32_t gap = -1;
    if (tg.type != LOC_RADAR) gap = FindRadarGap(home);
    if (kind == 1) {
        if (ty >= 201 && ty < 451 && Random(99) < 67)
            home = kNorthBaseA;
        else if (ty < 401)
            home = kNorthBaseB;
        else if (hq == kNorthCommand)
            home = kNorthBaseA;
    } else {
        if (ty < 401)
            home = kNorthBaseB;
        else if (hq == kNorthCommand)
            home = kNorthBaseA;
    }
    if (!IsLocationIndex(home)) return -1;
    const Point h{gLocation[home].x, gLocation[home].y};

    Point i2{Mid(h.x, tx), Mid(h.y, ty)};
    Point i1{Mid(i2.x, h.x), Mid(i2.y, h.y)};
    Point i3{Mid(i2.x, tx), Mid(i2.y, ty)};
    r.formUpX = h.x, r.formUpY = h.y;
    Point o2{i2.x + 2, i2.y - 2};
    Point o3{Mid(o2.x, h.x), Mid(o2.y, h.y)};
    Point o1{Mid(o2.x, tx), Mid(o2.y, ty)};
    int32_t formUpField = home;

    if (hq != kNorthCommand && !IsNorthBase(home)) {
        const int32_t fx = r.formUpX, fy = r.formUpY;
        if (gap >= 0 && kind == 2) {
            // Through the gap in the radar chain.
            const int32_t jx = -RandomFrom1(9) + RandomFrom1(9);
            const int32_t jy = -RandomFrom1(9) + RandomFrom1(9);
            i2 = {gLocation[gap].x + jx, gLocation[gap].y + jy};
            const int32_t a = Random(10);
            const int32_t b = Random(10);
            i1 = {Mid(i2.x, fx) - a, Mid(i2.y, fy) - b};
            const int32_t c = Random(10);
            const int32_t d = Random(10);
            i3 = {Mid(i2.x, tx) - c, Mid(i2.y, ty) - d};
        } else if ((ty > 500 && Random(99) < 75) || kind == 5 || kind == 6 ||
                   ((kind == 2 || kind == 3) && ty >= 401 && ty < 580 && fx > 300) ||
                   (kind == 1 && ty < 580 && tx >= 251)) {
            auto draw = [](int32_t n) { return Random(static_cast<uint32_t>(n)); };
            auto draw1 = [](int32_t n) { return RandomFrom1(static_cast<uint32_t>(n)); };
            auto midLess = [&](int32_t n) {
                const int32_t a = draw(n);
                const int32_t b = draw(n);
                return Point{Mid(i2.x, tx) - a, Mid(i2.y, ty) - b};
            };
            const bool oneOrSix = kind == 1 || kind == 6;
            if (tx < 270 && fx >= 301) {
                const int32_t a = draw(15), b = draw(30);
                i1 = {250 + a, 660 + b};
                if (tx < 181 || ty < 601) {
                    const int32_t c = draw(20), d = draw(15);
                    i2 = {160 + c, 620 + d};
                } else {
                    const int32_t c = draw(30), d = draw(15);
                    i2 = {tx + c - 15, 630 + d};
                }
                i3 = midLess(10);
            } else if (fx > 340 && ty < 500 && !oneOrSix) {
                const int32_t a = draw1(20), b = draw1(20);
                i1 = {360 + a, 555 + b};
                const int32_t c = draw(30), d = draw(15);
                i2 = {tx + c - 15, 520 + d};
                i3 = midLess(10);
            } else if (fx > 340 && ty < 560 && !oneOrSix) {
                const int32_t a = draw1(10), b = draw1(15);
                i1 = {341 + a, 580 + b};
                const int32_t c = draw(15), d = draw(8);
                i2 = {330 + c, 550 + d};
                i3 = midLess(8);
            } else if (fx > 340 && ty < 590 && !oneOrSix) {
                const int32_t a = draw(10), b = draw(15);
                i1 = {355 + a, 615 + b};
                const int32_t c = draw(10), d = draw(10);
                i2 = {325 + c, 585 + d};
                i3 = midLess(8);
                i3.y -= 20;
            } else if ((kind == 1 && fx >= 331 && fy >= 401 && ty < 565 && Random(99) < 66) ||
                       (kind == 6 && tx > 270)) {
                const int32_t a = draw(15), b = draw(15);
                i1 = {430 + a, 585 + b};
                const int32_t c = draw(15), d = draw(15);
                i2 = {370 + c, 550 + d};
                i3 = midLess(10);
            }
            if (i2.x < 2) {
                i2.x = 2;
                i1.x = Mid(i2.x, fx) - draw(10);
                i3.x = Mid(i2.x, tx) - draw(10);
            }
            const int16_t near = FindNearestAirfield(i1.x, i1.y);
            if (IsLocationIndex(near)) {
                formUpField = near;
                r.formUpX = gLocation[near].x, r.formUpY = gLocation[near].y;
            }
            o3 = {i1.x + 2, i1.y - 2};
            o2 = {i2.x + 2, i2.y - 2};
            o1 = {i3.x + 2, i3.y - 2};
        }
    }
    r.inbound1X = i1.x, r.inbound1Y = i1.y;
    r.inbound2X = i2.x, r.inbound2Y = i2.y;
    r.inbound3X = i3.x, r.inbound3Y = i3.y;
    r.outbound1X = o1.x, r.outbound1Y = o1.y;
    r.outbound2X = o2.x, r.outbound2Y = o2.y;
    r.outbound3X = o3.x, r.outbound3Y = o3.y;

    Point ip{Mid(i3.x, tx), Mid(i3.y, ty)};
    Point ex{Mid(o1.x, tx), Mid(o1.y, ty)};
    const int32_t dx = std::abs(r.formUpX - tx), dy = std::abs(r.formUpY - ty);
    if (dy > 3 * dx) {
        const int32_t s = Random(99) < 50 ? 10 : -10;
        ip.x += s, ex.x -= s;
    } else if (dx > 3 * dy) {
        const int32_t s = Random(99) < 50 ? 10 : -10;
        ip.y += s, ex.y -= s;
    }
    if (Random(99) < 50)
        ex.x = tx, ip.y = ty;
    else
        ip.x = tx, ex.y = ty;
    r.initialX = ip.x, r.initialY = ip.y;
    r.exitX = ex.x, r.exitY = ex.y;
    return formUpField;
}
