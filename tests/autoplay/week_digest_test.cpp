// A week of every set-up at time steps 4 and 1 gives the recorded digest,
// in every build. Re-record with tools/autoplay/record-digests after a
// change of the rules, and explain the change in its commit.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct WeekDigest {
    const char* setup;
    int step;
    const char* lastLine;
};

void PrintTo(const WeekDigest& c, std::ostream* os) {
    *os << c.setup << " at time step " << c.step;
}

constexpr WeekDigest kWeekDigests[] = {
#include "tests/autoplay/week_digests.inc"
};

class WeekOfEverySetup : public ::testing::TestWithParam<WeekDigest> {};

TEST_P(WeekOfEverySetup, GivesTheRecordedDigest) {
    const WeekDigest& c = GetParam();
    const std::string name = std::string(c.setup) + "-step" + std::to_string(c.step);
    const fs::path dir = MakeRunFolder(name);
    const RunResult r = RunAutoplay(dir, std::string(c.setup) + " --days 7 --step " + std::to_string(c.step));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.lines.empty());
    EXPECT_EQ(r.lines.back(), c.lastLine) << r.output;
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Recorded, WeekOfEverySetup, ::testing::ValuesIn(kWeekDigests), [](const auto& p) {
    return test_names::TestName(std::string(p.param.setup) + "_step" + std::to_string(p.param.step));
});

TEST(WeekDigestTable, HoldsEverySetupAtBothSteps) {
    const fs::path dir = MakeRunFolder("list");
    const RunResult list = RunAutoplay(dir, "--list");
    ASSERT_EQ(list.exitCode, 0) << list.output;
    ASSERT_EQ(std::size(kWeekDigests), 2 * list.lines.size());
    for (size_t i = 0; i < list.lines.size(); ++i)
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(kWeekDigests[2 * i + k].setup, list.lines[i]);
            EXPECT_EQ(kWeekDigests[2 * i + k].step, k == 0 ? 4 : 1);
        }
    fs::remove_all(dir);
}

} // namespace
