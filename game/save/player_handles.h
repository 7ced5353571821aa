// The e-mail players' handles, one per side; saved with the game (record 49),
// and the local handle list of this computer's players, "ksvuser.dat".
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
constexpr int32_t kUserHandleFileSize = int32_t(sizeof gLocalUserHandles);
static_assert(kUserHandleFileSize == 792);

enum class HandleFile { Loaded, Missing, Damaged };

// Reads "ksvuser.dat" of the data folder into the local list. A missing file
// leaves the list as it was; so does a damaged one (any size but the six
// records), with a message that says so. Every name ends inside its field.
HandleFile LoadUserHandles();
// Writes the local list to "ksvuser.dat"; false when it was not written whole.
bool SaveUserHandles();
// Names a local record: keyName and id are set only the first time.
void NameHandle(UserHandle& h, const char* name);
// Cuts both names to their fields.
void TerminateHandleNames(UserHandle& h);
