#include "game/sim/economy/air_services.h"

#include "game/data/planes_pilots.h"

// A landed plane without the traffic rules is simply ready.
__attribute__((weak)) void ServiceLandedPlane(int32_t plane) {
    if (gPlane != nullptr && IsPlaneIndex(plane)) gPlane[plane].status = PLANE_READY;
}

__attribute__((weak)) int32_t GetCombatRange(int32_t, int32_t) {
    return 0;
}
