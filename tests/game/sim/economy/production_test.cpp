/*
 * Runs the daily Production with real random draws and checks results that hold whatever is drawn,
 * or ranges wide enough for chance. Factories add devices to the pools, production lines turn
 * pooled devices into aircraft, and scheduled deliveries and ground equipment come on top. A works
 * depends on a rail area, so the search for the nearest one is tested as well, both by a plain
 * scan and through a held list. The pools are shared tables and keep their contents from one
 * Production call to the next.
 */
#include "game/sim/economy/production.h"

#include <iterator>
#include <vector>

#include "economy_fixture.h"

class ProductionTest : public EconomyTest {
  protected:
    // Area 1 lies 10 from where Works puts a factory, and its capacity of 10 is enough for any
    // minimum the daily draw can ask.
    void SetUp() override {
        EconomyTest::SetUp();
        Rail(1, 100, 100, 10);
        Dev(30, DEV_FACTORY_MACHINE);
    }
    static Location& Rail(int32_t i, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, LOC_AREA, 1, x, y);
        l.capacity = capacity;
        return l;
    }
    // One slot with 2 machines, so a producing day adds exactly 2 of device 30.
    static Location& Works(int32_t i, int16_t damage) {
        Location& l = Place(i, 17, 1, 110, 100);
        l.capacity = 10;
        l.damage = damage;
        l.deviceSlot[0] = 30;
        l.deviceCount[0] = 2;
        return l;
    }
    // Days (of 400) on which the works produced.
    static int32_t ProducingDays(int32_t days) {
        int32_t n = 0;
        for (int32_t d = 0; d < days; ++d) {
            // Compared with the same day's start, so the count is right even if the pool was not
            // empty before.
            const int32_t before = gDevicePool[30];
            Production();
            n += gDevicePool[30] > before;
        }
        return n;
    }
};

TEST_F(ProductionTest, FactoriesProduceBelowFiftyDamageWithoutDelayOrRetooling) {
    Works(20, 49);
    // Damage 49 is beaten by 50 of the 100 possible draws, which gives about 195 days in 400; the
    // limit of 50 leaves wide room for chance.
    EXPECT_GT(ProducingDays(400), 50);
    gDevicePool[30] = 0;
    Works(20, 50);
    EXPECT_EQ(ProducingDays(100), 0);
    // The delay must hold through all 100 calls, because Production does not run it down itself.
    Works(20, 0).delay = 3;
    EXPECT_EQ(ProducingDays(100), 0);
    Works(20, 0).slotOutput[0] = 2;
    EXPECT_EQ(ProducingDays(100), 0);
    // Without a rail area to serve it nothing leaves the works.
    gLocation[1].type = LOC_FACTORY;
    Works(20, 0);
    EXPECT_EQ(ProducingDays(100), 0);
}

TEST_F(ProductionTest, AnUndamagedWorksProducesAlmostEveryDay) {
    Works(20, 0);
    const int32_t days = ProducingDays(1000);
    // (99/100)^2 x (119/120)^2: about 967 in 1,000.
    EXPECT_GT(days, 940);
    // The spread over 1,000 days is about 6 days, so both limits lie some four standard deviations
    // from the mean.
    EXPECT_LT(days, 990);
    EXPECT_EQ(gDevicePool[30], 2 * days);
}

TEST_F(ProductionTest, NearestRailAreaByDistanceAndCapacity) {
    Rail(2, 140, 100, 30);
    Rail(3, 100, 120, 2);
    Place(4, LOC_PRIMARY_AIRFIELD, 1, 100, 110);
    // Area 1: 10 + 15 - 10 = 15; area 2: 41 + 15 - 30 = 26; area 3: 10 + 15 - 2 = 23.
    EXPECT_EQ(FindNearestRailArea(4, 1), 1);
    // A minimum of 11 rules out area 1 with capacity 10 and area 3 with 2, so the worst score
    // wins; a minimum of 31 leaves nobody.
    EXPECT_EQ(FindNearestRailArea(4, 11), 2);
    EXPECT_EQ(FindNearestRailArea(4, 31), -1);
    gLocation[1].delay = 1;
    // With area 1 delayed, area 3 wins with 23 against 26.
    EXPECT_EQ(FindNearestRailArea(4, 1), 3);
}

TEST_F(ProductionTest, AFarAreaWinsOnCapacityAndTheFirstOfEqualScoresStays) {
    // Area 1 scores 15 from the place; each case adds one area 100 miles east or north.
    struct Case {
        int16_t x, y, capacity;
        int32_t nearest;
    } cases[] = {
        {200, 110, 101, 5}, {100, 210, 101, 5}, // 100 + 15 - 101 = 14
        {200, 110, 100, 1},                      // 15: a tie keeps the lower slot
        {200, 110, 116, 1},                      // below 0: never
        {199, 110, 114, 5},                      // 99 + 15 - 114 = 0
    };
    for (const Case& c : cases) {
        Rail(5, c.x, c.y, c.capacity);
        Place(4, LOC_PRIMARY_AIRFIELD, 1, 100, 110);
        EXPECT_EQ(FindNearestRailArea(4, 1), c.nearest) << c.x << "," << c.y << " " << c.capacity;
        // The list lives until the end of the loop body, so the same question is asked once by
        // scan and once through the list.
        const ScopedRailAreaList held;
        EXPECT_EQ(FindNearestRailArea(4, 1), c.nearest) << c.x << "," << c.y << " " << c.capacity << ", held";
    }
}

// Of equal scores the held list's first wins, wherever the areas lie along x
// and whatever order the pass gave its places in.
TEST_F(ProductionTest, OfEqualScoresTheFirstInTheHeldListWins) {
    Place(4, LOC_PRIMARY_AIRFIELD, 1, 300, 110);
    Rail(2, 280, 110, 10); // 20 + 15 - 10 = 25, west
    Rail(3, 320, 110, 10); // 25, east
    Rail(5, 300, 131, 11); // 21 + 15 - 11 = 25, north
    Rail(6, 200, 110, 90); // 100 + 15 - 90 = 25, far west
    // About 307 away, this area scores about 320 and is chosen only when it stands alone.
    Rail(7, 400, 400, 2);
    // Takes the fixture's own area away, so just the areas laid here compete.
    gLocation[1] = {};
    EXPECT_EQ(FindNearestRailArea(4, 1), 2);
    struct Case {
        std::vector<int16_t> places;
        int32_t nearest;
    } const cases[] = {{{2, 3, 5, 6, 7}, 2}, {{7, 6, 5, 3, 2}, 6}, {{3, 2}, 3}, {{7, 5, 3}, 5}, {{7}, 7}, {{}, -1}};
    // The order given decides the tie, not the slot number: 7, 6, 5, 3, 2 yields 6. An empty list
    // yields -1 and does not fall back to a scan.
    for (const Case& c : cases) {
        const ScopedRailAreaList held(c.places.data(), c.places.size());
        EXPECT_EQ(FindNearestRailArea(4, 1), c.nearest) << c.places.size() << " first " << (c.places.empty() ? 0 : c.places[0]);
    }
}

TEST_F(ProductionTest, AHeldListAnswersAsAFreshScanAfterEveryChangeBetweenHolds) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas capture nothing and change the
        // shared table directly.
        void (*change)();
    } cases[] = {
        {"nothing", [] {}},
        {"the nearest area moves away", [] { gLocation[1].x = 400; }},
        {"an area grows", [] { gLocation[2].capacity = 60; }},
        {"the nearest area is out of service", [] { gLocation[1].delay = 2; }},
        {"the nearest area changes hands", [] { gLocation[1].side = 0; }},
        {"a new area opens beside the place", [] { Rail(5, 100, 111, 10); }},
        {"the place moves", [] { gLocation[4].y = 500; }},
        {"the area stops being one", [] { gLocation[1].type = LOC_FACTORY; }},
    };
    for (const Case& c : cases) {
        // Slot 5 is cleared too, because one of the changes opens an area there that would
        // otherwise carry over to the next case.
        for (int32_t i = 1; i <= 5; ++i)
            gLocation[i] = {};
        Rail(1, 100, 100, 10);
        Rail(2, 140, 100, 30);
        Rail(3, 100, 120, 2);
        Place(4, LOC_PRIMARY_AIRFIELD, 1, 100, 110);
        {
            // The block ends this hold before the change is made; the test is about changes
            // between holds, not during one.
            const ScopedRailAreaList held;
            EXPECT_EQ(FindNearestRailArea(4, 2), 1) << c.what;
        }
        c.change();
        // Asked with no list held and after the change, so it is the answer that both lists below
        // must repeat.
        const int32_t fresh = FindNearestRailArea(4, 2);
        {
            const ScopedRailAreaList held;
            EXPECT_EQ(FindNearestRailArea(4, 2), fresh) << c.what;
        }
        // A list made from a pass's own places, the place itself among them.
        const int16_t places[] = {1, 2, 3, 4, 5};
        // Place 4 is an airfield and the very place asked about, so the list has to pass over
        // entries that are not rail areas.
        const ScopedRailAreaList fromPlaces(places, std::size(places));
        EXPECT_EQ(FindNearestRailArea(4, 2), fresh) << c.what << ", from the places";
    }
}

TEST_F(ProductionTest, ProductionLinesUseTheirPartsAndNeverOverdraw) {
    Type(5, CLASS_FIGHTER);
    gPlaneType[5].availYear = 40;
    gProductionLine[5] = {5, 30, 31, 32, 3};
    gDevicePool[30] = 1000;
    gDevicePool[31] = 1000;
    // Part B runs 20, 17, 14, 11, each above 8, the most that 3 + Random(6) can reach, so four
    // aircraft are certain. At 8 and at 5 the draw decides, and at 2 the line must stop.
    gDevicePool[32] = 20;
    gDayOfMonth = 1;
    gYear = 42; // no scheduled deliveries on odd days before 1943
    Production();
    const int32_t built = gPlanePool[5];
    EXPECT_GE(built, 1);
    EXPECT_LE(built, 6); // part B runs out: 20 units, 3 a plane, more than 3 + Random(6) left
    EXPECT_EQ(gDevicePool[32], 20 - 3 * built);
    EXPECT_GE(gDevicePool[32], 0);
    EXPECT_EQ(gDevicePool[31], 1000 - built);
    EXPECT_EQ(gPlanesReceived[5], built);
}

TEST_F(ProductionTest, ATypeInDevelopmentMovesItsServiceDateEarlier) {
    gYear = 44;
    gMonth = 9;
    gDayOfMonth = 1;
    Type(6, CLASS_FIGHTER);
    gPlaneType[6].availYear = 44;
    gPlaneType[6].availMonth = 12;
    // Three months ahead the limit is (3 + 3) x 33 = 198. One aircraft makes it 199, which is
    // above, and 33 x 3 + 100 = 199 is taken off, leaving 0.
    gPlaneType[6].developPoints = 198;
    gProductionLine[6] = {6, 30, 31, 32, 0};
    gDevicePool[30] = 1; // one aircraft's work at most
    gDevicePool[31] = gDevicePool[32] = 1000;
    // With one machine the line starts only on a draw of 0, one day in six, so the day is
    // repeated; 50 days without a start happen about once in 9,000 runs.
    for (int32_t k = 0; k < 50 && gDevicePool[30] == 1; ++k)
        Production();
    ASSERT_EQ(gDevicePool[30], 0);
    EXPECT_EQ(gPlaneType[6].availMonth, 11);
    EXPECT_EQ(gPlaneType[6].developPoints, 0);
    // The aircraft built went into development, not into the pool.
    EXPECT_EQ(gPlanePool[6], 0);
}

TEST_F(ProductionTest, ScheduledDeliveriesByYearEndDateAndClass) {
    Type(7, CLASS_FIGHTER).yearOutput[3] = 4; // 1943
    // This output would show up in the 1944 case if the end date in June 1943 were not observed.
    gPlaneType[7].yearOutput[4] = 6;          // 1944
    gPlaneType[7].availYear = 40;
    gPlaneType[7].endMonth = 6;
    gPlaneType[7].endYear = 43;
    Type(8, CLASS_ELECTRONIC_WARFARE).yearOutput[3] = 3;
    gPlaneType[8].availYear = 40;
    // Has an output for 1943 and still receives nothing, as deliveries stop short of type 499.
    Type(499, CLASS_FIGHTER).yearOutput[3] = 3;
    struct Case {
        int16_t year, month, day;
        int32_t type7, type8, type499;
    };
    const Case cases[] = {
        {43, 6, 3, 4, 0, 0},  // 1943 on: every day
        {43, 6, 7, 4, 3, 0},  // the class-7 type on day mod 6 = 1
        {43, 7, 2, 0, 0, 0},  // past the end month
        {44, 1, 2, 0, 0, 0},  // a later year
        {40, 8, 13, 0, 0, 0}, // odd days bring nothing before 1943, so class 7 never
        {40, 8, 14, 0, 0, 0}, // even day, but not day mod 6 = 1
    };
    for (const Case& c : cases) {
        gYear = c.year;
        gMonth = c.month;
        gDayOfMonth = c.day;
        // Each case looks at a single day, so the deliveries of the one before must not add up.
        gPlanePool[7] = gPlanePool[8] = gPlanePool[499] = 0;
        Production();
        EXPECT_EQ(gPlanePool[7], c.type7) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(gPlanePool[8], c.type8) << c.year << "/" << c.month << "/" << c.day;
        EXPECT_EQ(gPlanePool[499], 0);
    }
}

TEST_F(ProductionTest, GroundEquipmentJoinsThePools) {
    gDevice[61].loadCost = 10;
    gDeviceTransit[61] = 5;
    gDevicePool[100] = 20;
    gDevicePool[62] = -4;
    gDevicePool[98] = 7;
    gDevicePool[99] = 9;
    Production();
    // The transit of 5 arrives whole, plus a draw of 1 to 5 times 20 / 10, so between 2 and 10
    // more.
    EXPECT_GE(gDevicePool[61], 5 + 2);
    EXPECT_LE(gDevicePool[61], 5 + 10);
    EXPECT_EQ(gDeviceTransit[61], 0);
    // A pool below zero is brought up to 0.
    EXPECT_EQ(gDevicePool[62], 0);
    EXPECT_EQ(gDevicePool[90], 7);
    EXPECT_EQ(gDevicePool[91], 9);
    EXPECT_EQ(gDevicePool[98] + gDevicePool[99] + gDevicePool[100], 0);
}

TEST_F(ProductionTest, UpgradingASlotRetoolsIt) {
    Location& w = Works(20, 0);
    w.deviceCount[0] = 4;
    Dev(31, DEV_FACTORY_MACHINE);
    UpgradeFactoryDevice(20, 0, 31);
    EXPECT_EQ(w.deviceSlot[0], 31);
    // Four machines at 5 days each.
    EXPECT_EQ(w.slotOutput[0], 20);
    UpgradeFactoryDevice(20, 10, 31); // no such slot
}
