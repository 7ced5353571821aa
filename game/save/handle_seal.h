// The keyed check that binds a side of an e-mail game to the handle of the
// computer's user who played it: a handle's name and number are in the clear
// in the handle file and in the save, the user's key is in neither.
#pragma once

#include <cstdint>
#include <string>

struct UserHandle;

constexpr int32_t kSealBytes = 32;

// The local user's key (64 hex digits) from the settings file, made and
// stored there from the system's random source the first time; empty when
// it cannot be kept there (a key not kept would not match its seals later).
std::string LocalUserKey();
// The seal of a side's handle under a key (HMAC-SHA-256).
void SealHandle(const std::string& key, int32_t side, const UserHandle& h, uint8_t out[kSealBytes]);
// True when the seal matches the handle under the key (compared in constant time).
bool SealMatches(const std::string& key, int32_t side, const UserHandle& h, const uint8_t seal[kSealBytes]);
