#include "game/sim/economy/industry_values.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "economy_fixture.h"

class IndustryTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Every supplier at its reference: no dependency factor applies.
        for (int32_t t = 0; t < 31; ++t) {
            gTargetTypeReference[t] = 100;
            gTargetTypeValue[t] = gTargetTypeValueReported[t] = 100;
        }
        Rail(1, 100, 100, 10);
    }
    static Location& Rail(int32_t i, int16_t x, int16_t y, int16_t capacity) {
        Location& l = Place(i, LOC_AREA, 1, x, y);
        l.capacity = capacity;
        return l;
    }
    static Location& Factory(int32_t i, int16_t type, int16_t capacity, int16_t damage = 0) {
        Location& l = Place(i, type, 1, 105, 100);
        l.capacity = l.reportedCapacity = capacity;
        l.damage = l.reportedDamage = damage;
        return l;
    }
};

TEST_F(IndustryTest, FactoryRuleByDamageAndRailDamage) {
    Factory(20, 20, 20, 49);
    EXPECT_EQ(TargetValue(20, 20), 102);
    Factory(20, 20, 20, 50);
    EXPECT_EQ(TargetValue(20, 20), 0);
    gLocation[1].railDamage = 40;
    Factory(20, 20, 20, 0);
    EXPECT_EQ(TargetValue(20, 20), 200 * 80 / 100);
}

TEST_F(IndustryTest, APowerShortageScalesEveryFactoryButThePowerPlants) {
    gTargetTypeReference[14] = 350;
    gTargetTypeValue[14] = 100;
    gTargetTypeValueReported[14] = 250;
    Factory(20, 20, 40);
    Factory(21, 14, 40);
    EXPECT_EQ(TargetValue(20, 20), 400 * 150 / 400);
    EXPECT_EQ(ReportedTargetValue(20, 20), 400 * 300 / 400);
    EXPECT_EQ(TargetValue(21, 14), 400);
}

TEST_F(IndustryTest, AnAircraftFactorysEstimateIgnoresTheBallBearingShortage) {
    gTargetTypeReference[13] = 450;
    gTargetTypeValue[13] = gTargetTypeValueReported[13] = 150;
    Factory(20, 17, 10);
    EXPECT_EQ(TargetValue(20, 17), 100 * 200 / 500);
    EXPECT_EQ(ReportedTargetValue(20, 17), 100);
}

TEST_F(IndustryTest, AreasRailyardsAndAirfields) {
    Location& area = Place(30, LOC_AREA, 1, 300, 300, 1000);
    area.damage = 20;
    EXPECT_EQ(TargetValue(30, 0), 8);
    Location& yard = Rail(31, 400, 400, 1);
    EXPECT_EQ(TargetValue(31, 25), 0);
    yard.capacity = 5;
    yard.railDamage = 20;
    EXPECT_EQ(TargetValue(31, 25), 40);
    Location& field = Place(32, LOC_PRIMARY_AIRFIELD, 1, 500, 500);
    field.capacity = 4;
    field.serviceDamage = 50;
    EXPECT_EQ(TargetValue(32, 5), 2);
}

TEST_F(IndustryTest, RecalculationTotalsTypesAndCreditsRailTraffic) {
    InitTargetValueTotals();
    for (int32_t& r : gTargetTypeReference)
        r = 0;
    Factory(20, 20, 30);
    Factory(21, 20, 30);
    Place(30, LOC_AREA, 1, 700, 700, 1000);
    RecalcTargetValues();
    EXPECT_EQ(gLocation[20].value, 300);
    EXPECT_EQ(gTargetTypeValue[20], 600);
    EXPECT_EQ(gTargetTypeValueReported[20], 600);
    EXPECT_EQ(gTargetTypeValue[0], 10);   // only areas of size 100 or more
    EXPECT_EQ(gTargetTypeValue[25], 100); // the rail area of capacity 10
    EXPECT_EQ(gIndustryValue, 600 + 100);
    // The first factory credits the area twice (as the nearest of capacity 2
    // and of 5); from 5,000 on it takes no more.
    EXPECT_EQ(gLocation[1].railTraffic, 6000);
    RecalcTargetValues();
    EXPECT_EQ(gLocation[1].railTraffic, 6000);
}

TEST_F(IndustryTest, BigWeekWeighsAircraftFactoriesDouble) {
    InitTargetValueTotals();
    for (int32_t& r : gTargetTypeReference)
        r = 0;
    gScenarioId = 104;
    Factory(20, 17, 10);
    gTargetTypeValue[7] = 100;
    RecalcTargetValues();
    EXPECT_EQ(gTargetTypeValue[17], 100);
    EXPECT_EQ(gIndustryValue, 200 + 100);
}

TEST_F(IndustryTest, ARegionCountsATroopUnitMadeSinceTheLastRecalculation) {
    gYear = 43;
    for (int32_t d : {90, 91, 92, 93})
        gDevice[d].effectiveness = 1;
    RecalcTargetValues();
    const int32_t before = gTargetTypeValue[LOC_REGION_OVERLORD];
    const int16_t unit = CreateTroopUnit(1, 1, 200, 300);
    ASSERT_GT(unit, 0);
    RecalcTargetValues();
    const int32_t after = gTargetTypeValue[LOC_REGION_OVERLORD];
    EXPECT_EQ(after - before, gLocation[unit].capacity / 10);
    EXPECT_GT(after, before);
    ForgetLocationLayout();
    RecalcTargetValues();
    EXPECT_EQ(gTargetTypeValue[LOC_REGION_OVERLORD], after) << "as a fresh gathering finds";
}

TEST_F(IndustryTest, TroopStrengthFromEquipment) {
    Dev(62, DEV_GUN, 0, 30);
    Location& t = Place(40, LOC_TROOPS, 1, 600, 600);
    t.deviceSlot[0] = 62;
    t.deviceCount[0] = 10;
    t.deviceCount[5] = 4;
    t.damage = 25;
    RecalcTroopStrength(40);
    EXPECT_EQ(t.size, 300);
    EXPECT_EQ(t.aaGuns, 4);
    EXPECT_EQ(t.capacity, 100 * 300 / 125);
    EXPECT_EQ(TargetValue(40, LOC_TROOPS), 24);
}

// A recalculation asked again of the same places answers from what it found
// last time; any change of what it reads must give what a fresh one gives.
class RecalcReuseTest : public IndustryTest {
  protected:
    void SetUp() override {
        IndustryTest::SetUp();
        gYear = 43;
        Factory(20, 20, 30);
        Factory(21, 14, 40);
        Factory(22, 17, 10);
        Place(30, LOC_AREA, 1, 300, 300, 1000);
        Location& field = Place(32, LOC_PRIMARY_AIRFIELD, 1, 500, 500);
        field.capacity = field.reportedCapacity = 4;
        Dev(62, DEV_GUN, 0, 30);
        Location& troops = Place(40, LOC_TROOPS, 1, 200, 300);
        troops.deviceSlot[0] = 62;
        troops.deviceCount[0] = 10;
        troops.capacity = 1; // a region takes in a unit of some strength
        troops.reportedCapacity = 50;
        for (Location& l : gLocation)
            l.railTraffic = 5000; // the traffic is checked on its own below
        RecalcTargetValues();
        RecalcTargetValues();
    }
    struct Outputs {
        std::vector<Location> places;
        CampaignBlock block;
    };
    static Outputs Read() {
        return {std::vector<Location>(gLocation, gLocation + kLocationSlots), gCampaignBlock};
    }
    static void Write(const Outputs& o) {
        std::copy(o.places.begin(), o.places.end(), gLocation);
        gCampaignBlock = o.block;
    }
    static bool Same(const Outputs& a, const Outputs& b) {
        return std::memcmp(a.places.data(), b.places.data(), sizeof gLocation) == 0 &&
               std::memcmp(&a.block, &b.block, sizeof(CampaignBlock)) == 0;
    }
};

TEST_F(RecalcReuseTest, AChangeOfAnyInputGivesWhatAFreshRecalculationGives) {
    const struct {
        const char* change;
        void (*apply)();
    } kCases[] = {
        {"a factory is bombed", [] { gLocation[20].damage = 30; }},
        {"the estimate of a factory changes", [] { gLocation[22].reportedDamage = 40; }},
        {"the rail area is damaged", [] { gLocation[1].railDamage = 30; }},
        {"a troop unit loses equipment", [] { gLocation[40].deviceCount[0] = 5; }},
        {"a device's effectiveness changes", [] { gDevice[62].effectiveness = 10; }},
        {"a supplier's reference rises", [] { gTargetTypeReference[14] = 5000; }},
        {"another service writes a value", [] { gLocation[20].value = 7; }},
        {"an airfield is damaged", [] { gLocation[32].serviceDamage = 50; }},
        {"a plant goes out of service", [] { gLocation[21].delay = 5; }},
        {"an area burns", [] { gLocation[30].damage = 60; }},
    };
    const Outputs settled = Read();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.change);
        Write(settled);
        gDevice[62].effectiveness = 30;
        RecalcTargetValues(); // settled again on the same start
        ASSERT_TRUE(Same(Read(), settled));
        c.apply();
        const Outputs changed = Read();
        RecalcTargetValues();
        const Outputs reused = Read();
        Write(changed);
        ForgetLocationLayout();
        RecalcTargetValues();
        const Outputs fresh = Read();
        EXPECT_TRUE(Same(reused, fresh));
        // Answered from the last time, the change would have been left as it was.
        EXPECT_FALSE(Same(fresh, changed)) << "the case changes nothing the recalculation writes";
    }
}

// Railyards are valued first, and the estimate of a railyard of one reads the estimated total of
// type 14 as the last recalculation left it: a change of that total is settled only by the next
// recalculation, which must not be skipped.
TEST_F(RecalcReuseTest, TheRecalculationAfterAChangeGivesWhatAFreshOneGives) {
    Factory(23, LOC_RAILYARD, 1);
    const struct {
        const char* change;
        void (*apply)();
    } kCases[] = {
        {"the estimate of the supplier of every factory falls", [] { gLocation[21].reportedDamage = 60; }},
        {"the supplier is knocked out", [] { gLocation[21].damage = 60; }},
        {"another factory is knocked out", [] { gLocation[20].damage = 60; }},
        {"the railyard is bombed", [] { gLocation[23].railDamage = gLocation[23].reportedRailDamage = 30; }},
    };
    ForgetLocationLayout();
    RecalcTargetValues();
    RecalcTargetValues();
    const Outputs start = Read();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.change);
        Write(start);
        ForgetLocationLayout();
        RecalcTargetValues();
        ASSERT_TRUE(Same(Read(), start));
        c.apply();
        RecalcTargetValues();
        const Outputs first = Read();
        RecalcTargetValues();
        const Outputs next = Read();
        Write(first);
        ForgetLocationLayout();
        RecalcTargetValues();
        EXPECT_TRUE(Same(next, Read()));
    }
    // The lag the fixture shows: the first recalculation after the estimate's fall still values
    // the railyard as before, the next one lowers it.
    Write(start);
    ForgetLocationLayout();
    RecalcTargetValues();
    gLocation[21].reportedDamage = 60;
    RecalcTargetValues();
    const int32_t lagging = gLocation[23].reportedValue;
    RecalcTargetValues();
    EXPECT_LT(gLocation[23].reportedValue, lagging);
}

TEST_F(RecalcReuseTest, EveryRecalculationCreditsTheRailTrafficAgain) {
    gLocation[20].capacity = 2;
    gLocation[21].capacity = 1;
    gLocation[22].capacity = 1;
    for (Location& l : gLocation)
        l.railTraffic = 0;
    // The rail area serves the three factories as the nearest of capacity 2
    // and of 5: (2 + 1 + 1) x 100 twice a recalculation, each while under 5,000.
    const int16_t kExpected[] = {800, 1600, 2400, 3200, 4000, 4800, 5000, 5000};
    for (const int16_t expected : kExpected) {
        RecalcTargetValues();
        EXPECT_EQ(gLocation[1].railTraffic, expected);
    }
}
