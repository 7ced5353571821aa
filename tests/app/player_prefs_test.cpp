#include <gtest/gtest.h>

#include <climits>

#include "engine/engine.h"
#include "game/screen_state/preferences.h"
#include "ui/kit/player_prefs.h"

namespace {

TEST(PlayerPrefs, VolumeWordsMapToHundredthsOfADecibel) {
    const struct {
        int32_t word, engine;
    } cases[] = {{100, 0}, {60, -1000}, {0, -2500}, {99, -25}, {1, -2475},
                 {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX}}; // words from a damaged file
    for (auto c : cases) EXPECT_EQ(PrefVolumeToEngine(c.word), c.engine) << c.word;
}

TEST(PlayerPrefs, ApplyCopiesTheSideBlockAndSetsBothVolumes) {
    SetDefaultPrefs();
    gSidePrefs[1].word[PREF_MUSIC_VOLUME] = 60;
    gSidePrefs[1].word[PREF_EFFECTS_VOLUME] = 0;
    gSidePrefs[1].word[5] = 1;
    ApplyPlayerPrefs(1);
    EXPECT_EQ(gPrefs.word[PREF_OWNER], 1);
    EXPECT_EQ(gPrefs.word[5], 1);
    EXPECT_EQ(gStreamVolume, -1000);
    EXPECT_EQ(gSoundVolume, -2500);
    ApplyPlayerPrefs(7);  // no such side: nothing changes
    EXPECT_EQ(gPrefs.word[PREF_OWNER], 1);
}

}  // namespace
