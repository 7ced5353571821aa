#include "game/ai/factory_retooling.h"

#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"

// Stand-in until the economy's production rules are linked: their definition
// replaces this weak one. It switches the slot and starts its retooling delay.
__attribute__((weak)) void UpgradeFactoryDevice(int32_t location, int32_t slot, int32_t device) {
    if (!IsLocationIndex(location) || slot < 0 || slot > 9 || !IsDeviceIndex(device)) return;
    Location& l = gLocation[location];
    l.deviceSlot[slot] = static_cast<uint16_t>(device);
    l.slotOutput[slot] = static_cast<uint16_t>(5 * l.deviceCount[slot]);
}
