#include "game/save/handle_seal.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/settings.h"
#include "game/save/player_handles.h"

namespace {

constexpr const char* kKeySetting = "EmailUserKey";

bool IsHexKey(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

} // namespace

std::string LocalUserKey() {
    std::string key;
    if (GetMachineSetting(kKeySetting, &key) && IsHexKey(key)) return key;
    // The system's source, not the game's generator: the key must not be
    // guessable from a saved game's state.
    uint8_t bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return std::string();
    key.clear();
    for (uint8_t b : bytes) {
        char part[3];
        std::snprintf(part, sizeof part, "%02x", b);
        key += part;
    }
    OPENSSL_cleanse(bytes, sizeof bytes);
    // A key that is not kept would not match its own seals next time.
    if (!SetMachineSetting(kKeySetting, key)) return std::string();
    return key;
}

void SealHandle(const std::string& key, int32_t side, const UserHandle& h, uint8_t out[kSealBytes]) {
    uint8_t msg[8 + 64 + 4 + 1];
    std::memcpy(msg, "ksvseal1", 8);
    std::memcpy(msg + 8, h.keyName, 64);
    msg[8 + 64 - 1] = 0;
    for (int i = 0; i < 4; ++i)
        msg[72 + i] = uint8_t(h.id >> (8 * i));
    msg[76] = uint8_t(side);
    unsigned int len = kSealBytes;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), msg, sizeof msg, out, &len))
        std::memset(out, 0, kSealBytes);
}

bool SealMatches(const std::string& key, int32_t side, const UserHandle& h, const uint8_t seal[kSealBytes]) {
    // Without a key nothing matches, not even a zeroed seal.
    if (key.empty()) return false;
    uint8_t want[kSealBytes];
    SealHandle(key, side, h, want);
    return CRYPTO_memcmp(want, seal, kSealBytes) == 0;
}
