// Player preference blocks: 101 words each; word 0 says whose block it is.
#pragma once

#include <cstdint>

struct PreferenceBlock {
    int32_t word[101];
};
static_assert(sizeof(PreferenceBlock) == 404);

extern PreferenceBlock gSidePrefs[2];  // index = side (0 attacker, 1 defender); saved with the game
