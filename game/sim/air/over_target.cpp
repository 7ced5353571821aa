#include "game/sim/air/over_target.h"

#include "game/sim/air/fuel_range.h"

#include "game/sim/air/recon_reports.h"

#include "game/sim/air/strafing.h"

#include <algorithm>
#include <cstdlib>

#include "app/trace_stack.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/balloons.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/flak.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kNoNavDevice = 48;
constexpr uint16_t kReconClass = 5;

uint16_t ClassOf(int32_t flight) {
    const int32_t t = gFlight[flight].planeType;
    return IsPlaneTypeIndex(t) ? gPlaneType[t].planeClass : 0xFFFF;
}

const char* GroupName(const Flight& f) {
    return IsGroupIndex(f.group) ? gGroup[f.group].name : "";
}

const char* TypeName(const Flight& f) {
    return IsPlaneTypeIndex(f.planeType) ? gPlaneType[f.planeType].name : "";
}

bool IsRailyard(const Location& l) {
    return l.type == LOC_AREA && l.capacity > 1;
}

bool HumanAttackerWatching() {
    return gControlMode == 1 || gControlMode == 3;
}

void Bang() {
    PlaySoundEffect(31 + Random(2));
}

void FlakAndBalloons(int32_t flight) {
    FlakAttackUnit(flight);
    BalloonAttackUnit(flight);
}

int32_t LocationBound() {
    return gLocationByXCount <= static_cast<uint32_t>(kLocationSlots)
               ? static_cast<int32_t>(gLocationByXCount)
               : kLocationSlots;
}

int32_t Jitter(int32_t spread) {
    return Random(static_cast<uint32_t>(2 * spread + 1)) - spread;
}

// A navigation error across a leg: grows with the leg's length along the other axis.
int32_t LegError(int32_t d) {
    return Random(static_cast<uint32_t>(std::abs(d) + 1)) / 10;
}

// A raid's unset points (0 or -1) are no way-points: laid, they would turn
// the flight towards its base.
void AddRoutePoint(int32_t flight, int32_t x, int32_t y, int32_t ex = 0, int32_t ey = 0) {
    if (x >= 1 && y >= 1) AddWaypoint(flight, x + ex, y + ey);
}

void AddOutbound(int32_t flight, const Raid& r, int32_t ex, int32_t ey) {
    AddRoutePoint(flight, r.outbound1X, r.outbound1Y, ex, ey);
    AddRoutePoint(flight, r.outbound2X, r.outbound2Y, ex, ey);
    AddRoutePoint(flight, r.outbound3X, r.outbound3Y, ex, ey);
}

void PlaceFlight(int32_t flight, int32_t x, int32_t y) {
    gFlightPos[flight].x = x;
    gFlightPos[flight].y = y;
}

// The raid cannot find its target: through cloud with a working aid, else lost, else the secondary.
// True when the flight goes on to attack.
bool TargetMissed(int32_t flight, int32_t raid, int32_t cover, int32_t nav) {
    Raid& r = gRaid[raid];
    Location& p = gLocation[r.primaryTarget];
    p.hitPoints =
        static_cast<int16_t>(std::clamp<int32_t>(std::max<int32_t>(p.hitPoints, cover * 100), 0, 9999));
    const bool noOther = (r.targetX == r.secondaryX && r.targetY == r.secondaryY) ||
                         !IsLocationIndex(r.secondaryTarget) || r.secondaryTarget < 1;
    const Flight& f = gFlight[flight];
    if (noOther && nav > 0) {
        r.targetNotFound = 1;
        const int32_t dx = Jitter(1);
        const int32_t dy = Jitter(1);
        r.targetX += dx;
        r.targetY += dy;
        PlaceFlight(flight, r.targetX, r.targetY);
        return true;
    }
    if (noOther) {
        r.targetX = r.targetY = -1;
        LowerRaidMorale(raid, 10);
        const uint32_t n = gFlightCount < static_cast<uint32_t>(kFlightSlots) ? gFlightCount : kFlightSlots;
        for (uint32_t i = 0; i < n; ++i)
            if (gFlight[i].raid == raid && gFlight[i].missionType == MISSION_BOMBING)
                gFlight[i].missionType = MISSION_BOMBING_OPPORTUNITY;
        if (HumanAttackerWatching()) {
            Bang();
            ShowMapMessage(flight, 1, "%.20s unable to locate target!!!%4492@", GroupName(f));
        }
        return false;
    }
    const Location& s = gLocation[r.secondaryTarget];
    if (HumanAttackerWatching()) {
        Bang();
        ShowMapMessage(flight, 1, "%.20s switching to secondary target!!!%4493@", GroupName(f));
        ShowMapMessage(flight, 1, "proceeding to %.20s %s%4494@", s.name, GetFacilityName(r.secondaryTarget));
    }
    r.attackTarget = r.primaryTarget = r.secondaryTarget;
    r.aimTarget = r.plannedSecondary;
    r.targetX = r.secondaryX;
    r.targetY = r.secondaryY;
    r.launchPrimaryDamage = r.launchSecondaryDamage;
    if (IsFlightIndex(r.leadFlight)) {
        ClearFlightWaypoints(r.leadFlight);
        AddWaypoint(r.leadFlight, r.secondaryX, r.secondaryY);
        AddOutbound(r.leadFlight, r, 0, 0);
        AddWaypoint(r.leadFlight, r.formUpX, r.formUpY);
    }
    return false;
}

// Escorts, sweeps and intruders at the target; true when the flight joins the attack.
bool EscortAtTarget(int32_t flight, int32_t raid) {
    Flight& f = gFlight[flight];
    const Raid& r = gRaid[raid];
    const uint16_t m = f.missionType;
    bool attack = false;
    if (!(m == MISSION_NIGHT_INTRUDER && Random(99) >= 67)) {
        f.taskDone = 1;
        const uint16_t leadClass = ClassOf(r.leadFlight);
        if (r.raidKind != RAID_BOMBING) {
            CheckStraffTarget(flight);
            if (f.missionType == MISSION_CLOSE_ESCORT) f.missionType = MISSION_HIGH_ESCORT;
        } else if (leadClass == 0 || leadClass == 1) {
            if (f.missionType == MISSION_CLOSE_ESCORT) f.missionType = MISSION_HIGH_ESCORT;
            attack = true;
        }
    }
    if (attack) return true;
    if (m == MISSION_SWEEP || m == MISSION_NIGHT_INTRUDER) StartPatrol(flight);
    f.movePoints = 0;
    return false;
}

void AttackMessage(int32_t flight, const Raid& r) {
    const Flight& f = gFlight[flight];
    const Location& p = gLocation[r.primaryTarget];
    if (r.targetNotFound != 0)
        ShowMapMessage(flight, 1, "%d x %.20s ~ bombing through cloud cover%4495@", f.planeCount,
                       TypeName(f));
    else if (f.missionType == MISSION_BOMBING && r.night == 0 && IsRailyard(p))
        ShowMapMessage(flight, 1, "%d x %.20s ~ bombing %.20s railyard%4496@", f.planeCount, TypeName(f),
                       p.name);
    else if (f.missionType == MISSION_BOMBING && r.night == 0)
        ShowMapMessage(flight, 1, "%d x %.20s ~ bombing %.20s %s%4497@", f.planeCount, TypeName(f), p.name,
                       GetFacilityName(r.primaryTarget));
    else if (f.missionType == MISSION_BOMBING || f.missionType == MISSION_PATHFINDER)
        ShowMapMessage(flight, 1, "%d x %.20s ~ bombing%4498@", f.planeCount, TypeName(f));
}

void Attack(int32_t flight, int32_t raid) {
    Flight& f = gFlight[flight];
    const Raid& r = gRaid[raid];
    gFlightPos[flight].hidden = 0;
    gHighlightNoMark = 1;
    HighlightFlight(flight, 1);
    gHighlightNoMark = 0;
    Bang();
    if (flight == r.leadFlight) ReplaceRaidLead(raid);
    if (f.missionType == MISSION_RECON) {
        BalloonAttackUnit(flight);
        FlakAttackUnit(flight);
        TakeReconPhotos(flight);
        FlakAndBalloons(flight);
        return;
    }
    f.detection = 2;
    Bang();
    PauseFor(66);
    FlakAndBalloons(flight);
    AttackMessage(flight, r);
    BombTarget(flight);
    FlakAndBalloons(flight);
    if (r.targetNotFound == 0) TakeReconPhotos(flight);
}

bool InSightReports(const Flight& f, int32_t location) {
    for (const auto& report : f.sightReports)
        if (report[0] == static_cast<uint16_t>(location)) return true;
    return false;
}

int32_t EmptySightSlot(const Flight& f) {
    for (int32_t k = 0; k < 3; ++k)
        if (f.sightReports[k][0] == 0) return k;
    return -1;
}

// A target of opportunity is anything active of the defender but the raid's own targets and open country.
bool OpportunityTarget(const Location& l, int32_t index, const Raid* r) {
    if (l.type == LOC_AREA && l.capacity <= 1) return false;
    if (l.size == 102 || l.size == 103) return false;
    if (r != nullptr && (index == r->primaryTarget || index == r->secondaryTarget)) return false;
    return l.delay < 1 && l.side == 1;
}

bool StrafeTarget(const Location& l) {
    return l.side == 1 && (l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD ||
                           IsRailyard(l) || l.type == LOC_TROOPS);
}

// Look-alike class by location type.
constexpr int8_t kLookAlike[kLocationTypeCount] = {7, 3, 1, 0, 9, 2, 6, 8, 0, 5, 5, 5, 5, 3,  5, 8,
                                                   5, 3, 3, 3, 3, 3, 3, 0, 0, 0, 4, 0, 0, 12, 0};

// The lead's way-points: inbound, initial point, target, exit, outbound, and
// home to the shuttle base or the form-up point.
void LayLeadRoute(int32_t lead, const Raid& r) {
    ClearFlightWaypoints(lead);
    AddRoutePoint(lead, r.inbound1X, r.inbound1Y);
    AddRoutePoint(lead, r.inbound2X, r.inbound2Y);
    AddRoutePoint(lead, r.inbound3X, r.inbound3Y);
    AddRoutePoint(lead, r.initialX, r.initialY);
    AddRoutePoint(lead, r.targetX, r.targetY);
    AddRoutePoint(lead, r.exitX, r.exitY);
    AddOutbound(lead, r, 0, 0);
    if (IsLocationIndex(r.shuttleBase) && r.shuttleBase > 0)
        AddWaypoint(lead, r.shuttleX, r.shuttleY);
    else
        AddWaypoint(lead, r.formUpX, r.formUpY);
}

} // namespace

int32_t LookAlikeClass(int32_t type) {
    return type >= 0 && type < kLocationTypeCount ? kLookAlike[type] : -1;
}

int32_t EffectiveCover(int32_t flight) {
    const FlightPos& pos = gFlightPos[flight];
    return LayerCloud(GetCloudCover(pos.x, pos.y), pos.x, pos.y, gFlight[flight].altitude);
}

void AssignFlightTarget(int32_t flight) {
    if (!IsFlightIndex(flight) || !IsRaidIndex(gFlight[flight].raid)) return;
    Flight& f = gFlight[flight];
    Raid& r = gRaid[f.raid];
    if (r.night == 0) return;
    r.attackTarget = r.aimTarget = r.primaryTarget;
    const int32_t tx = r.targetX, ty = r.targetY, fx = r.formUpX, fy = r.formUpY;
    const int16_t field = FindNearestAirfield(tx, ty);
    const int32_t reach =
        IsLocationIndex(field) ? MapDistance(gLocation[field].x, gLocation[field].y, tx, ty) : 0;
    const int32_t aid = PickNavAid(flight, reach);
    if (aid > 0) f.navDevice = static_cast<uint16_t>(aid);
    int32_t ex = LegError(ty - fy);
    int32_t ey = LegError(tx - fx);
    int32_t ix = LegError(r.inbound1Y - fy);
    int32_t iy = LegError(r.inbound1X - fx);
    int32_t px = LegError(r.initialY - fy);
    int32_t py = LegError(r.initialX - fx);
    int32_t* errors[6] = {&ex, &ey, &ix, &iy, &px, &py};
    auto scale = [&](int32_t mul, int32_t div) {
        for (int32_t* e : errors)
            *e = *e * mul / div;
    };
    if (aid > 0)
        scale(1, 5);
    else if (Random(30000) < r.altitude)
        scale(2, 1);
    if (Random(100) < f.bestSkill) scale(1, 3);
    if (Random(50) < gDaylight) scale(1, 3);
    const int32_t zone = GetWeatherZone(tx, ty);
    if (Random(100) > gZoneCloudCover[zone >= 0 && zone < kWeatherZones ? zone : 0]) scale(1, 3);
    if (Random(100) < 50) {
        ex = -ex;
        ix = -ix;
        px = -px;
    }
    if (Random(100) < 50) {
        ey = -ey;
        iy = -iy;
        py = -py;
    }
    f.targetX = std::max(tx + ex, 2);
    f.targetY = std::max(ty + ey, 2);
    ClearFlightWaypoints(flight);
    AddWaypoint(flight, r.inbound1X + ix, r.inbound1Y + iy);
    AddWaypoint(flight, r.inbound2X + ix, r.inbound2Y + iy);
    AddWaypoint(flight, r.inbound3X + ix, r.inbound3Y + iy);
    AddWaypoint(flight, r.initialX + px, r.initialY + py);
    AddWaypoint(flight, f.targetX, f.targetY);
    AddWaypoint(flight, r.exitX + px, r.exitY + py);
    AddOutbound(flight, r, ex, ey);
    AddWaypoint(flight, fx, fy);
    if (f.missionType == MISSION_NIGHT_INTRUDER && r.singlePlane != 0) {
        f.patrolX = f.targetX;
        f.patrolY = f.targetY;
    }
}

void SetWrongTarget(int32_t raid) {
    if (!IsActiveRaid(raid)) return;
    Raid& r = gRaid[raid];
    const int32_t lead = r.leadFlight;
    Flight& f = gFlight[lead];
    PushDStack("in SetWrongTarget.1%4506@");
    CalcFlightSpeed(lead);
    const int32_t speed = f.speed + 1;
    const int32_t skill = f.bestSkill;
    r.plannedSecondary = r.secondaryTarget;
    r.attackTarget = r.aimTarget = r.primaryTarget;
    const int32_t p = r.primaryTarget, s = r.secondaryTarget;
    if (!IsLocationIndex(p)) {
        // A raid on a point has no look-alike to take, but still flies its route.
        LayLeadRoute(lead, r);
        PopDStack();
        return;
    }
    const Location& lp = gLocation[p];
    int32_t dP = MapDistance(lp.x, lp.y, r.formUpX, r.formUpY);
    const int32_t zone = GetWeatherZone(lp.x, lp.y);
    const int32_t cloud = gZoneCloudCover[zone >= 0 && zone < kWeatherZones ? zone : 0] / 10;
    const bool hasS = s > 0 && IsLocationIndex(s);
    int32_t dS = hasS ? MapDistance(gLocation[s].x, gLocation[s].y, r.formUpX, r.formUpY) : 0;

    const int16_t clock = gClock;
    gClock = static_cast<int16_t>(gClock + dP * 60 / speed);
    ComputeDaylight();
    const int32_t arrivalLight = gDaylight;
    gClock = clock;
    ComputeDaylight();
    const int32_t dark = (100 - arrivalLight) / 2;

    dP /= 2;
    if (dS > 0) dS /= 2;
    int32_t cP = -1, cS = -1;
    const int32_t classP = LookAlikeClass(lp.type);
    const int32_t classS = hasS ? LookAlikeClass(gLocation[s].type) : -2;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.type < 0) continue;
        const int32_t c = LookAlikeClass(l.type);
        if (c == classP && i != p) {
            const int32_t d = MapDistance(l.x, l.y, lp.x, lp.y);
            if (Random(static_cast<uint32_t>(dark + dP + cloud + 1)) > d && d < 20) cP = i;
        }
        if (dS > 0 && c == classS && i != s && i != cP) {
            const int32_t d = MapDistance(l.x, l.y, gLocation[s].x, gLocation[s].y);
            if (Random(static_cast<uint32_t>(dark + dS + cloud + 1)) > d && d < 20) cS = i;
        }
    }
    if (lp.reportedCapacity == 0) dP *= 2;
    if (dS > 0) {
        if (gLocation[s].reportedCapacity == 0) dS *= 2;
        if (Random(static_cast<uint32_t>(dark + dS + cloud + 10)) > skill && cS >= 0 &&
            (gLocation[cS].reportedCapacity == 0 || gLocation[s].reportedCapacity == 0)) {
            r.secondaryTarget = static_cast<int16_t>(cS);
            r.secondaryX = gLocation[cS].x;
            r.secondaryY = gLocation[cS].y;
        }
    }
    if (Random(static_cast<uint32_t>(dark + dP + cloud + 10)) > skill && cP >= 0 &&
        (gLocation[cP].reportedCapacity == 0 || lp.reportedCapacity == 0)) {
        r.secondaryTarget = -1;
        r.primaryTarget = r.attackTarget = static_cast<int16_t>(cP);
        r.targetX = gLocation[cP].x;
        r.targetY = gLocation[cP].y;
    }
    LayLeadRoute(lead, r);
    PopDStack();
}

namespace {

// The checks of a raid flight at its target point; most flights OverTargetCheck is asked about are
// elsewhere.
[[gnu::noinline]] void OverTarget(int32_t flight) {
    Flight& f = gFlight[flight];
    const uint16_t m = f.missionType;
    const int32_t raid = f.raid;
    Raid& r = gRaid[raid];
    const bool day = r.night == 0;

    const int32_t skill = CalcFlightBestSkill(flight);
    const int32_t cover = EffectiveCover(flight);
    const bool ownLead = flight == raid && day;
    const int32_t nav = ownLead ? PickNavAid(flight, RaidRouteLength(static_cast<int16_t>(raid)) / 2) : -1;
    if (flight == r.leadFlight && HumanAttackerWatching()) {
        if (f.planeCount > Random(4) && f.detection > 0) PlaySoundEffect(45 + Random(4));
        ShowMapMessage(flight, 1, "%.20s over target area%4491@", GroupName(f));
    }
    bool attack = false;
    if (ownLead && m != MISSION_SWEEP && m != MISSION_CLOSE_ESCORT) {
        const Location& p = gLocation[r.primaryTarget];
        bool missed = Random(100) < cover || Random(10000) < p.hitPoints;
        if (!missed && p.reportedCapacity < 1) {
            const int32_t a = Random(10);
            missed = a > Random(static_cast<uint32_t>(skill));
        }
        if (missed) {
            if (!TargetMissed(flight, raid, cover, nav)) return;
            attack = true;
        }
    }
    if (!attack) {
        const bool intruder = m == MISSION_NIGHT_INTRUDER;
        if (intruder && r.singlePlane == 0) {
            f.taskDone = 1;
            return;
        }
        if (m == MISSION_SWEEP || m == MISSION_CLOSE_ESCORT || intruder) {
            if (!EscortAtTarget(flight, raid)) return;
        }
    }
    Attack(flight, raid);
    f.taskDone = 1;
    if (day) f.movePoints = 0;
}

} // namespace

void OverTargetCheck(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    Flight& f = gFlight[flight];
    const uint16_t m = f.missionType;
    if (m == MISSION_HIGH_ESCORT || m == MISSION_INTERCEPT || m == MISSION_PATROL || m == MISSION_RETURNING ||
        gFlightPos[flight].side == 1 || f.planeCount < 1 || !IsActiveRaid(f.raid))
        return;
    const Raid& r = gRaid[f.raid];
    if (!IsLocationIndex(r.primaryTarget)) return;
    const FlightPos& pos = gFlightPos[flight];
    if (r.night == 0 ? (pos.x != r.targetX || pos.y != r.targetY)
                     : (pos.x != f.targetX || pos.y != f.targetY))
        return;
    OverTarget(flight);
}

namespace {

// The strafing checks of an attacker raid flight, kept apart from CheckStraffTarget's first test.
[[gnu::noinline]] void StraffTarget(int32_t flight) {
    Flight& f = gFlight[flight];
    const uint16_t cls = ClassOf(flight);
    if (cls > 2) return;
    const Raid& r = gRaid[f.raid];
    const uint16_t leadClass = ClassOf(r.leadFlight);
    if (r.raidKind != RAID_SWEEP && leadClass != 0 && leadClass != 1) return;
    const uint16_t m = f.missionType;
    const bool intruder = m == MISSION_NIGHT_INTRUDER;
    if (!intruder && !((m == MISSION_SWEEP || m == MISSION_CLOSE_ESCORT) && f.taskDone != 0)) return;
    // The cover is read only when the daylight draw lets the run go on: it draws nothing.
    if (Random(100) > gDaylight) return;
    const int32_t seen = Random(100);
    if (seen < EffectiveCover(flight)) return;

    const int32_t sx = gFlightPos[flight].x, sy = gFlightPos[flight].y;
    const int32_t n = LocationBound();
    for (int32_t k = FindLocationByX(sx - 3); k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        if (l.x > sx + 3) break;
        if (!StrafeTarget(l)) continue;
        int32_t d = MapDistance(sx, sy, l.x, l.y);
        if (l.balloons > Random(10) && Random(99) < 95) d = 99;
        if (d >= 6) continue;
        PlaceFlight(flight, l.x, l.y);
        f.altitude = 200;
        const int32_t at = static_cast<int32_t>(i);
        if (intruder && IsRailyard(l))
            ShowMapMessage(flight, 1, "%.20s ~ attacking %.20s railyard", TypeName(f), l.name);
        else if (intruder)
            ShowMapMessage(flight, 1, "%.20s ~ attacking %.20s %s", TypeName(f), l.name, GetFacilityName(at));
        else if (IsRailyard(l))
            ShowMapMessage(flight, 1, "%d x %.20s ~ strafing %.20s railyard", f.planeCount, TypeName(f),
                           l.name);
        else
            ShowMapMessage(flight, 1, "%d x %.20s ~ strafing %.20s %s", f.planeCount, TypeName(f), l.name,
                           GetFacilityName(at));
        f.detection = 6;
        gFlightPos[flight].hidden = 0;
        FlakAndBalloons(flight);
        f.altitude = 800;
        StrafeAirfield(flight, at);
        FlakAndBalloons(flight);
        PlaceFlight(flight, sx, sy);
        f.altitude = 800;
    }
}

} // namespace

void CheckStraffTarget(int32_t flight) {
    if (flight < 1 || flight >= kFlightSlots) return;
    Flight& f = gFlight[flight];
    if (gFlightPos[flight].side != 0 || f.planeCount < 1 || !IsActiveRaid(f.raid)) return;
    StraffTarget(flight);
}

namespace {

// The first place in order by x that the walk below would act on (take, or stop at as already
// reported); -1 when it would pass over them all.
int32_t FirstOpportunity(int32_t flight, bool recon, const Raid* r) {
    const Flight& f = gFlight[flight];
    const int32_t x = gFlightPos[flight].x, y = gFlightPos[flight].y;
    const int32_t n = LocationBound();
    for (int32_t k = FindLocationByX(x - 4); k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        if (l.x > x + 4) break;
        const int32_t at = static_cast<int32_t>(i);
        if (recon && InSightReports(f, at)) return k;
        if (OpportunityTarget(l, at, r) && MapDistance(x, y, l.x, l.y) < 5) return k;
    }
    return -1;
}

// The search of a recon flight or a raid flight free to bomb what it finds, kept apart from
// CheckTargetOfOpportunity's first tests.
[[gnu::noinline]] void TargetOfOpportunity(int32_t flight, bool recon) {
    Flight& f = gFlight[flight];
    const int32_t morale = IsGroupIndex(f.group) ? gGroup[f.group].morale : 0;
    if (Random(100) > morale || Random(100) > gDaylight) return;
    const int32_t seen = Random(50);
    Raid* r = IsActiveRaid(f.raid) ? &gRaid[f.raid] : nullptr;
    // The cover draws nothing and the places before the first one the flight takes change nothing:
    // the cover is read only when there is such a place, and the walk starts there.
    const int32_t first = FirstOpportunity(flight, recon, r);
    if (first < 0 || seen < EffectiveCover(flight)) return;

    const int32_t n = LocationBound();
    for (int32_t k = first; k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        const int32_t x = gFlightPos[flight].x, y = gFlightPos[flight].y;
        if (l.x > x + 4) break;
        const int32_t at = static_cast<int32_t>(i);
        if (recon && InSightReports(f, at)) return;
        if (!OpportunityTarget(l, at, r) || MapDistance(x, y, l.x, l.y) >= 5) continue;
        f.movePoints = 0;
        PlaceFlight(flight, l.x, l.y);
        HighlightFlight(flight, 1);
        if (recon) {
            f.sightReports[EmptySightSlot(f)][0] = static_cast<uint16_t>(at);
            ShowMapMessage(flight, 3, "%.20s takes extra recon photos", GroupName(f));
            return;
        }
        Bang();
        ShowMapMessage(flight, 1, "%.20s locates a target of opportunity%4488@", GroupName(f));
        if (IsRailyard(l))
            ShowMapMessage(flight, 1, "%d x %.20s ~ bombing %.20s railyard%4489@", f.planeCount, TypeName(f),
                           l.name);
        else
            ShowMapMessage(flight, 1, "%d x %.20s ~ bombing %.20s %s%4490@", f.planeCount, TypeName(f),
                           l.name, GetFacilityName(at));
        f.detection = 2;
        PlaySoundEffect(40 + Random(3));
        PauseFor(500);
        FlakAndBalloons(flight);
        const int16_t primary = r->primaryTarget;
        r->primaryTarget = static_cast<int16_t>(at);
        BombTarget(flight);
        FlakAndBalloons(flight);
        f.taskDone = 1;
        f.missionType = MISSION_BOMBING;
        TakeReconPhotos(flight);
        if (flight == r->leadFlight)
            r->aimTarget = r->attackTarget = static_cast<int16_t>(at);
        else
            r->primaryTarget = primary;
    }
}

} // namespace

void CheckTargetOfOpportunity(int32_t flight) {
    if (flight < 1 || flight >= kFlightSlots) return;
    Flight& f = gFlight[flight];
    if (f.planeCount < 1) return;
    const bool recon = ClassOf(flight) == kReconClass && f.taskDone != 0 && EmptySightSlot(f) >= 0;
    if (!recon && (f.missionType != MISSION_BOMBING_OPPORTUNITY || !IsActiveRaid(f.raid))) return;
    TargetOfOpportunity(flight, recon);
}

namespace {

// Kept apart from the test of CheckInterceptTarget: most flights it is asked about are no
// interceptors, and the test alone is cheap to enter and leave.
[[gnu::noinline]] void InterceptorChecks(int32_t flight) {
    Flight& f = gFlight[flight];
    const int32_t e = f.leader;
    bool breakOff = !IsFlightIndex(e) || gFlightPos[e].x < 2 || gFlightPos[e].y < 2;
    if (!breakOff) {
        Flight& q = gFlight[e];
        if (q.taskDone != 0 || q.missionType == MISSION_RETURNING) {
            const bool home = IsAttackerAirspace(gFlightPos[e].x, gFlightPos[e].y);
            q.homeAirspace = home ? 1 : 0;
            breakOff = home;
        }
    }
    auto release = [&](Flight& q) {
        q.interceptLink =
            static_cast<uint16_t>(q.interceptLink > f.planeCount ? q.interceptLink - f.planeCount : 0);
    };
    if (!breakOff) {
        if (gDaylight >= 50 || gGameSelect == 0) return;
        Flight& q = gFlight[e];
        if (q.detection > 3 && q.taskDone != 0 && f.navDevice != kNoNavDevice) {
            f.patrolX = gFlightPos[e].x;
            f.patrolY = gFlightPos[e].y;
            release(q);
        }
        return;
    }
    const int16_t near = FindNearbyLocation(gFlightPos[flight].x, gFlightPos[flight].y);
    if (IsFlightIndex(e)) release(gFlight[e]);
    int32_t cx = 0, cy = 0;
    if (IsLocationIndex(near) && gLocation[near].x > 1 && gLocation[near].y > 1 &&
        gLocation[near].aaGuns == 0) {
        cx = gLocation[near].x;
        cy = gLocation[near].y;
    } else if (IsGroupIndex(f.group) && IsLocationIndex(gGroup[f.group].base)) {
        cx = gLocation[gGroup[f.group].base].x;
        cy = gLocation[gGroup[f.group].base].y;
    }
    cx += Jitter(2);
    cy += Jitter(2);
    f.patrolX = cx;
    f.patrolY = cy;
    f.movePoints = 0;
    f.orderedAltitude = 20000;
    f.moveMode = 1;
    f.missionType = MISSION_PATROL;
    f.stepCost = kFeetPerCell;
    LayPatrolSquare(flight, 2);
}

} // namespace

void CheckInterceptTarget(int32_t flight) {
    if (!IsFlightIndex(flight)) return;
    const Flight& f = gFlight[flight];
    if (gFlightPos[flight].side != 1 || f.missionType != MISSION_INTERCEPT || f.planeCount < 1 ||
        f.planeType < 1)
        return;
    InterceptorChecks(flight);
}

void ReturnAndInterceptChecks() {
    const AirspaceScope airspace;
    // Both checks pass over a slot without a type.
    SlotWalk walk(LiveFlightSlots());
    for (int32_t i = walk.Next(kRaidSlots - 1); i < kFlightSlots; i = walk.Next(i)) {
        const Flight& f = gFlight[i];
        if (f.missionType == MISSION_RETURNING && f.planeCount > 0 && f.planeType > 0) ReturnRaidFlight(i);
        CheckInterceptTarget(i);
    }
}
