// The tables and thresholds of the computer attacker's daily plan: the target
// class each priority type stands for, when and from which candidates the
// priority type is drawn again, and the Eighth's range and morale settings by
// campaign month and cloud.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/mission_selection.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_requests.h"
#include "game/data/game_random.h"

namespace {

class MissionRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        CommandPlanningDay();
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        AiTest::TearDown();
    }
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 16, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
};

// The class returned for the kept priority type, types 0 to 30.
TEST_F(MissionRuleTest, PriorityTypeClasses) {
    const int32_t k40[31] = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 7, 5, 3, 7, 7,
                             7, 3, 3, 3, 3, 0, 0, 0, 0, 6, 4, 0, 0, 0, 0};
    const int32_t k43[31] = {6, 0, 1, 0, 0, 2, 2, 3, 0, 5, 5, 5, 5, 3, 7, 7,
                             7, 3, 3, 3, 10, 10, 9, 10, 9, 6, 4, 0, 0, 0, 0};
    for (int32_t t = 0; t < 31; ++t) {
        SetUp();
        gYear = 40;
        gAttackerTargetType = static_cast<uint16_t>(t);
        EXPECT_EQ(PickTargetType40(), k40[t]) << "1940, type " << t;
        EXPECT_EQ(gAttackerTargetType, t);
        // A 1944 scenario outside the special ones, on no re-pick day: the type stays.
        gYear = 44;
        gMonth = 3;
        gScenarioId = 101;
        gAttackerTargetType = static_cast<uint16_t>(t);
        EXPECT_EQ(PickTargetType43(), k43[t]) << "1944, type " << t;
        EXPECT_EQ(gAttackerTargetType, t);
    }
}

// 1940/41: the type is drawn again on the 15th and 30th, on days 1 and 41,
// or when its value is below half its base; from the first four candidates
// (25, 13, 16, 11) before July 1941, from all six (and 15, 14) after; a
// candidate below 0.6 of its base is drawn again.
TEST_F(MissionRuleTest, PriorityType1940) {
    const struct Case {
        const char* name;
        int16_t year, month, dayOfMonth, day;
        int32_t value; // of the kept type 7
        std::vector<uint32_t> draws;
        uint32_t bound; // 0: no draw
        int32_t type;
    } kCases[] = {
        {"the 14th", 40, 8, 14, 10, 1000, {0}, 0, 7},
        {"the 15th", 40, 8, 15, 10, 1000, {0}, 4, 25},
        {"the 30th", 40, 8, 30, 10, 1000, {1}, 4, 13},
        {"the 29th", 40, 8, 29, 10, 1000, {1}, 0, 7},
        {"day 1", 40, 8, 10, 1, 1000, {2}, 4, 16},
        {"day 41", 40, 8, 10, 41, 1000, {3}, 4, 11},
        {"day 40", 40, 8, 10, 40, 1000, {3}, 0, 7},
        {"value 499 of 1000", 40, 8, 10, 10, 499, {3}, 4, 11},
        {"value 500 of 1000", 40, 8, 10, 10, 500, {3}, 0, 7},
        {"June 1941", 41, 6, 15, 10, 1000, {3}, 4, 11},
        {"July 1941", 41, 7, 15, 10, 1000, {5}, 6, 14},
        {"July 1941, the fifth", 41, 7, 15, 10, 1000, {4}, 6, 15},
        {"December 1940", 40, 12, 15, 10, 1000, {3}, 4, 11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gDayOfMonth = c.dayOfMonth;
        gDay = c.day;
        gAttackerTargetType = 7;
        gTargetTypeValue[7] = c.value;
        Script(c.draws);
        PickTargetType40();
        EXPECT_EQ(gAttackerTargetType, c.type);
        if (c.bound == 0) {
            EXPECT_EQ(gRandom.ScriptedTaken(), 0);
        } else {
            ASSERT_GE(gRandom.logCount, 1);
            EXPECT_EQ(gRandom.log[0].bound, c.bound);
        }
    }
    // A candidate below 0.6 of its base is drawn again: 25 at 599 of 1000, then 13.
    for (const int32_t value : {599, 600}) {
        SCOPED_TRACE(value);
        SetUp();
        gYear = 40;
        gDayOfMonth = 15;
        gTargetTypeValue[25] = value;
        Script({0, 1});
        PickTargetType40();
        EXPECT_EQ(gAttackerTargetType, value < 600 ? 13 : 25);
    }
}

// 1943/44: the fixed choices by scenario and date, then the candidate
// windows: 9, 10, 12, 11, 14, 16, 15, 20, 7, 13, 18, 17, the first four in
// scenarios 108 and 109 and in 1944 after May while types 9, 10 and 12 are
// worth more than (12 - strategy) x 100; 7th to 12th in 1944 before July,
// 4th to 10th from July, 4th to 9th in 1945, all twelve otherwise. A drawn
// candidate needs a value of at least R(1000) and of its base.
TEST_F(MissionRuleTest, PriorityType1943) {
    const struct Case {
        const char* name;
        int16_t year, month, dayOfMonth, day;
        uint16_t scenario;
        int16_t bound2501;
        std::vector<uint32_t> draws;
        uint32_t bound; // of the first draw, 0 none
        int32_t type;
    } kCases[] = {
        {"8th AF bound, May 1944", 44, 5, 10, 10, 1, 24, {}, 0, 10},
        {"8th AF bound, April 1944: campaign month 8", 44, 4, 10, 10, 1, 24, {}, 0, 25},
        {"8th AF bound, May 1944, a scenario", 44, 5, 10, 10, 101, 24, {}, 0, 25},
        {"8th AF free, May 1944: campaign month 9 goes for 14", 44, 5, 10, 10, 1, -1, {}, 0, 14},
        {"scenario 110", 44, 3, 10, 10, 110, -1, {}, 0, 13},
        {"scenario 104", 44, 3, 10, 10, 104, -1, {2}, 3, 19},
        {"1943 campaign, day 9", 43, 9, 10, 9, 1, -1, {2}, 3, 7},
        {"1943 campaign, day 8", 43, 9, 10, 8, 1, -1, {2}, 3, 13},
        {"1943 campaign, day 7", 43, 9, 10, 7, 1, -1, {1}, 3, 18},
        {"scenario 105 in 1943", 43, 9, 10, 7, 105, -1, {0}, 3, 17},
        {"scenario 105, day 13", 44, 3, 10, 13, 105, -1, {}, 0, 9},
        {"scenario 105, day 10", 44, 3, 10, 10, 105, -1, {}, 0, 12},
        {"scenario 105, day 11", 44, 3, 10, 11, 105, -1, {}, 0, 10},
        {"scenario 106, day 13", 44, 3, 10, 13, 106, -1, {}, 0, 9},
        {"scenario 106, day 11", 44, 3, 10, 11, 106, -1, {}, 0, 12},
        {"scenario 106, day 12", 44, 3, 10, 12, 106, -1, {}, 0, 10},
        {"the 7th, March 1944", 44, 3, 7, 10, 101, -1, {0}, 6, 15},
        {"the 14th, March 1944, the last", 44, 3, 14, 10, 101, -1, {5}, 6, 17},
        {"the 21st, July 1944", 44, 7, 21, 10, 101, -1, {0}, 4, 9},
        {"the 28th, 1945", 45, 3, 28, 10, 101, -1, {5}, 6, 7},
        {"the 27th, 1945", 45, 3, 27, 10, 101, -1, {5}, 0, 25},
        {"the 7th, 1943 scenario", 43, 9, 7, 10, 101, -1, {11}, 12, 17},
        {"the 7th, scenario 108", 43, 9, 7, 10, 108, -1, {3}, 4, 11},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gDayOfMonth = c.dayOfMonth;
        gDay = c.day;
        gScenarioId = c.scenario;
        Site(2501, LOC_HQ, 0, 900, 500, 2501).mandatoryTargetType = c.bound2501;
        gAttackerTargetType = 25;
        Script(c.draws);
        PickTargetType43();
        EXPECT_EQ(gAttackerTargetType, c.type);
        if (c.bound == 0) {
            EXPECT_EQ(gRandom.ScriptedTaken(), 0);
        } else {
            ASSERT_GE(gRandom.logCount, 1);
            EXPECT_EQ(gRandom.log[0].bound, c.bound);
        }
    }
}

// The window of four in 1944 after May: while types 9, 10 and 12 together are
// worth more than (12 - strategy) x 100; and a candidate whose value is below
// R(1000), or below its base, is drawn again.
TEST_F(MissionRuleTest, PriorityType1943WindowAndRedraws) {
    const struct Case {
        const char* name;
        int16_t month;
        int32_t strategy, strategic;
        uint32_t bound;
    } kCases[] = {
        {"June, 1201 against 1200", 6, 0, 1201, 4},
        {"June, 1200 against 1200", 6, 0, 1200, 6},
        {"June, 1001 against (12 - 2) x 100", 6, 2, 1001, 4},
        {"May, 3000", 5, 0, 3000, 6},
        {"July, 1200: the 4th to the 10th", 7, 0, 1200, 7},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gMonth = c.month;
        gDayOfMonth = 7;
        gScenarioId = 101;
        gAiStrategy = static_cast<uint8_t>(c.strategy);
        gTargetTypeValue[9] = c.strategic;
        gTargetTypeValue[10] = gTargetTypeValue[12] = 0;
        gAttackerTargetType = 25;
        Script({3});
        PickTargetType43();
        ASSERT_GE(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, c.bound);
    }
    const struct Redraw {
        const char* name;
        int32_t value, reference;
        uint32_t bar;
        int32_t type;
    } kRedraws[] = {
        {"15 worth 500 at a bar of 500", 500, 500, 500, 15},
        {"15 worth 499 at a bar of 500", 499, 0, 500, 20},
        {"15 worth 500 below its base 501", 500, 501, 0, 20},
    };
    for (const Redraw& c : kRedraws) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gMonth = 3;
        gDayOfMonth = 7;
        gScenarioId = 101;
        gTargetTypeValue[15] = c.value;
        gTargetTypeReference[15] = c.reference;
        gAttackerTargetType = 25;
        Script({0, c.bar, 1, 0});
        PickTargetType43();
        EXPECT_EQ(gAttackerTargetType, c.type);
    }
    // A kept type below 0.75 of its base is drawn again.
    for (const int32_t value : {749, 750}) {
        SCOPED_TRACE(value);
        SetUp();
        gYear = 44;
        gMonth = 3;
        gScenarioId = 101;
        gTargetTypeValue[25] = value;
        gAttackerTargetType = 25;
        Script({0, 0});
        PickTargetType43();
        EXPECT_EQ(gAttackerTargetType, value < 750 ? 15 : 25);
    }
}

// The Eighth's settings for the day: its range by campaign month (August 1943
// is month 0, held between 0 and 16) and its minimum morale by the cloud of
// zones 0 and 1 (their sum / 20); from month 12 the cloud limit is 90.
TEST_F(MissionRuleTest, BomberCommandRangeMoraleAndCloudLimit) {
    const struct Month {
        int16_t year, month;
        int32_t range;
    } kMonths[] = {
        {43, 7, 350},  {43, 8, 350},  {43, 9, 350},  {43, 10, 400}, {43, 11, 425}, {43, 12, 450},
        {44, 1, 475},  {44, 2, 500},  {44, 3, 525},  {44, 4, 550},  {44, 5, 575},  {44, 6, 600},
        {44, 7, 600},  {44, 8, 600},  {44, 11, 600}, {44, 12, 625}, {45, 1, 625},
    };
    for (const Month& c : kMonths) {
        SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gScenarioId = 101;
        HQ(2501, 0, 900, 500);
        gHQDoctrine[2501].maxCloudCover = 50;
        AISelectTargets43();
        EXPECT_EQ(gLocation[2501].maxTargetRange, c.range);
        const int32_t campaignMonth = (c.year - 44) * 12 + c.month + 4;
        EXPECT_EQ(gHQDoctrine[2501].maxCloudCover, campaignMonth > 11 ? 90 : 50);
    }
    const struct Cloud {
        uint8_t zone0, zone1;
        int32_t morale;
    } kClouds[] = {
        {0, 0, 20},   {10, 9, 20},   {10, 10, 30},  {20, 19, 30},   {20, 20, 35},  {30, 30, 35},
        {40, 39, 35}, {40, 40, 40},  {50, 50, 45},  {60, 60, 50},   {70, 70, 55},  {80, 80, 60},
        {90, 90, 60}, {100, 100, 60},
    };
    for (const Cloud& c : kClouds) {
        SCOPED_TRACE(std::to_string(c.zone0) + " + " + std::to_string(c.zone1));
        SetUp();
        gYear = 44;
        gMonth = 3;
        gScenarioId = 101;
        gZoneCloudCover[0] = c.zone0;
        gZoneCloudCover[1] = c.zone1;
        HQ(2501, 0, 900, 500);
        AISelectTargets43();
        EXPECT_EQ(gHQDoctrine[2501].minMorale, c.morale);
    }
}


// The night bomber command's range and type by the moon: P is the moon phase,
// or 0 when the moon both rises and sets before 19:00. A bright moon
// (P > R1(50) + 24) with cloud below R1(10) over a type fit for the night:
// range (R(5) + 6) x 50. Else below 18, in campaign months 10 to 13 with
// cloud below R1(20), or past month 11 with the strategy below R(12) + 4:
// range 450 on towns when R(16) exceeds P, else 300 on the priority type.
// Else up to 16: (28 - P) x 25 on towns by area. Else nothing is planned.
// Priority type 9; the range stands at 123 before.
TEST_F(MissionRuleTest, NightBomberCommandByTheMoon) {
    const struct Case {
        const char* name;
        int16_t moon;
        uint16_t rise, set;
        int16_t year, month;
        uint8_t cloud;
        int16_t priority;
        uint16_t scenario;
        std::vector<uint32_t> draws;
        int32_t range, type;
        uint8_t strategy = 0;
    } kCases[] = {
        {"moon 26 above 1 + 24", 26, 1200, 1300, 44, 1, 0, 9, 101, {0, 0, 4}, 500, 9},
        {"moon 26, R(5) 0", 26, 1200, 1300, 44, 1, 0, 9, 101, {0, 0, 0}, 300, 9},
        {"moon 26 at 2 + 24", 26, 1200, 1300, 44, 1, 0, 9, 101, {1}, 123, 9},
        {"moon 26, cloud 1 at R1(10) 1", 26, 1200, 1300, 44, 1, 1, 9, 101, {0, 0}, 123, 9},
        {"moon 26, a type unfit for the night", 26, 1200, 1300, 44, 1, 0, 7, 101, {0, 0}, 123, 7},
        {"moon 16", 16, 1200, 1300, 44, 1, 0, 9, 101, {0}, 300, 0},
        {"moon 10", 10, 1200, 1300, 44, 1, 0, 9, 101, {0}, 450, 0},
        {"moon 17", 17, 1200, 1300, 44, 1, 0, 9, 101, {0}, 123, 9},
        {"moon 17, month 10, cloud 0 below R1(20) 1, R(16) 15", 17, 1200, 1300, 44, 6, 0, 9, 101, {0, 0, 15}, 300, 9},
        {"moon 5, month 10, R(16) 6", 5, 1200, 1300, 44, 6, 0, 9, 101, {0, 0, 6}, 450, 25},
        {"moon 5, month 10, R(16) 5", 5, 1200, 1300, 44, 6, 0, 9, 101, {0, 0, 5}, 300, 9},
        {"moon 5, month 10, cloud 1 at R1(20) 1", 5, 1200, 1300, 44, 6, 1, 9, 101, {0, 0}, 575, 0},
        {"moon 5, month 13", 5, 1200, 1300, 44, 9, 0, 9, 101, {0, 0, 6}, 450, 25},
        {"moon 5, month 13, strategy 15", 5, 1200, 1300, 44, 9, 0, 9, 101, {0, 0, 6}, 450, 25, 15},
        {"moon 5, month 10, cloud 20 against R1(20) at most 20", 5, 1200, 1300, 44, 6, 20, 9, 101, {0, 20}, 575, 0},
        {"moon 5, month 12, cloud 1: strategy 0 below R(12) + 4", 5, 1200, 1300, 44, 8, 1, 9, 101, {0, 0, 0, 6}, 450, 25},
        {"moon 5, month 14, strategy 4 at 0 + 4", 5, 1200, 1300, 44, 10, 0, 9, 101, {0, 0}, 575, 0, 4},
        {"moon 5, month 14, strategy 4 below 1 + 4", 5, 1200, 1300, 44, 10, 0, 9, 101, {0, 1, 6}, 450, 25, 4},
        {"moon 5, month 9", 5, 1200, 1300, 44, 5, 0, 9, 101, {0}, 575, 0},
        {"moon 18, month 10", 18, 1200, 1300, 44, 6, 0, 9, 101, {0, 0, 0}, 123, 9},
        {"moon 5, month 14, strategy 0 below R(12) + 4", 5, 1200, 1300, 44, 10, 0, 9, 101, {0, 0, 6}, 450, 25},
        {"moon 26, rising and setting before 19:00", 26, 1000, 1139, 44, 1, 0, 9, 101, {0}, 700, 0},
        {"moon 26, setting at 19:00", 26, 1000, 1140, 44, 1, 0, 9, 101, {1}, 123, 9},
        {"scenario 108, moon 17", 17, 1200, 1300, 44, 1, 0, 9, 108, {}, 123, 9},
        {"scenario 108, moon 16", 16, 1200, 1300, 44, 1, 0, 9, 108, {0, 3}, 275, 9},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gScenarioId = c.scenario;
        gMoonPhase = c.moon;
        gMoonrise = c.rise;
        gMoonset = c.set;
        gZoneCloudCover[1] = c.cloud;
        gAttackerTargetType = static_cast<uint16_t>(c.priority);
        gAiStrategy = c.strategy;
        HQ(2503, 0, 900, 500).maxTargetRange = 123;
        gCurrentHQ = 2503;
        Script(c.draws);
        PlanNightBomberHq();
        EXPECT_EQ(gLocation[2503].maxTargetRange, c.range);
        EXPECT_EQ(gHQDoctrine[2503].primaryTargetType, c.type);
        EXPECT_EQ(gHQDoctrine[2503].minMorale, c.moon + 12);
    }
}


// A request without an hour draws the start in the slot it opens: R(8) + 7 in the 1940/1941 game,
// R(3) + 7 from 1943, then the minute R(60); a request with an hour keeps it and draws the minute only.
// With nothing to attack the request makes no raid, but the slot keeps the time it was given.
TEST_F(MissionRuleTest, ARequestWithoutAnHourDrawsTheStart) {
    const struct Case {
        const char* name;
        int16_t year, hour;
        std::vector<uint32_t> draws;
        int16_t startHour, minute;
        std::vector<uint32_t> bounds;
    } kCases[] = {
        {"1940, the earliest", 40, 0, {0, 59}, 7, 59, {8, 60}},
        {"1941, the latest", 41, 0, {7, 0}, 14, 0, {8, 60}},
        {"1943, the latest", 43, 0, {2, 15}, 9, 15, {3, 60}},
        {"an hour asked for", 40, 10, {30}, 10, 30, {60}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        Script(c.draws);
        EXPECT_EQ(AISetRaid(4, 1, 4, c.hour), -2);
        ASSERT_GE(gPlannedRaid, 1);
        EXPECT_EQ(gRaid[gPlannedRaid].startHour, c.startHour);
        EXPECT_EQ(gRaid[gPlannedRaid].startMinuteOfHour, c.minute);
        ASSERT_GE(gRandom.logCount, static_cast<int32_t>(c.bounds.size()));
        for (size_t k = 0; k < c.bounds.size(); ++k)
            EXPECT_EQ(gRandom.log[k].bound, c.bounds[k]) << k;
    }
}


// A request turns into reconnaissance when the place was never photographed
// and more than 3 days remain (not for low-level raids), when the computer
// attacks a campaign longer than 8 days and the photograph is missing or
// older than 249 days, or when the place's real damage is above 65 without a
// command. Read through the builder's altitude draws: a reconnaissance raid
// draws R(5) after R(6) for its 25,000 to 29,000 feet, a medium raid R(6) again;
// a low-level raid flies at 100 feet and draws nothing after R(6). No group
// can fly, so nothing is built.
TEST_F(MissionRuleTest, ARequestTurnsToReconnaissanceFirst) {
    const struct Case {
        const char* name;
        int16_t control, lastDay, day, kind;
        int16_t reported, reconAge, serviceDamage, railDamage;
        uint32_t lastButOne, last;
    } kCases[] = {
        {"never photographed, 4 days left", 1, 90, 86, 4, 0, 0, 0, 0, 6, 5},
        {"never photographed, 3 days left", 1, 90, 87, 4, 0, 0, 0, 0, 6, 6},
        {"never photographed, a low-level raid", 1, 90, 86, 3, 0, 0, 0, 0, 99, 6},
        {"photographed, 4 days left", 1, 90, 86, 4, 10, 0, 0, 0, 6, 6},
        {"the computer attacking, never photographed, 3 days left", 0, 90, 87, 4, 0, 0, 0, 0, 6, 5},
        {"the computer attacking, a photograph 250 days old", 0, 9, 3, 4, 10, 250, 0, 0, 6, 5},
        {"the computer attacking, a photograph 249 days old", 0, 9, 3, 4, 10, 249, 0, 0, 6, 6},
        {"the computer attacking an 8-day campaign, 250 days old", 0, 8, 3, 4, 10, 250, 0, 0, 6, 6},
        {"a human attacking, 250 days old", 1, 9, 3, 4, 10, 250, 0, 0, 6, 6},
        {"real damage 66", 1, 90, 3, 4, 10, 0, 40, 26, 6, 5},
        {"real damage 65", 1, 90, 3, 4, 10, 0, 40, 25, 6, 6},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 41;
        gControlMode = c.control;
        gLastDay = c.lastDay;
        gDay = c.day;
        gAttackerTargetType = 18;
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 200, 700, -1);
        Location& t = Site(30, LOC_OIL_STORAGE, 1, 200, 480, -1); // region 2
        t.capacity = 10;
        t.size = 150;
        t.reportedCapacity = c.reported;
        t.reconAge = c.reconAge;
        t.serviceDamage = c.serviceDamage;
        t.railDamage = c.railDamage;
        Script({});
        EXPECT_LT(AISetRaid(5, 2, c.kind, 10), 1);
        ASSERT_GE(gRandom.logCount, 2);
        EXPECT_EQ(gRandom.log[gRandom.logCount - 2].bound, c.lastButOne);
        EXPECT_EQ(gRandom.log[gRandom.logCount - 1].bound, c.last);
    }
}


// Command 2511 of the 1940/1941 game sends a night raid and a reconnaissance
// to region 3 when its class is 4 (ports) or 8 (areas), by the class of its
// binding or else of its primary type; otherwise the day script of six
// requests, its first region drawn (R(2)) on odd rounds. On a map with nothing
// to attack each request draws only its minute, and the plan ends after its
// second round.
TEST_F(MissionRuleTest, TheNorthernCommandsNightPairByClass) {
    const struct Case {
        const char* name;
        int16_t mandatory, primary;
        bool nightPair;
    } kCases[] = {
        {"ports (type 26, class 4)", -1, 26, true},
        {"areas (type 0, class 8)", -1, 0, true},
        {"aluminium (type 7, class 3)", -1, 7, false},
        {"type 13, class 3", -1, 13, false},
        {"railyards (type 25, class 6)", -1, 25, false},
        {"bound to ports over aluminium", 26, 7, true},
        {"bound to aluminium over ports", 7, 26, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        HQ(2511, 0, 300, 700).mandatoryTargetType = c.mandatory;
        gHQDoctrine[2511].primaryTargetType = static_cast<uint8_t>(c.primary);
        gCurrentHQ = 2511;
        Script({});
        PlanAirMissions();
        std::vector<uint32_t> want = {3, 3};
        if (c.nightPair) {
            want.insert(want.end(), 4, 60);
        } else {
            want.insert(want.end(), 6, 60);
            want.push_back(2);
            want.insert(want.end(), 6, 60);
        }
        std::vector<uint32_t> got;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            got.push_back(gRandom.log[i].bound);
        EXPECT_EQ(got, want);
        // The last request flies at the second round's day hour, R(3) + 6 raised twice.
        ASSERT_GE(gPlannedRaid, 1);
        EXPECT_EQ(gRaid[gPlannedRaid].startHour, 8);
    }
}

// A priority type drawn again from its window draws its bar from R(1000).
TEST_F(MissionRuleTest, ARedrawnPriorityTypeDrawsItsBarFromAThousand) {
    for (const uint32_t bar : {500u, 501u}) {
        SCOPED_TRACE(bar);
        SetUp();
        gYear = 44;
        gMonth = 3;
        gDayOfMonth = 7;
        gScenarioId = 101;
        gTargetTypeValue[15] = gTargetTypeReference[15] = 500;
        gAttackerTargetType = 25;
        Script({0, bar, 1, 0});
        PickTargetType43();
        std::vector<uint32_t> got;
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            got.push_back(gRandom.log[i].bound);
        const std::vector<uint32_t> want =
            bar == 500 ? std::vector<uint32_t>{6, 1000} : std::vector<uint32_t>{6, 1000, 6, 1000};
        EXPECT_EQ(got, want);
        EXPECT_EQ(gAttackerTargetType, bar == 500 ? 15 : 20);
    }
}


// A plan's night hour N is R(3) + 18, 18 when the moon rises at 19:00 or
// later, else the moonset's hour when it sets from 20:00 to 23:59; each round
// raises it by one, 24 turning to 19. The 1940/41 night command 2514 sends its
// night raid last, at N: read after the plan's two rounds.
TEST_F(MissionRuleTest, ThePlansNightHourByTheMoon) {
    const struct Case {
        const char* name;
        int16_t moonrise, moonset;
        int16_t hour;
        uint32_t drawn = 0; // R(3) of N
    } kCases[] = {
        {"no moon times", 0, 0, 20},
        {"no moon times, R(3) 1", 0, 0, 21, 1},
        {"the moon sets at 23:00, R(3) 1", 0, 23 * 60, 20, 1},
        {"the moon sets at 21:30", 0, 21 * 60 + 30, 23},
        {"the moon sets at 20:00", 0, 20 * 60, 22},
        {"the moon sets at 22:00", 0, 22 * 60, 19},
        {"the moon sets at 19:59", 0, 19 * 60 + 59, 20},
        {"the moon rises at 19:00", 19 * 60, 21 * 60 + 30, 20},
        {"the moon rises at 18:59", 19 * 60 - 1, 21 * 60 + 30, 23},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        gMoonrise = c.moonrise;
        gMoonset = c.moonset;
        HQ(2514, 0, 300, 700).mandatoryTargetType = -1;
        gHQDoctrine[2514].primaryTargetType = 0;
        gCurrentHQ = 2514;
        Script({0, c.drawn});
        PlanAirMissions();
        ASSERT_GE(gPlannedRaid, 1);
        EXPECT_EQ(gRaid[gPlannedRaid].startHour, c.hour);
    }
}

} // namespace
