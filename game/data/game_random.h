// The game's random draws: every chance of the game goes through these two,
// one generator output per call.
#pragma once

#include <cstdint>

// 0 .. n - 1 (0 for n 0 and 1); the bound is unsigned.
int32_t Random(uint32_t n);
// 1 .. n (1 for n 0).
int32_t RandomFrom1(uint32_t n);
