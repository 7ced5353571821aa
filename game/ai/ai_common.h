// Small questions the computer player's daily processes share.
#pragma once

#include <cstdint>

#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/control_mode.h"

// The computer commands the defender in "Computer Defender" and "Both Computer".
inline bool AIControlsDefender() {
    return gControlMode == 1 || gControlMode == 3;
}
// The computer commands the attacker in "Computer Attacker" and "Both Computer".
inline bool AIControlsAttacker() {
    return gControlMode == 0 || gControlMode == 3;
}

// The PlaneClass of a group's aircraft type; -1 for a group without a valid type.
inline int32_t GroupPlaneClass(const Group& g) {
    if (g.planeType < 1 || !IsPlaneTypeIndex(g.planeType)) return -1;
    return gPlaneType[g.planeType].planeClass;
}

inline bool IsAirfieldLocationType(int32_t type) {
    return type == LOC_PRIMARY_AIRFIELD || type == LOC_SECONDARY_AIRFIELD;
}

// A factory-machine device (one production line); false for any index outside the table.
inline bool IsFactoryMachine(int32_t device) {
    return device > 0 && IsDeviceIndex(device) && gDevice[device].kind == DEV_FACTORY_MACHINE;
}

// Moves a group to another base, keeping the places' group counts.
void RebaseGroup(int32_t group, int32_t base);
