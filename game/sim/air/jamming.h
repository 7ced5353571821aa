// Radar jamming.
#pragma once

#include <cstdint>

void ApplyJamming();
void JammerEffect(int32_t flight, int32_t device);
