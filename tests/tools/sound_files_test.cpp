/*
 * Checks the game's wave files from two sides: that each can be played, and that the generator can
 * reproduce it. Both tests walk the same ordered name list, so a name added there is covered by
 * both. The first test uses a row's position to choose between the limits for effects and those
 * for music. The second runs the generator into a scratch directory and compares its output byte
 * for byte with the runtime files.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/wave_file.h"
#include "tests/tools/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// The game's sound table, rows 0-105: effects (loaded whole) then music (streamed).
std::vector<std::string> SoundTable() {
    std::vector<std::string> t;
    // Both ends are included and numbers are not padded: stem "siren" with 1 to 4 gives siren1.wav
    // to siren4.wav.
    auto run = [&](const char* stem, int from, int to) {
        for (int i = from; i <= to; i++)
            t.push_back(stem + std::to_string(i) + ".wav");
    };
    run("mgfire", 1, 13);
    t.insert(t.end(), {"20mm1.wav", "20mm2.wav", "sweep1.wav"});
    run("dogfgt", 1, 11);
    run("diver", 1, 4);
    t.insert(t.end(), {"bom_eng1.wav", "bom_eng2.wav", "bomdrop1.wav", "bomdrop2.wav"});
    run("bombhit", 1, 5);
    run("aafire", 1, 5);
    run("siren", 1, 4);
    run("crash", 1, 5);
    run("takeoff", 1, 4);
    run("chatter", 1, 7);
    run("morcode", 1, 6);
    run("click", 1, 5);
    t.insert(t.end(), {"pageturn.wav", "wind.wav", "wrench.wav"});
    t.insert(t.end(), {"frontend.wav", "backg0.wav", "gplan.wav"});
    run("britmov", 1, 3);
    run("react", 1, 9);
    t.insert(t.end(), {"b_vic.wav", "g_vic.wav", "us_vic.wav", "defeat.wav", "get_int1.wav", "ger_int2.wav",
                       "Dawn_On_The_Rim.wav", "Final_Victory.wav", "WarriorsTheSky.wav", "TheBattleHawks.wav",
                       "Jump_Team_Bravo.wav", "Superhero_Kids.wav"});
    return t;
}

// Row of frontend.wav, the first name after the 79 effects (rows 0-78). Adding or removing an
// effect must move this too, or rows near the border get the wrong limits.
constexpr size_t kFirstMusicRow = 79;

fs::path SoundDir() {
    return fs::path(KSV_RUNTIME_DIR) / "dat" / "sound";
}

TEST(SoundFiles, EveryRowOfTheSoundTableIsAPlayableWave) {
    std::vector<std::string> table = SoundTable();
    ASSERT_EQ(table.size(), 106u);
    for (size_t row = 0; row < table.size(); row++) {
        SCOPED_TRACE(table[row]);
        WaveFile f;
        // The strict form: what both effects and streams accept.
        ASSERT_TRUE(f.Open((SoundDir() / table[row]).c_str(), WAVE_FMT_EXACTLY_16));
        EXPECT_EQ(f.Format().formatTag, 1);
        EXPECT_EQ(f.Format().bitsPerSample, 16);
        EXPECT_EQ(f.Format().blockAlign, f.Format().channels * 2);
        EXPECT_EQ(f.Format().avgBytesPerSec, f.Format().samplesPerSec * f.Format().blockAlign);
        if (row < kFirstMusicRow) {
            EXPECT_LT(f.DataSize(), 4194304u);
            EXPECT_GT(f.DataSize(), 1000u);
        } else {
            // Long enough to stream through the ring several times, and ending in silence.
            EXPECT_GE(f.DataSize(), 1048576u);
            std::vector<int16_t> all(f.DataSize() / 2);
            // The buffer starts zeroed, so a short read would pass for silence in the tail check;
            // the full count has to come back first.
            ASSERT_EQ(f.Read(all.data(), int32_t(f.DataSize())), int32_t(f.DataSize()));
            size_t tail = f.Format().samplesPerSec; // the last second
            for (size_t i = all.size() - tail; i < all.size(); i++)
                ASSERT_EQ(all[i], 0) << "sample " << i;
            // Widened to int because the magnitude of -32768 does not fit in 16 bits.
            int peak = 0;
            for (int16_t s : all)
                peak = std::max(peak, std::abs(int(s)));
            EXPECT_GT(peak, 8000); // and not silent throughout
        }
    }
}

TEST(SoundFiles, TheGeneratorWritesTheSameFilesEveryRun) {
    fs::path out = fs::path(KSV_BINARY_DIR) / "test_soundgen_again";
    // Leftovers of a stopped run would otherwise satisfy the existence check below.
    fs::remove_all(out);
    fs::create_directories(out);
    std::string src = KSV_SOURCE_DIR;
    std::string cmd = std::string("'") + KSV_SOUNDGEN + "' '" + src + "/data/sound/effects.txt' '" + src +
                      "/data/sound/music.txt' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const std::string& name : SoundTable()) {
        ASSERT_TRUE(fs::exists(out / name)) << name;
        // Compared inside EXPECT_TRUE so that a mismatch prints the name and not the whole
        // contents of both files.
        EXPECT_TRUE(ReadBytes(out / name) == ReadBytes(SoundDir() / name)) << name;
    }
    fs::remove_all(out);
}

} // namespace
