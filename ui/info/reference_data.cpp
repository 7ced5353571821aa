#include "ui/info/reference_data.h"

#include "game/data/plane_types_devices.h"

int16_t GetTypeTotalFuel(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return 0;
    const PlaneType& pt = gPlaneType[type];
    int16_t fuel = pt.fuel;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = pt.devices[s];
        if (d == 0 || pt.loadCounts[s] == 0 || !IsDeviceIndex(d) || gDevice[d].kind != DEV_DROP_TANK)
            continue;
        fuel = static_cast<int16_t>(fuel + pt.loadCounts[s] * gDevice[d].effectiveness);
    }
    return fuel;
}
