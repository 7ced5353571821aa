// The industry values: which supplier slows which type, the weights of the
// industry total by scenario, the rules of the small types and the ways the
// estimate differs from the true value.
#include "game/sim/economy/industry_values.h"

#include "economy_fixture.h"

class IndustryRulesTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // No supplier short: every total at its reference.
        for (int32_t t = 0; t < 31; ++t) {
            gTargetTypeReference[t] = 100;
            gTargetTypeValue[t] = gTargetTypeValueReported[t] = 100;
        }
        gScenarioId = 0;
        Rail(1, 100, 100, 10);
    }
    static Location& Rail(int32_t i, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, LOC_AREA, 1, x, y);
        l.capacity = capacity;
        return l;
    }
    // Capacity 10, undamaged: worth 100 before any factor.
    static Location& Works(int32_t i, int16_t type, int16_t capacity = 10) {
        Location& l = Place(i, type, 1, 105, 100);
        l.capacity = l.reportedCapacity = capacity;
        return l;
    }
};

// A supplier below its reference scales v to (total + 50) x v / (reference + 50);
// at its reference it does nothing.
TEST_F(IndustryRulesTest, EachSupplierSlowsTheTypesThatDependOnIt) {
    struct Case {
        int16_t dependent;
        int16_t supplier;
        int32_t trueValue;
        int32_t estimate;
    };
    // Supplier: reference 150, total 50 (true and estimated): 100 x 100 / 200 = 50.
    const Case cases[] = {
        {10, 11, 50, 50},   {12, 11, 50, 50},   {16, 11, 50, 50},   {9, 11, 100, 100},
        {18, 11, 100, 100}, {20, 15, 50, 50},   {20, 13, 50, 50},   {20, 16, 50, 50},
        {20, 7, 100, 100},  {20, 11, 100, 100}, {17, 13, 50, 100},  {17, 7, 50, 50},
        {17, 15, 100, 100}, {18, 13, 100, 100}, {19, 7, 100, 100},  {13, 14, 50, 50},
        {9, 14, 50, 50},    {26, 14, 50, 50},   {14, 14, 100, 100}, {11, 11, 100, 100},
    };
    for (const Case& c : cases) {
        SetUp();
        Works(20, c.dependent);
        gTargetTypeReference[c.supplier] = 150;
        gTargetTypeValue[c.supplier] = gTargetTypeValueReported[c.supplier] = 50;
        EXPECT_EQ(TargetValue(20, c.dependent), c.trueValue) << c.dependent << " from " << c.supplier;
        EXPECT_EQ(ReportedTargetValue(20, c.dependent), c.estimate) << c.dependent << " from " << c.supplier;
    }
}

TEST_F(IndustryRulesTest, TheFactorStartsJustBelowTheReference) {
    struct Case {
        int32_t total;
        int32_t value;
    };
    // Reference 150: (total + 50) x 100 / 200.
    const Case cases[] = {{150, 100}, {151, 100}, {149, 99}, {0, 25}, {-50, 0}};
    for (const Case& c : cases) {
        Works(20, 10);
        gTargetTypeReference[11] = 150;
        gTargetTypeValue[11] = gTargetTypeValueReported[11] = c.total;
        EXPECT_EQ(TargetValue(20, 10), c.value) << c.total;
        EXPECT_EQ(ReportedTargetValue(20, 10), c.value) << c.total;
    }
}

// The estimate reads the estimated total of the supplier, the true value the true one.
TEST_F(IndustryRulesTest, TheEstimateReadsTheEstimatedTotals) {
    Works(20, 16);
    gTargetTypeReference[11] = 150;
    gTargetTypeValue[11] = 50;          // 100 x 100 / 200
    gTargetTypeValueReported[11] = 100; // 150 x 100 / 200
    EXPECT_EQ(TargetValue(20, 16), 50);
    EXPECT_EQ(ReportedTargetValue(20, 16), 75);
}

// An armaments factory short of steel, ball bearings and rubber at once takes
// the three factors in turn, each truncated.
TEST_F(IndustryRulesTest, FactorsApplyOneAfterTheOther) {
    Works(20, 20);
    for (int32_t s : {15, 13, 16}) {
        gTargetTypeReference[s] = 100;
        gTargetTypeValue[s] = 0;
    }
    // 100 -> 50 x 100 / 150 = 33 -> 50 x 33 / 150 = 11 -> 50 x 11 / 150 = 3.
    EXPECT_EQ(TargetValue(20, 20), 3);
    gTargetTypeReference[14] = 100;
    gTargetTypeValue[14] = 100; // at its reference: no change
    EXPECT_EQ(TargetValue(20, 20), 3);
    gTargetTypeValue[14] = 25; // 75 / 150 first: 50 -> 16 -> 5 -> 1
    EXPECT_EQ(TargetValue(20, 20), 1);
}

// The worse of the two serving rail areas (capacity 2 and 5) halves into the value.
TEST_F(IndustryRulesTest, TheWorseOfTheTwoServingAreasCounts) {
    gLocation[1].capacity = 3; // nearest of capacity 2: 5 + 15 - 3 = 17
    Rail(2, 125, 100, 10);     // nearest of capacity 5: 20 + 15 - 10 = 25
    Location& f = Works(20, 20);
    struct Case {
        int16_t near, far;
        int16_t reportedNear, reportedFar;
        int32_t trueValue, estimate;
    };
    const Case cases[] = {
        {60, 20, 0, 0, 70, 100},  {20, 60, 0, 0, 70, 100}, {0, 0, 40, 0, 100, 80},
        {0, 0, 0, 41, 100, 80},   {1, 0, 0, 0, 100, 100},  {99, 99, 100, 100, 51, 50},
    };
    for (const Case& c : cases) {
        gLocation[1].railDamage = c.near;
        gLocation[2].railDamage = c.far;
        gLocation[1].reportedRailDamage = c.reportedNear;
        gLocation[2].reportedRailDamage = c.reportedFar;
        EXPECT_EQ(TargetValue(20, 20), c.trueValue) << c.near << " " << c.far;
        EXPECT_EQ(ReportedTargetValue(20, 20), c.estimate) << c.reportedNear << " " << c.reportedFar;
    }
    // The reported damage replaces the damage in the estimate.
    gLocation[1].railDamage = gLocation[2].railDamage = 0;
    gLocation[1].reportedRailDamage = gLocation[2].reportedRailDamage = 0;
    f.damage = 30;
    f.reportedDamage = 10;
    EXPECT_EQ(TargetValue(20, 20), 70);
    EXPECT_EQ(ReportedTargetValue(20, 20), 90);
}

TEST_F(IndustryRulesTest, RadarPensAndSitesAreWorthTheirUndamagedShare) {
    for (int16_t type : {2, 23, 24}) {
        Location& l = Works(20, type, 50);
        l.damage = 20;
        l.reportedDamage = 60;
        l.serviceDamage = 90;
        EXPECT_EQ(TargetValue(20, type), 40) << type;
        EXPECT_EQ(ReportedTargetValue(20, type), 20) << type;
        l.damage = 100;
        EXPECT_EQ(TargetValue(20, type), 0) << type;
    }
    // An airfield's estimate reads the true service damage.
    Location& field = Works(21, LOC_PRIMARY_AIRFIELD, 50);
    field.serviceDamage = 20;
    field.reportedDamage = 70;
    field.reportedCapacity = 10;
    EXPECT_EQ(TargetValue(21, LOC_PRIMARY_AIRFIELD), 40);
    EXPECT_EQ(ReportedTargetValue(21, LOC_PRIMARY_AIRFIELD), 8);
    EXPECT_EQ(TargetValue(21, LOC_SECONDARY_AIRFIELD), 40);
}

// An estimate of no capacity is the capacity itself; a railyard estimated at
// capacity 1 is valued as a factory, where its true value is 0.
TEST_F(IndustryRulesTest, TheEstimateOfSmallCapacities) {
    Location& f = Works(20, 20);
    for (int16_t reported : {0, -3}) {
        f.reportedCapacity = reported;
        EXPECT_EQ(ReportedTargetValue(20, 20), reported);
    }
    Location& yard = Works(21, LOC_RAILYARD, 1);
    EXPECT_EQ(TargetValue(21, LOC_RAILYARD), 0);
    EXPECT_EQ(ReportedTargetValue(21, LOC_RAILYARD), 10); // (100 x 1 x 10 / 100) x 100 / 100
    yard.reportedCapacity = 2;
    yard.reportedRailDamage = 50;
    yard.railDamage = 0;
    EXPECT_EQ(ReportedTargetValue(21, LOC_RAILYARD), 10); // (100 - 50) x 2 x 10 / 100
    yard.capacity = 2;
    EXPECT_EQ(TargetValue(21, LOC_RAILYARD), 20);
}

// Map regions value a defender place by its own type; the Balkans region
// keeps its own rule for the estimate.
TEST_F(IndustryRulesTest, RegionsValueAPlaceByItsOwnType) {
    Location& radar = Works(20, LOC_RADAR, 50);
    radar.damage = radar.reportedDamage = 20;
    for (int16_t region : {27, 28, 30})
        EXPECT_EQ(TargetValue(20, region), 40) << region;
    EXPECT_EQ(ReportedTargetValue(20, 27), 40);
    EXPECT_EQ(ReportedTargetValue(20, 28), 40);
    EXPECT_EQ(ReportedTargetValue(20, 30), 400); // the factory rule: (80 x 50 x 10 / 100)
    Location& area = Place(21, LOC_AREA, 1, 300, 300, 1000);
    area.capacity = area.reportedCapacity = 5;
    area.railDamage = 20;
    EXPECT_EQ(TargetValue(21, 27), 40) << "an area counts as a railyard";
    radar.side = 0;
    EXPECT_EQ(TargetValue(20, 27), 0);
    radar.side = 1;
    gLocationPos[20].x = 0;
    EXPECT_EQ(TargetValue(20, 28), 0);
    gLocationPos[20].x = 105;
    gLocationPos[20].y = 0;
    EXPECT_EQ(TargetValue(20, 30), 0);
}

TEST_F(IndustryRulesTest, InitialTotals) {
    gTargetTypeValueReported[3] = 77;
    InitTargetValueTotals();
    for (int32_t t = 0; t < 31; ++t) {
        const int32_t expected = t == 14 ? 600 : t >= 27 ? 100 : 200;
        EXPECT_EQ(gTargetTypeValue[t], expected) << t;
        EXPECT_EQ(gTargetTypeValueReported[t], 0) << t;
    }
}

// Which types count toward the industry total, and by which weight in each scenario.
TEST_F(IndustryRulesTest, TheIndustryTotalWeighsTypesByScenario) {
    struct Case {
        int16_t scenario;
        int16_t type;
        int32_t weight;
    };
    const Case cases[] = {
        {0, 7, 1},     {0, 9, 1},     {0, 13, 1},    {0, 17, 1},    {0, 26, 1},   {0, 2, 0},
        {0, 5, 0},     {0, 6, 0},     {0, 1, 0},     {104, 17, 2},  {104, 18, 2}, {104, 19, 2},
        {104, 20, 1},  {104, 13, 1},  {105, 9, 3},   {105, 10, 3},  {105, 12, 3}, {105, 11, 1},
        {105, 17, 1},  {106, 9, 3},   {106, 10, 3},  {106, 12, 3},  {110, 13, 3}, {110, 17, 1},
        {110, 12, 1},  {107, 13, 1},  {107, 9, 1},   {103, 17, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t& r : gTargetTypeReference)
            r = 0;
        gScenarioId = c.scenario;
        Works(20, c.type);
        RecalcTargetValues();
        // The serving rail area counts as a railyard worth 100, unweighted.
        EXPECT_EQ(gIndustryValue, 100 + 10 * 10 * c.weight) << "scenario " << c.scenario << " type " << c.type;
        if (c.weight > 0) {
            EXPECT_EQ(gTargetTypeValue[c.type], 100) << c.type;
        }
    }
}

// A supplier's total is summed afresh before the types that depend on it are valued.
TEST_F(IndustryRulesTest, DependentsReadTheFreshTotalsOfTheirSuppliers) {
    struct Case {
        int16_t supplier;
        int16_t dependent;
    };
    for (const Case c : {Case{15, 20}, Case{13, 20}, Case{16, 20}, Case{13, 17}, Case{7, 17}, Case{11, 10},
                         Case{11, 12}, Case{11, 16}, Case{14, 20}}) {
        SetUp();
        for (int32_t& r : gTargetTypeReference)
            r = 0;
        gTargetTypeReference[c.supplier] = 150;
        gTargetTypeValue[c.supplier] = gTargetTypeValueReported[c.supplier] = 5000; // stale
        Location& s = Works(21, c.supplier, 5); // worth 50 now
        s.capacity = s.reportedCapacity = 5;
        Works(20, c.dependent);
        RecalcTargetValues();
        EXPECT_EQ(gTargetTypeValue[c.supplier], 50) << c.supplier;
        // 100 x (50 + 50) / 200
        EXPECT_EQ(gLocation[20].value, 50) << c.supplier << " to " << c.dependent;
        EXPECT_EQ(gTargetTypeValue[c.dependent], 50) << c.supplier << " to " << c.dependent;
    }
}

// A place not yet in the war is not valued; its estimate needs a reported capacity.
TEST_F(IndustryRulesTest, OnlyActivePlacesAreTotalled) {
    for (int32_t& r : gTargetTypeReference)
        r = 0;
    Location& a = Works(20, 18);
    Location& b = Works(21, 18);
    b.delay = 3;
    Location& c = Works(22, 18);
    c.reportedCapacity = 0;
    c.capacity = 20;
    Location& d = Works(23, 18);
    d.capacity = 0; // known to the attacker, long gone
    RecalcTargetValues();
    EXPECT_EQ(gTargetTypeValue[18], 100 + 200);
    EXPECT_EQ(gTargetTypeValueReported[18], 100 + 100);
    EXPECT_EQ(a.value, 100);
    EXPECT_EQ(b.value, 0);
    EXPECT_EQ(gIndustryValue, 100 + 300);
}

// Areas of size 100 or more count toward type 0 by (size / 100) x (100 - damage) / 100;
// an area of capacity 2 or more is a railyard, counted even before it enters the war.
TEST_F(IndustryRulesTest, TheTotalsOfAreasAndRailyards) {
    struct Case {
        int16_t size, damage, capacity, delay;
        int32_t areas, railyards;
    };
    const Case cases[] = {
        {990, 0, 0, 0, 9, 0},  {100, 0, 0, 0, 1, 0},  {99, 0, 0, 0, 0, 0},   {199, 50, 0, 0, 0, 0},
        {400, 50, 0, 0, 2, 0}, {0, 0, 2, 0, 0, 20},   {0, 0, 1, 0, 0, 0},    {0, 0, 2, 5, 0, 20},
        {0, 30, 3, 0, 0, 30},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int32_t& r : gTargetTypeReference)
            r = 0;
        gLocation[1].capacity = 0; // the fixture's rail area out of the count
        Location& a = Place(30, LOC_AREA, 1, 700, 700, c.size);
        a.damage = c.damage;
        a.capacity = a.reportedCapacity = c.capacity;
        a.delay = c.delay;
        RecalcTargetValues();
        EXPECT_EQ(gTargetTypeValue[0], c.areas) << c.size << " " << c.damage << " " << c.capacity << " " << c.delay;
        EXPECT_EQ(gTargetTypeValue[25], c.railyards)
            << c.size << " " << c.damage << " " << c.capacity << " " << c.delay;
        EXPECT_EQ(gIndustryValue, c.railyards);
    }
}

// A troop unit's AA guns are the counts of slots 4 to 7.
TEST_F(IndustryRulesTest, ATroopUnitCountsTheGunsOfFourSlots) {
    Location& t = Place(40, LOC_TROOPS, 1, 600, 600);
    for (int32_t s = 0; s < 10; ++s)
        t.deviceCount[s] = static_cast<uint8_t>(1 << s);
    RecalcTroopStrength(40);
    EXPECT_EQ(t.aaGuns, 16 + 32 + 64 + 128);
}

// The two serving areas are the nearest of capacity 2 or more and the nearest of capacity 5 or
// more: a capacity-2 area serves only the first, a capacity-5 area both.
TEST_F(IndustryRulesTest, TheServingAreasAreTheNearestOfCapacityTwoAndOfCapacityFive) {
    gLocation[1].capacity = 2; // 5 miles: 5 + 15 - 2 = 18
    Rail(2, 125, 100, 5);      // 20 miles: 20 + 15 - 5 = 30
    Works(20, 20);
    struct Case {
        int16_t near, far;
        int32_t value; // 100 x (100 - worse / 2) / 100
    };
    const Case cases[] = {{60, 0, 70}, {0, 60, 70}, {0, 0, 100}, {40, 80, 60}};
    for (const Case& c : cases) {
        gLocation[1].railDamage = c.near;
        gLocation[2].railDamage = c.far;
        EXPECT_EQ(TargetValue(20, 20), c.value) << c.near << " " << c.far;
    }
    // Without an area of capacity 5 only the first counts.
    gLocation[2].capacity = 4; // now 20 + 15 - 4 = 31: the capacity-2 area stays the nearest
    gLocation[1].railDamage = 0;
    gLocation[2].railDamage = 60;
    EXPECT_EQ(TargetValue(20, 20), 100);
}

// A troop unit's size is the count x effectiveness of its first four slots; its capacity is
// (125 - damage) x size / 125.
TEST_F(IndustryRulesTest, ATroopUnitsSizeIsTheWorthOfItsFirstFourSlots) {
    const uint16_t kDevices[5] = {90, 91, 92, 93, 65};
    const int16_t kWorth[5] = {10, 4, 1, 7, 100};
    const uint8_t kCounts[5] = {3, 5, 7, 2, 9};
    Location& t = Place(40, LOC_TROOPS, 1, 600, 600);
    for (int32_t s = 0; s < 5; ++s) {
        gDevice[kDevices[s]].effectiveness = kWorth[s];
        t.deviceSlot[s] = kDevices[s];
        t.deviceCount[s] = kCounts[s];
    }
    t.damage = 25;
    RecalcTroopStrength(40);
    EXPECT_EQ(t.size, 30 + 20 + 7 + 14);
    EXPECT_EQ(t.capacity, 100 * 71 / 125);
    EXPECT_EQ(t.aaGuns, 9);
}
