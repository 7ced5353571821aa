// Saves that cannot be written, and saves that must not be loaded, are
// reported: the runner names the day and the reason and exits non-zero.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

#include "game/save/save_game.h"
#include "game/save/zip_archive.h"

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

bool Holds(const RunResult& r, const std::string& text) {
    return r.output.find(text) != std::string::npos;
}

struct RefusedFolder {
    const char* name;
    const char* setup;
    const char* game; // the save folder of the set-up's game
    bool diskFull;    // else the folder's name is taken by a file
    const char* reason;
};

void PrintTo(const RefusedFolder& c, std::ostream* os) {
    *os << c.setup << ", ";
    if (c.diskFull)
        *os << "a full disk";
    else
        *os << "a file in place of the save folder " << c.game;
}

class RefusingSaveFolder : public ::testing::TestWithParam<RefusedFolder> {};

TEST_P(RefusingSaveFolder, TheFirstFailedAutosaveIsReportedWithItsDayAndEndsTheRun) {
    const RefusedFolder& c = GetParam();
    const fs::path dir = MakeRunFolder(std::string("refused-") + c.name);
    fs::path program = fs::path(KSV_BINARY_DIR) / "kessavar-autoplay";
    if (c.diskFull) {
        // A disk with room for the settings but not for a save.
        program = dir / "small-disk.sh";
        std::ofstream(program) << "#!/bin/sh\ntrap '' XFSZ\nulimit -f 200\nexec '" << KSV_BINARY_DIR
                               << "/kessavar-autoplay' \"$@\"\n";
        fs::permissions(program, fs::perms::owner_all);
    } else {
        std::ofstream(dir / "dat" / "save" / c.game) << "a file where the folder should be";
    }
    const RunResult r =
        RunAutoplay(dir, std::string(c.setup) + " --days 3 --save-day 2 day2.sav --saves dat/save", program);
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Holds(r, std::string("the save of day 2 to slot 0 failed: ") + c.reason)) << r.output;
    // The player's own message says the same, and that the old save is kept.
    EXPECT_TRUE(Holds(r, std::string("The daily automatic save of day 2 could not be written (") + c.reason))
        << r.output;
    EXPECT_FALSE(Holds(r, "saved day 2")) << r.output;
    EXPECT_FALSE(fs::exists(dir / "day2.sav"));
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothGames, RefusingSaveFolder,
                         ::testing::Values(RefusedFolder{"folder40", "Campaign40-week", "VEL", false,
                                                         "the saved-games folder cannot be written to"},
                                           RefusedFolder{"folder44", "BigWeek", "KSV", false,
                                                         "the saved-games folder cannot be written to"},
                                           RefusedFolder{"full40", "Campaign40-week", "VEL", true,
                                                         "the disk of the saved-games folder is full"}),
                         [](const auto& p) { return std::string(p.param.name); });

struct CrossedSave {
    const char* setup;
    const char* written; // the game's own name
    const char* renamed; // the other game's name
};

void PrintTo(const CrossedSave& c, std::ostream* os) {
    *os << c.setup << ", " << c.written << " loaded as " << c.renamed;
}

class OtherGamesSave : public ::testing::TestWithParam<CrossedSave> {};

TEST_P(OtherGamesSave, IsRefusedUnderTheOtherName) {
    const CrossedSave& c = GetParam();
    const fs::path dir = MakeRunFolder(std::string("crossed-") + c.setup);
    const RunResult made = RunAutoplay(dir, std::string(c.setup) + " --days 2 --save-day 2 " + c.written);
    ASSERT_EQ(made.exitCode, 0) << made.output;
    fs::copy_file(dir / c.written, dir / c.renamed);
    const RunResult r = RunAutoplay(dir, std::string("--load ") + c.renamed + " --days 1");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Holds(r, "it was saved by the other game")) << r.output;
    EXPECT_FALSE(Holds(r, "loaded day")) << r.output;
    // Under its own name the same file loads.
    const RunResult own = RunAutoplay(dir, std::string("--load ") + c.written + " --days 1");
    EXPECT_EQ(own.exitCode, 0) << own.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothWays, OtherGamesSave,
                         ::testing::Values(CrossedSave{"Campaign40-week", "mine.vel", "other.ksv"},
                                           CrossedSave{"BigWeek", "mine.ksv", "other.vel"}),
                         [](const auto& p) { return test_names::TestName(p.param.setup); });

// Rewrites the two bytes of a save's data-set block (id 33), as a hand edit
// with the archive's password does.
bool EditDataSetBlock(const fs::path& from, const fs::path& to, uint16_t value) {
    const char* password = "Lpq7Xv;Ne2Tk@Wz9Jm4Rc8Yb6Hu0K";
    ZipReader* in = OpenZip(from.string(), password);
    if (!in) return false;
    ZipItem header, data;
    std::vector<uint8_t> h, d;
    bool ok = GetZipItem(in, 0, &header) && GetZipItem(in, 1, &data);
    if (ok) {
        h.resize(header.size);
        d.resize(data.size);
        ok = UnzipItem(in, 0, h.data(), h.size()) && UnzipItem(in, 1, d.data(), d.size());
    }
    CloseZip(in);
    bool found = false;
    for (size_t at = 0; ok && at + 8 <= d.size();) {
        uint32_t id, n;
        std::memcpy(&id, &d[at], 4);
        std::memcpy(&n, &d[at + 4], 4);
        if (id == 33 && n == 2 && at + 10 <= d.size()) {
            std::memcpy(&d[at + 8], &value, 2);
            found = true;
        }
        at += 8 + size_t(n);
    }
    if (!found) return false;
    ZipWriter* out = CreateZip(to.string(), password);
    return out && ZipAdd(out, "header", h.data(), h.size()) && ZipAdd(out, "data", d.data(), d.size()) &&
           CloseZipWriter(out);
}

// A 1940/41 save under a 1943/44 name with only its data set changed to
// 1943/44: the rest of its blocks still name 1940/41.
TEST(RunnerLoad, ASaveWithItsDataSetEditedToTheOtherGameIsRefused) {
    const fs::path dir = MakeRunFolder("load-data-set-edit");
    const RunResult made = RunAutoplay(dir, "Campaign40-week --days 2 --save-day 2 mine.vel");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    ASSERT_TRUE(EditDataSetBlock(dir / "mine.vel", dir / "edited.ksv", 1));
    const RunResult r = RunAutoplay(dir, "--load edited.ksv --days 1");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Holds(r, "its blocks disagree about which game it belongs to")) << r.output;
    EXPECT_FALSE(Holds(r, "loaded day")) << r.output;
    fs::remove_all(dir);
}

TEST(RunnerLoad, AMissingFileIsNamedAsMissing) {
    const fs::path dir = MakeRunFolder("load-missing");
    const RunResult r = RunAutoplay(dir, "--load nowhere.vel --days 1");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Holds(r, "nowhere.vel: the file does not exist")) << r.output;
    EXPECT_FALSE(Holds(r, "cannot copy")) << r.output;
    fs::remove_all(dir);
}

// Day 2 of Campaign43 as saved by the build before the twin-engined night
// fighters left types 81-85 for the day Zerstoerer: played here, its night
// fighters would fly as day fighters.
TEST(RunnerLoad, A1943SaveOfTheOldTypeNumberingIsRefused) {
    const fs::path dir = MakeRunFolder("load-old-numbering");
    fs::copy_file(fs::path(KSV_SOURCE_DIR) / "tests/autoplay/data/campaign43-day2-before-night-fighters-moved.ksv",
                  dir / "old.ksv");
    const RunResult r = RunAutoplay(dir, "--load old.ksv --days 1");
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Holds(r, "another version of the data set")) << r.output;
    EXPECT_FALSE(Holds(r, "loaded day")) << r.output;
    fs::remove_all(dir);
}

} // namespace
