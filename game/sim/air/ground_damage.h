// Damage to targets and to aircraft on the ground: bomb strikes on places,
// attacks on parked aircraft, and installed units (flak, balloons, troops) lost.
#pragma once

#include <cstdint>

extern uint8_t gFlakSuppression; // set while a diving plane of the bombing run goes for the flak

void DamageTarget(int32_t device, int32_t location);
void AttackAircraftOnGround(int32_t location, int32_t damage, int32_t chances, int32_t statusClass,
                            int32_t group, int32_t pilot);
// Parked aircraft of groups based at the airfield: class 1 repairing,
// maintenance, fuelling; class 2 reserve, ready, assigned, taking off.
int32_t CountAircraftAtField(int32_t location, int32_t statusClass);
int32_t PlaneStatusClass(int32_t status);
void HitInstallation(int32_t location, int32_t device, int32_t strength);
void DestroyInstallations(int32_t location, int32_t device, int32_t n);
