/*
 * Seals and checks the turn files of an e-mail game with a keyed MAC, and notes in the machine
 * settings how far each game has come here. gSession holds the game in play; CheckTurnSeal builds
 * its candidate in gPending, and FinishTurnSealLoad moves that into gSession or wipes it. Sealing
 * a hand-off only leaves its counter in gSession, and NoteTurnSent stores it later. BeginEmailTurn
 * stores a loaded turn, so it has to follow FinishTurnSealLoad.
 */
#include "game/save/turn_seal.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/settings.h"

bool (*gAskPassPhrase)(std::string* phrase) = nullptr;
bool (*gAskSwitchEmailGame)(const char* what) = nullptr;

namespace {

constexpr char kTag[8] = {'k', 's', 'v', 't', 'u', 'r', 'n', '1'};
// Layout: tag 0-7, game id 8-23, salt 24-39, iterations 40-43, e-mail mark 44, side 45, zeros
// 46-47, counter 48-51. The 32 MAC bytes follow, which makes the 84 of kTurnSealSize.
constexpr uint32_t kHeadSize = 52; // the sealed fields ahead of the MAC
constexpr uint32_t kKeySize = 32;
// A file names its own derivation cost: bounded, so a hand-made one cannot
// stall the loader or weaken the key to nothing.
constexpr uint32_t kMinIterations = 10000, kMaxIterations = 5000000;

struct Session {
    bool active = false;
    uint8_t gameId[16] = {};
    uint8_t salt[16] = {};
    uint32_t iterations = 0;
    uint8_t key[kKeySize] = {};
    // The turn in play. Sealing a hand-off does not advance it; only loading a file or starting a
    // game sets it.
    uint32_t turn = 0;
    uint32_t sent = 0; // the counter of the hand-off sealed last, until its file is kept
};
Session gSession;
// The key of the file being loaded, until the load is accepted or refused.
Session gPending;

void Wipe(Session& s) {
    // A plain memset of memory about to be overwritten may be optimized away; OPENSSL_cleanse is
    // not. The assignment then restores the defaults.
    OPENSSL_cleanse(&s, sizeof s);
    s = Session{};
}

uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Lowest byte first whatever the host's byte order, as ReadU32 expects: 600000 (0x927C0) becomes
// C0 27 09 00.
void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; i++)
        p[i] = uint8_t(v >> (8 * i));
}

bool DeriveKey(const std::string& phrase, const uint8_t salt[16], uint32_t iterations, uint8_t key[kKeySize]) {
    // An empty phrase fails here, so an empty answer to the prompt ends as NoPassPhrase.
    return !phrase.empty() && PKCS5_PBKDF2_HMAC(phrase.data(), int(phrase.size()), salt, 16, int(iterations),
                                                EVP_sha256(), int(kKeySize), key) == 1;
}

bool Mac(const uint8_t key[kKeySize], const uint8_t* head, const uint8_t* data, uint64_t n, uint8_t out[32]) {
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* ctx = mac ? EVP_MAC_CTX_new(mac) : nullptr;
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    size_t len = 0;
    // A failed fetch leaves ctx null and ends in false; both free calls below accept null. The
    // head goes in first, so changing the side or counter breaks the MAC as surely as changing the
    // data.
    const bool ok = ctx && EVP_MAC_init(ctx, key, kKeySize, params) == 1 &&
                    EVP_MAC_update(ctx, head, kHeadSize) == 1 && (n == 0 || EVP_MAC_update(ctx, data, n) == 1) &&
                    EVP_MAC_final(ctx, out, &len, 32) == 1 && len == 32;
    EVP_MAC_CTX_free(ctx);
    EVP_MAC_free(mac);
    return ok;
}

void WriteHead(const Session& s, int32_t side, uint32_t counter, uint8_t head[kHeadSize]) {
    std::memset(head, 0, kHeadSize);
    std::memcpy(head, kTag, 8);
    std::memcpy(head + 8, s.gameId, 16);
    std::memcpy(head + 24, s.salt, 16);
    WriteU32(head + 40, s.iterations);
    head[44] = 1; // an e-mail game
    head[45] = uint8_t(side);
    WriteU32(head + 48, counter);
}

// One setting per game: the prefix and the id's 32 hexadecimal digits.
std::string TurnSetting(const uint8_t gameId[16]) {
    std::string name = "EmailTurn";
    for (int i = 0; i < 16; i++) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", gameId[i]);
        name += hex;
    }
    return name;
}

bool RememberTurn(const uint8_t gameId[16], uint32_t counter) {
    uint32_t last = 0;
    // The stored counter never moves back: with 5 stored, noting 3 succeeds and leaves 5.
    if (LastSeenTurn(gameId, &last) && last >= counter) return true;
    return SetMachineSetting(TurnSetting(gameId).c_str(), std::to_string(counter));
}

} // namespace

void WipeSecret(void* p, size_t n) {
    OPENSSL_cleanse(p, n);
}

bool LastSeenTurn(const uint8_t gameId[16], uint32_t* counter) {
    std::string text;
    if (!GetMachineSetting(TurnSetting(gameId).c_str(), &text) || text.empty()) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 10);
    if (*end || v > 0xFFFFFFFFul) return false;
    *counter = uint32_t(v);
    return true;
}

bool StartEmailGame(const std::string& phrase) {
    // The old game ends first, so a failed start leaves the session without one.
    EndEmailGame();
    Session s;
    s.iterations = kTurnSealIterations;
    if (phrase.empty() || RAND_bytes(s.gameId, 16) != 1 || RAND_bytes(s.salt, 16) != 1 ||
        !DeriveKey(phrase, s.salt, s.iterations, s.key)) {
        Wipe(s);
        return false;
    }
    s.active = true;
    // A game this computer could not note would take any turn counter later.
    if (!RememberTurn(s.gameId, 0)) {
        Wipe(s);
        return false;
    }
    gSession = s;
    Wipe(s);
    return true;
}

void EndEmailGame() {
    Wipe(gSession);
    Wipe(gPending);
}

bool HasEmailGame() {
    return gSession.active;
}

bool EmailGameId(uint8_t id[16]) {
    std::memset(id, 0, 16);
    if (!gSession.active) return false;
    std::memcpy(id, gSession.gameId, 16);
    return true;
}

std::string EmailGameIdText(const uint8_t id[16]) {
    std::string text;
    for (int i = 0; i < 16; i++) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", id[i]);
        // Dashes fall before bytes 4, 8 and 12.
        if (i > 0 && i % 4 == 0) text += '-';
        text += hex;
    }
    return text;
}

bool MakeTurnSeal(const uint8_t* data, uint64_t n, int32_t sideToMove, bool handOff,
                  std::vector<uint8_t>* seal) {
    if (!gSession.active) return false;
    // During turn 4 an ordinary save carries 4 and a hand-off 5, the number the other computer
    // expects next.
    const uint32_t counter = gSession.turn + (handOff ? 1 : 0);
    seal->assign(kTurnSealSize, 0);
    WriteHead(gSession, sideToMove, counter, seal->data());
    if (!Mac(gSession.key, seal->data(), data, n, seal->data() + kHeadSize)) return false;
    // An ordinary save clears the mark, so NoteTurnSent then has nothing to store.
    gSession.sent = handOff ? counter : 0;
    return true;
}

SaveStatus CheckTurnSeal(const uint8_t* seal, uint32_t sealSize, const uint8_t* data, uint64_t n,
                          TurnSealRead* read) {
    Wipe(gPending);
    *read = TurnSealRead{};
    // No seal is Ok with present still false; the caller has to look at present to tell the two
    // apart.
    if (sealSize == 0) return SaveStatus::Ok;
    if (sealSize != kTurnSealSize || std::memcmp(seal, kTag, 8) != 0) return SaveStatus::Altered;
    read->present = true;
    // These fields are copied out before the MAC is checked, so they are proven only when the
    // result is Ok.
    std::memcpy(read->gameId, seal + 8, 16);
    std::memcpy(read->salt, seal + 24, 16);
    read->iterations = ReadU32(seal + 40);
    read->side = seal[45];
    read->counter = ReadU32(seal + 48);
    if (seal[44] != 1) return SaveStatus::NotEmail;
    if (read->side > 1 || read->iterations < kMinIterations || read->iterations > kMaxIterations)
        return SaveStatus::Altered;

    Session& s = gPending;
    std::memcpy(s.gameId, read->gameId, 16);
    std::memcpy(s.salt, read->salt, 16);
    s.iterations = read->iterations;
    s.turn = read->counter;
    // The same salt and iterations under the session's phrase give the same key, so the player is
    // not asked again.
    if (gSession.active && std::memcmp(gSession.gameId, s.gameId, 16) == 0 &&
        std::memcmp(gSession.salt, s.salt, 16) == 0 && gSession.iterations == s.iterations) {
        std::memcpy(s.key, gSession.key, kKeySize);
    } else {
        std::string phrase;
        const bool asked = gAskPassPhrase && gAskPassPhrase(&phrase);
        const bool derived = asked && DeriveKey(phrase, s.salt, s.iterations, s.key);
        OPENSSL_cleanse(phrase.data(), phrase.size());
        if (!derived) {
            Wipe(s);
            return SaveStatus::NoPassPhrase;
        }
    }
    uint8_t want[32];
    const bool made = Mac(s.key, seal, data, n, want);
    const bool same = made && CRYPTO_memcmp(want, seal + kHeadSize, 32) == 0;
    OPENSSL_cleanse(want, sizeof want);
    // A mistyped phrase derives another key, so it also ends here as Altered.
    if (!same) {
        Wipe(s);
        return SaveStatus::Altered;
    }
    // Each computer sees every turn once: its own sent, the other's loaded.
    uint32_t last = 0;
    const bool known = LastSeenTurn(s.gameId, &last);
    // With 4 stored, counter 4 is Replayed, 5 passes and 6 is Skipped. A game not noted here may
    // join at any counter but 0.
    if (known ? read->counter <= last : read->counter == 0) {
        Wipe(s);
        return SaveStatus::Replayed;
    }
    if (known && read->counter != last + 1) {
        Wipe(s);
        return SaveStatus::Skipped;
    }
    // Set only after every check; FinishTurnSealLoad takes over the pending game only with this
    // mark.
    s.active = true;
    return SaveStatus::Ok;
}

void FinishTurnSealLoad(const TurnSealRead& read, bool loaded) {
    // gSession is left alone, so a refused load does not disturb the game in play.
    if (!loaded) {
        Wipe(gPending);
        return;
    }
    if (!read.present || !gPending.active) {
        EndEmailGame();
        return;
    }
    gSession = gPending;
    Wipe(gPending);
}

bool NoteTurnSent() {
    // Nothing to note counts as success, so ordinary saves and games without e-mail pass.
    if (!gSession.active || gSession.sent == 0) return true;
    const bool kept = RememberTurn(gSession.gameId, gSession.sent);
    gSession.sent = 0;
    return kept;
}

bool BeginEmailTurn() {
    return !gSession.active || RememberTurn(gSession.gameId, gSession.turn);
}
