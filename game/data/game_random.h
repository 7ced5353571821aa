// The game's random draws: every chance of the game goes through these two,
// one generator output per call.
#pragma once

#include <cstdint>

#include "engine/random.h"

// 0 .. n - 1 (0 for n 0 and 1); the bound is unsigned.
inline int32_t Random(uint32_t n) {
    return static_cast<int32_t>(gRandom.RandomBelow(n));
}
// 1 .. n (1 for n 0).
inline int32_t RandomFrom1(uint32_t n) {
    return Random(n) + 1;
}
