/*
 * Checks how preference blocks get their values, both from the built-in defaults and from files on
 * disk. The default tests seed the global block, call SetDefaultPrefs and compare the global block
 * with the two side blocks. The file tests build a temporary data folder, write block files into
 * it and call LoadSidePrefFiles, then look at which side block changed. Blocks are seeded with
 * numbers that tell source and position, so a word that was kept can be told from one that was
 * loaded.
 */
#include "game/screen_state/preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/engine.h"

namespace fs = std::filesystem;

namespace {

// Gives each word its own value, base plus index, so a failed check shows which block and position
// a value came from: Filled(1000) holds 1026 in word 26.
PreferenceBlock Filled(int32_t base) {
    PreferenceBlock b;
    for (int32_t i = 0; i < kPrefWords; ++i)
        b.word[i] = base + i;
    return b;
}

TEST(Preferences, DefaultsGoToAllThreeBlocks) {
    gPrefs = Filled(1000);
    SetDefaultPrefs();
    struct Case {
        int32_t word, value;
    };
    const Case cases[] = {{0, 2},    {1, 200},  {2, 250},  {3, 2},   {6, 1},    {11, 1},   {12, 1},
                          {13, 1},   {14, 1},   {15, 100}, {16, 20}, {20, 125}, {21, 20},  {28, 210},
                          {29, 180}, {30, 150}, {31, 120}, {32, 90}, {34, 100}, {35, 100}, {36, 1},
                          {38, 1},   {4, 0},    {19, 0},   {25, 0},  {27, 0},   {40, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(gPrefs.word[c.word], c.value) << "word " << c.word;
    // Words the defaults never write keep what was there.
    EXPECT_EQ(gPrefs.word[26], 1026);
    EXPECT_EQ(gPrefs.word[33], 1033);
    EXPECT_EQ(gPrefs.word[41], 1041);
    EXPECT_EQ(gPrefs.word[100], 1100);
    for (int32_t side = 0; side < 2; ++side) {
        EXPECT_EQ(gSidePrefs[side].word[0], side);
        // Word 0 holds the side number and so differs between the blocks; the comparison starts at
        // word 1 and covers the other 100.
        EXPECT_EQ(std::memcmp(&gSidePrefs[side].word[1], &gPrefs.word[1], 100 * sizeof(int32_t)), 0);
    }
}

TEST(Preferences, SecondDefaultsKeepPlayersFollowAndLineSwitches) {
    SetDefaultPrefs();
    gPrefs.word[PREF_FOLLOW_SELECTION] = 1;
    gPrefs.word[PREF_FLIGHT_LINES] = 1;
    // A changed word that is not kept: it must return to 200 while the two switches stay at 1.
    gPrefs.word[PREF_TICK_MS] = 5;
    SetDefaultPrefs();
    EXPECT_EQ(gPrefs.word[PREF_FOLLOW_SELECTION], 1);
    EXPECT_EQ(gPrefs.word[PREF_FLIGHT_LINES], 1);
    EXPECT_EQ(gPrefs.word[PREF_TICK_MS], 200);
    EXPECT_EQ(gSidePrefs[1].word[PREF_FLIGHT_LINES], 1);
}

class PrefFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksv_prefs_XXXXXX";
        // mkdtemp writes the final name over the six X's, so the pattern has to be a writable
        // array.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // The alternate base lies inside the root, so one remove_all clears both.
        SetDataFolders(root_.c_str(), (root_ + "/alt").c_str());
        gSidePrefs[0] = Filled(100);
        gSidePrefs[1] = Filled(200);
    }
    void TearDown() override {
        SetDataFolders(nullptr, nullptr);
        fs::remove_all(root_);
    }
    void Write(const std::string& relative, const void* data, size_t n) {
        fs::path p = fs::path(root_) / relative;
        fs::create_directories(p.parent_path());
        // Opening for output empties an existing file, so a second, shorter write leaves only the
        // new bytes.
        std::ofstream(p, std::ios::binary)
            .write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
    }
    std::string root_;
};

TEST_F(PrefFilesTest, OnlyFilesOfExactly404BytesAreRead) {
    PreferenceBlock side0 = Filled(7000);
    side0.word[0] = 0;
    Write("dat/save/vel/PLPREF0.DAT", &side0, sizeof side0); // names match without case
    PreferenceBlock twice[2] = {Filled(8000), Filled(8000)};
    Write("dat/save/vel/plpref1.dat", twice, sizeof twice); // 808 bytes
    LoadSidePrefFiles(0);
    // The block as read, with its words brought into their ranges.
    PreferenceBlock expected = side0;
    ClampPrefWords(expected);
    EXPECT_EQ(std::memcmp(&gSidePrefs[0], &expected, sizeof expected), 0);
    EXPECT_EQ(gSidePrefs[0].word[5], 7005);
    EXPECT_EQ(gSidePrefs[1].word[5], 205);

    // One word short of 404 bytes, so side 1 must still show 200 + 5.
    Write("dat/save/vel/plpref1.dat", &side0, 400);
    LoadSidePrefFiles(0);
    EXPECT_EQ(gSidePrefs[1].word[5], 205);
}

TEST_F(PrefFilesTest, EachGameReadsItsOwnFilesFromThePrimaryBaseOnly) {
    PreferenceBlock k = Filled(9000);
    k.word[0] = 1;
    Write("dat/save/KSV/plpref1.dat", &k, sizeof k);
    PreferenceBlock alt = Filled(5000);
    Write("alt/dat/save/KSV/plpref0.dat", &alt, sizeof alt); // the alternate base is never used
    LoadSidePrefFiles(0);
    EXPECT_EQ(gSidePrefs[1].word[5], 205);
    LoadSidePrefFiles(1);
    // Side 0 still has 100 + 5; reading the alternate file would have made it 5005.
    EXPECT_EQ(gSidePrefs[0].word[5], 105);
    EXPECT_EQ(gSidePrefs[1].word[5], 9005);
    EXPECT_EQ(gSidePrefs[1].word[0], 1);
}

} // namespace
