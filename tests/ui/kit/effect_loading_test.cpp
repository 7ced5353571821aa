// The effects asked for at start-up are read at their first play with the
// effects on, once: what plays is what a load of them all at start-up played.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/screen_state/preferences.h"
#include "tests/engine/sound_fixture.h"
#include "ui/kit/sound_effects.h"

namespace fs = std::filesystem;

namespace {

// A short silent wave at the output rate.
std::string ShortWave() {
    return soundtest::Wave(std::vector<int16_t>(100, 0));
}

class EffectLoadingTest : public soundtest::SoundFolderTest {
  protected:
    void SetUp() override {
        // A folder per test: ctest runs this fixture's tests at once.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        StartSound(fs::path(KSV_BINARY_DIR) / ("test_effect_loading_" + name));
        ForgetEffects();
        savedPrefs_ = gPrefs;
    }
    void TearDown() override {
        gPrefs = savedPrefs_;
        SoundFolderTest::TearDown();
        ForgetEffects();
    }
    static void ForgetEffects() {
        for (SoundEntry& e : gSound) {
            e.buffer = nullptr;
            e.loadDue = 0;
        }
    }
    void Write(const char* name) { SoundFolderTest::Write(name, ShortWave()); }
    decltype(gPrefs) savedPrefs_;
};

TEST_F(EffectLoadingTest, EffectsAreReadAtTheirFirstPlayWithTheEffectsOnAndTriedOnce) {
    Write("mgfire1.wav");
    Write("mgfire2.wav");
    PlaySoundEffect(-1);
    // Rows 0 and 1 are effects; 2 has no file yet.
    EXPECT_EQ(gSound[0].buffer, nullptr);
    gPrefs.word[25] = 0;
    PlaySoundEffect(0);
    EXPECT_EQ(gSound[0].buffer, nullptr) << "the effects are off: nothing is read";

    gPrefs.word[25] = 1;
    PlaySoundEffect(0);
    SoundBuffer* first = gSound[0].buffer;
    ASSERT_NE(first, nullptr);
    PlaySoundEffect(0);
    EXPECT_EQ(gSound[0].buffer, first) << "read once";
    EXPECT_EQ(gSound[1].buffer, nullptr) << "only the played row is read";

    // A row whose file was missing stays silent, as when all were read at start-up.
    PlaySoundEffect(2);
    EXPECT_EQ(gSound[2].buffer, nullptr);
    Write("mgfire3.wav");
    PlaySoundEffect(2);
    EXPECT_EQ(gSound[2].buffer, nullptr);

    // Music rows are never read as effects.
    PlaySoundEffect(80);
    EXPECT_EQ(gSound[80].buffer, nullptr);
}

TEST_F(EffectLoadingTest, WithoutTheStartUpRequestNoEffectIsRead) {
    Write("mgfire1.wav");
    gPrefs.word[25] = 1;
    PlaySoundEffect(0);
    EXPECT_EQ(gSound[0].buffer, nullptr);
}

} // namespace
