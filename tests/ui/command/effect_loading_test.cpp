// The effects asked for at start-up are read at their first play with the
// effects on, once: what plays is what a load of them all at start-up played.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/display.h"
#include "engine/files.h"
#include "engine/heap.h"
#include "engine/sound.h"
#include "engine/timer_thread.h"
#include "game/data/preferences.h"
#include "platform/platform.h"
#include "ui/command/sound_effects.h"

namespace fs = std::filesystem;

namespace {

void Put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A short mono 16-bit wave at the output rate.
std::string Wave() {
    std::string fmt;
    Put16(fmt, 1), Put16(fmt, 1), Put32(fmt, PlatAudioRate), Put32(fmt, PlatAudioRate * 2), Put16(fmt, 2),
        Put16(fmt, 16);
    std::string data(200, '\x10');
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, uint32_t(fmt.size()));
    body += fmt + "data";
    Put32(body, uint32_t(data.size()));
    body += data;
    std::string s = "RIFF";
    Put32(s, uint32_t(body.size()));
    return s + body;
}

class EffectLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatInit();
        if (!gHeapReady) {
            ASSERT_TRUE(InitHeap(4000000));
        }
        base_ = fs::path(KSV_BINARY_DIR) / "test_effect_loading";
        fs::remove_all(base_);
        fs::create_directories(base_ / "dat" / "sound");
        SetDataFolders(base_.c_str(), nullptr);
        InterlockedSet(&gGraphicsActive, 1);
        ASSERT_TRUE(InitSound());
        SetSoundVolume(0);
        for (SoundEntry& e : gSound) {
            e.buffer = nullptr;
            e.loadDue = 0;
        }
        savedPrefs_ = gPrefs;
    }
    void TearDown() override {
        gPrefs = savedPrefs_;
        ShutdownSound();
        for (SoundEntry& e : gSound) {
            e.buffer = nullptr;
            e.loadDue = 0;
        }
        fs::remove_all(base_);
    }
    void Write(const char* name) { std::ofstream(base_ / "dat" / "sound" / name, std::ios::binary) << Wave(); }
    fs::path base_;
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
