#include "game/sim/air/raid_launch.h"

#include "game/sim/air/over_target.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/trace_stack.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/detection.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"

namespace {

constexpr int32_t kHeavyCover = 98;
constexpr int32_t kWeatherDelay = 20;

bool ShowsLaunchMessages() {
    return gCurrentSide == 0 || gControlMode == 3;
}

// A player's raid held back or called off by the weather is news at every
// message level: otherwise a raid that never flies says nothing at level 0.
void WeatherMessage(const char* text, int32_t group) {
    if (!ShowsLaunchMessages() || !IsGroupIndex(group)) return;
    const bool humanAttacker = gControlMode == 1 || gControlMode == 2;
    HighlightTarget(gGroup[group].base, 1);
    ShowLevelMessage(humanAttacker ? 0 : 1, text, gGroup[group].name);
}

// The slot of the raid in the group's raid slots, -1 when it takes no part in this tick.
int32_t FollowerSlot(const Group& g, int32_t raid, int32_t t, int32_t step) {
    for (int32_t s = 0; s < 2; ++s)
        if (g.raid[s] == raid && g.raidDelay[s] <= t && t < g.raidDelay[s] + step) return s;
    return -1;
}

bool BombCarrying(const Group& g, int32_t slot, const Group& lead, int32_t leadClass) {
    if (g.raidRole[slot] == MISSION_BOMBING) return true;
    return g.raidRole[slot] == MISSION_CLOSE_ESCORT && lead.raidRole[slot] == MISSION_BOMBING &&
           (leadClass == CLASS_FIGHTER || leadClass == CLASS_FIGHTER_BOMBER);
}

bool DefaultIsBomb(const PlaneType& t, int32_t slot) {
    const int32_t d = t.devices[slot];
    return d > 0 && IsDeviceIndex(d) && gDevice[d].kind == DEV_GP_BOMB;
}

void LoadPlane(Plane& p, Flight& f, const Group& g, int32_t slot, bool bombs) {
    const PlaneType& t = gPlaneType[g.planeType];
    const bool fighter = t.planeClass == CLASS_FIGHTER;
    for (int32_t i = 0; i < 10; ++i) {
        if (bombs && fighter && DefaultIsBomb(t, i)) {
            p.devices[i] = t.devices[i];
            p.deviceCounts[i] = t.loadCounts[i];
        } else if (fighter && g.raidRole[slot] != MISSION_BOMBING && DefaultIsBomb(t, i)) {
            p.devices[i] = 0;
            p.deviceCounts[i] = 0;
        } else if (p.devices[i] == g.devices[i]) {
            p.deviceCounts[i] = g.deviceCounts[i];
        }
        const int32_t d = p.devices[i];
        if (d > 0 && IsDeviceIndex(d) &&
            (gDevice[d].kind == DEV_AIRCRAFT_RADAR || gDevice[d].kind == DEV_ELINT))
            f.radarDevice = static_cast<uint16_t>(d);
    }
}

// Fuel for the flight out to the form-up point, drawn from the drop tanks first.
void ChargeFormUpFuel(Plane& p, int32_t fuel) {
    if (p.extraFuel >= fuel) {
        p.extraFuel -= fuel;
        return;
    }
    const int32_t rest = fuel - std::max(0, p.extraFuel);
    p.extraFuel = 0;
    p.fuel = std::max(0, p.fuel - rest);
}

void FillFlight(int32_t n, int32_t raid, int32_t g, int32_t slot, bool lead) {
    Raid& r = gRaid[raid];
    const Group& grp = gGroup[g];
    Flight& f = gFlight[n];
    std::memset(&f, 0, sizeof f);
    FlightPos& pos = gFlightPos[n];
    std::memset(&pos, 0, sizeof pos);
    f.moveDelay = -1;
    f.planeType = grp.planeType;
    f.raid = static_cast<int16_t>(raid);
    NoteFlightRaid(n);
    f.group = static_cast<int16_t>(g);
    if (r.shuttleBase > 0) {
        const int16_t detachment = CreateDetachment(g, raid);
        if (detachment >= 1) f.group = detachment;
    }
    f.estAltitude = static_cast<uint16_t>(RandomFrom1(5) * 1000);
    pos.hidden = 1;
    pos.side = 0;
    if (r.patrolX > 0 && r.patrolY > 0) {
        f.patrolX = r.patrolX;
        f.patrolY = r.patrolY;
    }
    f.photoReport[0] = 0xFFFF;
    f.missionType = grp.raidRole[slot];
    f.originX = pos.x = f.legStartX = f.legEndX = r.formUpX;
    f.originY = pos.y = f.legStartY = f.legEndY = r.formUpY;
    const int32_t altitude = lead ? r.altitude : r.altitude + grp.raidAltitude[slot];
    f.orderedAltitude = f.altitude = static_cast<uint16_t>(std::min(altitude, 65535));
    f.leader = -1;
    f.stepCost = kFeetPerCell;
    ClearFlightWaypoints(n);

    if (r.night == 0 && !lead) {
        f.moveMode = 2;
        f.leader = r.leadFlight;
        if (grp.raidAltitude[slot] < 100 && grp.raidDelay[slot] < 1) {
            f.withLead = 1;
            gFlightHeading[n].heading = Random(360);
        }
    } else {
        f.moveMode = 1;
        f.withLead = lead && r.night == 0 ? 1 : 0;
    }
}

// Puts the group's ready planes into the flight; returns the planes launched.
int32_t BoardPlanes(int32_t n, int32_t raid, int32_t g, int32_t slot, int32_t formUpFuel, int32_t needed) {
    Raid& r = gRaid[raid];
    Flight& f = gFlight[n];
    const Group& grp = gGroup[g];
    const Group& lead = gGroup[r.leadGroup];
    const PlaneType& t = gPlaneType[grp.planeType];
    const int32_t leadClass = IsPlaneTypeIndex(lead.planeType) ? gPlaneType[lead.planeType].planeClass : -1;
    const bool bombs = BombCarrying(grp, slot, lead, leadClass);
    const bool onePlane = grp.raidRole[slot] == MISSION_RECON ||
                          (grp.raidRole[slot] == MISSION_NIGHT_INTRUDER && r.singlePlane != 0);
    int32_t last = 0, launched = 0;
    const uint32_t end = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    const PlaneKeys& k = LivePlaneKeys();
    // Boards the plane when it is one of the unit's ready ones; false when the flight is full.
    auto board = [&](uint32_t u) {
        if (k.group[u] != g || k.pilot[u] < 0 || !IsPilotIndex(k.pilot[u]) || k.planeType[u] < 1 ||
            (k.status[u] != PLANE_READY && k.status[u] != PLANE_ASSIGNED))
            return true;
        Plane& p = gPlane[u];
        const int32_t i = static_cast<int32_t>(u);
        LoadPlane(p, f, grp, slot, bombs);
        Pilot* pilot = gPilot != nullptr ? &gPilot[p.pilot] : nullptr;
        if (pilot != nullptr) pilot->sorties = static_cast<uint16_t>(pilot->sorties + 1);
        p.fuel = t.fuel + gTimeStep;
        SetDropTankFuel(i);
        if (t.planeClass == CLASS_LEVEL_BOMBER && p.fuel + p.extraFuel < needed) TradeBombsForFuel(i, needed);
        ChargeFormUpFuel(p, formUpFuel);
        AddPilotFatigue(p.pilot, formUpFuel);
        p.group = f.group;
        if (pilot != nullptr) {
            pilot->group = f.group;
            NotePilotGroup(p.pilot);
        }
        p.damage = 0;
        p.timer = 0;
        p.status = PLANE_FLYING;
        p.flight = static_cast<uint16_t>(n);
        NotePlaneFlight(i);
        if (gTakeOffHook) gTakeOffHook(i);
        p.lastAttacker = -1;
        p.nextPlane = 0;
        if (last == 0)
            f.firstPlane = static_cast<uint16_t>(i);
        else
            gPlane[last].nextPlane = static_cast<uint16_t>(i);
        last = i;
        ++f.planeCount;
        ++launched;
        ++r.planesLaunched;
        ++gSortiesToday[0];
        ++gSorties[0];
        return !onePlane;
    };
    if (g >= 1) {
        // The unit's own slots, copied: boarding may hand planes to a detachment, and none joins the unit.
        const std::vector<uint32_t> slots = PlaneSlotsOfGroup(g);
        for (const uint32_t u : slots)
            if (u >= 1 && u < end && !board(u)) break;
    } else {
        // Unit 0 keeps no list of its slots.
        for (uint32_t u = 1; u < end; ++u)
            if (!board(u)) break;
    }
    return launched;
}

// Launches one group's flight; false when no flight slot is free.
bool LaunchGroup(int32_t raid, int32_t g, int32_t slot, bool lead) {
    Raid& r = gRaid[raid];
    int32_t n = raid;
    if (!lead) {
        n = AllocFlight();
        if (n < 0) return false;
    }
    FillFlight(n, raid, g, slot, lead);
    Flight& f = gFlight[n];
    const Group& grp = gGroup[g];
    const PlaneType& t = gPlaneType[grp.planeType];
    int32_t formUpFuel = 0, needed = 0;
    if (IsLocationIndex(grp.base)) {
        const Location& base = gLocation[grp.base];
        const int32_t out = MapDistance(base.x, base.y, r.formUpX, r.formUpY);
        formUpFuel = RadiusToFuel(grp.planeType, out, f.altitude);
        needed = static_cast<int32_t>(
            RadiusToFuel(grp.planeType, 2 * out + RaidRouteLength(static_cast<int16_t>(raid)), f.altitude) *
            1.2);
    }
    RecountFlights();
    f.speed = static_cast<uint16_t>(std::max<int32_t>(0, t.cruiseSpeed));
    gFlightPos[n].typeCode = t.picture;
    f.orderedAltitude = std::min(f.orderedAltitude, t.maxAltitude);
    f.altitude = std::min(f.altitude, t.maxAltitude);

    const int32_t launched = BoardPlanes(n, raid, g, slot, formUpFuel, needed);
    RecountFlight(n);
    if (launched == 0 || f.planeCount < 1) {
        // A group with no plane to send leaves no empty flight behind.
        ReleaseEmptyFlight(n);
        TallyGroupPlanes(g);
        return true;
    }
    CalcFlightBestSkill(n);
    AssignFlightTarget(n);
    TallyGroupPlanes(g);
    PlaceFlightOnMap(n);
    r.complete = 0;
    return true;
}

// The raids' groups, gathered at the first raid of a pass that reads them.
class PassBookings {
  public:
    const RaidBookings& Get() {
        if (!gathered_) {
            bookings_.Gather();
            gathered_ = true;
        }
        return bookings_;
    }

  private:
    RaidBookings bookings_;
    bool gathered_ = false;
};

void CompleteRaid(int32_t raid, PassBookings& bookings);

// The tick of the raid's start, counted from it.
int32_t RaidTick(const Raid& r) {
    return static_cast<int16_t>(gClock - r.startMinute);
}

// A raid whose lead is near its start marks its bases; the sound and the scramble go with it.
bool MarksBases(const Raid& r, int32_t t, bool inUse) {
    return -90 < t && t <= 0 && inUse && r.singlePlane == 0;
}

bool InLaunchWindow(const Raid& r, int32_t t, bool inUse) {
    return !(t < 1 - gTimeStep || t > r.maxFighterDelay + gTimeStep / 2 + 11 || !inUse);
}

bool HasLead(const Raid& r) {
    return r.leadGroup >= 1 && IsGroupIndex(r.leadGroup);
}

// Whether CompleteRaid reads more of the raid than its start.
bool ActsThisTick(const Raid& r) {
    const int32_t t = RaidTick(r);
    const bool inUse = HasLead(r);
    return MarksBases(r, t, inUse) || InLaunchWindow(r, t, inUse);
}

} // namespace

void LaunchDueRaids() {
    std::memcpy(gRadioActivityPrev, gRadioActivity, sizeof gRadioActivityPrev);
    // A launch pass books no group into a raid: one gathering serves every raid.
    PassBookings bookings;
    // Most raids are far from their start or done with it: tested here, they cost no call.
    for (int32_t r = 1; r < kRaidSlots; ++r)
        if (ActsThisTick(gRaid[r])) CompleteRaid(r, bookings);
}

void CompleteRaidData(int32_t raid) {
    PassBookings bookings;
    CompleteRaid(raid, bookings);
}

namespace {

void CompleteRaid(int32_t raid, PassBookings& bookings) {
    if (raid < 1 || raid >= kRaidSlots) return;
    Raid& r = gRaid[raid];
    const int32_t t = RaidTick(r);
    const int32_t step = gTimeStep;
    const int32_t half = step / 2;
    const int32_t leadGroup = r.leadGroup;
    const bool inUse = HasLead(r);
    const bool marks = MarksBases(r, t, inUse);
    if (!ActsThisTick(r)) return;
    PushDStack("CompleteRaidData.1%4509@");
    const int32_t leadType = inUse ? gGroup[leadGroup].planeType : 0;
    const int32_t leadClass = IsPlaneTypeIndex(leadType) ? gPlaneType[leadType].planeClass : -1;
    const int32_t zone = std::clamp(GetWeatherZone(r.formUpX, r.formUpY), 0, 5);

    if (marks) {
        if (gRadioActivity[zone] < 1) PlaySoundEffect(65 + Random(6));
        gRadioActivity[zone] += static_cast<uint32_t>(2 * step);
        MarkRaidBases(raid, bookings.Get());
        if (t > -15) AIScrambleNearPoint(r.formUpX, r.formUpY);
    }
    if (!InLaunchWindow(r, t, inUse)) {
        PopDStack();
        return;
    }

    bool leadLaunched = false;
    const Group& leadGrp = gGroup[leadGroup];
    const bool leadDue = t <= half && std::abs(t) <= step + half &&
                         (PlanesByStatus(leadGrp, PLANE_READY) > 0 || PlanesByStatus(leadGrp, PLANE_ASSIGNED) > 0) &&
                         gFlight[raid].planeCount < 1;
    if (leadDue) {
        // The raid's tallies start afresh with its lead, before the walk: a unit that takes off in
        // the lead's tick but before it in group order is one of the raid's launched planes too.
        r.interceptorCount = 0;
        r.planesLaunched = 0;
        r.targetNotFound = 0;
    }
    // Any other group takes no part in this tick.
    int16_t groups[kGroupSlots];
    const int32_t candidates = bookings.Get().Of(raid, leadGroup, groups);
    for (int32_t k = 0; k < candidates; ++k) {
        const int32_t g = groups[k];
        const Group& grp = gGroup[g];
        const bool isLead = g == leadGroup;
        int32_t slot = -1;
        if (!isLead) {
            slot = FollowerSlot(grp, raid, t, step);
        } else if (leadDue) {
            slot = 0;
        }
        if (slot < 0) continue;

        const bool leadTested = !(leadClass == CLASS_NIGHT_FIGHTER || leadClass == CLASS_RECON ||
                                  leadClass == CLASS_ELECTRONIC_WARFARE || r.singlePlane != 0);
        const bool heavy = r.altitude >= gZoneCloudBase[zone] && (!isLead || leadTested) &&
                           GetCloudCover(r.formUpX, r.formUpY) > kHeavyCover;
        if (heavy) {
            // The lead may have been handed to another flight of the raid on the way.
            const int32_t leadFlight = IsFlightIndex(r.leadFlight) ? r.leadFlight : raid;
            const bool leadAirborne = gFlight[raid].planeCount > 0 || (gFlight[leadFlight].raid == raid &&
                                                                       gFlight[leadFlight].planeCount > 0);
            if (!isLead && leadAirborne) {
                if (gZoneCloudCover[zone] > 39 || grp.raidDelay[slot] > 180) {
                    WeatherMessage(
                        "-------------------------------- ~ HEAVY WEATHER over form-up area ~ %.20s is "
                        "turning back ~ --------------------------------%4510@",
                        g);
                    RemoveGroupFromRaid(g, raid);
                } else {
                    WeatherMessage(
                        "-------------------------------- ~ HEAVY WEATHER over form-up area ~ %.20s "
                        "takeoff is DELAYED ~ --------------------------------%4511@",
                        g);
                    // A unit due with the lead (delay 0) is put back too, and the raid's launch
                    // window is held open to the new delay: otherwise the unit, told it is
                    // delayed, never gets another tick and stays on the ground.
                    const int16_t later = static_cast<int16_t>(grp.raidDelay[slot] + kWeatherDelay);
                    gGroup[g].raidDelay[slot] = later;
                    if (r.maxFighterDelay < later) r.maxFighterDelay = later;
                }
                continue;
            }
            if (gZoneCloudCover[zone] > 39 || (r.night == 0 && gHour > 11)) {
                WeatherMessage(
                    "-------------------------------- ~ HEAVY WEATHER over form-up area ~ %.20s mission "
                    "is canceled ~ --------------------------------%4512@",
                    leadGroup);
                CancelRaid(raid, bookings.Get());
            } else {
                WeatherMessage(
                    "-------------------------------- ~ HEAVY WEATHER over form-up area ~ %.20s mission "
                    "is DELAYED ~ --------------------------------%4513@",
                    leadGroup);
                r.startMinute = static_cast<int16_t>(r.startMinute + kWeatherDelay);
            }
            PopDStack();
            return;
        }
        if (!LaunchGroup(raid, g, slot, isLead)) {
            PopDStack();
            return;
        }
        leadLaunched = leadLaunched || isLead;
    }
    if (leadLaunched) {
        if (r.night == 0) SetWrongTarget(raid);
        if (IsLocationIndex(r.primaryTarget) && r.primaryTarget >= 0)
            r.launchPrimaryDamage = gLocation[r.primaryTarget].reportedDamage;
        if (r.secondaryTarget > 0 && IsLocationIndex(r.secondaryTarget))
            r.launchSecondaryDamage = gLocation[r.secondaryTarget].reportedDamage;
    }
    PopDStack();
}

} // namespace
