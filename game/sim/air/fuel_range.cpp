#include "game/sim/air/fuel_range.h"

#include "game/data/plane_types_devices.h"

int32_t RadiusToFuel(int32_t type, int32_t miles, int32_t altitude) {
    if (!IsPlaneTypeIndex(type)) return 0;
    const PlaneType& t = gPlaneType[type];
    const int32_t cls = t.planeClass;
    const int32_t s =
        (cls == CLASS_FIGHTER_BOMBER || cls == CLASS_DIVE_BOMBER || cls == CLASS_LEVEL_BOMBER) ? 30 : 0;
    const int32_t v = (t.cruiseSpeed - s) * 100 / 60;
    if (v <= 0 || t.climb <= 0) return 0;
    const int32_t c = altitude / t.climb;
    const int32_t climbMiles = c * v / 200;
    const int32_t level = miles - climbMiles > 0 ? miles - climbMiles : 0;
    return level * 100 / v + c;
}

// These arrive with fuel, range and the way home.
void SendFlightHome(int32_t) {}
void RaidFlightsGoHome(int32_t) {}
void CheckRaidLead(int32_t) {}
void CheckFlightFuel(int32_t) {}
void RaidCompletionCheck() {}
