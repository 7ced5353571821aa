#include "ui/info/reference_data.h"

#include "game/data/plane_types_devices.h"

// The drop tanks are counted with the raid builders.
int16_t GetTypeTotalFuel(int32_t type) {
    if (!IsPlaneTypeIndex(type)) return 0;
    return static_cast<int16_t>(gPlaneType[type].fuel);
}
