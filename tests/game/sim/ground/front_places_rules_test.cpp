// What the fronts do to single places, worked by hand: where a destroyed division reforms by
// its draws, which airfields a campaign's capture leaves to the ground war, the hold-back of a
// field that changes hands, the command zones at their map limits, and the delays of the
// places of two defence lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "ground_fixture.h"

namespace {

class FrontPlacesRulesTest : public GroundTest {
  protected:
    void SetUp() override {
        GroundTest::SetUp();
        for (int32_t f = 0; f < 3; ++f) {
            gFrontPhase[f] = 0;
            gFrontDelay[f] = 100;
        }
        gGroundWarNews = 0;
    }
    void TearDown() override { gRandom.ScriptDraws(nullptr, 0); }
};


// A destroyed division reforms behind its front at places fixed by its draws: after the battle
// sound's draw below 5, Italy's at (600 + a draw below 200, 750 + one below 25), the west's at
// (550, 550, 650 or 800 by the western phase 0 to 3, + a draw below 25, 250 + one below 300).
TEST_F(FrontPlacesRulesTest, ADestroyedDivisionReformsWhereItsDrawsPutIt) {
    struct Case {
        int16_t command, phase;
        std::vector<uint32_t> draws, bounds;
        int16_t x, y;
    };
    const Case cases[] = {
        {495, 0, {0, 17, 3}, {5, 200, 25}, 617, 753},   {496, 0, {0, 4, 123}, {5, 25, 300}, 554, 373},
        {496, 1, {0, 4, 123}, {5, 25, 300}, 554, 373},  {496, 2, {0, 4, 123}, {5, 25, 300}, 654, 373},
        {496, 3, {0, 24, 299}, {5, 25, 300}, 824, 549},
    };
    for (const Case& c : cases) {
        SetUp();
        gFrontPhase[kWesternFront] = c.phase;
        const int32_t d = Division(1, 2, 300, 400, c.command);
        gRandom.ScriptDraws(c.draws.data(), static_cast<int32_t>(c.draws.size()));
        LosePlace(d);
        const std::string what = std::to_string(c.command) + " phase " + std::to_string(c.phase);
        ASSERT_EQ(gRandom.logCount, 3) << what;
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(gRandom.log[k].bound, c.bounds[k]) << what << " draw " << k;
        EXPECT_EQ(gLocation[d].x, c.x) << what;
        EXPECT_EQ(gLocation[d].y, c.y) << what;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// In a campaign (scenario up to 99) the airfields of slots 461 to 479 are taken like any other
// place, linked -2; others go to the capturing command.
TEST_F(FrontPlacesRulesTest, TheHomeFieldsOfACampaignAreNotHandedOver) {
    struct Case {
        int16_t scenario;
        int32_t slot;
        int16_t link;
    };
    const Case cases[] = {
        {99, 460, 2528}, {99, 461, -2}, {99, 479, -2}, {99, 480, 2528}, {100, 461, 2528}, {100, 479, 2528},
    };
    for (const Case& c : cases) {
        SetUp();
        gScenarioId = c.scenario;
        Place(c.slot, LOC_PRIMARY_AIRFIELD, 300, 300);
        CapturePlace(200, 200, 400, 400, 2528);
        EXPECT_EQ(gLocation[c.slot].groundLink, c.link) << "scenario " << c.scenario << " slot " << c.slot;
        EXPECT_GT(gLocation[c.slot].captureTimer, 0) << "scenario " << c.scenario << " slot " << c.slot;
    }
}

// A field changing hands in play is held back 7 days.
TEST_F(FrontPlacesRulesTest, AFieldThatChangesHandsIsHeldBackSevenDays) {
    for (const int16_t day : {int16_t{5}, int16_t{0}}) {
        SetUp();
        gDay = day;
        Location& f = Place(40, LOC_PRIMARY_AIRFIELD, 300, 300);
        f.groundLink = 2528;
        f.delay = 0;
        ChangeAirfieldHands(40);
        EXPECT_EQ(f.parent, 2528) << day;
        EXPECT_EQ(f.delay, day > 0 ? 7 : 0) << day;
    }
}

// The command zones at each of their map limits, for empty fields with no delay.
TEST_F(FrontPlacesRulesTest, CommandZonesAtTheirMapLimits) {
    struct Case {
        int32_t slot; // 2516 ends as 2517 on a slot of 1 mod 3, 2518 on 5 mod 6: none here
        int16_t command, x, y, delay;
        int16_t expected;
    };
    // clang-format off
    const Case cases[] = {
        {30, 2516, 391, 351, 0, 2528}, {33, 2516, 390, 351, 0, 2516},
        {36, 2528, 211, 429, 0, 2516}, {42, 2528, 210, 429, 0, 2527}, // then x < 450, y > 425
        {48, 2528, 391, 350, 0, 2505}, {51, 2528, 391, 351, 0, 2528}, // 2516, then 391 to 454
        {54, 2528, 449, 426, 0, 2527}, {57, 2528, 450, 426, 0, 2528}, {60, 2528, 449, 425, 0, 2528},
        {63, 2517, 391, 300, 1, 2505}, {66, 2517, 390, 300, 0, 2517}, {69, 2517, 454, 300, 0, 2505},
        {72, 2517, 455, 300, 0, 2517}, {75, 2518, 400, 300, 2, 2518}, {78, 2528, 300, 430, 0, 2527},
    };
    // clang-format on
    for (const Case& c : cases)
        Place(c.slot, LOC_PRIMARY_AIRFIELD, c.x, c.y, c.command).delay = c.delay;
    ReassignCommandZones();
    for (const Case& c : cases)
        EXPECT_EQ(gLocation[c.slot].parent, c.expected) << "slot " << c.slot;
}

// The Gothic Line's nine places wait 7 days; the Normandy front comes as three waves of five
// (0, 7 and 14 days).
TEST_F(FrontPlacesRulesTest, TheDelaysOfTheLinesPlaces) {
    MakeGothicLine();
    for (int32_t i = 1; i <= 9; ++i)
        EXPECT_EQ(gLocation[i].delay, 7) << i;
    EXPECT_LT(gLocation[10].x, 1);
    SetUp();
    MakeNormandyFront();
    for (int32_t k = 0; k < 15; ++k)
        EXPECT_EQ(gLocation[1 + k].delay, 7 * (k / 5)) << k;
}

// Before its date the southern landing comes only once its trigger place is lost (delay above
// 9000) while its staging place is on the map, neither under capture nor held back.
TEST_F(FrontPlacesRulesTest, TheSouthernLandingComesEarlyOnceItsTriggerIsLost) {
    for (const int16_t delay : {int16_t{9001}, int16_t{9000}}) {
        SetUp();
        gYear = 44;
        gMonth = 7;
        gDayOfMonth = 1;
        gGroundWarNews = 0;
        Place(2197, LOC_FACTORY, 300, 800);
        Place(2319, LOC_FACTORY, 1500, 100).delay = delay;
        AlliedAdvance();
        EXPECT_EQ(gGroundWarNews, delay > 9000 ? 10 : 0) << delay;
        EXPECT_EQ(gLocation[2197].groundLink, delay > 9000 ? -2 : 0) << delay;
    }
}

} // namespace
