#include "game/screen_state/preferences.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/engine.h"

static_assert(std::endian::native == std::endian::little, "preference files are little-endian images");

PreferenceBlock gPrefs;
PreferenceBlock gSidePrefs[2];

void SetDefaultPrefs() {
    static constexpr struct {
        int32_t word, value;
    } kDefaults[] = {
        {0, 2},    {1, 200},  {2, 250}, {3, 2},    {4, 0},    {5, 0},    {6, 1},    {7, 0},
        {8, 0},    {9, 0},    {10, 0},  {11, 1},   {12, 1},   {13, 1},   {14, 1},   {15, 100},
        {16, 20},  {17, 0},   {18, 0},  {19, 0},   {20, 125}, {21, 20},  {22, 0},   {23, 0},
        {24, 0},   {25, 0},   {27, 0},  {28, 210}, {29, 180}, {30, 150}, {31, 120}, {32, 90},
        {34, 100}, {35, 100}, {36, 1},  {37, 0},   {38, 1},   {39, 0},   {40, 0},
    };
    for (const auto& d : kDefaults)
        gPrefs.word[d.word] = d.value;
    for (int32_t side = 0; side < 2; ++side) {
        gSidePrefs[side] = gPrefs;
        gSidePrefs[side].word[PREF_OWNER] = side;
    }
}

void ClampPrefWords(PreferenceBlock& block) {
    // A damaged tick delay or pause would hold every frame for seconds.
    static constexpr struct {
        int32_t first, last, low, high;
    } kRanges[] = {
        {PREF_OWNER, PREF_OWNER, 0, 2},
        {PREF_TICK_MS, PREF_TICK_MS, 0, 2000},
        {PREF_MESSAGE_PAUSE, PREF_MESSAGE_PAUSE, 0, 1000},
        {PREF_MESSAGE_LEVEL, PREF_MESSAGE_LEVEL, 0, 3},
        {20, 20, 0, 1000}, // pop-up delay, ms
        {28, 32, 60, 210}, // plane sizes
        {PREF_MUSIC_VOLUME, PREF_EFFECTS_VOLUME, 0, 100},
        {40, 40, 0, 5}, // map scroll speed
    };
    for (const auto& r : kRanges)
        for (int32_t w = r.first; w <= r.last; ++w)
            block.word[w] = std::clamp(block.word[w], r.low, r.high);
}

void LoadSidePrefFiles(int32_t game) {
    const char* format = game == 0 ? "VEL\\plpref%d.dat" : "KSV\\plpref%d.dat";
    for (int32_t side = 0; side < 2; ++side) {
        char path[512] = "";
        FindDataFile(path, sizeof path, FOLDER_SAVE, true, format, side);
        // Read into a scratch block so a short read never half-overwrites the side's block.
        PreferenceBlock block;
        if (ReadWholeFile(path, &block, sizeof block, false, static_cast<int32_t>(sizeof block))) {
            ClampPrefWords(block);
            gSidePrefs[side] = block;
        }
    }
}
