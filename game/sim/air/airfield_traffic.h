// Take-off, landing and airfield traffic: the per-group plane index the
// sweeps rebuild.
#pragma once

#include <cstdint>

constexpr int32_t kGroupPlaneIndexSize = 100;
// The planes of each group in plane-index order (the first 99 counted).
extern uint32_t gGroupPlaneIndex[2000][kGroupPlaneIndexSize];

// The airfield sweep over the given minutes (0 only recounts).
void TakeOffAndLand(int32_t minutes);
