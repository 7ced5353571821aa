// Rows of the first hours' faults: what a scenario gives each side.
#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

// Big Week, saved as the Allied player finds it, then played on for its
// first day by the campaign runner with the computer on both sides: the week
// is fought by day, so the computer flies what the player's screens offer,
// with no night raid of a command they do not list.
std::string BigWeekAsFound() {
    return "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 377\nwait 500\nclick 567 708\n"
           "wait 8000\n" +
           gamerun::SaveIntoSlot(1) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
}

void BigWeekFliesNoNightRaid(const RunResult& run) {
    const std::string read = gamerun::ReadSave(run.dir, run.dir / "dat/save/KSV/save001.ksv");
    // The day played after the load: "day   1 20/02/44 raids ... | day D night N ...".
    const size_t at = read.find("\nday   1 ");
    ASSERT_NE(at, std::string::npos) << read;
    const std::string line = read.substr(at + 1, read.find('\n', at + 1) - at - 1);
    EXPECT_EQ(gamerun::ValueAfter(line, "| day ", "night"), 0) << line;
    const size_t day = line.find("| day ");
    ASSERT_NE(day, std::string::npos) << line;
    EXPECT_GT(std::atoi(line.c_str() + day + 6), 0) << "the day raids fly\n" << line;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FirstHoursFaults,
                         ::testing::Values(FaultRun{"Big Week by day", BigWeekAsFound, BigWeekFliesNoNightRaid}),
                         RunName);

} // namespace
} // namespace first_hours
