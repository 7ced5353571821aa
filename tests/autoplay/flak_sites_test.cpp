// A month of the long 1943/44 campaigns, both sides played by the computer,
// leaves every flak tower and gun belt at the place it was built to guard:
// on the old rules and data the Berlin, Hamburg and Vienna towers and the gun
// belts stood 50 to 1,100 miles from their cities after it, the Ploesti belt
// in Emsland.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct MonthCase {
    const char* setup;
    int step;
};

void PrintTo(const MonthCase& c, std::ostream* os) {
    *os << c.setup << " at time step " << c.step;
}

class MonthOfFlak : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthOfFlak, LeavesEveryAttachedSiteAtItsPlace) {
    constexpr int kMaxMiles = 15, kTowersAndBelts = 20;
    const MonthCase& c = GetParam();
    const std::string name = std::string(c.setup) + "-step" + std::to_string(c.step);
    const fs::path dir = MakeRunFolder(name, "flak-sites");
    const RunResult r = RunAutoplay(dir, std::string(c.setup) + " --days 30 --minimised --step " +
                                             std::to_string(c.step) + " --sites");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int attached = 0;
    for (const std::string& line : r.lines) {
        int site = 0, x = 0, y = 0, host = 0, parent = 0, miles = 0;
        if (std::sscanf(line.c_str(), "site %d at %d,%d guards %d attached %d miles %d", &site, &x, &y, &host,
                        &parent, &miles) != 6 ||
            parent == 0)
            continue;
        ++attached;
        EXPECT_LE(miles, kMaxMiles) << line;
        EXPECT_EQ(host, parent) << line;
    }
    EXPECT_EQ(attached, kTowersAndBelts) << r.output;
    fs::remove_all(dir);
}

// The default time step and the coarsest, in the normal build only: the
// sanitizers' build plays the week of every set-up instead, and the flak
// moves' rules have their cases in tests/game/ai.
#ifndef __SANITIZE_ADDRESS__
constexpr MonthCase kMonths[] = {{"Campaign43", 1}, {"Campaign43", 4}, {"Campaign44", 1}, {"Campaign44", 4}};

INSTANTIATE_TEST_SUITE_P(FirstMonth, MonthOfFlak, ::testing::ValuesIn(kMonths), [](const auto& p) {
    return test_names::TestName(std::string(p.param.setup) + "_step" + std::to_string(p.param.step));
});
#else
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MonthOfFlak);
#endif

} // namespace
