// The Eighth's day settings: range 650, 550 in scenario 104; the minimum morale
// by the cloud of zones 4 and 5 (their sum / 20 into 20, 30, 35, 35, 40, 45, 50,
// 55, 60, 60); a cloud limit of 90 past campaign month 11; the priority type
// stands again at the end of the day's plans.
#include <string>

#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/data/game_random.h"

namespace {

// Places headquarters 2502 in March 1944, campaign month 7, under a clear sky, so a row of the
// table changes only the inputs it is about.
class EighthCommandRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        CommandPlanningDay();
        gYear = 44;
        gMonth = 3;
        gScenarioId = 101;
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudCover[z] = 0;
        gAttackerTargetType = 9;
        HQ(2502, 0, 900, 500);
        // Starts at 50 so that a limit left alone can be told from one raised to 90.
        gHQDoctrine[2502].maxCloudCover = 50;
    }
    void TearDown() override {
        // A global outlives the fixture, so it is cleared here before the base class tears down.
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
};

TEST_F(EighthCommandRuleTest, RangeMoraleAndCloudLimit) {
    // The sums sit at the steps of the integer division: 19 / 20 is 0 and gives 20, 20 / 20 is 1
    // and gives 30. A sum of 200 gives 10, one past the ten listed values, and still expects 60.
    const struct Case {
        const char* name;
        int16_t year, month;
        uint16_t scenario;
        uint8_t zone4, zone5, others;
        int32_t range, morale, cloudLimit;
    } kCases[] = {
        {"clear", 44, 3, 101, 0, 0, 0, 650, 20, 50},
        {"scenario 104", 44, 3, 104, 0, 0, 0, 550, 20, 50},
        {"zones 4 and 5 at 19", 44, 3, 101, 10, 9, 0, 650, 20, 50},
        {"zones 4 and 5 at 20", 44, 3, 101, 10, 10, 0, 650, 30, 50},
        {"zones 4 and 5 at 40", 44, 3, 101, 20, 20, 0, 650, 35, 50},
        {"zones 4 and 5 at 80", 44, 3, 101, 40, 40, 0, 650, 40, 50},
        {"zones 4 and 5 at 100", 44, 3, 101, 50, 50, 0, 650, 45, 50},
        {"zones 4 and 5 at 140", 44, 3, 101, 70, 70, 0, 650, 55, 50},
        {"zones 4 and 5 at 200", 44, 3, 101, 100, 100, 0, 650, 60, 50},
        {"the other zones overcast", 44, 3, 101, 0, 0, 100, 650, 20, 50},
        {"July 1944, campaign month 11", 44, 7, 101, 0, 0, 0, 650, 20, 50},
        {"August 1944, campaign month 12", 44, 8, 101, 0, 0, 0, 650, 20, 90},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The call writes into the headquarters' settings, so each row rebuilds them; a row added
        // after August would otherwise start from a limit of 90.
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gScenarioId = c.scenario;
        for (int32_t z : {0, 1, 2, 3})
            gZoneCloudCover[z] = c.others;
        gZoneCloudCover[4] = c.zone4;
        gZoneCloudCover[5] = c.zone5;
        AISelectTargets43();
        EXPECT_EQ(gLocation[2502].maxTargetRange, c.range);
        EXPECT_EQ(gHQDoctrine[2502].minMorale, c.morale);
        EXPECT_EQ(gHQDoctrine[2502].maxCloudCover, c.cloudLimit);
        // Compares with the global as it stands after the call, not with the 9 from set-up.
        EXPECT_EQ(gHQDoctrine[2502].primaryTargetType, gAttackerTargetType);
    }
}

} // namespace
