// Flight services: plane chains, releasing empty flights, the upkeep after
// each cell, speeds, keeping with the lead, pilot skill, navigation aids,
// doctrine, interception flights and the air-combat check.
#pragma once

#include <cstdint>

#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"

// Feet an interceptor climbs above its target by attack doctrine 0..5.
int32_t DoctrineAltitudeMargin(int32_t doctrine);
// Take-off delay in minutes of an alert type 0..5.
int32_t AlertTakeOffDelay(int32_t alertType);

// Calls fn(index, plane) along the flight's chain while the plane belongs to
// it and is above ready; a chain that loops is cut off.
template <typename Fn> void ForEachChainPlane(int32_t flight, Fn fn) {
    if (gPlane == nullptr || !IsFlightIndex(flight)) return;
    int32_t i = gFlight[flight].firstPlane;
    for (int32_t steps = 0; i >= 1 && i < kPlaneSlots && steps < kPlaneSlots; ++steps) {
        Plane& p = gPlane[i];
        if (p.flight != flight || p.status <= PLANE_READY) return;
        fn(i, p);
        i = p.nextPlane;
    }
}

// Calls fn(i, plane) for each plane of the table whose flight is the flight, in table order from slot 0,
// while i is below bound() (read before each plane, as a scan of the table reads it); the minute's
// plane lists spare the scan.
template <typename Bound, typename Fn>
void ForEachFlightPlaneInTableOrder(int32_t flight, Bound bound, Fn fn) {
    if (gPlane == nullptr) return;
    auto visit = [&](uint32_t i) {
        if (i >= bound()) return false;
        Plane& p = gPlane[i];
        if (p.flight == flight) fn(i, p);
        return true;
    };
    if (visit(0)) ForEachFlightPlaneSlot(flight, static_cast<uint32_t>(kPlaneSlots), visit);
}

void RelinkFlightPlanes(int32_t flight);
void RelinkFlightAircraft(int32_t a, int32_t b);
void ReleaseEmptyFlight(int32_t flight);
void EndStepUpkeep(int32_t flight);
// RelinkFlightPlanes, CheckRaidLead and EndStepUpkeep in turn, the step's last services.
void EndStepLinksAndUpkeep(int32_t flight);
void RefreshFlightSpeeds();
void RefreshRaidSpeeds();
void UpdateWithLeadFlags();
// A day fighter flight picks an enemy flight in reach and attacks it.
void AirCombatCheck(int32_t flight);
// The enemy flight the check would attack, -1 none; sights every enemy in reach.
int32_t ChooseAirCombatTarget(int32_t flight);
int32_t CalcFlightBestSkill(int32_t flight);
// The navigation device the flight flies on, -1 when too few aids work, 0 with no plane aloft.
int32_t PickNavAid(int32_t flight, int32_t distance);
int32_t GetGroupDoctrine(int32_t group);
void FormInterceptFlight(int32_t group, int32_t enemy);
