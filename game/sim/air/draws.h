// Draws whose bound is a signed game value: a bound below 1 draws as 0 does.
#pragma once

#include <cstdint>

#include "game/data/game_random.h"

inline int32_t RandomOf(int32_t n) {
    return Random(n > 0 ? static_cast<uint32_t>(n) : 0u);
}
inline int32_t RandomFrom1Of(int32_t n) {
    return RandomFrom1(n > 0 ? static_cast<uint32_t>(n) : 0u);
}
