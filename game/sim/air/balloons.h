// Balloon barrages.
#pragma once

#include <cstdint>

void BalloonAttackUnit(int32_t flight);
// The barrage strength of one site against a point at the altitude.
int32_t BalloonStrength(int32_t location, int32_t altitude, int32_t x, int32_t y);
