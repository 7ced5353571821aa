// Plays set-ups to their end with the campaign runner and compares the
// digest of the saved blocks with the recorded one. A digest that changes
// must be explained by the change that changes it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string output;
};

// The built data folder with a save folder of the run's own, so that runs
// never share their autosaves.
fs::path MakeRunFolder(const std::string& name) {
    const fs::path dir = fs::path(KSV_BINARY_DIR) / "test-tmp" / "autoplay" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "dat" / "save");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KSV_RUNTIME_DIR) / "dat"))
        if (e.path().filename() != "save") fs::create_symlink(e.path(), dir / "dat" / e.path().filename());
    return dir;
}

RunResult RunAutoplay(const fs::path& cwd, const std::string& args,
                      const fs::path& program = fs::path(KSV_BINARY_DIR) / "kessavar-autoplay") {
    const std::string cmd = "cd '" + cwd.string() + "' && env KSV_DRIVES= KSV_CONFIG='" +
                            (cwd / "settings.conf").string() + "' '" + program.string() + "' " + args +
                            " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(r.output);
    for (std::string line; std::getline(in, line);)
        r.lines.push_back(line);
    return r;
}

struct Recorded {
    const char* setup;
    int days;
    const char* lastLine;
};

class AutoplayRun : public ::testing::TestWithParam<Recorded> {};

TEST_P(AutoplayRun, PlaysToTheEndWithTheRecordedDigest) {
    const Recorded& c = GetParam();
    const fs::path dir = MakeRunFolder(c.setup);
    const RunResult r = RunAutoplay(dir, c.setup);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), c.lastLine) << r.output;
    int days = 0;
    for (const std::string& line : r.lines)
        days += line.rfind("day ", 0) == 0;
    EXPECT_EQ(days, c.days) << r.output;
    EXPECT_TRUE(fs::exists(dir / "dat" / "save")) << "the autosaves go to the run's own folder";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Recorded, AutoplayRun,
    ::testing::Values(Recorded{"Campaign40-week", 7, "digest 53e04d8ea98e49b6 attacker-won"},
                      Recorded{"Nachtjagd1-short", 7, "digest 8cefebacbe1a118e defender-won"}),
    [](const auto& p) {
        std::string name = p.param.setup;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

TEST(AutoplayCommandLine, ListsTheSetupsAndRefusesWhatItDoesNotKnow) {
    const fs::path dir = MakeRunFolder("cli");
    const RunResult list = RunAutoplay(dir, "--list");
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.lines.size(), 25u) << list.output;
    EXPECT_EQ(list.lines.front(), "Campaign40-day");
    EXPECT_EQ(RunAutoplay(dir, "NoSuchCampaign").exitCode, 2);
    EXPECT_EQ(RunAutoplay(dir, "Campaign40-week --days 0").exitCode, 2);
    EXPECT_EQ(RunAutoplay(dir, "Campaign40-week --weeks 2").exitCode, 2);

    // Stopping after two days is a quit after the second briefing.
    const RunResult two = RunAutoplay(dir, "Campaign40-week --days 2");
    ASSERT_EQ(two.exitCode, 0) << two.output;
    ASSERT_EQ(two.lines.size(), 3u) << two.output;
    EXPECT_EQ(two.lines[1].rfind("day   2 ", 0), 0u) << two.output;
    EXPECT_NE(two.lines.back().find(" undecided"), std::string::npos) << two.output;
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

} // namespace
