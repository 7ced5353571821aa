// The keyed seal of an e-mail game's turn files. The two players agree a
// pass phrase when the game is set up; every save of the game carries, in an
// entry of its own, an HMAC-SHA-256 over the side to move, a turn counter and
// every saved block, under a key derived from the phrase (PBKDF2) with a
// salt of the game's own. The key lives in this process only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/save/save_archive.h"

constexpr uint32_t kTurnSealSize = 84;
// PBKDF2-HMAC-SHA-256 rounds: the cost a guesser pays per phrase tried.
constexpr uint32_t kTurnSealIterations = 600000;

// What a checked seal said; applied to the session once the load succeeded.
struct TurnSealRead {
    bool present = false;
    uint8_t gameId[16] = {};
    uint8_t salt[16] = {};
    uint32_t iterations = 0;
    int32_t side = 0;
    uint32_t counter = 0;
};

// Asks the player for the pass phrase of a game whose turn is being loaded;
// false when none was given. Null: no one to ask (the load is refused).
extern bool (*gAskPassPhrase)(std::string* phrase);
// Asked before a turn file moves this computer to an e-mail game it has not
// seen: what names the game (its id, set-up and turn). False, or null: the
// load is refused.
extern bool (*gAskSwitchEmailGame)(const char* what);

// Starts a new e-mail game in this session: a random game id and salt and
// the key derived from the phrase. False for an empty phrase or when the
// system gives no randomness.
bool StartEmailGame(const std::string& phrase);
// Forgets the session's e-mail game and wipes its key.
void EndEmailGame();
// True while this session plays an e-mail game with its key.
bool HasEmailGame();
// The id of the session's e-mail game; false (and zeros) without one.
bool EmailGameId(uint8_t id[16]);
// The id as the screens show it: 32 hexadecimal digits in groups of eight.
std::string EmailGameIdText(const uint8_t id[16]);

// The seal entry for a save's data bytes: the session's turn, or the next
// one when the turn is handed to the other player. False without an e-mail
// game.
bool MakeTurnSeal(const uint8_t* data, uint64_t n, int32_t sideToMove, bool handOff,
                  std::vector<uint8_t>* seal);
// Checks a save's seal entry (size 0: none) against its data bytes, asking
// the pass phrase when this session has no key for the seal's game. A file
// with a seal must carry the next turn this computer has not yet seen.
// Ok, Altered, Replayed, Skipped, NotEmail or NoPassPhrase.
SaveStatus CheckTurnSeal(const uint8_t* seal, uint32_t sealSize, const uint8_t* data, uint64_t n,
                          TurnSealRead* read);
// The end of a load whose seal was checked. Loaded: the session plays the
// file's game from its turn (no e-mail game, for a file without a seal).
// Refused: the file's key is wiped.
void FinishTurnSealLoad(const TurnSealRead& read, bool loaded);
// The session's turn is played on this computer: it will load it no more.
// Called once the turn's player has been let in, so that a load the handle
// check refused can be tried again.
// False when the settings file could not note it: the turn is not let in.
bool BeginEmailTurn();
// A hand-off's file is written and reads back: this computer remembers it
// sent that turn (so its counter moves only with a file that exists). False
// when the settings file could not note it.
bool NoteTurnSent();
// Clears a pass phrase's bytes so that no copy is left behind in memory.
void WipeSecret(void* p, size_t n);
// The last turn of a game this computer saw or sent; false when none.
bool LastSeenTurn(const uint8_t gameId[16], uint32_t* counter);
