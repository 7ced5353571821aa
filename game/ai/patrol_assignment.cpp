#include "game/ai/patrol_assignment.h"

#include <algorithm>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/control_mode.h"

namespace {

constexpr int32_t kPatrolHalfSide = 2;

uint32_t PlaneBound() {
    return std::min<uint32_t>(gPlaneCount, kPlaneSlots);
}

} // namespace

void LaunchGroupFlight(int16_t group) {
    if (group < 0 || !IsGroupIndex(group) || gPlane == nullptr) return;
    const int32_t j = AllocFlight();
    if (j < 0) return;
    Group& g = gGroup[group];
    Flight& f = gFlight[j];
    FlightPos& pos = gFlightPos[j];
    const Location* base = IsLocationIndex(g.base) ? &gLocation[g.base] : nullptr;
    const PlaneType* type =
        g.planeType >= 1 && IsPlaneTypeIndex(g.planeType) ? &gPlaneType[g.planeType] : nullptr;

    f.group = group;
    f.photoReport[0] = 0xFFFF;
    f.moveDelay = 0;
    f.minutesAloft = 0;
    f.interceptLink = 0;
    f.planeCount = 0;
    f.leader = -1;
    f.raid = -1;
    f.patrolX = g.patrolX;
    f.patrolY = g.patrolY;
    f.detection = 0;
    f.missionType = MISSION_PATROL;
    g.raidRole[0] = MISSION_PATROL;
    f.straggler = 0;
    f.engaged = 0;
    f.orderedAltitude = g.raidAltitude[0];
    f.planeType = g.planeType;
    pos.x = pos.y = -1;
    // The corners are laid before take-off; the course is set when the flight enters the map.
    const uint8_t laying = gLayingPatrol;
    gLayingPatrol = 1;
    LayPatrolSquare(j, kPatrolHalfSide);
    gLayingPatrol = laying;
    f.moveMode = 1;
    if (base != nullptr) {
        f.originX = f.legStartX = f.legEndX = base->x;
        f.originY = f.legStartY = f.legEndY = base->y;
    }
    g.patrolX = g.patrolY = 0;

    RecountFlights();
    f.radarDevice = 0;
    f.specialLoad = g.specialLoad;
    f.attackDoctrine = static_cast<uint16_t>(GetGroupDoctrine(group));
    f.speed = static_cast<uint16_t>(type != nullptr ? std::max<int16_t>(type->cruiseSpeed, 0) : 0);
    f.stepCost = kFeetPerCell;
    pos.typeCode = type != nullptr ? type->picture : 0;
    f.idLevel = 2;
    pos.hidden = 0;
    pos.side = 1;

    const int32_t baseDelay = GetReactionDelay(g.base) + g.launchDelay;
    const int32_t timer = std::max(0, AlertTakeOffDelay(g.alertType) + baseDelay);
    const bool nightPairs = gDaylight < 50 && (gControlMode == 1 || gControlMode == 3);
    int32_t last = 0;
    const uint32_t end = PlaneBound();
    // The unit's own slots, ascending, where it has a list: the launch changes no plane's unit.
    const std::vector<uint32_t>& listed = PlaneSlotsOfGroup(group);
    const bool useList = group >= 1;
    const size_t count = useList ? listed.size() : end;
    for (size_t n = 0; n < count; ++n) {
        const uint32_t u = useList ? listed[n] : static_cast<uint32_t>(n);
        if (u >= end) break;
        // Plane 0 is the scratch record and never joins a chain.
        if (u == 0) continue;
        Plane& p = gPlane[u];
        if (p.group != group || p.status != PLANE_READY || p.planeType < 1) continue;
        const int32_t i = static_cast<int32_t>(u);
        if (gPilot != nullptr && IsPilotIndex(p.pilot))
            gPilot[p.pilot].sorties = static_cast<uint16_t>(gPilot[p.pilot].sorties + 1);
        if (f.radarDevice == 0) {
            for (int32_t s = 0; s < 10; ++s) {
                const int32_t d = p.devices[s];
                if (d > 0 && IsDeviceIndex(d) && gDevice[d].kind == DEV_AIRCRAFT_RADAR) {
                    f.radarDevice = static_cast<uint16_t>(d);
                    break;
                }
            }
        }
        if (g.specialLoad != 0 && g.tankSlot < 10) p.deviceCounts[g.tankSlot] = g.tankCount;
        p.fuel = type != nullptr ? type->fuel : 0;
        p.timer = static_cast<uint16_t>(std::min(timer, 65535));
        p.status = PLANE_ASSIGNED;
        p.flight = static_cast<uint16_t>(j);
        NotePlaneFlight(i);
        p.lastAttacker = -1;
        p.nextPlane = 0;
        if (last == 0)
            f.firstPlane = static_cast<uint16_t>(i);
        else
            gPlane[last].nextPlane = static_cast<uint16_t>(i);
        last = i;
        ++f.planeCount;
        gSorties[1] += 1;
        gSortiesToday[1] += 1;
        SetDropTankFuel(i);
        uint8_t* assigned = PlanesByStatusRef(g, PLANE_ASSIGNED);
        // Night flights of the computer defender go up in pairs.
        if ((assigned != nullptr && f.planeCount == *assigned) || (f.planeCount > 1 && nightPairs)) {
            if (assigned != nullptr) *assigned = 0;
            break;
        }
    }
    TallyGroupPlanes(group);
    RecountFlight(j);
    CalcFlightBestSkill(j);
}

int16_t FindGroupFlight(int16_t group) {
    if (group < 0) return -1;
    const int32_t end = static_cast<int32_t>(std::min<uint32_t>(gFlightCount, kFlightSlots));
    // A patrol with a type and planes is among the live slots while a scope keeps them; slot 0 is
    // never a flight of its own.
    SlotWalk walk(LiveFlightSlots());
    for (int32_t i = walk.Next(0); i < end; i = walk.Next(i)) {
        const Flight& f = gFlight[i];
        if (f.group == group && f.missionType == MISSION_PATROL && f.planeCount > 0 && f.planeType > 0)
            return static_cast<int16_t>(i);
    }
    return -1;
}
