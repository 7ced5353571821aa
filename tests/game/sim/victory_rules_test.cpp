// The victory levels of both games against a scenario block of distinct
// thresholds: the loss-ratio limit, the scores to win, the campaign lengths
// they need, the monthly defender checks and the industry and area terms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/setup/scenario_import.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "ui/info/end_game.h"

namespace {

class VictoryRulesTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gEndGameResult = -1;
        gMenuMode = 1;
        gClock = 600;
        gYear = 40;
        gMonth = 8;
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        gScenarioFile[0] = 1;
        std::strcpy(gGroup[1].name, "attacker");
        gGroup[1].side = 0;
        std::strcpy(gGroup[2].name, "defender");
        gGroup[2].side = 1;
    }
    // The end-of-game screen leaves its review flag set: later tests of the loop expect it clear.
    void TearDown() override {
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        gEndGameReview = 0;
    }
    // Block k of the loaded file: win 21, short win 17, loss-ratio limit 9.
    static void Block(int32_t k, int32_t industryBase, int32_t days = 0, int32_t win = 21, int32_t winShort = 17) {
        uint8_t* b = gScenarioFile + 8 + kScenarioBlockSize * static_cast<uint32_t>(k);
        auto put = [b](uint32_t offset, int32_t v) { std::memcpy(b + offset, &v, 4); };
        put(SB_INDUSTRY_BASE, industryBase);
        put(SB_END_CHECK, 1);
        put(SB_WIN_SCORE, win);
        put(SB_WIN_SCORE_SHORT, winShort);
        put(SB_LOSS_RATIO_LIMIT, 9);
        put(SB_CAMPAIGN_DAYS, days);
        put(SB_SCORE_BASE, 0);
    }
    static void PlanesOnHand(int32_t group, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = AddPlane(5, PLANE_READY, group);
            gPlane[p].planeType = 5;
            gPlane[p].group = static_cast<int16_t>(group);
            gPlane[p].pilot = 1;
        }
        RecountPlanes();
    }
};

struct Case {
    int16_t year, lastDay, day, month;
    int32_t attacker, defender, industryBase;
    uint8_t over;
    int32_t result; // -1 when the game goes on
};

TEST_F(VictoryRulesTest, The1940And41LevelsOfALongCampaign) {
    // Campaigns longer than 28 days count the planes on hand; no industry, so the total is
    // the ratio plus the industry base / 500.
    const Case cases[] = {
        {40, 79, 10, 8, 9, 1, 0, 0, -1},   // ratio 9 is not above the limit 9
        {40, 79, 10, 8, 10, 1, 0, 1, 0},   // 10 is
        {41, 79, 10, 8, 10, 1, 0, 0, -1},  // the limit holds in the game of 40 alone
        {40, 79, 41, 8, 10, 1, 0, 0, -1},  // after day 40 a 1940 campaign plays as 41
        {41, 79, 10, 8, 21, 1, 0, 0, -1},  // total 21 is not above the score to win
        {41, 79, 10, 8, 22, 1, 0, 1, 0},   // 22 is
        {41, 34, 10, 8, 17, 1, 0, 0, -1},  // below 35 days the short score 17 ...
        {41, 34, 10, 8, 18, 1, 0, 1, 0},   // ... is passed at 18
        {41, 35, 10, 8, 18, 1, 0, 0, -1},  // not at 35 days
        {41, 79, 10, 8, 20, 1, 999, 0, -1},  // 20 + 999 / 500
        {41, 79, 10, 8, 20, 1, 1000, 1, 0},  // 20 + 1000 / 500
        {41, 79, 10, 8, 44, 2, 0, 1, 0},   // the ratio is integer: 44 / 2
        {41, 79, 10, 8, 43, 2, 0, 0, -1},  // 43 / 2 = 21
        // The defender's month: in the game of 40 a ratio below 5 on a multiple of 31 days,
        {40, 79, 31, 8, 4, 1, 0, 1, 1},
        {40, 79, 31, 8, 5, 1, 0, 0, -1},
        {40, 79, 30, 8, 4, 1, 0, 0, -1},
        // in the game of 41 a total below the month - 4 (less 5 more in 1940) + 9.
        {41, 79, 31, 8, 12, 1, 0, 1, 1},
        {41, 79, 31, 8, 13, 1, 0, 0, -1},
        {41, 79, 31, 9, 13, 1, 0, 1, 1},
        {40, 79, 62, 8, 7, 1, 0, 1, 1},
        {40, 79, 62, 8, 8, 1, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        gDay = c.day;
        gMonth = c.month;
        Block(c.year == 40 ? 0 : 1, c.industryBase);
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        const std::string what = std::to_string(c.year) + " L " + std::to_string(c.lastDay) + " day " +
                                 std::to_string(c.day) + " points " + std::to_string(c.attacker) + "/" +
                                 std::to_string(c.defender) + " base " + std::to_string(c.industryBase);
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
    }
}

TEST_F(VictoryRulesTest, OnlyCampaignsAboveEightDaysAreWonEarly) {
    // 1940, 28 days or less: the defender's fighter losses count two each when L > 7.
    for (const int16_t last : {int16_t{8}, int16_t{9}}) {
        SetUp();
        gLastDay = last;
        gDay = 5;
        Block(0, 0);
        gPlaneType[250].planeClass = CLASS_FIGHTER;
        gTypeLosses[250] = 1;
        gTypeLosses[12] = 40; // ratio 40 / 2 = 20
        EXPECT_EQ(CheckVictory(), last > 8 ? 1 : 0) << last;
        EXPECT_EQ(gEndGameResult, last > 8 ? 0 : -1) << last;
    }
}

TEST_F(VictoryRulesTest, AreaDamageAddsATenThousandthToTheTotal) {
    // A large area's marker (kept by the day's damage) counts its destruction.
    for (const int16_t destruction : {int16_t{9999}, int16_t{10000}}) {
        SetUp();
        gYear = 41;
        gLastDay = 79;
        gDay = 10;
        Block(1, 0);
        Place(300, LOC_AREA, 1, 200, 200, 400);
        gMarker[0].location = 300;
        gMarker[0].x = 200;
        gMarker[0].y = 200;
        gMarker[0].destruction = destruction;
        gMarkerCount = 1;
        PlanesOnHand(1, 21);
        PlanesOnHand(2, 1);
        EXPECT_EQ(CheckVictory(), destruction >= 10000 ? 1 : 0) << destruction;
        EXPECT_EQ(gAreaDamageScore, destruction);
    }
}

TEST_F(VictoryRulesTest, The1943LevelsOfALongCampaign) {
    // Score to win 30 (the block's, the campaign not shorter than its 700 days); the defender wins
    // on a multiple of 31 days with a total below twice the months.
    struct Case43 {
        int16_t day;
        int32_t attacker, defender;
        uint8_t over;
        int32_t result;
    };
    const Case43 cases[] = {
        {10, 29, 1, 0, -1}, {10, 30, 1, 1, 0}, {62, 4, 1, 0, -1}, {62, 3, 1, 1, 1},
        {93, 5, 1, 1, 1},   {93, 6, 1, 0, -1}, {92, 5, 1, 0, -1}, {31, 1, 1, 1, 1},   {31, 2, 1, 0, -1},
    };
    for (const Case43& c : cases) {
        SetUp();
        gYear = 43;
        gGameSelect = 1;
        gScenarioId = 1;
        gLastDay = 700;
        gDay = c.day;
        Block(2, 0, 700, 30, 30);
        ASSERT_EQ(GetScoreToWin(), 30);
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        const std::string what = "day " + std::to_string(c.day) + " points " + std::to_string(c.attacker);
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
    }
}

// Without a scenario file the game's own levels apply: a loss ratio above 7 in the game of 40, a
// total above 15, or above 13 in a campaign shorter than 35 days. The industry base is then 8500:
// one rail area of capacity 840, undamaged and worth 840 x 10, holds the industry term at
// (8500 - 8400) / 500 = 0.
TEST_F(VictoryRulesTest, WithoutAScenarioFileTheGamesOwnLevels) {
    const Case cases[] = {
        {40, 79, 10, 8, 7, 1, 0, 0, -1},  // ratio 7 is not above 7
        {40, 79, 10, 8, 8, 1, 0, 1, 0},   // 8 is
        {41, 79, 10, 8, 15, 1, 0, 0, -1}, // total 15 is not above 15
        {41, 79, 10, 8, 16, 1, 0, 1, 0},  // 16 is
        {41, 34, 10, 8, 13, 1, 0, 0, -1}, // below 35 days 13 is not above 13
        {41, 34, 10, 8, 14, 1, 0, 1, 0},  // 14 is
        {41, 35, 10, 8, 14, 1, 0, 0, -1}, // not at 35 days
    };
    for (const Case& c : cases) {
        SetUp();
        gScenarioFile[0] = 0;
        gYear = c.year;
        gLastDay = c.lastDay;
        gDay = c.day;
        gMonth = c.month;
        Place(3, LOC_AREA, 1, 100, 100).capacity = 840;
        RebuildLocationIndex();
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        const std::string what = std::to_string(c.year) + " L " + std::to_string(c.lastDay) + " points " +
                                 std::to_string(c.attacker) + "/" + std::to_string(c.defender);
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
        EXPECT_EQ(GetIndustryBase(), 8500) << what;
        EXPECT_EQ(gIndustryValue, 8400) << what;
    }
}

} // namespace
