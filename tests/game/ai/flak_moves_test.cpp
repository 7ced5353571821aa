#include "game/ai/flak_moves.h"

#include "ai_fixture.h"

namespace {

class FlakTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        Dev(61, DEV_FLAK, 3000);
        for (int32_t d = 62; d <= 64; ++d)
            Dev(d, DEV_FLAK, 10000);
        Dev(65, DEV_FLAK, 26000);
        Dev(66, DEV_FLAK, 30000);
        Dev(70, DEV_BALLOON, 5000);
        gFlakPriorityType = 30;
    }
    static void Stock(int32_t n) {
        for (int32_t d : {61, 62, 63, 64, 65, 66, 70})
            gDevicePool[d] = n;
    }
};

TEST_F(FlakTest, AFullStockTopsAPlaceUpInSteps) {
    gYear = 43;
    gDay = 3; // odd: the walk starts at 1 and, with day mod 4 = 3, steps by one
    Stock(1000);
    Site(10, 14, 1, 100, 100, -1).capacity = 1; // a power plant far from any attacker field
    AIFlakMove43(100);
    // Strength 4 (w 1 above the type's value share 0): heavy 24, medium 48, light 8, balloons 24 / 2.
    struct Want {
        int32_t device, count;
    } const wants[] = {{65, 6}, {66, 8}, {64, 12}, {63, 3}, {62, 23}, {61, 8}, {70, 4}};
    for (const Want& w : wants) {
        EXPECT_EQ(Machines(10, w.device), w.count) << w.device;
        EXPECT_EQ(gDevicePool[w.device], 1000 - w.count) << w.device;
    }
}

// Light flak follows the distance to the nearest attacker field (8, 16 or 31 from far to near),
// which passes keep from one to the next: a field or a place that moves is measured again.
TEST_F(FlakTest, LightFlakFollowsTheNearestAttackerFieldFromPassToPass) {
    const struct {
        const char* name;
        int16_t fieldX, placeX;
        int32_t light;
    } kCases[] = {
        {"a field far off", 900, 100, 8},
        {"the field comes near", 250, 100, 31},
        {"it stays", 250, 100, 31},
        {"the place moves off", 250, 600, 16},
        {"the field moves off too", 1250, 600, 8},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        gDay = 3;
        Stock(1000);
        Site(10, 14, 1, c.placeX, 100, -1).capacity = 1;
        Site(20, LOC_PRIMARY_AIRFIELD, 0, c.fieldX, 100, -1);
        AIFlakMove43(100);
        EXPECT_EQ(Machines(10, 61), c.light);
    }
}

TEST_F(FlakTest, HeavyFlakLeavesAPlaceHeldByTroopsStepByStep) {
    gYear = 43;
    gDay = 3;
    Stock(10);
    Location& l = Site(10, 14, 1, 100, 100, -1);
    l.capacity = 1;
    l.groundLink = -1;
    gDevicePool[65] = 0;
    l.deviceSlot[0] = 65;
    l.deviceCount[0] = 20;
    AIFlakMove43(60);
    EXPECT_EQ(Machines(10, 65), 15);
    EXPECT_EQ(gDevicePool[65], 5);
}

TEST_F(FlakTest, AHumanDefenderGetsFlakOnlyBeforeTheFirstDay) {
    gYear = 43;
    Stock(1000);
    Site(10, 14, 1, 100, 100, -1).capacity = 1;
    gControlMode = 0;
    gDay = 3;
    AIFlakMove43(100);
    EXPECT_EQ(Machines(10, 65), 0);
    gDay = 0;
    AIFlakMove43(500);
    EXPECT_GT(Machines(10, 65), 0);
}

TEST_F(FlakTest, TheSetUpVariantGivesARadarSiteStrengthFour) {
    gYear = 40;
    gDay = 1; // from place 1000 in strides of up to 2
    Stock(50);
    for (int32_t i : {1001, 1002})
        Site(i, LOC_RADAR, 1, 100, 100, -1);
    AIFlakMove(1500);
    int32_t visited = 0;
    for (int32_t i : {1001, 1002}) {
        if (Machines(i, 65) == 0) continue;
        ++visited;
        // Far from the attacker: heavy and medium 16 and light 32 / 4, balloons 32 / 2; one step of 4 each.
        for (int32_t d : {65, 62, 61, 70})
            EXPECT_EQ(Machines(i, d), 4) << i << " " << d;
    }
    EXPECT_GT(visited, 0);
}

TEST_F(FlakTest, AnAAUnitMovedBeforeTheFirstDayArrivesAtOnce) {
    Location& field = Site(20, LOC_PRIMARY_AIRFIELD, 1, 300, 400, -1);
    Location& unit = Site(50, LOC_AA_SITE, 1, 100, 100, -1);
    unit.deviceSlot[0] = 61;
    unit.deviceCount[0] = 4;
    gDay = 0;
    MoveFlakUnitTo(20);
    EXPECT_EQ(unit.x, 300);
    EXPECT_EQ(gLocationPos[50].y, 400);
    EXPECT_EQ(unit.aaSiteHost, 20);
    EXPECT_EQ(unit.delay, 0);
    EXPECT_EQ(gLocationPos[50].hidden, 1);
    EXPECT_EQ(field.aaSiteCount, 1);
}

// The units a pass moves leave the place index out of order until the pass
// ends; by then it lists the places as a fresh rebuild does.
TEST_F(FlakTest, APassThatMovesUnitsLeavesThePlaceIndexAsAFreshRebuild) {
    gYear = 43;
    gDay = 3;
    Stock(1000);
    Site(5, LOC_PRIMARY_AIRFIELD, 0, 250, 100, -1); // the attacker's field, near both
    Type(1, CLASS_FIGHTER);
    for (const int16_t f : {20, 21}) {
        Site(f, LOC_PRIMARY_AIRFIELD, 1, static_cast<int16_t>(10 * f), 200, -1);
        for (int32_t k = 0; k < 3; ++k)
            Squadron(100 + 3 * f + k, 1, 1, f); // busy fields near the attacker call for a unit
    }
    for (const int16_t u : {50, 51}) {
        Location& unit = Site(u, LOC_AA_SITE, 1, static_cast<int16_t>(900 + u), 800, -1);
        unit.deviceSlot[0] = 61; // light guns: free to go to an airfield
        unit.deviceCount[0] = 4;
    }
    RebuildLocationIndex();
    AIFlakMove43(500);
    ASSERT_EQ(gLocation[50].aaSiteHost, 20);
    ASSERT_EQ(gLocation[51].aaSiteHost, 21);
    const std::vector<uint32_t> after(gLocationByX, gLocationByX + gLocationByXCount);
    gLocationByXCount = 0; // forces a rebuild from scratch
    RebuildLocationIndex();
    EXPECT_EQ(after, std::vector<uint32_t>(gLocationByX, gLocationByX + gLocationByXCount));
}

TEST_F(FlakTest, AHeavyUnitLeavesAHomeThatCanSpareIt) {
    gDay = 5;
    Location& target = Site(20, 17, 1, 300, 400, -1);
    Location& home = Site(30, 17, 1, 100, 100, -1);
    home.damage = 70; // badly damaged: it gives its unit up
    Location& unit = Site(50, LOC_AA_SITE, 1, 100, 100, -1);
    unit.deviceSlot[0] = 65;
    unit.deviceCount[0] = 8;
    // One draw in six searches only free units, and this one guards its home.
    bool moved = false;
    for (int32_t k = 0; k < 40 && !moved; ++k) {
        home.aaSiteCount = 1;
        target.aaSiteCount = 0;
        unit.aaSiteHost = 30;
        MoveFlakUnitTo(20);
        moved = unit.aaSiteHost == 20;
        if (!moved) {
            EXPECT_EQ(unit.x, 100);
        }
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(home.aaSiteCount, 0);
    EXPECT_EQ(target.aaSiteCount, 1);
    EXPECT_EQ(unit.delay, 1);
    EXPECT_EQ(unit.x, 300);
    EXPECT_EQ(gLocationPos[50].hidden, 1);
}

TEST_F(FlakTest, LevelBomberRaidsChooseThePriorityType) {
    Type(201, CLASS_LEVEL_BOMBER);
    Type(202, CLASS_FIGHTER);
    Site(10, 17, 1, 600, 700, -1);
    Site(11, 10, 1, 100, 700, -1); // a refinery out of the counted region
    for (int32_t g : {1, 2, 3})
        Unit(g, g == 3 ? 202 : 201, 0, NAT_GERMAN);
    const int16_t targets[][2] = {{1, 10}, {2, 10}, {3, 10}, {1, 11}};
    for (int32_t r = 0; r < 4; ++r) {
        Raid& raid = gRaid[r + 1];
        raid.leadGroup = targets[r][0];
        raid.primaryTarget = targets[r][1];
        raid.targetX = gLocation[targets[r][1]].x;
        raid.targetY = gLocation[targets[r][1]].y;
    }
    ChooseFlakPriorityType();
    EXPECT_EQ(gFlakPriorityType, 17); // weight 2 twice: at least any draw of 1..4
}

// A unit counts as heavy by the device in its first slot, 65 and up; only a
// heavy unit that guards nothing goes to a place that is no airfield.
TEST_F(FlakTest, AUnitIsHeavyByTheDeviceInItsFirstSlot) {
    const struct {
        const char* name;
        int16_t first, second; // devices of slots 0 and 1, 0 empty
        bool heavy;
    } kCases[] = {
        {"device 65 first", 65, 0, true},
        {"device 66 first", 66, 61, true},
        {"device 64 first", 64, 0, false},
        {"light first, heavy second", 61, 65, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = 5;
        Site(20, 17, 1, 300, 400, -1);
        Location& unit = Site(50, LOC_AA_SITE, 1, 100, 100, -1);
        unit.deviceSlot[0] = static_cast<uint16_t>(c.first);
        unit.deviceCount[0] = 8;
        unit.deviceSlot[1] = static_cast<uint16_t>(c.second);
        unit.deviceCount[1] = c.second ? 8 : 0;
        MoveFlakUnitTo(20); // no home has a unit to spare: only free units are looked at
        EXPECT_EQ(unit.aaSiteHost, c.heavy ? 20 : 0);
        EXPECT_EQ(unit.x, c.heavy ? 300 : 100);
    }
}

// An airfield takes a unit without a heavy gun in its first slot, or one whose
// second slot holds device 63 or 64.
TEST_F(FlakTest, AnAirfieldTakesAUnitWithoutAHeavyFirstGunOrWithA63Or64Second) {
    const struct {
        const char* name;
        int16_t slots[3];
        bool goes;
    } kCases[] = {
        {"light guns", {61, 0, 0}, true},
        {"medium guns", {64, 0, 0}, true},
        {"heavy guns", {65, 0, 0}, false},
        {"heavy, then 62", {65, 62, 0}, false},
        {"heavy, then 63", {65, 63, 0}, true},
        {"heavy, then 64", {66, 64, 0}, true},
        {"heavy, light, then 63", {65, 61, 63}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = 5;
        Site(20, LOC_PRIMARY_AIRFIELD, 1, 300, 400, -1);
        Location& unit = Site(50, LOC_AA_SITE, 1, 100, 100, -1);
        for (int32_t k = 0; k < 3; ++k) {
            unit.deviceSlot[k] = static_cast<uint16_t>(c.slots[k]);
            unit.deviceCount[k] = c.slots[k] ? 4 : 0;
        }
        MoveFlakUnitTo(20);
        EXPECT_EQ(unit.aaSiteHost, c.goes ? 20 : 0);
    }
}

// A light unit leaves the place it guards for an airfield when that place has
// no air units (a city or works never has any) or has ground troops, or when
// the unit does not stand at its point.
TEST_F(FlakTest, ALightUnitLeavesAHomeWithoutAirUnitsForAnAirfield) {
    const struct {
        const char* name;
        int16_t homeType;
        bool homeHasUnits, troops, offPoint, leaves;
    } kCases[] = {
        {"a city", LOC_AREA, false, false, false, true},
        {"a works", 17, false, false, false, true},
        {"a field with units", LOC_SECONDARY_AIRFIELD, true, false, false, false},
        {"a field with units and troops", LOC_SECONDARY_AIRFIELD, true, true, false, true},
        {"a field with units, unit off its point", LOC_SECONDARY_AIRFIELD, true, false, true, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = 5;
        Type(1, CLASS_FIGHTER);
        Site(20, LOC_PRIMARY_AIRFIELD, 1, 300, 400, -1);
        Location& home = Site(30, c.homeType, 1, 100, 100, -1);
        home.aaSiteCount = 1;
        if (c.troops) home.groundLink = -1; // held by a division
        if (c.homeHasUnits) Squadron(100, 1, 1, 30);
        Location& unit = Site(50, LOC_AA_SITE, 1, c.offPoint ? 110 : 100, 100, -1);
        unit.deviceSlot[0] = 61;
        unit.deviceCount[0] = 8;
        unit.aaSiteHost = 30;
        MoveFlakUnitTo(20);
        EXPECT_EQ(unit.aaSiteHost, c.leaves ? 20 : 30);
        EXPECT_EQ(gLocation[20].aaSiteCount, c.leaves ? 1 : 0);
    }
}

} // namespace
