// The daily autosave of a mid-campaign day, loaded in a new process, holds
// the blocks that were saved, saves again to the same blocks, and plays on
// to the end the same way on every run.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct MidCampaign {
    const char* setup;
    int day;
    const char* file; // the game's own save name
};

void PrintTo(const MidCampaign& c, std::ostream* os) {
    *os << c.setup << ", saved on day " << c.day << " as " << c.file;
}

// The line that starts with prefix, or "" when none does.
std::string LineStarting(const RunResult& r, const std::string& prefix) {
    for (const std::string& line : r.lines)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

std::string StateAfter(const std::string& line) {
    const size_t at = line.find(" state ");
    return at == std::string::npos ? "" : line.substr(at + 7);
}

class SaveAndLoad : public ::testing::TestWithParam<MidCampaign> {};

TEST_P(SaveAndLoad, ResumesFromTheSavedBlocksAndPlaysOnTheSameEveryRun) {
    const MidCampaign& c = GetParam();
    const std::string name = std::string(c.setup) + "-" + std::to_string(c.day);
    const fs::path dir = MakeRunFolder("save-" + name);
    const std::string day = std::to_string(c.day);

    const RunResult first = RunAutoplay(dir, std::string(c.setup) + " --save-day " + day + " " + c.file);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string saved = StateAfter(LineStarting(first, "saved day " + day + " state "));
    ASSERT_FALSE(saved.empty()) << first.output;
    ASSERT_TRUE(fs::exists(dir / c.file));

    // Loaded and saved again at once, then loaded from that copy.
    const std::string again = std::string("again") + fs::path(c.file).extension().string();
    const RunResult loaded = RunAutoplay(dir, std::string("--load ") + c.file + " --resave " + again);
    ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
    EXPECT_EQ(StateAfter(LineStarting(loaded, "loaded day " + day + " state ")), saved) << loaded.output;
    const RunResult reloaded = RunAutoplay(dir, "--load " + again + " --days 1");
    ASSERT_EQ(reloaded.exitCode, 0) << reloaded.output;
    EXPECT_EQ(StateAfter(LineStarting(reloaded, "loaded day " + day + " state ")), saved) << reloaded.output;

    // The loaded game plays its remaining days to an outcome, the same twice.
    ASSERT_FALSE(loaded.lines.empty());
    const std::string& end = loaded.lines.back();
    EXPECT_EQ(end.rfind("digest ", 0), 0u) << loaded.output;
    EXPECT_EQ(end.find(" undecided"), std::string::npos) << loaded.output;
    EXPECT_EQ(LineStarting(loaded, "day ").rfind("day " + std::string(3 - day.size(), ' ') + day + " ", 0),
              0u)
        << "play resumes on the saved day\n"
        << loaded.output;
    const RunResult twice = RunAutoplay(dir, std::string("--load ") + c.file);
    ASSERT_EQ(twice.exitCode, 0) << twice.output;
    EXPECT_EQ(twice.lines.back(), end);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(BothGames, SaveAndLoad,
                         ::testing::Values(MidCampaign{"Campaign40-week", 2, "mid.vel"},
                                           MidCampaign{"Campaign41-week", 5, "mid.vel"},
                                           MidCampaign{"BigWeek", 2, "mid.ksv"},
                                           MidCampaign{"Nachtjagd1-short", 6, "mid.ksv"}),
                         [](const auto& p) {
                             return test_names::TestName(std::string(p.param.setup) + "_day" +
                                                         std::to_string(p.param.day));
                         });

TEST(SaveAndLoad, RefusesWhatIsNoSavedGame) {
    const fs::path dir = MakeRunFolder("save-refused");
    {
        FILE* f = std::fopen((dir / "junk.vel").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not an archive", f);
        std::fclose(f);
    }
    const RunResult junk = RunAutoplay(dir, "--load junk.vel");
    EXPECT_NE(junk.exitCode, 0);
    EXPECT_NE(junk.output.find("cannot load"), std::string::npos) << junk.output;
    EXPECT_EQ(junk.output.find("digest "), std::string::npos) << junk.output;
    const RunResult missing = RunAutoplay(dir, "--load nothing-here.ksv");
    EXPECT_NE(missing.exitCode, 0);
    const RunResult wrongKind = RunAutoplay(dir, "--load notes.txt");
    EXPECT_NE(wrongKind.exitCode, 0);
    EXPECT_NE(wrongKind.output.find(".vel"), std::string::npos) << wrongKind.output;
    fs::remove_all(dir);
}

} // namespace
