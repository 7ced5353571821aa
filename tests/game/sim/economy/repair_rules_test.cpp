// The overnight repair: each type's ceiling, the chances that widen with a
// place's capacity, the fading factors and the drift of reported damage.
#include "game/sim/economy/repair.h"

#include "game/data/markers.h"
#include "scripted_draws_fixture.h"

class RepairRulesTest : public ScriptedEconomyTest {
  protected:
    void SetUp() override {
        ScriptedEconomyTest::SetUp();
        gLastDay = 60;
    }
};

// A place of each type mends at most its ceiling in one night: with the
// chance taken and the largest repair drawn, damage 100 falls by the ceiling.
TEST_F(RepairRulesTest, EachTypeMendsAtMostItsCeilingANight) {
    struct Case {
        int16_t type;
        int16_t ceiling;
    };
    const Case cases[] = {{0, 2},  {1, 4},  {2, 1},  {3, 50}, {4, 25}, {5, 1},  {6, 1},  {7, 2},
                          {8, 1},  {9, 3},  {10, 2}, {11, 2}, {12, 2}, {13, 3}, {14, 2}, {15, 2},
                          {16, 2}, {17, 3}, {18, 3}, {19, 3}, {20, 3}, {21, 3}, {22, 3}, {23, 2},
                          {24, 6}, {25, 2}, {26, 2}, {27, 4}, {28, 4}, {29, 1}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        Location& l = Place(5, c.type, 1, 100, 100);
        l.damage = 100;
        Script({0, kTop});
        RepairDamage();
        EXPECT_EQ(l.damage, 100 - c.ceiling) << "type " << c.type;
        ASSERT_EQ(gRandom.logCount, 2) << "type " << c.type;
        EXPECT_EQ(gRandom.log[1].bound, static_cast<uint32_t>(c.ceiling)) << "type " << c.type;
        // The smallest repair is one point.
        ClearEconomyTables();
        gLastDay = 60;
        Location& m = Place(5, c.type, 1, 100, 100);
        m.damage = 100;
        Script({0, 0});
        RepairDamage();
        EXPECT_EQ(m.damage, 99) << "type " << c.type;
    }
}

// Damage is mended when Random(capacity + 95) < 60.
TEST_F(RepairRulesTest, DamageIsMendedWhenTheCapacityWidenedDrawIsBelowSixty) {
    struct Case {
        int16_t capacity;
        uint32_t draw;
        uint32_t bound;
        int16_t damage;
    };
    const Case cases[] = {
        {0, 59, 95, 29}, {0, 60, 95, 30}, {105, 59, 200, 29}, {105, 60, 200, 30}, {5, 0, 100, 29},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        Location& l = Place(5, LOC_RADAR, 1, 100, 100, 0);
        l.capacity = c.capacity;
        l.damage = 30;
        Script({c.draw, 0});
        RepairDamage();
        EXPECT_EQ(l.damage, c.damage) << c.capacity << " " << c.draw;
        ASSERT_GE(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, c.bound) << c.capacity;
    }
}

// Damage stays within 0..100; a region (type 30) is never repaired.
TEST_F(RepairRulesTest, RepairedDamageStaysWithinZeroToAHundredAndRegionsAreNotRepaired) {
    struct Case {
        int16_t type;
        int16_t before;
        int16_t after;
        int32_t draws;
    };
    const Case cases[] = {
        {LOC_AA_SITE, 20, 0, 2},  // 50 points off 20
        {LOC_RADAR, 120, 100, 2}, // one point off 120 is held at 100
        {30, 40, 40, 0},          // regions have no ceiling
        {LOC_RADAR, 0, 0, 0},     // nothing to mend, nothing drawn
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        Location& l = Place(5, c.type, 1, 100, 100);
        l.damage = c.before;
        Script({0, kTop});
        RepairDamage();
        EXPECT_EQ(l.damage, c.after) << c.type << " " << c.before;
        EXPECT_EQ(gRandom.logCount, c.draws) << c.type << " " << c.before;
    }
}

// Rail damage fades by 0.97 when Random(capacity + 95) < 50; it is drawn first.
TEST_F(RepairRulesTest, RailDamageFadesByThreePerCentWhenTheDrawIsBelowFifty) {
    struct Case {
        int16_t rail;
        uint32_t draw;
        int16_t after;
    };
    const Case cases[] = {{50, 49, 48}, {50, 50, 50}, {99, 0, 96}, {10, 0, 9}, {1, 0, 0}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        Location& l = Place(5, LOC_FACTORY, 1, 100, 100);
        l.capacity = 10;
        l.railDamage = c.rail;
        Script({c.draw});
        RepairDamage();
        EXPECT_EQ(l.railDamage, c.after) << c.rail << " " << c.draw;
        ASSERT_EQ(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 105u);
    }
}

// Campaigns of 50 days or more repair; shorter ones only age the intelligence.
TEST_F(RepairRulesTest, RepairsRunFromFiftyDaysOfCampaign) {
    struct Case {
        int16_t lastDay;
        int16_t damage;
    };
    const Case cases[] = {{49, 30}, {50, 29}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = c.lastDay;
        Location& l = Place(5, LOC_RADAR, 1, 100, 100);
        l.damage = 30;
        Script({0, 0});
        RepairDamage();
        EXPECT_EQ(l.damage, c.damage) << c.lastDay;
    }
}

// A reference above the true total and above 50 becomes x 0.99 when
// Random(reference + 1) > Random(200).
TEST_F(RepairRulesTest, AReferenceDecaysByOnePerCentOnItsDraw) {
    struct Case {
        int32_t reference;
        int32_t value;
        uint32_t first;
        uint32_t second;
        int32_t after;
        int32_t draws;
    };
    const Case cases[] = {
        {1000, 100, 200, 199, 990, 2}, {1000, 100, 199, 199, 1000, 2}, {51, 0, 51, 0, 50, 2},
        {50, 0, 50, 0, 50, 0},         {300, 300, 300, 0, 300, 0},     {301, 300, 300, 0, 297, 2},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        gTargetTypeReference[13] = c.reference;
        gTargetTypeValue[13] = c.value;
        Script({c.first, c.second});
        RepairDamage();
        EXPECT_EQ(gTargetTypeReference[13], c.after) << c.reference << " " << c.first;
        EXPECT_EQ(gRandom.logCount, c.draws) << c.reference;
        if (c.draws == 2) {
            EXPECT_EQ(gRandom.log[0].bound, static_cast<uint32_t>(c.reference + 1));
            EXPECT_EQ(gRandom.log[1].bound, 200u);
        }
    }
}

// A marker away from its place fades by 0.99 when Random(2000) < destruction;
// at its place it fades by 0.95 without a draw; a fire burns down by 0.99.
TEST_F(RepairRulesTest, MarkersFadeByTheirFactors) {
    struct Case {
        int32_t x;
        int16_t capacity;
        int16_t fire;
        uint32_t draw;
        int16_t destruction, damage, fireAfter;
        int32_t draws;
    };
    const Case cases[] = {
        {300, 3, 0, 49, 49, 99, 0, 1},   // away: 50 -> 49, 100 -> 99
        {300, 3, 0, 50, 50, 100, 0, 1},  // away, draw not below the destruction
        {100, 0, 0, 49, 49, 99, 0, 1},   // at a place of capacity 0: as away
        {100, 3, 0, 0, 47, 95, 0, 0},    // at its place: x 0.95
        {100, 3, 100, 0, 50, 100, 99, 0} // burning: only the fire fades
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 60;
        Place(5, LOC_FACTORY, 1, 100, 100).capacity = c.capacity;
        gMarkerCount = 1;
        gMarker[0] = {c.x, 100, 5, 50, c.fire, 100, 0, {}};
        Script({c.draw});
        RepairDamage();
        EXPECT_EQ(gMarker[0].destruction, c.destruction) << c.x << " " << c.capacity << " " << c.fire;
        EXPECT_EQ(gMarker[0].damage, c.damage) << c.x << " " << c.capacity << " " << c.fire;
        EXPECT_EQ(gMarker[0].fire, c.fireAfter);
        EXPECT_EQ(gRandom.logCount, c.draws);
        if (c.draws == 1) {
            EXPECT_EQ(gRandom.log[0].bound, 2000u);
        }
    }
}

// Reported damage falls by 1 while reported - service - true damage exceeds
// the recon age / 5 (the age counted up first); the same for rail damage.
TEST_F(RepairRulesTest, ReportedDamageDriftsWhileTheGapExceedsAFifthOfTheAge) {
    struct Case {
        int16_t ageBefore;
        int16_t reported, service, damage;
        int16_t reportedRail, rail;
        int16_t reportedAfter, reportedRailAfter;
    };
    const Case cases[] = {
        {49, 21, 0, 10, 21, 10, 20, 20}, // age 50: a = 10, gap 11 shrinks
        {49, 20, 0, 10, 20, 10, 20, 20}, // gap 10 stays
        {54, 21, 0, 10, 21, 10, 21, 21}, // age 55: a = 11
        {44, 20, 0, 10, 20, 10, 19, 19}, // age 45: a = 9
        {0, 30, 10, 10, 0, 0, 29, 0},    // service damage counts in the gap
        {0, 30, 20, 10, 0, 0, 30, 0},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gLastDay = 10;
        Location& l = Place(5, LOC_FACTORY, 1, 100, 100);
        l.reconAge = c.ageBefore;
        l.reportedDamage = c.reported;
        l.serviceDamage = c.service;
        l.damage = c.damage;
        l.reportedRailDamage = c.reportedRail;
        l.railDamage = c.rail;
        RepairDamage();
        EXPECT_EQ(l.reconAge, c.ageBefore + 1);
        EXPECT_EQ(l.reportedDamage, c.reportedAfter) << c.ageBefore << " " << c.reported;
        EXPECT_EQ(l.reportedRailDamage, c.reportedRailAfter) << c.ageBefore << " " << c.reportedRail;
    }
}

// At its place a marker of destruction 100 and damage 200 keeps 95 and 190 (x 0.95, truncated).
TEST_F(RepairRulesTest, AMarkerAtItsPlaceKeepsNinetyFivePerCent) {
    ClearEconomyTables();
    gLastDay = 60;
    Place(5, LOC_FACTORY, 1, 100, 100).capacity = 3;
    gMarkerCount = 1;
    gMarker[0] = {100, 100, 5, 100, 0, 200, 0, {}};
    Script({0});
    RepairDamage();
    EXPECT_EQ(gMarker[0].destruction, 95);
    EXPECT_EQ(gMarker[0].damage, 190);
}
