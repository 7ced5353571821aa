// The settings each 1943/44 command is left with after a day on which it made
// no raid: the tactical commands of the west fall back to range 300 on towns and
// then 250 on airfields; the south ends on range 450 and towns, the east on 300
// and airfields; fighter command on 250 and airfields; the night command 2520
// flies only under a moon below 18, at range 600 on towns with the morale of
// zones 4 and 5's cloud.
#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/data/game_random.h"

namespace {

class CommandSettingsRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        CommandPlanningDay();
        gYear = 44;
        gMonth = 3;
        gScenarioId = 101;
        gMoonPhase = 10;
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudCover[z] = 0;
        gAttackerTargetType = 9;
    }
    void TearDown() override {
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
};

TEST_F(CommandSettingsRuleTest, SettingsLeftAfterADayWithoutRaids) {
    const struct Case {
        const char* name;
        int16_t hq, moon;
        uint8_t zone4;
        int32_t range, type, morale;
    } kCases[] = {
        {"2534", 2534, 10, 0, 250, 5, 7},
        {"2535", 2535, 10, 0, 250, 5, 7},
        {"2536", 2536, 10, 0, 450, 25, 7},
        {"2519", 2519, 10, 0, 300, 5, 7},
        {"2531", 2531, 10, 0, 300, 5, 7},
        {"2537", 2537, 10, 0, 250, 5, 7},
        {"2520, moon 17", 2520, 17, 0, 600, 25, 20},
        {"2520, moon 17, zone 4 at 40", 2520, 17, 40, 600, 25, 35},
        {"2520, moon 18", 2520, 18, 40, 123, 7, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gMoonPhase = c.moon;
        gZoneCloudCover[4] = c.zone4;
        HQ(c.hq, 0, 900, 500).maxTargetRange = 123;
        gLocation[c.hq].mandatoryTargetType = -1;
        gHQDoctrine[c.hq].primaryTargetType = 7;
        gHQDoctrine[c.hq].minMorale = 7;
        AISelectTargets43();
        EXPECT_EQ(gLocation[c.hq].maxTargetRange, c.range);
        EXPECT_EQ(gHQDoctrine[c.hq].primaryTargetType, c.type);
        EXPECT_EQ(gHQDoctrine[c.hq].minMorale, c.morale);
    }
}


// The western tactical command 2534's plans in a campaign before the French
// front moves, counted by the day and night hours each plan draws (R(3)
// twice; nothing else draws 3 on a map with nothing to attack): on day 5 of
// every 6 under strategy above 4 and cloud below 10 (zone 0) one plan on
// airfields; on a day whose number modulo 20 is below the strategy one plan
// on the front; otherwise one on airfields and a reconnaissance plan; then
// the two fallback plans of a day without raids.
TEST_F(CommandSettingsRuleTest, TheWesternTacticalCommandsPlansByDayStrategyAndCloud) {
    const struct Case {
        const char* name;
        int16_t day;
        uint8_t strategy, cloud;
        int16_t frontPhase;
        int32_t plans;
    } kCases[] = {
        {"day 5, strategy 5, cloud 9", 5, 5, 9, 0, 3},
        {"day 5, strategy 5, cloud 10", 5, 5, 10, 0, 4},
        {"day 5, strategy 4, cloud 9", 5, 4, 9, 0, 4},
        {"day 42, strategy 5: 2 modulo 20", 42, 5, 0, 0, 3},
        {"day 45, strategy 5: 5 modulo 20", 45, 5, 0, 0, 4},
        {"day 45, strategy 5, the French front moved", 45, 5, 0, 1, 3},
        {"day 13, strategy 3: 1 modulo 12", 13, 3, 0, 0, 3},
        {"day 13, strategy 2", 13, 2, 0, 0, 4},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gScenarioId = 1;
        gDay = c.day;
        gAiStrategy = c.strategy;
        gZoneCloudCover[0] = c.cloud;
        gFrontPhase[1] = c.frontPhase;
        HQ(2534, 0, 900, 500).mandatoryTargetType = -1;
        static std::vector<uint32_t> zeros;
        zeros.assign(4000, 0);
        gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
        AISelectTargets43();
        int32_t threes = 0;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            threes += gRandom.log[i].bound == 3 ? 1 : 0;
        gRandom.ScriptDraws(nullptr, 0);
        gFrontPhase[1] = 0;
        EXPECT_EQ(threes, 2 * c.plans);
    }
}


// Each round of a command's script without a binding draws its sweep chance
// R1(12) after its requests (a sweep pair when the round count is above it);
// the reconnaissance plan draws none. Command 2534 on a day of neither rule
// plans airfields and a reconnaissance plan, then its two fallbacks: three
// plans of two rounds draw it.
TEST_F(CommandSettingsRuleTest, EachRoundOfAFreeScriptDrawsItsSweepChanceFromTwelve) {
    HQ(2534, 0, 900, 500).mandatoryTargetType = -1;
    gDay = 11;
    static std::vector<uint32_t> zeros;
    zeros.assign(4000, 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    AISelectTargets43();
    int32_t threes = 0, twelves = 0;
    for (int32_t i = 0; i < gRandom.logCount; ++i) {
        threes += gRandom.log[i].bound == 3 ? 1 : 0;
        twelves += gRandom.log[i].bound == 12 ? 1 : 0;
    }
    gRandom.ScriptDraws(nullptr, 0);
    EXPECT_EQ(threes, 2 * 4);
    EXPECT_EQ(twelves, 3 * 2);
}


int32_t DrawsOf(uint32_t bound) {
    int32_t n = 0;
    for (int32_t i = 0; i < gRandom.logCount; ++i)
        n += gRandom.log[i].bound == bound ? 1 : 0;
    return n;
}

void ZeroDraws() {
    static std::vector<uint32_t> zeros;
    zeros.assign(4000, 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
}

// Command 2535's day before the French front moves: on a day of 2 modulo 5
// past campaign month 8 one plan on towns; else, on a day whose number modulo
// 20 is at least the strategy, airfields and a reconnaissance plan; once the
// front has moved one plan on the front. Then the two fallback plans.
TEST_F(CommandSettingsRuleTest, TheSecondWesternCommandsPlansByDayAndMonth) {
    const struct Case {
        const char* name;
        int16_t day, month, frontPhase;
        int32_t plans;
    } kCases[] = {
        {"day 7 in May 1944 (month 9)", 7, 5, 0, 3},
        {"day 7 in April 1944 (month 8)", 7, 4, 0, 4},
        {"day 8 in May 1944", 8, 5, 0, 4},
        {"day 8, the French front moved", 8, 5, 1, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = c.day;
        gMonth = c.month;
        gFrontPhase[1] = c.frontPhase;
        HQ(2535, 0, 900, 500).mandatoryTargetType = -1;
        ZeroDraws();
        AISelectTargets43();
        const int32_t threes = DrawsOf(3);
        gRandom.ScriptDraws(nullptr, 0);
        gFrontPhase[1] = 0;
        EXPECT_EQ(threes, 2 * c.plans);
    }
}

// Command 2501's free script draws its region's chance R(12) and its sweep
// chance R1(12) each round: its plan and, on a scenario day without raids, the
// two fallback plans on towns, two rounds each.
TEST_F(CommandSettingsRuleTest, BomberCommandsFreeScriptDrawsTwiceFromTwelveARound) {
    HQ(2501, 0, 900, 500).mandatoryTargetType = -1;
    ZeroDraws();
    AISelectTargets43();
    const int32_t twelves = DrawsOf(12);
    gRandom.ScriptDraws(nullptr, 0);
    EXPECT_EQ(twelves, 3 * 2 * 2);
}

// The night command 2520 sends its three night requests at R(3) + 19.
TEST_F(CommandSettingsRuleTest, TheSecondNightCommandFliesFromSevenInTheEvening) {
    gMoonPhase = 17;
    HQ(2520, 0, 900, 500).mandatoryTargetType = -1;
    ZeroDraws();
    AISelectTargets43();
    gRandom.ScriptDraws(nullptr, 0);
    ASSERT_GE(gPlannedRaid, 1);
    EXPECT_EQ(gRaid[gPlannedRaid].startHour, 19);
}


// A command bound to type 30 asks for region 30, which the scorer takes
// without a rectangle: every request of its plans is scored and draws its size
// threshold R(400). Command 2534 on a day of neither rule: airfields (4
// requests a round), reconnaissance (7 a round) and the two fallbacks, two
// rounds each.
TEST_F(CommandSettingsRuleTest, ABindingToType30IsScoredEverywhere) {
    HQ(2534, 0, 900, 500).mandatoryTargetType = 30;
    gDay = 11;
    ZeroDraws();
    AISelectTargets43();
    const int32_t scored = DrawsOf(400);
    gRandom.ScriptDraws(nullptr, 0);
    EXPECT_EQ(scored, 2 * (4 + 7 + 4 + 4));
}


// The southern command 2536: on a day of 3 or 4 modulo 5 while the Italian
// front has not advanced twice, two plans on the front; on days of 1 or 2
// modulo 5 one; then its plan on towns. Each plan draws its two hours (R(3))
// and each of its two rounds its free region (R(3) + 3).
TEST_F(CommandSettingsRuleTest, TheSouthernCommandsPlansByDay) {
    const struct Case {
        const char* name;
        int16_t day, italy;
        int32_t plans;
    } kCases[] = {
        {"day 3", 3, 0, 3}, {"day 4", 4, 0, 3}, {"day 2", 2, 0, 2}, {"day 1", 1, 0, 2},
        {"day 5", 5, 0, 1}, {"day 3, the Italian front advanced twice", 3, 2, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = c.day;
        gFrontPhase[0] = c.italy;
        HQ(2536, 0, 900, 500).mandatoryTargetType = -1;
        ZeroDraws();
        AISelectTargets43();
        const int32_t threes = DrawsOf(3);
        gRandom.ScriptDraws(nullptr, 0);
        gFrontPhase[0] = 0;
        EXPECT_EQ(threes, 4 * c.plans);
    }
}

} // namespace
