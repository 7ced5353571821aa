#include "game/data/game_random.h"

#include "engine/engine.h"

int32_t Random(uint32_t n) {
    return static_cast<int32_t>(gRandom.RandomBelow(n));
}

int32_t RandomFrom1(uint32_t n) {
    return Random(n) + 1;
}
