/*
 * Rebuilds a unit's raw size, gun count and damage-reduced capacity from its eight device slots,
 * and drops the kept location layout only when size or capacity really changes.
 */
#include "game/sim/ground/troop_strength.h"

#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"

void RecountTroopStrength(int32_t location) {
    if (!IsLocationIndex(location)) return;
    Location& l = gLocation[location];
    int32_t size = 0, guns = 0;
    for (int32_t s = 0; s < 8; ++s) {
        const uint16_t dev = l.deviceSlot[s];
        if (s < 4)
            size += l.deviceCount[s] * (dev < kDeviceSlots ? gDevice[dev].effectiveness : 0);
        else
            guns += l.deviceCount[s];
    }
    if (l.size != static_cast<int16_t>(size)) {
        l.size = static_cast<int16_t>(size);
        ForgetLocationLayout();
    }
    l.aaGuns = static_cast<uint8_t>(guns);
    // Size 200 at damage 25 gives 100 * 200 / 125 = 160.
    const auto capacity = static_cast<int16_t>((125 - l.damage) * l.size / 125);
    if (l.capacity != capacity) {
        l.capacity = capacity;
        ForgetLocationLayout();
    }
}
