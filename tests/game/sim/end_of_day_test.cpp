// The rest of the day in one step, the daily resets, and the overnight
// processes in their fixed order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/sim/control_mode.h"
#include "game/sim/end_of_day.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"

namespace {

std::vector<std::string> gRan;

class EndOfDayTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gRan.clear();
        gEndOfDayStepHook = nullptr;
        gContinuousPlay = 0;
        gControlMode = 1;
    }
    void TearDown() override { gEndOfDayStepHook = nullptr; }
};

TEST_F(EndOfDayTest, RestOfTheDayRunsToFourInTheMorning) {
    struct Case {
        int16_t clock;
        uint16_t minutes;
    } cases[] = {{1200, 480}, {1800, 1}, {1500, 180}, {200, 1440}};
    for (const Case& c : cases) {
        gClock = c.clock;
        EndDay();
        EXPECT_EQ(gMinutesLeftInDay, c.minutes) << c.clock;
    }
}

TEST_F(EndOfDayTest, DailyStateIsResetAndTheClockHeldUnlessBothSidesAreComputers) {
    gYear = 43;
    gRadioActivity[2] = 7;
    gLocation[40].targeted = 1;
    gClock = 1300;
    EndDay();
    EXPECT_EQ(gRadioActivity[2], 0u);
    EXPECT_EQ(gLocation[40].targeted, 0);
    EXPECT_EQ(gOperationsLeft[0], 500);
    EXPECT_EQ(gOperationsLeft[1], 500);
    EXPECT_EQ(gPaused, 1);

    gYear = 40;
    gControlMode = 3;
    gContinuousPlay = 1;
    EndDay();
    EXPECT_EQ(gOperationsLeft[1], 100);
    EXPECT_EQ(gPaused, 0) << "continuous computer play runs on into the next day";
}

TEST_F(EndOfDayTest, ProcessesRunInTheirFixedOrder) {
    gEndOfDayStepHook = [](const char* name) { gRan.push_back(name); };
    gClock = 1200;
    EndOfDayList();
    int32_t count = 0;
    EndOfDaySteps(&count);
    ASSERT_EQ(gRan.size(), size_t(count));
    // The ordering rules the processes rely on: pilots are dealt after
    // repair of the planes on hand, production and upgrades; the defences
    // are recounted after the moves; the list opens with the rest of the day
    // and ends with the final tallies.
    auto at = [](const char* name, int32_t nth = 0) {
        for (size_t i = 0; i < gRan.size(); ++i)
            if (gRan[i] == name && nth-- == 0) return static_cast<int32_t>(i);
        return -1;
    };
    EXPECT_EQ(gRan.front(), "EndDay");
    EXPECT_EQ(gRan.back(), "TallyGroupPlanes");
    EXPECT_LT(at("Production"), at("AssignPilotsToPlanes"));
    EXPECT_LT(at("UpgradePlaneType"), at("AssignPilotsToPlanes"));
    EXPECT_LT(at("TakeOffAndLand"), at("AssignPilotsToPlanes"));
    EXPECT_LT(at("AIFlakMove43"), at("RecountPlaceDefences", 1));
    EXPECT_LT(at("AIGarrisonBases"), at("RecountPlaceDefences", 1));
    EXPECT_EQ(at("GrowFactories"), at("Production") + 1);
    EXPECT_LT(at("AssignPilotsToPlanes"), at("MoveFactory"));
    EXPECT_LT(at("RepairDamage"), at("ConsumeOilAndFuel"));
    EXPECT_LT(at("AlliedAdvance"), at("ReduceTimeDelay"));
    EXPECT_LT(at("DivisionSupply"), at("RetreatDivisions"));
    EXPECT_EQ(at("OilOperations", 1), at("OilOperations") + 1);
    EXPECT_EQ(at("ClearOccupiedMarks", 1), at("RetreatDivisions") + 1);
    EXPECT_EQ(at("TakeOffAndLand", 1), at("TallyGroupPlanes", 1) - 1);
}

} // namespace
