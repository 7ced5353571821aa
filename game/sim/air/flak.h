// Flak and searchlights.
#pragma once

#include <cstdint>

void FlakAttackUnit(int32_t flight);
