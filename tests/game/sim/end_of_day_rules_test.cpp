// The end of day worked by hand: the rest-of-day minutes at their limits, the next day's
// transfer operations by year, when the clock stays held, and the whole list in its order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/control_mode.h"
#include "game/sim/end_of_day.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"

namespace {

// Kept outside the test so that the step hook, a lambda without captures, can reach it.
std::vector<std::string> gSteps;

class EndOfDayRulesTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gSteps.clear();
        gEndOfDayStepHook = nullptr;
        gContinuousPlay = 0;
        gControlMode = 1;
        gClock = 1200;
    }
    // The hook is global, so if it stayed set, later tests would go on adding to the list.
    void TearDown() override { gEndOfDayStepHook = nullptr; }
};

TEST_F(EndOfDayRulesTest, MinutesToFourInTheMorningHeldToOneDay) {
    // 1680 - clock, at most 1440 and at least 1.
    const struct {
        // 1680 is 28 * 60, four o'clock the next morning. 239 gives 1441, held to 1440; 1680 gives
        // 0 and 1700 gives -20, both raised to 1. The result is unsigned, so a negative value
        // would wrap to a large one without the lower limit.
        int16_t clock;
        uint16_t minutes;
    } cases[] = {{240, 1440}, {239, 1440}, {241, 1439}, {1679, 1}, {1680, 1}, {1700, 1}, {0, 1440}};
    for (const auto& c : cases) {
        gClock = c.clock;
        // No row expects 999, so a value that was never written would fail.
        gMinutesLeftInDay = 999;
        EndDay();
        EXPECT_EQ(gMinutesLeftInDay, c.minutes) << c.clock;
    }
}

TEST_F(EndOfDayRulesTest, OperationsByYearAndTheClockHeldButInContinuousComputerPlay) {
    // The next day's operations are 100 up to 1942 and 500 from 1943. The clock runs on only when
    // play is continuous and the mode is 3; either one alone leaves it held.
    const struct {
        int16_t year;
        uint8_t continuous;
        uint16_t mode;
        uint16_t operations;
        uint8_t paused;
    } cases[] = {
        {42, 0, 1, 100, 1}, {43, 0, 1, 500, 1}, {44, 1, 3, 500, 0},
        {40, 1, 2, 100, 1}, {40, 0, 3, 100, 1}, {41, 1, 0, 100, 1},
    };
    for (const auto& c : cases) {
        gYear = c.year;
        gContinuousPlay = c.continuous;
        gControlMode = c.mode;
        // 7 here and 5 below match no expected value, so each row shows that EndDay wrote both
        // sides and the pause.
        gOperationsLeft[0] = gOperationsLeft[1] = 7;
        gPaused = 5;
        EndDay();
        const std::string what = std::to_string(c.year) + " continuous " + std::to_string(c.continuous) + " mode " +
                                 std::to_string(c.mode);
        EXPECT_EQ(gOperationsLeft[0], c.operations) << what;
        EXPECT_EQ(gOperationsLeft[1], c.operations) << what;
        EXPECT_EQ(gPaused, c.paused) << what;
    }
}

TEST_F(EndOfDayRulesTest, TheListRunsEveryProcessOnceInItsPlace) {
    // Some names stand here twice because the list calls those steps twice, so each entry is a
    // call and not a separate process.
    const std::vector<std::string> expected = {
        "EndDay", "FoldEmptyDetachments", "TallyGroupPlanes", "RebuildLocationIndex", "RecountPlaceDefences",
        "AIMoveAirUnits", "AIMoveLuftwaffeUnits", "AIFlakMove43", "AIGarrisonBases", "RecountPlaceDefences",
        "ReassignCommandZones", "FighterAdvance", "OilOperations", "OilOperations", "AddPilotReplacements",
        "ClearDailyPilotCounts", "Production", "GrowFactories", "UpgradePlaneType", "PlanAircraftProduction",
        "RefitAircraft", "AdjustMorale", "ShowMessage", "TakeOffAndLand", "AssignPilotsToPlanes", "MoveFactory",
        "AlliedAdvance", "ReduceTimeDelay", "AlliedAssaults", "ClearOccupiedMarks", "DivisionSupply",
        "RetreatDivisions", "ClearOccupiedMarks", "AdvanceDivisions", "AddNewTroops", "AddNewGroups",
        "RefreshRosterCounts", "AISetSectorAlerts", "UpdateGroupNavAids", "CounterNavigationAids", "ShowMessage",
        "RepairDamage", "ConsumeOilAndFuel", "SetMandatoryTargets", "TakeOffAndLand", "TallyGroupPlanes",
    };
    gEndOfDayStepHook = [](const char* name) { gSteps.emplace_back(name); };
    EndOfDayList();
    // Comparing the whole lists catches a step that is missing, added or out of place.
    EXPECT_EQ(gSteps, expected);
}

} // namespace
