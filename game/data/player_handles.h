// The e-mail players' handles, one per side; saved with the game (record 49).
#pragma once

#include <cstddef>
#include <cstdint>

struct UserHandle {
    char displayName[64]; // empty = free record
    char keyName[64];     // fixed when the handle was first named
    uint32_t id;          // 0..29999
};
static_assert(offsetof(UserHandle, id) == 128 && sizeof(UserHandle) == 132);

extern UserHandle gPlayerHandles[2]; // index = side (0 attacker, 1 defender)
static_assert(sizeof(gPlayerHandles) == 264);

constexpr int32_t kLocalUserHandles = 6;
extern UserHandle gLocalUserHandles[kLocalUserHandles]; // the handles of this computer's players
