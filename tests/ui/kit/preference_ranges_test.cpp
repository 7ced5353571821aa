// Preference words read from files and saves are brought into their ranges,
// so a damaged word cannot hold the map for seconds a frame.
#include <gtest/gtest.h>

#include "game/screen_state/preferences.h"
#include "ui/kit/player_prefs.h"

namespace {

TEST(PreferenceRanges, DamagedWordsAreClampedAndSoundOnesKept) {
    struct Case {
        int32_t word, stored, expected;
    };
    const Case cases[] = {
        {1, 200, 200}, {1, 90000000, 2000}, {1, -5, 0},  {2, 250, 250},  {2, 600000, 1000}, {3, 7, 3},
        {3, -1, 0},    {20, 50000, 1000},   {28, 0, 60}, {32, 999, 210}, {34, 250, 100},    {35, -3, 0},
        {40, 9, 5},    {0, 5, 2},           {22, 2, 2}, // music at 2 stays off, as it was
    };
    for (const Case& c : cases) {
        SetDefaultPrefs();
        gSidePrefs[1].word[c.word] = c.stored;
        ApplyPlayerPrefs(1);
        EXPECT_EQ(gPrefs.word[c.word], c.expected) << "word " << c.word << " = " << c.stored;
    }
}

} // namespace
