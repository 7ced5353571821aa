// The attacker commands' targeting rules: which types a command may be set
// on, how the damage of a type is weighed from each side's view, the control
// of sub-commands and the cancelling of a command's raids.
#include <gtest/gtest.h>

#include "game/ai/hq_targets.h"
#include "game/ai/raid_build_common.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

// Drives the targeting helpers against small hand-built maps and compares their answers with
// figures worked out by hand. Places, groups, raids and the current scenario, year and side are
// globals, so a test fills them first and then calls the helper, which takes no map or viewpoint
// as an argument. The damage tests switch gCurrentSide between calls to get both views of the same
// places. The raid tests build on a second fixture that books three raids before each test.
class HqTargetsTest : public AiTest {};

TEST_F(HqTargetsTest, TargetTypesFollowTheScenarioTheGroundWarAndTheCommand) {
    struct Case {
        uint16_t scenario;
        int32_t hq, type;
        bool allowed;
    };
    // Rows differ in one input where they can, so a failure points at the rule: 2501 may take type
    // 28 in scenario 0 but not in 105, and type 27 is open to 2502 but closed to 2501 in the same
    // scenario.
    const Case cases[] = {
        {0, 2501, 23, true},   {102, 2501, 23, false}, {110, 2501, 29, false}, {108, 2501, 29, true},
        {0, 2501, 27, false},  {0, 2534, 27, false},   {0, 2536, 27, true},    {0, 2502, 27, true},
        {0, 2502, 28, false},  {0, 2520, 28, false},   {0, 2501, 28, true},    {0, 2531, 28, false},
        {0, 2531, 27, false},  {0, 2531, 30, true},    {105, 2502, 27, false}, {105, 2501, 28, false},
        {101, 2536, 27, true}, {0, 2501, 25, true},
    };
    gYear = 44;
    for (const Case& c : cases) {
        gScenarioId = c.scenario;
        EXPECT_EQ(TargetAllowed(c.hq, c.type), c.allowed) << c.scenario << " " << c.hq << " " << c.type;
    }
}

TEST_F(HqTargetsTest, TypeDamageWeighsCapacityAndTheDamageEachSideKnows) {
    // Two airfields: the defender sees service damage, the attacker what recon reported.
    Location& a = Place(10, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
    // The plain damage values are decoys: weighing 10 and 90 instead of the service damage 50 and
    // 10 would give the defender 30, not 40.
    a.capacity = 300, a.serviceDamage = 50, a.damage = 10, a.reportedCapacity = 300, a.reportedDamage = 20;
    Location& b = Place(11, LOC_PRIMARY_AIRFIELD, 1, 120, 100);
    b.capacity = 100, b.serviceDamage = 10, b.damage = 90, b.reportedCapacity = 0, b.reportedDamage = 80;
    // Not yet in the war: counts for neither.
    Location& c = Place(12, LOC_PRIMARY_AIRFIELD, 1, 140, 100);
    c.capacity = 1000, c.serviceDamage = 100, c.reportedCapacity = 1000, c.delay = 5;
    gCurrentSide = 1;
    // The mean is weighted by capacity: 1,600,000 / 40,000 = 40. An unweighted mean of 50 and 10
    // would be 30.
    EXPECT_EQ(GetTargetTypeDamage(LOC_PRIMARY_AIRFIELD), (300 * 50 + 100 * 10) * 100 / (400 * 100));
    gCurrentSide = 0;
    EXPECT_EQ(GetTargetTypeDamage(LOC_PRIMARY_AIRFIELD), 20) << "an unreported place is left out";

    // A city counts by its size; as a railyard it counts its rail damage.
    Location& city = Place(20, LOC_AREA, 1, 200, 200, 400);
    city.capacity = 50, city.damage = 25, city.railDamage = 60, city.reportedCapacity = 50;
    city.reportedDamage = 30, city.reportedRailDamage = 40;
    gCurrentSide = 1;
    EXPECT_EQ(GetTargetTypeDamage(LOC_AREA), 25);
    EXPECT_EQ(GetTargetTypeDamage(LOC_RAILYARD), 60);
    gCurrentSide = 0;
    EXPECT_EQ(GetTargetTypeDamage(LOC_AREA), 30);
    EXPECT_EQ(GetTargetTypeDamage(LOC_RAILYARD), 40);
    // With no place of the type the total weight is zero, so this also covers the division that
    // has nothing to divide by.
    EXPECT_EQ(GetTargetTypeDamage(LOC_OIL_REFINERY), 0) << "no place of the type";
}

TEST_F(HqTargetsTest, TypeDamageOfManyLargePlacesDoesNotWrap) {
    // One place contributes 32000 x 75 x 100 = 240,000,000 once scaled to per cent, so nine of
    // them already exceed a signed 32-bit sum. Equal damage everywhere keeps the expected mean at
    // exactly 75.
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        l.type = LOC_OIL_REFINERY;
        l.side = 1;
        l.capacity = 32000;
        l.damage = 75;
    }
    gCurrentSide = 1;
    EXPECT_EQ(GetTargetTypeDamage(LOC_OIL_REFINERY), 75);
}

TEST_F(HqTargetsTest, CountsTheDefendersPlacesOfATypeAndThoseReportedHit) {
    Place(10, LOC_OIL_STORAGE, 1, 10, 10).reportedDamage = 5;
    Place(11, LOC_OIL_STORAGE, 1, 20, 10);
    Place(12, LOC_OIL_STORAGE, 1, 30, 10).reportedRailDamage = 1;
    Place(13, LOC_OIL_STORAGE, 0, 40, 10).reportedDamage = 5; // the attacker's own
    Place(14, LOC_OIL_STORAGE, 1, 50, 10).delay = 3;          // not yet in the war
    // Starts at -1 so that a call which leaves the output alone is noticed; the second query must
    // likewise overwrite the 2 left by the first.
    int32_t damaged = -1;
    EXPECT_EQ(CountTargetsOfType(LOC_OIL_STORAGE, &damaged), 3);
    EXPECT_EQ(damaged, 2);
    EXPECT_EQ(CountTargetsOfType(LOC_OIL_REFINERY, &damaged), 0);
    EXPECT_EQ(damaged, 0);
}

TEST_F(HqTargetsTest, TwoDigitsOfTheTypeName) {
    struct Case {
        int32_t n;
        const char *tens, *units;
    };
    // The tens text is n / 10 and may run to two digits (123 gives "12" and "3"), hence its larger
    // buffer; a negative number reads as 0.
    for (const Case& c : {Case{5, "0", "5"}, Case{27, "2", "7"}, Case{30, "3", "0"}, Case{-1, "0", "0"},
                          Case{100, "10", "0"}, Case{123, "12", "3"}}) {
        char tens[8] = "x", units[2] = "y";
        TwoDigitText(c.n, tens, units);
        EXPECT_STREQ(tens, c.tens) << c.n;
        EXPECT_STREQ(units, c.units) << c.n;
    }
}

TEST_F(HqTargetsTest, SubCommandsTakeTheirCommandsControl) {
    HQ(2501, 0, 400, 600);
    Site(2502, LOC_HQ, 0, 410, 600, 2501);
    Site(2503, LOC_HQ, 0, 420, 600, 2501);
    HQ(2506, 0, 300, 700);
    Site(2507, LOC_HQ, 0, 310, 700, 2506);
    Site(2610, LOC_PRIMARY_AIRFIELD, 0, 420, 610, 2501); // not a command
    // Everything starts under computer control, so a 0 found on a sub-command afterwards can only
    // have come from SetSubHQControl.
    for (const int32_t h : {2501, 2502, 2503, 2506, 2507, 2610})
        gHQDoctrine[h].computerControl = 1;
    gHQDoctrine[2501].computerControl = 0;
    SetSubHQControl(2501);
    EXPECT_EQ(gHQDoctrine[2502].computerControl, 0);
    EXPECT_EQ(gHQDoctrine[2503].computerControl, 0);
    EXPECT_EQ(gHQDoctrine[2507].computerControl, 1) << "another command's";
    EXPECT_EQ(gHQDoctrine[2610].computerControl, 1);
    EXPECT_EQ(gHQDoctrine[2506].computerControl, 1);
}

// Raid 2 separates the two ways a raid can belong to a command: its lead group 12 answers to 2514
// but flies from 2602, a field of 2506. Raid 3 shares that field with a group of 2506 itself, and
// raid 1 is wholly 2501's.
class CancelRaidsTest : public HqTargetsTest {
  protected:
    void SetUp() override {
        HqTargetsTest::SetUp();
        HQ(2501, 0, 400, 600);
        HQ(2506, 0, 300, 700);
        HQ(2514, 0, 310, 800);
        Site(2601, LOC_PRIMARY_AIRFIELD, 0, 410, 610, 2501);
        Site(2602, LOC_PRIMARY_AIRFIELD, 0, 310, 710, 2506);
        Type(250, CLASS_LEVEL_BOMBER);
        // The night bombers of 2514 fly from a field of Luftflotte 3.
        Lead(1, 11, 2601);
        Lead(2, 12, 2602);
        Lead(3, 13, 2602);
        gGroup[11].hq = 2501;
        gGroup[12].hq = 2514;
        gGroup[13].hq = 2506;
    }
    void Lead(int32_t r, int32_t g, int16_t base) {
        Squadron(g, 250, 0, base, 0);
        for (int32_t k = 0; k < 6; ++k)
            PlaneOf(g, PLANE_READY, g * 10 + k);
        // The tally has to follow the creation of the planes and precede the booking, which draws
        // on the group's ready planes.
        TallyGroupPlanes(g);
        gRaid[r] = {};
        // Set after the raid is cleared, which would otherwise wipe it; Booked() reads this field,
        // and a value below 1 means the raid is gone.
        gRaid[r].leadGroup = static_cast<int16_t>(g);
        BookGroupIntoRaid(g, r, MISSION_BOMBING, 0, 0);
    }
    static bool Booked(int32_t r) { return gRaid[r].leadGroup >= 1; }
};

TEST_F(CancelRaidsTest, TheNightCommandCancelsTheRaidsOfItsGroupsWhereverTheyAreBased) {
    // Without this precondition the closing check for six ready planes would also pass if the
    // booking had never taken them.
    ASSERT_EQ(PlanesByStatus(gGroup[12], 6), 0) << "the planes are booked";
    CancelHQRaids(2514);
    EXPECT_FALSE(Booked(2));
    EXPECT_TRUE(Booked(1));
    // Raid 3 leaves from the same field as raid 2, so its survival shows that 2514's raids are
    // found by the lead group's command and not by the base.
    EXPECT_TRUE(Booked(3));
    EXPECT_NE(gGroup[12].raid[0], 2);
    EXPECT_EQ(PlanesByStatus(gGroup[12], 6), 6) << "the planes are ready again";
}

TEST_F(CancelRaidsTest, ACommandCancelsTheRaidsLedFromItsBases) {
    CancelHQRaids(2506);
    // Group 12 answers to 2514, so here the base alone decides.
    EXPECT_FALSE(Booked(2)) << "led from a field of the command";
    EXPECT_FALSE(Booked(3));
    EXPECT_TRUE(Booked(1));
    CancelHQRaids(2501);
    EXPECT_FALSE(Booked(1));
}


// A type's damage in whole per cent of what it weighs: a wrecked place is 100;
// troops counted in a region weigh their capacity and add capacity x damage /
// 100 (10 x 55 / 100 = 5, so 5 x 100 / 10 = 50), read from the defender's side.
TEST_F(HqTargetsTest, TypeDamageInWholePerCentAndTroopsInARegion) {
    gYear = 44;
    gCurrentSide = 1;
    Location& wrecked = Place(10, LOC_OIL_REFINERY, 1, 100, 100);
    // The small odd capacity exposes a division made too early: 100 / 7 x 7 would give 98.
    wrecked.capacity = 7, wrecked.damage = 100;
    EXPECT_EQ(GetTargetTypeDamage(LOC_OIL_REFINERY), 100);

    Location& troops = Place(30, LOC_TROOPS, 1, 800, 800);
    troops.capacity = 10, troops.damage = 55;
    // The place is of type LOC_TROOPS and matches the region type only through where it stands;
    // were it outside, the damage checks below would fail for the wrong reason.
    ASSERT_TRUE(IsTargetOfType(30, LOC_REGION_AVALANCHE));
    EXPECT_EQ(GetTargetTypeDamage(LOC_REGION_AVALANCHE), 50);
    troops.capacity = 20; // 20 x 55 / 100 = 11, 11 x 100 / 20 = 55
    EXPECT_EQ(GetTargetTypeDamage(LOC_REGION_AVALANCHE), 55);
}

} // namespace
