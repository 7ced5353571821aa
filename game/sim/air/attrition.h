// In-flight attrition: fatigue, weather, icing, mechanical trouble, break-offs.
#pragma once

#include <cstdint>

#include "game/sim/air/movement_pass.h"

void AirborneMinute();
// After an air combat: losses is three times the planes lost plus those damaged.
void BreakOffCheck(int32_t flight, int32_t losses);
// How many times a tick's chances count: 1 at one minute a tick .. 4 at eight.
inline int32_t TickStepFactor() {
    if (gTimeStep >= 8) return 4;
    if (gTimeStep >= 4) return 3;
    if (gTimeStep >= 2) return 2;
    return 1;
}
