// Take-off, landing and airfield traffic: plane timers and statuses, the
// per-group plane index the sweeps rebuild, landings and servicing.
#pragma once

#include <cstdint>

// gGroupPlaneIndex, the sweep's list of each unit's planes, is kept with the units.
#include "game/data/groups.h"

// The most ready planes a group keeps before idle pilots stop getting reserve
// planes, by unit role 0..8.
extern const int32_t gRoleReadyLimit[9];
// The limit of the group's role; American units of role 5 keep fewer.
int32_t RoleReadyLimit(int32_t group);

// Called with the plane's index as each plane takes off, from its airfield or
// with its raid; the campaign runner watches the types flown. Null when
// nobody watches.
extern void (*gTakeOffHook)(int32_t plane);

// The airfield sweep over the given minutes (0 only recounts).
void TakeOffAndLand(int32_t minutes);
// True when the flight lands now.
bool CheckLanding(int32_t flight);
void PlaceFlightOnMap(int32_t flight);
void LandingCheck(int32_t plane);
void IntruderAttackOnLanding(int32_t plane);
void ServiceLandedPlane(int32_t plane);
void DeliverReconReports(int32_t flight);
void AssignReservePlane(int32_t pilot);
