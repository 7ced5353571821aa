#include "game/ai/mission_selection.h"

#include <algorithm>

#include "ai_fixture.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_requests.h"
#include "game/ai/target_selection.h"

namespace {

class SelectionTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gControlMode = 0;
        gCurrentHQ = 0;
        gLastDay = 90;
        for (int32_t t = 0; t < 31; ++t)
            gTargetTypeValue[t] = gTargetTypeReference[t] = 1000;
    }
    void TearDown() override { gCurrentHQ = 0; }
    static int32_t RaidsInUse() {
        int32_t n = 0;
        for (int32_t r = 1; r < kRaidSlots; ++r)
            n += gRaid[r].leadGroup >= 1;
        return n;
    }
};

TEST_F(SelectionTest, TheEarlyPlannerStaysHomeInCloudAndForAHumanAttacker) {
    struct Case {
        const char* name;
        int16_t year, cloud;
        uint16_t mode;
        bool plans;
    } const cases[] = {
        {"1940, cloud 55", 40, 55, 0, true},  {"1940, cloud 56", 40, 56, 0, false},
        {"1941, cloud 39", 41, 39, 3, true},  {"1941, cloud 40", 41, 40, 3, false},
        {"human attacker", 40, 10, 1, false}, {"both human", 40, 10, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gYear = c.year;
        gZoneCloudCover[0] = c.cloud;
        gControlMode = c.mode;
        gDayOfMonth = 15; // the priority type is re-picked whenever the planner runs
        gAttackerTargetType = 2;
        AISelectTargets();
        EXPECT_EQ(gAttackerTargetType != 2, c.plans);
        EXPECT_EQ(RaidsInUse(), 0) << "no place to attack, no raid";
        EXPECT_EQ(gAiKeepRaidTime, 0);
    }
}

TEST_F(SelectionTest, TheEarlyPriorityTypeChangesOnlyOnItsDaysOrWhenWornDown) {
    struct Case {
        const char* name;
        int16_t dayOfMonth, day;
        int32_t value; // of the current type 13, against a base of 1000
        bool kept;
    } const cases[] = {
        {"an ordinary day", 14, 20, 500, true}, {"worn below half", 14, 20, 499, false},
        {"the 15th", 15, 20, 1000, false},      {"the 30th", 30, 20, 1000, false},
        {"the first day", 3, 1, 1000, false},   {"day 41", 3, 41, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gDayOfMonth = c.dayOfMonth;
        gDay = c.day;
        for (int32_t t = 0; t < 31; ++t)
            gTargetTypeValue[t] = 1000;
        gTargetTypeValue[13] = c.value;
        // Only type 25 of the other candidates is intact, so a new draw ends there.
        for (int32_t t : {16, 11})
            gTargetTypeValue[t] = 100;
        if (!c.kept) gTargetTypeValue[13] = std::min(c.value, 100);
        gAttackerTargetType = 13;
        const int32_t cls = PickTargetType40();
        EXPECT_EQ(gAttackerTargetType, c.kept ? 13 : 25);
        EXPECT_EQ(cls, c.kept ? 3 : 6) << "the class of the type now stored";
    }
}

TEST_F(SelectionTest, TheLatePriorityTypeFollowsScenarioDateAndFronts) {
    struct Case {
        const char* name;
        uint16_t scenario;
        int16_t year, month, day;
        int16_t bound2501;
        uint16_t strategy;
        uint16_t type;
    } const cases[] = {
        {"the French front binds the bombers", 1, 44, 6, 30, 28, 8, 10},
        {"scenario 110", 110, 44, 6, 30, -1, 8, 13},
        {"a 1943 campaign, day 4 of 5", 1, 43, 9, 9, -1, 8, 7},
        {"a 1943 campaign, day 3 of 5", 1, 43, 9, 8, -1, 8, 13},
        {"scenario 105 on day 6 of 7", 105, 44, 3, 6, -1, 8, 9},
        {"scenario 106 on an odd day", 106, 44, 3, 9, -1, 8, 12},
        {"a late campaign month", 1, 44, 5, 30, -1, 0, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gScenarioId = c.scenario;
        gYear = c.year;
        gMonth = c.month;
        gDay = c.day;
        gAiStrategy = c.strategy;
        gLocation[2501].mandatoryTargetType = c.bound2501;
        PickTargetType43();
        EXPECT_EQ(gAttackerTargetType, c.type);
    }
}

TEST_F(SelectionTest, TheLatePlannerConfiguresOnlyCommandsOnTheMap) {
    gYear = 43;
    gMonth = 10; // campaign month 2
    gScenarioId = 1;
    gMapBounds = {1, 1, 1900, 1700};
    HQ(2501, 0, 300, 200).maxTargetRange = 1500;
    HQ(2502, 0, 2000, 200).maxTargetRange = 1500; // off the map
    gZoneCloudCover[0] = 50;
    gZoneCloudCover[1] = 50;
    AISelectTargets();
    EXPECT_EQ(gLocation[2501].maxTargetRange, 400) << "the month's range";
    EXPECT_EQ(gHQDoctrine[2501].minMorale, 45) << "the morale for 100 points of cloud";
    EXPECT_EQ(gLocation[2502].maxTargetRange, 1500);
    EXPECT_EQ(gCurrentHQ, 0);
    EXPECT_EQ(gPlanReconMissions + gPlanSweepMissions, 0);
}

TEST_F(SelectionTest, TheNightCommandsPlanByTheMoon) {
    gYear = 44;
    gMonth = 3;
    gScenarioId = 1;
    HQ(2503, 0, 300, 200).maxTargetRange = 1500;
    HQ(2520, 0, 900, 1200).maxTargetRange = 1500;
    gMoonrise = 20 * 60;
    gMoonset = 8 * 60;

    gMoonPhase = 10; // a dark night: area bombing, further the darker
    gCurrentHQ = 2503;
    PlanNightBomberHq();
    EXPECT_EQ(gLocation[2503].maxTargetRange, (28 - 10) * 25);
    EXPECT_EQ(gHQDoctrine[2503].primaryTargetType, 0);
    EXPECT_EQ(gHQDoctrine[2503].minMorale, 22);
    EXPECT_EQ(gCurrentHQ, 2503);

    gScenarioId = 108;
    gMoonPhase = 20;
    gLocation[2503].maxTargetRange = 1500;
    PlanNightBomberHq();
    EXPECT_EQ(gLocation[2503].maxTargetRange, 1500) << "a bright moon in scenario 108 keeps them home";

    gScenarioId = 1;
    for (int16_t moon : {17, 18}) {
        gMoonPhase = moon;
        gLocation[2520].maxTargetRange = 1500;
        AISelectTargets43();
        EXPECT_EQ(gLocation[2520].maxTargetRange, moon < 18 ? 600 : 1500) << moon;
    }
}

TEST_F(SelectionTest, ARequestWithoutATargetOrWithoutAircraftMakesNoRaid) {
    gYear = 40;
    EXPECT_EQ(AISetRaid(4, 1, 4, 10), -2);
    EXPECT_EQ(RaidsInUse(), 0);
    EXPECT_EQ(gAiKeepRaidTime, 0);

    // A port to attack but no group to fly: nothing is built, nothing marked.
    Location& port = Site(30, LOC_PORT, 1, 300, 600, -1);
    port.capacity = port.reportedCapacity = 10;
    const int32_t r = AISetRaid(4, 1, 4, 10);
    EXPECT_LT(r, 1);
    EXPECT_NE(r, -2);
    EXPECT_EQ(port.targeted, 0);
    EXPECT_EQ(RaidsInUse(), 0);
    EXPECT_EQ(gAiKeepRaidTime, 0);
}

} // namespace

namespace {

TEST_F(SelectionTest, EarlyRadarRequestsWorkAlongTheChainFromTheFirstRaidsRadar) {
    gYear = 40;
    Location& first = Site(40, LOC_RADAR, 1, 250, 600, -1);
    first.targeted = 1;
    Location& next = Site(41, LOC_RADAR, 1, 150, 600, -1); // region 0 only
    first.capacity = next.capacity = 10;
    first.reportedCapacity = next.reportedCapacity = 10;
    EXPECT_EQ(AISetRaid(1, 1, 2, 10), -2) << "nothing of region 1 is left to score";

    gRaid[1].leadGroup = 1;
    gRaid[1].primaryTarget = 40;
    const int32_t r = AISetRaid(1, 1, 2, 10);
    EXPECT_NE(r, -2) << "the next radar of the chain is the target, whatever the region";
    EXPECT_EQ(next.targeted, r >= 1 ? 1 : 0);
}

} // namespace
