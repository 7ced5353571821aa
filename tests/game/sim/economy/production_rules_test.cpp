// The daily production with its draws fixed: the factory chances against
// damage, rail damage and shortfalls, the line loop, development, the
// delivery calendar and the ground equipment.
#include "game/sim/economy/production.h"

#include "scripted_draws_fixture.h"

class ProductionRulesTest : public ScriptedEconomyTest {
  protected:
    // No place but those a case lays: empty slots are of no type.
    static void NoPlaces() {
        ClearEconomyTables();
        for (Location& l : gLocation)
            l.type = -1;
    }
    static Location& Rail(int32_t i, int16_t capacity, int16_t railDamage) {
        Location& l = Place(i, LOC_AREA, 1, 100, 100);
        l.capacity = capacity;
        l.railDamage = railDamage;
        return l;
    }
    // A works with one machine slot of 4 machines (device 30).
    static Location& Works(int32_t i, int16_t type, int16_t damage) {
        Dev(30, DEV_FACTORY_MACHINE);
        Location& l = Place(i, type, 1, 110, 100);
        l.capacity = 10;
        l.damage = damage;
        l.deviceSlot[0] = 30;
        l.deviceCount[0] = 4;
        return l;
    }
};

// A machine slot produces when Random(100) > damage, Random(100) > rail
// damage, Random(120) > aluminium shortfall and Random(120) > ball-bearing
// shortfall; only aircraft factories feel the shortfalls.
TEST_F(ProductionRulesTest, AMachineSlotProducesWhenEachDrawBeatsItsHindrance) {
    struct Case {
        const char* what;
        int16_t type, damage, rail;
        int32_t aluminium, bearings; // shortfalls
        uint32_t d1, d2, d3, d4;
        int32_t made;
    };
    const Case cases[] = {
        {"damage 10, draw 11", 17, 10, 0, 0, 0, 11, 1, 1, 1, 4},
        {"damage 10, draw 10", 17, 10, 0, 0, 0, 10, 1, 1, 1, 0},
        {"damage 49 still works", 17, 49, 0, 0, 0, 50, 1, 1, 1, 4},
        {"rail 20, draw 21", 17, 0, 20, 0, 0, 1, 21, 1, 1, 4},
        {"rail 20, draw 20", 17, 0, 20, 0, 0, 1, 20, 1, 1, 0},
        {"aluminium 30, draw 31", 17, 0, 0, 30, 0, 1, 1, 31, 1, 4},
        {"aluminium 30, draw 30", 17, 0, 0, 30, 0, 1, 1, 30, 1, 0},
        {"bearings 30, draw 31", 17, 0, 0, 0, 30, 1, 1, 1, 31, 4},
        {"bearings 30, draw 30", 17, 0, 0, 0, 30, 1, 1, 1, 30, 0},
        {"no shortfall, draw 0", 17, 0, 0, 0, 0, 1, 1, 0, 1, 0},
        {"engines ignore aluminium", 18, 0, 0, 100, 100, 1, 1, 1, 1, 4},
        {"avionics ignore bearings", 19, 0, 0, 100, 100, 1, 1, 1, 1, 4},
        {"armaments ignore them too", 20, 0, 0, 100, 100, 1, 1, 1, 1, 4},
        {"engines draw against 0", 18, 0, 0, 100, 100, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        NoPlaces();
        Rail(1, 10, c.rail);
        Works(5, c.type, c.damage);
        gTargetTypeReference[7] = 200 + c.aluminium;
        gTargetTypeValue[7] = 200;
        gTargetTypeReference[13] = 200 + c.bearings;
        gTargetTypeValue[13] = 200;
        Script({0, 0, c.d1, c.d2, c.d3, c.d4});
        Production();
        EXPECT_EQ(gDevicePool[30], c.made) << c.what;
        ASSERT_GE(gRandom.logCount, 6) << c.what;
        const uint32_t bounds[6] = {5, 5, 100, 100, 120, 120};
        const int32_t drawn = c.d1 <= static_cast<uint32_t>(c.damage) ? 3
                              : c.d2 <= static_cast<uint32_t>(c.rail) ? 4
                              : c.d3 <= static_cast<uint32_t>(c.type == 17 ? c.aluminium : 0) ? 5
                              : 6;
        for (int32_t k = 0; k < drawn; ++k)
            EXPECT_EQ(gRandom.log[k].bound, bounds[k]) << c.what << " draw " << k;
    }
}

// Damage 50 or a delay stops a works; a place not of types 17..20 makes nothing.
TEST_F(ProductionRulesTest, OnlyUndamagedActiveFactoriesOfTheFourTypesProduce) {
    struct Case {
        int16_t type, damage, delay;
        int32_t made;
    };
    const Case cases[] = {{17, 50, 0, 0}, {17, 49, 0, 4}, {17, 0, 1, 0}, {16, 0, 0, 0},
                          {21, 0, 0, 0},  {20, 0, 0, 4},  {18, 0, 0, 4}};
    for (const Case& c : cases) {
        NoPlaces();
        Rail(1, 10, 0);
        Works(5, c.type, c.damage).delay = c.delay;
        Script({0, 0, 99, 99, 119, 119});
        Production();
        EXPECT_EQ(gDevicePool[30], c.made) << c.type << " " << c.damage << " " << c.delay;
    }
}

// The serving area needs the capacity RandomFrom1(5) + 1; without one the rail
// damage counts 100, which no draw below 100 beats.
TEST_F(ProductionRulesTest, TheServingAreaNeedsTheDrawnCapacity) {
    struct Case {
        int16_t capacity;
        uint32_t minimumDraw; // minimum = draw + 2
        int32_t made;
    };
    const Case cases[] = {{5, 3, 4}, {5, 4, 0}, {2, 0, 4}, {1, 0, 0}, {6, 4, 4}};
    for (const Case& c : cases) {
        NoPlaces();
        Rail(1, c.capacity, 0);
        Works(5, 17, 0);
        Script({0, c.minimumDraw, 99, kTop, 119, 119});
        Production();
        EXPECT_EQ(gDevicePool[30], c.made) << c.capacity << " " << c.minimumDraw;
    }
}

// From June 1941 device 103 gives way to 104 in the factories.
TEST_F(ProductionRulesTest, Device103GivesWayTo104FromJune1941) {
    struct Case {
        int16_t year, month;
        uint16_t device;
    };
    const Case cases[] = {{41, 5, 103}, {41, 6, 104}, {41, 12, 104}, {40, 8, 103}, {42, 1, 103}};
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gMonth = c.month;
        Location& l = Works(5, 18, 0);
        l.deviceSlot[3] = 103;
        Production();
        EXPECT_EQ(l.deviceSlot[3], c.device) << c.year << "/" << c.month;
    }
}

// A line works when Random(6) < machines, stops when part A <= Random(6) or
// part B <= Random(6) + n, and goes on while Random(6) < machines.
TEST_F(ProductionRulesTest, ALineBuildsWhileItsDrawsAllowIt) {
    struct Case {
        const char* what;
        int32_t machines, partA, partB, n;
        std::vector<uint32_t> draws;
        int32_t built;
        int32_t machinesAfter, partAAfter, partBAfter;
    };
    const Case cases[] = {
        {"machines 2, draw 2", 2, 9, 9, 1, {2}, 0, 2, 9, 9},
        {"machines 2, draw 1", 2, 9, 9, 1, {1, 0, 0, 5}, 1, 1, 8, 8},
        {"part A 2, draw 2", 2, 2, 9, 1, {0, 2}, 0, 2, 2, 9},
        {"part A 2, draw 1", 2, 2, 9, 1, {0, 1, 0, 5}, 1, 1, 1, 8},
        {"part B 5 of 3, draw 2", 2, 9, 5, 3, {0, 0, 2}, 0, 2, 9, 5},
        {"part B 5 of 3, draw 1", 2, 9, 5, 3, {0, 0, 1, 5}, 1, 1, 8, 2},
        {"two in a row", 3, 9, 9, 2, {0, 0, 0, 1, 0, 0, 5}, 2, 1, 7, 5},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 43;
        gMonth = 10;
        Type(1, CLASS_FIGHTER).availYear = 42;
        gProductionLine[1] = {0, 31, 32, 33, static_cast<uint16_t>(c.n)};
        gDevicePool[31] = c.machines;
        gDevicePool[32] = c.partA;
        gDevicePool[33] = c.partB;
        Script(c.draws);
        Production();
        EXPECT_EQ(gPlanePool[1], c.built) << c.what;
        EXPECT_EQ(gPlanesReceived[1], c.built) << c.what;
        EXPECT_EQ(gDevicePool[31], c.machinesAfter) << c.what;
        EXPECT_EQ(gDevicePool[32], c.partAAfter) << c.what;
        EXPECT_EQ(gDevicePool[33], c.partBAfter) << c.what;
        for (size_t k = 0; k < c.draws.size(); ++k)
            EXPECT_EQ(gRandom.log[k].bound, 6u) << c.what << " draw " << k;
    }
}

// A type in development gains a point per aircraft; above (m + 3) x 33 the
// points fall by 33 x m + 100 and service comes one month earlier.
TEST_F(ProductionRulesTest, DevelopmentBringsServiceAMonthEarlier) {
    struct Case {
        int16_t year, month;
        uint8_t availYear, availMonth;
        uint16_t points;
        uint16_t pointsAfter;
        uint8_t yearAfter, monthAfter;
    };
    const Case cases[] = {
        {44, 9, 44, 12, 198, 0, 44, 11},   // m = 3: 199 > 198, less 199
        {44, 9, 44, 12, 197, 198, 44, 12}, // 198 is not above 198
        {44, 11, 45, 1, 165, 0, 44, 12},   // m = 2: 166 > 165, less 166; into December before
        {44, 11, 45, 1, 164, 165, 45, 1},
        {44, 10, 44, 11, 132, 0, 44, 10},  // m = 1: 133 > 132, less 133
        {44, 10, 44, 11, 131, 132, 44, 11},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gMonth = c.month;
        PlaneType& t = Type(1, CLASS_FIGHTER);
        t.availYear = c.availYear;
        t.availMonth = c.availMonth;
        t.developPoints = c.points;
        gProductionLine[1] = {0, 31, 32, 33, 0};
        gDevicePool[31] = 1;
        gDevicePool[32] = 9;
        gDevicePool[33] = 9;
        Script({0, 0, 0, 5});
        Production();
        EXPECT_EQ(gPlanePool[1], 0);
        EXPECT_EQ(t.developPoints, c.pointsAfter) << int(c.availMonth) << "/" << int(c.availYear) << " " << c.points;
        EXPECT_EQ(t.availYear, c.yearAfter);
        EXPECT_EQ(t.availMonth, c.monthAfter) << int(c.availMonth) << "/" << int(c.availYear) << " " << c.points;
    }
}

// Deliveries: even days up to 1942, every day from 1943; the year's column
// (1945's for later years); electronic-warfare types only on days with day
// mod 6 = 1 up to 1943 and day mod 4 = 1 from 1944; none past the end month.
TEST_F(ProductionRulesTest, DeliveriesFollowTheCalendar) {
    struct Case {
        const char* what;
        int16_t year, month, day;
        uint16_t planeClass;
        uint8_t endYear, endMonth;
        int32_t delivered;
    };
    const Case cases[] = {
        {"1940, even day", 40, 8, 2, CLASS_FIGHTER, 0, 0, 1},
        {"1940, odd day", 40, 8, 3, CLASS_FIGHTER, 0, 0, 0},
        {"1941", 41, 8, 4, CLASS_FIGHTER, 0, 0, 2},
        {"1942", 42, 8, 4, CLASS_FIGHTER, 0, 0, 3},
        {"1942, odd day", 42, 8, 5, CLASS_FIGHTER, 0, 0, 0},
        {"1943, odd day", 43, 8, 3, CLASS_FIGHTER, 0, 0, 4},
        {"1944", 44, 8, 3, CLASS_FIGHTER, 0, 0, 5},
        {"1945", 45, 8, 3, CLASS_FIGHTER, 0, 0, 6},
        {"1946 reads 1945", 46, 8, 3, CLASS_FIGHTER, 0, 0, 6},
        {"1939", 39, 8, 2, CLASS_FIGHTER, 0, 0, 0},
        {"jammers 1943, day 7", 43, 8, 7, CLASS_ELECTRONIC_WARFARE, 0, 0, 4},
        {"jammers 1943, day 9", 43, 8, 9, CLASS_ELECTRONIC_WARFARE, 0, 0, 0},
        {"jammers 1943, day 8", 43, 8, 8, CLASS_ELECTRONIC_WARFARE, 0, 0, 0},
        {"jammers 1944, day 9", 44, 8, 9, CLASS_ELECTRONIC_WARFARE, 0, 0, 5},
        {"jammers 1944, day 7", 44, 8, 7, CLASS_ELECTRONIC_WARFARE, 0, 0, 0},
        {"jammers 1942, day 7", 42, 8, 7, CLASS_ELECTRONIC_WARFARE, 0, 0, 0},
        {"end 6/43, in 6/43", 43, 6, 3, CLASS_FIGHTER, 43, 6, 4},
        {"end 6/43, in 7/43", 43, 7, 3, CLASS_FIGHTER, 43, 6, 0},
        {"end 6/43, in 1/44", 44, 1, 3, CLASS_FIGHTER, 43, 6, 0},
        {"end year without month", 44, 1, 3, CLASS_FIGHTER, 43, 0, 5},
    };
    for (const Case& c : cases) {
        NoPlaces();
        gYear = c.year;
        gMonth = c.month;
        gDayOfMonth = c.day;
        for (int16_t type : {1, 498, 499}) {
            PlaneType& t = Type(type, c.planeClass);
            t.availYear = 39;
            t.availMonth = 1;
            t.endYear = c.endYear;
            t.endMonth = c.endMonth;
            const uint8_t output[6] = {1, 2, 3, 4, 5, 6};
            std::copy(std::begin(output), std::end(output), t.yearOutput);
        }
        Production();
        EXPECT_EQ(gPlanePool[1], c.delivered) << c.what;
        EXPECT_EQ(gPlanesReceived[1], c.delivered) << c.what;
        EXPECT_EQ(gPlanePool[498], c.delivered) << c.what;
        EXPECT_EQ(gPlanePool[499], 0) << c.what;
    }
}

// A type not yet in service gets no deliveries: its first month must not be
// after the current one.
TEST_F(ProductionRulesTest, DeliveriesWaitForTheFirstMonthOfService) {
    struct Case {
        uint8_t availYear, availMonth;
        int32_t delivered;
    };
    const Case cases[] = {{43, 10, 4}, {43, 11, 0}, {44, 1, 0}, {42, 12, 4}};
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 43;
        gMonth = 10;
        PlaneType& t = Type(1, CLASS_FIGHTER);
        t.availYear = c.availYear;
        t.availMonth = c.availMonth;
        t.yearOutput[3] = 4;
        Production();
        EXPECT_EQ(gPlanePool[1], c.delivered) << int(c.availMonth) << "/" << int(c.availYear);
    }
}

// Devices 61..71 take their transit and RandomFrom1(5) x pool[100] / load
// cost; pools 98 and 99 join 90 and 91; pools 98-100 are emptied.
TEST_F(ProductionRulesTest, GroundEquipmentJoinsThePoolsByTheDay) {
    struct Case {
        uint32_t draw;
        int32_t pool61, pool71;
    };
    // 61: transit 7, cost 10; 71: cost 4, pool -50; pool[100] 25.
    const Case cases[] = {{kTop, 7 + 12, 0 + 0}, {0, 7 + 2, 0}};
    for (const Case& c : cases) {
        NoPlaces();
        gDevice[61].loadCost = 10;
        gDeviceTransit[61] = 7;
        gDevice[71].loadCost = 4;
        gDevicePool[71] = -50;
        gDevicePool[100] = 25;
        gDevicePool[60] = 1;
        gDeviceTransit[60] = 5;
        gDeviceTransit[72] = 5;
        gDevicePool[98] = 3;
        gDevicePool[99] = 4;
        gDevicePool[90] = 10;
        gDevicePool[91] = 20;
        Script({c.draw, c.draw});
        Production();
        EXPECT_EQ(gDevicePool[61], c.pool61) << c.draw;
        EXPECT_EQ(gDeviceTransit[61], 0);
        EXPECT_EQ(gDevicePool[71], c.pool71) << c.draw;
        EXPECT_EQ(gDevicePool[60], 1);
        EXPECT_EQ(gDeviceTransit[60], 5);
        EXPECT_EQ(gDeviceTransit[72], 5);
        EXPECT_EQ(gDevicePool[90], 13);
        EXPECT_EQ(gDevicePool[91], 24);
        EXPECT_EQ(gDevicePool[98], 0);
        EXPECT_EQ(gDevicePool[99], 0);
        EXPECT_EQ(gDevicePool[100], 0);
        EXPECT_EQ(gRandom.log[0].bound, 5u);
        EXPECT_EQ(gRandom.log[1].bound, 5u);
    }
}

// Retooling lasts 5 days per machine in the slot.
TEST_F(ProductionRulesTest, RetoolingLastsFiveDaysAMachine) {
    for (uint8_t count : {1, 3}) {
        NoPlaces();
        Dev(40, DEV_FACTORY_MACHINE);
        Location& l = Works(5, 17, 0);
        l.deviceCount[0] = count;
        UpgradeFactoryDevice(5, 0, 40);
        EXPECT_EQ(l.deviceSlot[0], 40);
        EXPECT_EQ(l.slotOutput[0], 5 * count) << int(count);
    }
}

// Lines are worked for aircraft types 1 to 199: with six machines the first
// draw always passes, so a line of type 199 builds at least one aircraft.
TEST_F(ProductionRulesTest, OnlyLinesOfTypesBelow200AreWorked) {
    struct Case {
        int16_t type;
        bool builds;
    };
    const Case cases[] = {{199, true}, {200, false}, {1, true}};
    for (const Case& c : cases) {
        NoPlaces();
        gYear = 43;
        gMonth = 10;
        Type(c.type, CLASS_FIGHTER).availYear = 42;
        gProductionLine[c.type] = {0, 31, 32, 33, 0};
        gDevicePool[31] = 6;
        gDevicePool[32] = 100;
        gDevicePool[33] = 100;
        Production();
        EXPECT_EQ(gPlanePool[c.type] > 0, c.builds) << c.type;
        EXPECT_EQ(gDevicePool[31] < 6, c.builds) << c.type;
    }
}
