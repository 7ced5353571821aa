/*
 * Each test sets up a few locations, markers or target type totals, runs RepairDamage for one or
 * more nights and reads the values back. One call stands for one night, and repeated calls age the
 * reports and draw fresh repairs. gLastDay, the length of the scenario, decides whether real
 * damage is mended at all. Rules with a chance are checked by counts over many nights, the rest by
 * exact values after a single call.
 */
#include "game/sim/economy/repair.h"

#include "game/data/markers.h"
#include "economy_fixture.h"

class RepairTest : public EconomyTest {};

TEST_F(RepairTest, ShortScenariosOnlyAgeTheIntelligence) {
    gLastDay = 49;
    Location& l = Place(5, LOC_FACTORY, 1, 100, 100);
    l.damage = 30;
    l.railDamage = 20;
    l.reportedDamage = 45;
    gTargetTypeReference[1] = 500;
    gMarkerCount = 1;
    gMarker[0] = {100, 100, 5, 50, 0, 10, 0, {}};
    // Over thirty nights a repair that was merely unlikely would almost surely show, so unchanged
    // values mean no repair is tried.
    for (int32_t n = 0; n < 30; ++n)
        RepairDamage();
    EXPECT_EQ(l.damage, 30);
    EXPECT_EQ(l.railDamage, 20);
    EXPECT_EQ(gMarker[0].destruction, 50);
    EXPECT_EQ(gTargetTypeReference[1], 500);
    EXPECT_EQ(l.reconAge, 30);
    EXPECT_LT(l.reportedDamage, 45);
}

TEST_F(RepairTest, MarkersFadeAtTheirPlaceUnlessBurning) {
    Place(5, LOC_FACTORY, 1, 100, 100).capacity = 3;
    gMarkerCount = 2;
    gMarker[0] = {100, 100, 5, 50, 0, 20, 0, {}};
    gMarker[1] = {100, 100, 5, 50, 5, 20, 0, {}};
    RepairDamage();
    EXPECT_EQ(gMarker[0].destruction, 47);
    EXPECT_EQ(gMarker[0].damage, 19);
    // A fire of 5 burns down by one and holds the destruction at 50, while the marker without fire
    // loses 3.
    EXPECT_EQ(gMarker[1].destruction, 50);
    EXPECT_EQ(gMarker[1].fire, 4);
}

TEST_F(RepairTest, RepairsAreCappedByTheTypesCeiling) {
    Location& radar = Place(5, LOC_RADAR, 1, 100, 100);
    Location& aa = Place(6, LOC_AA_SITE, 1, 200, 100);
    int32_t mended = 0;
    for (int32_t n = 0; n < 200; ++n) {
        // Both values are put back each night, so the 200 nights are separate trials of one
        // night's repair. From 30 the radar mends by at most 1, from 100 the other site by at most
        // 50.
        radar.damage = 30;
        aa.damage = 100;
        RepairDamage();
        EXPECT_TRUE(radar.damage == 30 || radar.damage == 29) << radar.damage;
        EXPECT_GE(aa.damage, 50);
        mended += aa.damage < 100;
    }
    // Capacity 0: a chance of 60 in 95.
    EXPECT_GT(mended, 100);
    // 200 * 60 / 95 is about 126 nights; the bounds leave room for chance.
    EXPECT_LT(mended, 150);
}

TEST_F(RepairTest, BadValuesHealTo99) {
    Location& l = Place(5, LOC_FACTORY, 1, 100, 100);
    l.damage = -3;
    l.railDamage = 140;
    l.reportedDamage = -1;
    gLastDay = 10;
    RepairDamage();
    EXPECT_EQ(l.damage, 99);
    EXPECT_EQ(l.reportedDamage, 99);
    // Rail damage is read only after this longer scenario, and as an upper bound, since the same
    // night may also mend some of it.
    gLastDay = 60;
    RepairDamage();
    EXPECT_LE(l.railDamage, 99);
}

TEST_F(RepairTest, OverReportedDamageDriftsBackWhileTheGapExceedsAgeOverFive) {
    Location& l = Place(5, LOC_FACTORY, 1, 100, 100);
    l.reportedDamage = 10;
    gLastDay = 10;
    RepairDamage(); // age 1: gap 10 > 0
    EXPECT_EQ(l.reportedDamage, 9);
    l.reportedDamage = 10;
    // The age goes up before the comparison: 49 becomes 50, 50 / 5 is 10, and a gap of 10 does not
    // exceed 10.
    l.reconAge = 49; // age 50: a gap of 10 no longer shrinks
    RepairDamage();
    EXPECT_EQ(l.reportedDamage, 10);
}

TEST_F(RepairTest, ReferencesAbove50DecayTowardTheTrueTotal) {
    // 50 is the last value left alone, so it must come through all twenty nights unchanged.
    gTargetTypeReference[5] = 50;
    gTargetTypeReference[6] = 1000;
    gTargetTypeValue[6] = 100;
    for (int32_t n = 0; n < 20; ++n)
        RepairDamage();
    EXPECT_EQ(gTargetTypeReference[5], 50);
    EXPECT_LT(gTargetTypeReference[6], 1000);
    EXPECT_GT(gTargetTypeReference[6], 800);
}
