// Plays set-ups to their end with the campaign runner and compares the
// digest of the saved blocks with the recorded one. A digest that changes
// must be explained by the change that changes it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct Recorded {
    const char* setup;
    int days;
    const char* lastLine;
};

void PrintTo(const Recorded& c, std::ostream* os) {
    *os << c.setup << ", " << c.days << " days";
}

class AutoplayRun : public ::testing::TestWithParam<Recorded> {};

TEST_P(AutoplayRun, PlaysToTheEndWithTheRecordedDigest) {
    const Recorded& c = GetParam();
    const fs::path dir = MakeRunFolder(c.setup);
    const RunResult r =
        RunAutoplay(dir, std::string(c.setup) + " --check"); // the tables checked after every day
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), c.lastLine) << r.output;
    int days = 0;
    for (const std::string& line : r.lines)
        days += line.rfind("day ", 0) == 0;
    EXPECT_EQ(days, c.days) << r.output;
    // A game played to its end tells its totals, ending with its outcome.
    const std::string outcome = c.lastLine + std::string(c.lastLine).rfind(' ') + 1;
    ASSERT_GE(r.lines.size(), 2u);
    const std::string& totals = r.lines[r.lines.size() - 2];
    EXPECT_EQ(totals.rfind("totals outcome ", 0), 0u) << r.output;
    EXPECT_NE(totals.find(" " + outcome + " "), std::string::npos) << r.output;
    EXPECT_TRUE(fs::is_empty(dir / "dat" / "save")) << "the player's saved games are left alone";
    fs::remove_all(dir);
}

std::string SetupTestName(const ::testing::TestParamInfo<Recorded>& p) {
    return test_names::TestName(p.param.setup);
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, AutoplayRun,
    ::testing::Values(Recorded{"Campaign40-week", 7, "digest 4d4590d2513f5a93 defender-won"},
                      Recorded{"Nachtjagd1-short", 7, "digest 8f85134a4970c67e defender-won"}),
    SetupTestName);

// The whole 1940 campaign, in the normal build only: the sanitizers' build
// plays the week of every set-up instead.
#ifndef __SANITIZE_ADDRESS__
INSTANTIATE_TEST_SUITE_P(WholeCampaign, AutoplayRun,
                         ::testing::Values(Recorded{"Campaign40-full", 31,
                                                    "digest e607cc051adf9cd1 defender-won"}),
                         SetupTestName);
#endif

TEST(AutoplayCommandLine, ListsTheSetupsAndRefusesWhatItDoesNotKnow) {
    const fs::path dir = MakeRunFolder("cli");
    const RunResult list = RunAutoplay(dir, "--list");
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.lines.size(), 25u) << list.output;
    EXPECT_EQ(list.lines.front(), "Campaign40-day");
    EXPECT_EQ(RunAutoplay(dir, "NoSuchCampaign").exitCode, 2);
    EXPECT_EQ(RunAutoplay(dir, "Campaign40-week --days 0").exitCode, 2);
    EXPECT_EQ(RunAutoplay(dir, "Campaign40-week --weeks 2").exitCode, 2);

    // Stopping after two days is a quit after the second briefing; the
    // totals so far come before the digest, the game undecided.
    const RunResult two = RunAutoplay(dir, "Campaign40-week --days 2");
    ASSERT_EQ(two.exitCode, 0) << two.output;
    ASSERT_GE(two.lines.size(), 4u) << two.output;
    EXPECT_EQ(two.lines[1].rfind("day   2 ", 0), 0u) << two.output;
    EXPECT_EQ(two.lines[2].rfind("totals ", 0), 0u) << two.output;
    const std::string& outcome = two.lines[two.lines.size() - 2];
    EXPECT_EQ(outcome.rfind("totals outcome ", 0), 0u) << two.output;
    EXPECT_NE(outcome.find(" undecided "), std::string::npos) << two.output;
    EXPECT_NE(two.lines.back().find(" undecided"), std::string::npos) << two.output;
    fs::remove_all(dir);
}

// --help tells every option the runner takes, and the ways to give a pass
// phrase that keep it out of the process list.
TEST(AutoplayCommandLine, HelpTellsEveryOptionAndExitsZero) {
    const fs::path dir = MakeRunFolder("help");
    const RunResult help = RunAutoplay(dir, "--help");
    EXPECT_EQ(help.exitCode, 0) << help.output;
    for (const char* option :
         {"--list", "--load", "--resave", "--days", "--step", "--save-day", "--minimised", "--times", "--targets",
          "--industry", "--raids", "--blocks", "--sites", "--types", "--saves", "--pass-phrase-file",
          "--pass-phrase", "KSV_PASS_PHRASE", "process list", "--check", "--help"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    EXPECT_EQ(RunAutoplay(dir, "--load x.vel --pass-phrase-file /no/such/file").exitCode, 2);
    fs::remove_all(dir);
}

TEST(AutoplayCommandLine, AFatalErrorNamesTheDayAndPhase) {
    // A copy of the runner with no data anywhere near it stops at start-up,
    // before the first phase.
    const fs::path dir = fs::path(KSV_BINARY_DIR) / "test-tmp" / "autoplay" / "nodata";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(KSV_BINARY_DIR) / "kessavar-autoplay", dir / "kessavar-autoplay");
    const RunResult r = RunAutoplay(dir, "Campaign40-day", dir / "kessavar-autoplay");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.output.find("fatal error on day 0 in set-up"), std::string::npos) << r.output;
    fs::remove_all(dir);
}

struct SaveFolderCase {
    const char* setup;
    const char* game; // the game's folder of saves
    const char* autosave;
    bool playersFolder; // --saves dat/save
};

void PrintTo(const SaveFolderCase& c, std::ostream* os) {
    *os << c.setup << (c.playersFolder ? ", --saves dat/save" : ", saves by default");
}

class AutoplaySaveFolder : public ::testing::TestWithParam<SaveFolderCase> {};

// Run from the game's own folder, the runner leaves a player's daily save as
// it was, and its own temporary saves are gone when it ends; the day's copy
// and the option to save in the game's folder still work.
TEST_P(AutoplaySaveFolder, LeavesThePlayersSavesUnlessTold) {
    const SaveFolderCase& c = GetParam();
    const fs::path dir = MakeRunFolder(std::string("saves-") + c.game + (c.playersFolder ? "-told" : ""));
    const fs::path players = dir / "dat" / "save" / c.game;
    fs::create_directories(players);
    const std::string mine = "the player's own daily save";
    std::ofstream(players / c.autosave) << mine;
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    const fs::path program = dir / "private-tmp.sh";
    std::ofstream(program) << "#!/bin/sh\nTMPDIR='" << tmp.string() << "' exec '" << KSV_BINARY_DIR
                           << "/kessavar-autoplay' \"$@\"\n";
    fs::permissions(program, fs::perms::owner_all);
    const RunResult r = RunAutoplay(dir,
                                    std::string(c.setup) + " --days 3 --save-day 2 day2.sav" +
                                        (c.playersFolder ? " --saves dat/save" : ""),
                                    program);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_GT(fs::file_size(dir / "day2.sav"), 1000u) << "the day's autosave copied";
    std::ifstream in(players / c.autosave);
    const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.playersFolder)
        EXPECT_NE(kept, mine) << "told to, the runner saves in the game's folder";
    else
        EXPECT_EQ(kept, mine) << "the player's autosave overwritten";
    EXPECT_TRUE(fs::is_empty(tmp)) << "the temporary save folder is left behind";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothGames, AutoplaySaveFolder,
                         ::testing::Values(SaveFolderCase{"Campaign40-week", "VEL", "save000.vel", false},
                                           SaveFolderCase{"BigWeek", "KSV", "save000.ksv", false},
                                           SaveFolderCase{"BigWeek", "KSV", "save000.ksv", true}),
                         [](const auto& p) {
                             return std::string(p.param.game) + (p.param.playersFolder ? "Told" : "Default");
                         });

} // namespace

// A minimised window draws nothing; the game it plays must not notice.
TEST(AutoplayMinimised, PlaysTheSameGameAsOnTheScreen) {
    for (const char* args : {"Campaign40-week --days 3", "Campaign44 --days 2 --step 4"}) {
        const fs::path dir = MakeRunFolder("minimised");
        const RunResult shown = RunAutoplay(dir, args);
        const RunResult hidden = RunAutoplay(dir, std::string(args) + " --minimised");
        ASSERT_EQ(shown.exitCode, 0) << shown.output;
        ASSERT_EQ(hidden.exitCode, 0) << hidden.output;
        EXPECT_EQ(hidden.lines, shown.lines) << args;
        fs::remove_all(dir);
    }
}
