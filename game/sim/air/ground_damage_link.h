// The ground-damage services strafing, balloons and photographs call, until
// the bombing and ground-damage rules provide their own.
#pragma once

#include <cstdint>

#include "game/data/locations.h"

// n units of the device at the place are destroyed (they do not return to the stock).
inline void DestroyInstallationUnits(int32_t location, int32_t device, int32_t n) {
    if (!IsLocationIndex(location) || n < 1) return;
    Location& l = gLocation[location];
    for (int32_t s = 0; s < 10; ++s) {
        if (l.deviceSlot[s] != device) continue;
        l.deviceCount[s] = static_cast<uint8_t>(l.deviceCount[s] > n ? l.deviceCount[s] - n : 0);
        return;
    }
}
// Aircraft of the class parked at the field.
inline int32_t CountParkedAircraft(int32_t, int32_t) {
    return 0;
}
inline void HitInstallationUnits(int32_t, int32_t, int32_t) {}
inline void AttackParkedAircraft(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
inline void BombHitAt(int32_t, int32_t, int32_t) {}
