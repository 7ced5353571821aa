// Plays each row of the first hours' faults (their rows are in the
// first_hours_*_test.cpp files) and checks what it left.
#include <cstdlib>

#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

// The rows come from the files of each subject, linked in with this one.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FirstHoursFaults);

TEST_P(FirstHoursFaults, PlaysAndHoldsAfterwards) {
    const FaultRun& c = GetParam();
    RunResult run;
    run.name = RunName(::testing::TestParamInfo<FaultRun>(c, 0));
    run.dir = gamerun::MakeRunFolder("first-hours", run.name);
    run.exitCode = gamerun::RunGame(run.dir, run.name, c.script(), &run.output);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    c.check(run);
    // KSV_KEEP_RUNS keeps the frames of a passing run, to look at.
    if (!::testing::Test::HasFailure() && !std::getenv("KSV_KEEP_RUNS")) fs::remove_all(run.dir);
}

} // namespace
} // namespace first_hours
