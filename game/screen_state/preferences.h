// Player preferences: the block in force and one block per side, each 101
// signed words stored low byte first in saves and preference files.
#pragma once

#include <cstdint>

constexpr int32_t kPrefWords = 101;

struct PreferenceBlock {
    int32_t word[kPrefWords];
};
static_assert(sizeof(PreferenceBlock) == 404);

// Named words of the block.
enum PrefWord : int32_t {
    PREF_OWNER = 0, // 0 attacker, 1 defender, 2 the current block of no side
    PREF_TICK_MS = 1,
    PREF_MESSAGE_PAUSE = 2,
    PREF_MESSAGE_LEVEL = 3,
    PREF_FOLLOW_SELECTION = 26,
    PREF_FLIGHT_LINES = 33,
    PREF_MUSIC_VOLUME = 34,
    PREF_EFFECTS_VOLUME = 35,
};

extern PreferenceBlock gPrefs;
extern PreferenceBlock gSidePrefs[2];

// Defaults into gPrefs (words 26, 33 and 41-100 kept), then copies to both sides.
void SetDefaultPrefs();
// Brings every word with a known range into it: the words come from files.
void ClampPrefWords(PreferenceBlock& block);
// game 0: "VEL\plpref%d.dat", 1: "KSV\plpref%d.dat" in the primary save
// folder; only a file of exactly 404 bytes replaces its side's block.
void LoadSidePrefFiles(int32_t game);
