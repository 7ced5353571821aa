#include "game/ai/reference_data.h"

#include <cstring>

#include "engine/format.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_bookkeeping.h"

namespace {

// Sum of count x effectiveness over the type's default slots of one kind.
int16_t SumDefaultSlots(int32_t type, int32_t kind) {
    if (!IsPlaneTypeIndex(type)) return 0;
    const PlaneType& pt = gPlaneType[type];
    int16_t sum = 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = pt.devices[s];
        if (d == 0 || pt.loadCounts[s] == 0 || !IsDeviceIndex(d) || gDevice[d].kind != kind) continue;
        sum = static_cast<int16_t>(sum + pt.loadCounts[s] * gDevice[d].effectiveness);
    }
    return sum;
}

const char* MountText(uint8_t mount) {
    return mount < 13 && kMountPositionLabels[mount] != nullptr ? kMountPositionLabels[mount] : "";
}

bool IsBombKind(int32_t d) {
    return d > 0 && IsDeviceIndex(d) && (gDevice[d].kind == DEV_GP_BOMB || gDevice[d].kind == DEV_INCENDIARY);
}

void Append(char* text, const char* line) {
    const size_t have = std::strlen(text);
    if (have >= 511) return;
    Sprintf(text + have, 512 - have, "%s", line);
}

} // namespace

int16_t GetTypeTotalFuel(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return 0;
    return static_cast<int16_t>(gPlaneType[type].fuel + SumDefaultSlots(type, DEV_DROP_TANK));
}

int16_t GetTypeGunValue(int32_t type) {
    return SumDefaultSlots(type, DEV_GUN);
}

void FormatBombLoad(int32_t group, int32_t radius, int32_t altitude, char* text) {
    text[0] = '\0';
    if (!IsGroupIndex(group)) return;
    const Group& g = gGroup[group];
    const int32_t type = g.planeType;
    if (!IsPlaneTypeIndex(type)) return;
    const PlaneType& pt = gPlaneType[type];
    const bool level = pt.planeClass == CLASS_LEVEL_BOMBER && gPlane != nullptr;
    int32_t reach = radius;
    // Plane 0 is the work record of the load sums; it is put back afterwards so
    // that opening a hover text never changes the tables.
    Plane kept{};
    if (level) {
        kept = gPlane[0];
        gPlane[0].planeType = static_cast<int16_t>(type);
        int32_t fuel =
            static_cast<int32_t>(static_cast<uint32_t>(RadiusToFuel(type, radius, altitude)) * 1.2);
        SetPlaneLoadout(0, group, type);
        SetDropTankFuel(0);
        if (fuel > gPlane[0].fuel + gPlane[0].extraFuel) fuel = TradeBombsForFuel(0, fuel);
        reach = FuelToRadius(type, fuel);
    }
    // Halved as a signed value: a negative radius stays small.
    Sprintf(text, 512, "%.20s Bomb Load: ~ at %d mile radius ~%4078@", pt.name, reach / 2);
    char line[96];
    for (int32_t s = 0; s < 10; ++s) {
        int32_t d;
        int32_t count;
        uint8_t mount;
        if (level) {
            d = gPlane[0].devices[s];
            count = gPlane[0].deviceCounts[s];
            mount = pt.mountPosition[s];
        } else {
            d = g.devices[s];
            count = g.deviceCounts[s];
            mount = g.mountPosition[s];
        }
        if (count <= 0 || !IsBombKind(d)) continue;
        Sprintf(line, "%3d x %.20s - %s ~", count, gDevice[d].name, MountText(mount));
        Append(text, line);
    }
    if (level) gPlane[0] = kept;
}
