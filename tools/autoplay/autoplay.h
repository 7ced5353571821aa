// The campaign runner's set-ups, daily line and digest.
#pragma once

#include <cstdint>
#include <string>

struct AutoplaySetup {
    std::string name;
    int16_t year;        // 40, 41, 43 or 44: the database and the rule set
    int16_t length;      // 1940/41: 0 day, 1 week, 2 month, 3 full
    uint16_t scenarioId; // 1943/44
    bool shortVersion;
    void (*setup)();
};

// Every set-up at every length it offers, in menu order.
int32_t AutoplaySetupCount();
const AutoplaySetup& AutoplaySetupAt(int32_t i);
const AutoplaySetup* FindAutoplaySetup(const std::string& name);

// Loads the database and runs the set-up with both sides computer-played;
// returns when the game has ended or been stopped.
void RunAutoplaySetup(const AutoplaySetup& s);

// A 64-bit hash of every saved block but the save header, time stamps and
// the replay buffers.
uint64_t SavedBlocksDigest();
// "attacker-won", "defender-won", "draw" or "undecided".
const char* OutcomeName(int32_t result);
// The one-line summary of the day just played.
std::string DailyLine();
