/*
 * Builds small maps of factories, sites and headquarters, runs the dispersal, growth or arrival
 * step on them and checks the records afterwards. The helpers return references to the live
 * records, so a test sees what a step changed without looking them up again. The year and day
 * globals select the rules and must be set before the step runs. Draws are not scripted here, so
 * tests that depend on chance accept a range of places or repeat the step up to a fixed number of
 * days.
 */
#include "game/ai/factory_moves.h"

#include "ai_fixture.h"
#include "game/ai/new_groups.h"

namespace {

constexpr int16_t kAircraftFactory = 17, kAvionicsFactory = 19, kShadowSite = 20, kBallBearings = 13;

class FactoryTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        // For a machine, penetration serves as its growth chance; 100 lets nearly every final
        // growth roll pass.
        Dev(101, DEV_FACTORY_MACHINE, 1).penetration = 100;
        Dev(141, DEV_FACTORY_MACHINE, 3).penetration = 100;
    }
    // Only slot 0 is filled. Machines and capacity are separate arguments because a factory may
    // hold more machines than its capacity, as 5 against 2 below.
    static Location& Factory(int32_t i, int16_t type, int16_t x, int16_t y, int16_t device, uint8_t machines,
                             int16_t capacity, int16_t damage) {
        Location& l = Site(i, type, 1, x, y, -1);
        l.deviceSlot[0] = static_cast<uint16_t>(device);
        l.deviceCount[0] = machines;
        l.capacity = capacity;
        l.damage = damage;
        return l;
    }
};

TEST_F(FactoryTest, AShortScenarioNeverDisperses) {
    Location& l = Factory(10, kAircraftFactory, 600, 300, 101, 4, 4, 80);
    Site(20, kShadowSite, 1, 300, 300, -1);
    gScenarioId = 105;
    gLastDay = 29;
    gDay = 10;
    MoveFactory();
    EXPECT_EQ(l.deviceCount[0], 4);
    // Only the scenario length changes, from 29 to 30 days, so the damage of 80 and the site were
    // already good enough for a move.
    gLastDay = 30;
    MoveFactory();
    EXPECT_EQ(l.deviceCount[0], 3);
}

TEST_F(FactoryTest, A1940AvionicsFactoryWaitsOutTheFirstWeek) {
    Location& l = Factory(10, kAvionicsFactory, 300, 300, 141, 3, 3, 75);
    Location& site = Site(20, kShadowSite, 1, 200, 500, -1);
    // Day 7 is the last day of waiting and day 8 the first on which a machine may go.
    gDay = 7;
    MoveFactory();
    EXPECT_EQ(l.deviceCount[0], 3);
    gDay = 8;
    MoveFactory();
    EXPECT_EQ(l.deviceCount[0], 2);
    EXPECT_EQ(l.capacity, 2);
    EXPECT_EQ(site.type, kAvionicsFactory); // by the machine's band
    EXPECT_EQ(site.deviceSlot[0], 141);
    EXPECT_EQ(site.deviceCount[0], 1);
    EXPECT_EQ(site.capacity, 1);
    // The integer division drops the remainder: 75 / 10 + 7 is 14 days.
    EXPECT_EQ(site.delay, 75 / 10 + 7);
}

// Capacity falls with each machine given up, so a capacity of 2 allows one move although five
// machines stand there and a second site is free.
TEST_F(FactoryTest, A1943FactoryOfCapacityTwoGivesUpOneMachine) {
    gYear = 43;
    Location& l = Factory(10, kAircraftFactory, 600, 300, 101, 5, 2, 70);
    Location& first = Site(20, kAircraftFactory, 1, 700, 300, -1);
    // A delay above 9000 marks a dormant site, which can take a machine; the move replaces it with
    // a real waiting time, here 7 + 30 = 37 days.
    first.delay = 9500;
    Location& second = Site(21, LOC_FACTORY, 1, 710, 300, -1);
    second.capacity = 1;
    MoveFactory();
    EXPECT_EQ(l.deviceCount[0], 4);
    EXPECT_EQ(l.capacity, 1);
    EXPECT_EQ(first.deviceCount[0], 1);
    EXPECT_EQ(first.capacity, 1);
    EXPECT_EQ(first.delay, 70 / 10 + 30);
    EXPECT_EQ(second.deviceCount[0], 0);
    EXPECT_EQ(second.type, LOC_FACTORY);
}

// With capacity 5 the same call serves both sites, one machine each, and leaves 3 machines and
// capacity 3.
TEST_F(FactoryTest, A1943FactoryGivesOneMachineToEachSite) {
    gYear = 43;
    Location& l = Factory(10, kAircraftFactory, 600, 300, 101, 5, 5, 70);
    Location& west = Site(19, kAircraftFactory, 1, 500, 300, -1); // damaged: passed over
    west.delay = 9500;
    west.damage = 10;
    Location& a = Site(20, kAircraftFactory, 1, 700, 300, -1);
    a.delay = 9500;
    Location& b = Site(21, LOC_FACTORY, 1, 710, 300, -1);
    b.capacity = 1;
    MoveFactory();
    EXPECT_EQ(west.deviceCount[0], 0);
    EXPECT_EQ(a.deviceCount[0], 1);
    EXPECT_EQ(b.deviceCount[0], 1);
    EXPECT_EQ(b.type, kAircraftFactory);
    // A plain factory keeps the capacity it had and adds the machine's point: 1 + 1.
    EXPECT_EQ(b.capacity, 2);
    EXPECT_EQ(l.deviceCount[0], 3);
    EXPECT_EQ(l.capacity, 3);
}

TEST_F(FactoryTest, ABallBearingPlantMovesTwoPointsToADormantSite) {
    gYear = 43;
    Location& l = Site(10, kBallBearings, 1, 600, 300, -1);
    l.capacity = 5;
    l.damage = 64;
    Location& site = Site(20, kBallBearings, 1, 700, 300, -1);
    // The lowest delay that still counts as dormant, since the test is for more than 9000.
    site.delay = 9001;
    MoveFactory();
    // Two points move in one step, 5 to 3; what is left is no longer above 4, so the plant cannot
    // disperse again.
    EXPECT_EQ(l.capacity, 3);
    EXPECT_EQ(site.capacity, 2);
    EXPECT_EQ(site.delay, 64 / 10 + 7);
}

TEST_F(FactoryTest, FactoriesGrowMachinesFrom1943) {
    Location& l = Factory(10, kAircraftFactory, 600, 300, 101, 1, 1, 0);
    Location& late = Factory(11, kAircraftFactory, 600, 300, 101, 1, 1, 0);
    // A factory still waiting out its delay gets no starting points and must not grow in the loop
    // below.
    late.delay = 3;
    InitFactoryGrowth();
    EXPECT_EQ(l.moveCount, 100);
    EXPECT_EQ(late.moveCount, 0);
    // One point short of a new machine, so a single successful day is enough once the year allows
    // growth.
    l.moveCount = 99;
    gYear = 42;
    GrowFactories();
    EXPECT_EQ(l.deviceCount[0], 1);
    gYear = 44;
    // Growth depends on several rolls a day, so the loop allows 50 days and stops at the first new
    // machine.
    for (int32_t day = 0; day < 50 && l.deviceCount[0] == 1; ++day)
        GrowFactories();
    EXPECT_EQ(l.deviceCount[0], 2);
    EXPECT_EQ(l.capacity, 2);
    EXPECT_EQ(l.moveCount, 0);
    EXPECT_EQ(late.deviceCount[0], 1);
}

TEST_F(FactoryTest, SmallPlantsGrowCapacityAndTheirCounterNeverWraps) {
    gYear = 44;
    Location& refinery = Site(10, 10, 1, 600, 300, -1);
    refinery.capacity = 2;
    // The largest value an 8-bit counter holds. At capacity 2 in 1944 the count must beat
    // Random(100) + 195, which can reach 294, so some days fail and the counter must then stay at
    // 255 instead of wrapping to 0.
    refinery.moveCount = 255;
    for (int32_t day = 0; day < 200 && refinery.capacity == 2; ++day) {
        GrowFactories();
        if (refinery.capacity == 2) {
            ASSERT_EQ(refinery.moveCount, 255);
        }
    }
    EXPECT_EQ(refinery.capacity, 3);
    EXPECT_EQ(refinery.moveCount, 0);
}

class NewGroupsTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        Type(1, CLASS_FIGHTER);
        HQ(503, 1, 300, 600);
        HQ(504, 1, 200, 600);
        // Three fields under 503 and one under 504, so the chosen base tells which command the
        // search used.
        for (int32_t i = 100; i < 103; ++i)
            Site(i, LOC_PRIMARY_AIRFIELD, 1, 300, 610, 503);
        Site(103, LOC_SECONDARY_AIRFIELD, 1, 200, 610, 504);
    }
    static Group& Arriving(int32_t g, uint16_t hq, uint8_t nationality) {
        Group& grp = Unit(g, 1, 1, nationality, 0);
        grp.hq = hq;
        // Groups are placed once their delay is below 2, so 1 makes this one due at the next call.
        grp.arrivalDelay = 1;
        return grp;
    }
};

TEST_F(NewGroupsTest, AnArrivingGroupGetsAFieldOfItsCommand) {
    Group& g = Arriving(10, 503, NAT_BRITISH);
    AddNewGroups();
    // The search starts at random, so any of the three fields under 503 is a right answer.
    EXPECT_GE(g.base, 100);
    EXPECT_LE(g.base, 102);
    EXPECT_EQ(g.arrivalDelay, 0);
    EXPECT_EQ(gLocation[g.base].groupCount, 1);
}

TEST_F(NewGroupsTest, ANonCommandHeadquartersFallsBackByNationality) {
    Site(50, LOC_AREA, 1, 250, 600, 504); // its own "headquarters" is a town
    struct Case {
        // A base of -1 stands for any field under 503, where the draws decide which one is taken.
        uint8_t nationality;
        int16_t base;
    } const cases[] = {{7, 103}, {17, -1}}; // Polish to 504; one past the table with the British to 503
    for (const Case& c : cases) {
        Group& g = Arriving(10, 50, c.nationality);
        AddNewGroups();
        if (c.base >= 0) {
            EXPECT_EQ(g.base, c.base) << int(c.nationality);
        } else {
            EXPECT_GE(g.base, 100) << int(c.nationality);
            EXPECT_LE(g.base, 102) << int(c.nationality);
        }
        // Group 10 is used again for the next case, so its place on this field is given back.
        gLocation[g.base].groupCount = 0;
    }
    EXPECT_EQ(NewGroupHQ(NAT_AMERICAN), 503);
    gYear = 43;
    // From 1943 the Americans have their own command, nationalities below 5 use a table, and the
    // rest, even a number as far out as 200, get 2519.
    EXPECT_EQ(NewGroupHQ(NAT_AMERICAN), 2536);
    EXPECT_EQ(NewGroupHQ(2), 507);
    EXPECT_EQ(NewGroupHQ(200), 2519);
}

TEST_F(NewGroupsTest, AGroupWhoseHeadquartersIsOffTheMapWaits) {
    // An x of 0 puts this headquarters off the map, while its y is an ordinary one.
    HQ(505, 1, 0, 600);
    Group& off = Arriving(10, 505, NAT_BRITISH);
    Group& beyond = Arriving(11, 503, NAT_BRITISH);
    gMapBounds = {0, 0, 250, 700}; // 503 lies past the right edge
    Group& far = Arriving(12, 7000, NAT_BRITISH);
    AddNewGroups();
    for (const Group* g : {&off, &beyond, &far}) {
        // The delay of 999 parks the group, and the base stays at the 0 it arrived with.
        EXPECT_EQ(g->arrivalDelay, 999);
        EXPECT_EQ(g->base, 0);
    }
    // A second call must leave the group parked, because 999 is far from the delay below 2 that
    // placement needs.
    AddNewGroups();
    EXPECT_EQ(off.base, 0);
}

} // namespace
