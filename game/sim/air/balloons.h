// Balloon barrages.
#pragma once

#include <cstdint>

void BalloonAttackUnit(int32_t flight);
