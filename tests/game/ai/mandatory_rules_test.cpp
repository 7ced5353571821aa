// The thresholds of the daily mandatory-target directives, each at and
// either side of its value, with thresholds of their own (all different, so a
// mixed-up key shows) and the draws scripted.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/mandatory_target_file.h"
#include "game/ai/mandatory_targets.h"
#include "game/data/game_random.h"

namespace {

constexpr int16_t kCommands[] = {2501, 2502, 2503, 2519, 2534, 2535, 2536};

class MandatoryRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        // AVALANCHE1..8 and OVERLORD1..8.
        const int32_t avalanche[8] = {1000, 800, 700, 600, 5, 10, 50, 300};
        const int32_t overlord[8] = {500, 700, 900, 20, 900, 100, 800, 200};
        for (int32_t k = 0; k < 8; ++k) {
            gMandatory.avalanche[k] = avalanche[k];
            gMandatory.overlord[k] = overlord[k];
        }
        gYear = 43;
        gMonth = 9;
        gScenarioId = 1;
        gDay = 20;
        for (int16_t c : kCommands)
            HQ(c, 0, 900, 500).mandatoryTargetType = -1;
        for (int32_t v : {21, 22, 23, 24, 27, 28})
            gTargetTypeValue[v] = 0;
        for (int32_t f = 0; f < 3; ++f)
            gFrontPhase[f] = gFrontDelay[f] = 0;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    static int16_t Bound(int32_t command) { return gLocation[command].mandatoryTargetType; }
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 16, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
};

// The Italian front presses (Med Air Command bound to 27): 1943 above
// AVALANCHE1 in August and AVALANCHE2 in other months; 1944 above AVALANCHE3
// or, in May, with the Italian front advancing and its counter above
// AVALANCHE5; from 1945 above AVALANCHE3 or AVALANCHE4.
TEST_F(MandatoryRuleTest, ItalianFrontPresses) {
    const struct Case {
        const char* name;
        int16_t year, month;
        int32_t value;
        int16_t phase, counter;
        bool presses;
    } kCases[] = {
        {"August 1943, 1001", 43, 8, 1001, 0, 0, true},
        {"August 1943, 1000", 43, 8, 1000, 0, 0, false},
        {"September 1943, 801", 43, 9, 801, 0, 0, true},
        {"September 1943, 800", 43, 9, 800, 0, 0, false},
        {"July 1943, 801", 43, 7, 801, 0, 0, true},
        {"1944, 701", 44, 3, 701, 0, 0, true},
        {"1944, 700", 44, 3, 700, 0, 0, false},
        {"May 1944, advancing, counter 6", 44, 5, 0, 1, 6, true},
        {"May 1944, advancing, counter 5", 44, 5, 0, 1, 5, false},
        {"May 1944, not advancing, counter 6", 44, 5, 0, 0, 6, false},
        {"June 1944, advancing, counter 6", 44, 6, 0, 1, 6, false},
        {"1945, 601", 45, 3, 601, 0, 0, true},
        {"1945, 600", 45, 3, 600, 0, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gTargetTypeValue[27] = c.value;
        gFrontPhase[0] = c.phase;
        gFrontDelay[0] = c.counter;
        gLocation[2536].mandatoryTargetType = 27;
        gLocation[2502].mandatoryTargetType = 27;
        Script({});
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2519), c.presses ? 27 : -1);
        if (!c.presses) {
            EXPECT_EQ(Bound(2536), -1);
            EXPECT_EQ(Bound(2502), -1);
        }
    }
}

// While Italy presses: 12th Air Force when the value exceeds AVALANCHE8 +
// R(AVALANCHE7) (AVALANCHE8 700 here); 15th Air Force from May 1944 with the
// front advancing and its counter above AVALANCHE6.
TEST_F(MandatoryRuleTest, ItalianFrontCommands) {
    const struct Case {
        const char* name;
        int16_t year, month;
        int32_t value;
        uint32_t draw;
        int16_t phase, counter;
        int16_t twelfth, fifteenth;
    } kCases[] = {
        {"720 above 700 + 19", 44, 3, 720, 19, 0, 0, 27, -1},
        {"720 at 700 + 20", 44, 3, 720, 20, 0, 0, -1, -1},
        {"May 1944, counter 11", 44, 5, 720, 49, 1, 11, -1, 27},
        {"May 1944, counter 10", 44, 5, 720, 49, 1, 10, -1, -1},
        {"April 1944, counter 11", 44, 4, 720, 49, 1, 11, -1, -1},
        {"December 1944, counter 11", 44, 12, 720, 49, 1, 11, -1, 27},
        {"1945, counter 11", 45, 5, 720, 49, 1, 11, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gTargetTypeValue[27] = c.value;
        gFrontPhase[0] = c.phase;
        gFrontDelay[0] = c.counter;
        gMandatory.avalanche[7] = 700;
        Script({c.draw});
        SetMandatoryTargets();
        ASSERT_GE(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 50u) << "R(AVALANCHE7)";
        EXPECT_EQ(Bound(2536), c.twelfth);
        EXPECT_EQ(Bound(2502), c.fifteenth);
    }
}

// V-weapons, December 1943 and 1944: above 25 with the type-22 value above
// 200 the 9th Air Force and 2nd TAF go for them, and the 8th Air Force too
// when the value exceeds 50, R(100) is below 10 and the day is at least 9;
// an 8th Air Force bound to them is freed otherwise.
TEST_F(MandatoryRuleTest, VWeaponSites) {
    const struct Case {
        const char* name;
        int16_t year, month, day;
        int32_t v24, v22;
        uint32_t draw;
        int16_t eighthBefore;
        int16_t tactical, eighth;
    } kCases[] = {
        {"26 and 201", 44, 3, 20, 26, 201, 0, -1, 24, -1},
        {"25 and 201", 44, 3, 20, 25, 201, 0, 27, -1, -1},
        {"26 and 200", 44, 3, 20, 26, 200, 0, 27, -1, -1},
        {"26: the 8th keeps its own target", 44, 3, 20, 26, 201, 0, 27, 24, 27},
        {"26: the 8th leaves the sites", 44, 3, 20, 26, 201, 0, 24, 24, -1},
        {"51, R 9, day 9", 44, 3, 9, 51, 201, 9, -1, 24, 24},
        {"51, R 10, day 9", 44, 3, 9, 51, 201, 10, -1, 24, -1},
        {"51, R 9, day 8", 44, 3, 8, 51, 201, 9, -1, 24, -1},
        {"50, R 0", 44, 3, 20, 50, 201, 0, -1, 24, -1},
        {"December 1943", 43, 12, 20, 51, 201, 0, -1, 24, 24},
        {"November 1943", 43, 11, 20, 51, 201, 0, 27, -1, -1},
        {"1945", 45, 3, 20, 51, 201, 0, 27, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gDay = c.day;
        gTargetTypeValue[24] = c.v24;
        gTargetTypeValue[22] = c.v22;
        gLocation[2501].mandatoryTargetType = c.eighthBefore;
        gLocation[2534].mandatoryTargetType = gLocation[2535].mandatoryTargetType = 24;
        Script({c.draw});
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2534), c.tactical);
        EXPECT_EQ(Bound(2535), c.tactical);
        EXPECT_EQ(Bound(2501), c.eighth);
    }
}

// The French front presses in 1944: above OVERLORD1 in January and February,
// OVERLORD2 to May, OVERLORD3 to September, or from July with the front
// advancing and its counter above OVERLORD4; the 9th Air Force and 2nd TAF
// then go for it.
TEST_F(MandatoryRuleTest, FrenchFrontPresses) {
    const struct Case {
        const char* name;
        int16_t year, month;
        int32_t value;
        int16_t phase, counter;
        bool presses;
    } kCases[] = {
        {"February, 501", 44, 2, 501, 0, 0, true},  {"February, 500", 44, 2, 500, 0, 0, false},
        {"March, 701", 44, 3, 701, 0, 0, true},     {"March, 700", 44, 3, 700, 0, 0, false},
        {"May, 701", 44, 5, 701, 0, 0, true},       {"June, 901", 44, 6, 901, 0, 0, true},
        {"June, 900", 44, 6, 900, 0, 0, false},     {"September, 901", 44, 9, 901, 0, 0, true},
        {"October, 5000", 44, 10, 5000, 0, 0, false}, {"July, counter 21", 44, 7, 0, 1, 21, true},
        {"July, counter 20", 44, 7, 0, 1, 20, false}, {"June, counter 21", 44, 6, 0, 1, 21, false},
        {"July, not advancing", 44, 7, 0, 0, 21, false}, {"1943, 5000", 43, 9, 5000, 0, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gTargetTypeValue[28] = c.value;
        gFrontPhase[1] = c.phase;
        gFrontDelay[1] = c.counter;
        gLocation[2503].mandatoryTargetType = 28;
        Script(std::vector<uint32_t>(4, 99));
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2534), c.presses ? 28 : -1);
        EXPECT_EQ(Bound(2535), c.presses ? 28 : -1);
        if (!c.presses) {
            EXPECT_EQ(Bound(2503), -1);
        }
    }
}

// While France presses, from May: the 8th Air Force when the value exceeds
// OVERLORD5 + R(OVERLORD6), Bomber Command when it exceeds OVERLORD7 +
// R(OVERLORD8), drawn in that order. 950 from April to June.
TEST_F(MandatoryRuleTest, FrenchFrontHeavyBombers) {
    const struct Case {
        const char* name;
        int16_t month;
        uint32_t draw8th, drawBomber;
        int16_t eighth, bomber;
    } kCases[] = {
        {"R 49 and 149", 6, 49, 149, 28, 28},
        {"R 50 and 149", 6, 50, 149, -1, 28},
        {"R 49 and 150", 6, 49, 150, 28, -1},
        {"May", 5, 49, 149, 28, 28},
        {"April", 4, 0, 0, -1, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gMonth = c.month;
        gTargetTypeValue[28] = 950;
        Script({c.draw8th, c.drawBomber});
        SetMandatoryTargets();
        ASSERT_GE(gRandom.logCount, 2);
        EXPECT_EQ(gRandom.log[0].bound, 100u) << "R(OVERLORD6)";
        EXPECT_EQ(gRandom.log[1].bound, 200u) << "R(OVERLORD8)";
        EXPECT_EQ(Bound(2501), c.eighth);
        EXPECT_EQ(Bound(2503), c.bomber);
    }
}

// The U-boat war, 1943: after day 8 a free 8th Air Force is bound when
// R(100) exceeds 25, the type-21 value exceeds 999 and the type-23 value 9;
// to the pens (23) when a second R(100) is below the type-23 value, else to
// the yards (21).
TEST_F(MandatoryRuleTest, UBoatWar) {
    const struct Case {
        const char* name;
        int16_t day;
        int32_t v21, v23;
        uint32_t first, second;
        int16_t eighth;
    } kCases[] = {
        {"R 26, then 39 below 40", 9, 1000, 40, 26, 39, 23},
        {"R 26, then 40 at 40", 9, 1000, 40, 26, 40, 21},
        {"R 25", 9, 1000, 40, 25, 0, -1},
        {"day 8", 8, 1000, 40, 26, 0, -1},
        {"type 21 at 999", 9, 999, 40, 26, 0, -1},
        {"type 23 at 9", 9, 1000, 9, 26, 0, -1},
        {"type 23 at 10", 9, 1000, 10, 26, 9, 23},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        gMonth = 9;
        gDay = c.day;
        gTargetTypeValue[21] = c.v21;
        gTargetTypeValue[23] = c.v23;
        Script({c.first, c.second});
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2501), c.eighth);
    }
}

// When the directives run at all: from 1943, after day 6 of a campaign, and
// of the scenarios only in 108, where the 8th Air Force is freed after day
// R(30) + 45 and Bomber Command after day R(30) + 60, and nothing else is done.
TEST_F(MandatoryRuleTest, WhenTheDirectivesRun) {
    const struct Case {
        const char* name;
        int16_t year, day;
        uint16_t scenario;
        std::vector<uint32_t> draws;
        int16_t italy, eighth, bomber;
    } kCases[] = {
        {"1943, day 7", 43, 7, 1, {}, 27, -1, -1},
        {"1943, day 6", 43, 6, 1, {}, -1, 28, 28},
        {"1942, day 20", 42, 20, 1, {}, -1, 28, 28},
        {"scenario 107", 43, 20, 107, {}, -1, 28, 28},
        {"scenario 108, day 50 after 45 + 4 and 60 + 0", 43, 50, 108, {4, 0}, -1, -1, 28},
        {"scenario 108, day 65 after 45 + 4 and 60 + 4", 43, 65, 108, {4, 4}, -1, -1, -1},
        {"scenario 108, day 64 after 45 + 4 and 60 + 4", 43, 64, 108, {4, 4}, -1, -1, 28},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gDay = c.day;
        gScenarioId = c.scenario;
        gTargetTypeValue[27] = 5000;
        gLocation[2501].mandatoryTargetType = gLocation[2503].mandatoryTargetType = 28;
        Script(c.draws);
        SetMandatoryTargets();
        EXPECT_EQ(Bound(2519), c.italy);
        EXPECT_EQ(Bound(2501), c.eighth);
        EXPECT_EQ(Bound(2503), c.bomber);
    }
    // Scenario 108 before its day 45 + R(30): France presses from the start.
    SetUp();
    gScenarioId = 108;
    gDay = 49;
    Script({4});
    SetMandatoryTargets();
    EXPECT_EQ(Bound(2534), 28);
    EXPECT_EQ(Bound(2535), 28);
}

} // namespace
