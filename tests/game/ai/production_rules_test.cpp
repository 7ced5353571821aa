// The thresholds of the computer's aircraft production: on which days it
// retools at all, and how many machines of a line go over to the successor
// by the successor's line stock (above 10, 5 or 2 times the line's machines).
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/production_planning.h"

namespace {

// Type 1 is built on device 101 in slots of 4, 2 and 1 machines (7 in all)
// and flown by one squadron; its successor type 2 (device 102) is available.
class ProductionRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        ProductionDay43({1, 2});
        gScenarioId = 1;
        gPlaneType[1].upgradeType = 2;
        Dev(101, DEV_FACTORY_MACHINE, 1).special3 = 1;
        Dev(102, DEV_FACTORY_MACHINE, 1).special3 = 2;
        Site(5, LOC_PRIMARY_AIRFIELD, 1, 300, 300, -1);
        Site(10, 17, 1, 600, 300, -1);
        const uint8_t counts[3] = {4, 2, 1};
        for (int32_t s = 0; s < 3; ++s) {
            gLocation[10].deviceSlot[s] = 101;
            gLocation[10].deviceCount[s] = counts[s];
        }
        Unit(20, 1, 1, NAT_GERMAN, 5).kind = UNIT_SQUADRON;
    }
    static std::vector<bool> Retooled() {
        std::vector<bool> r;
        for (int32_t s = 0; s < 3; ++s)
            r.push_back(gLocation[10].deviceSlot[s] == 102);
        return r;
    }
};

// Nothing is retooled under the player's production, in a long campaign
// (scenarios 1 to 3) up to day 45, up to day 15, or with 45 days or fewer left.
TEST_F(ProductionRuleTest, ProductionPlanningDays) {
    const struct Case {
        const char* name;
        uint16_t scenario;
        int16_t day, lastDay;
        uint8_t player;
        bool retools;
    } kCases[] = {
        {"scenario 1, day 46", 1, 46, 200, 0, true},
        {"scenario 1, day 45", 1, 45, 200, 0, false},
        {"scenario 2, day 45", 2, 45, 200, 0, false},
        {"scenario 3, day 45", 3, 45, 200, 0, false},
        {"scenario 4, day 45", 4, 45, 200, 0, true},
        {"scenario 101, day 16", 101, 16, 200, 0, true},
        {"scenario 101, day 15", 101, 15, 200, 0, false},
        {"46 days left", 101, 154, 200, 0, true},
        {"45 days left", 101, 155, 200, 0, false},
        {"the player's production", 4, 50, 200, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gScenarioId = c.scenario;
        gDay = c.day;
        gLastDay = c.lastDay;
        gPlayerProduction = c.player;
        gDevicePool[102] = 100; // every machine goes
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(), std::vector<bool>(3, c.retools));
    }
}

// With 7 machines on the line: a stock of the successor's device above 70
// moves all 7, above 35 half (3: the slots of 2 and 1), above 14 a quarter
// (1: the slot of 1). At 14 or less the priorities decide: the successor
// outranks the flown type, so the machines it lacks (7) go.
TEST_F(ProductionRuleTest, SuccessorStockBands) {
    const struct Case {
        int32_t stock;
        std::vector<bool> retooled;
    } kCases[] = {
        {71, {true, true, true}},  {70, {false, true, true}}, {36, {false, true, true}},
        {35, {false, false, true}}, {15, {false, false, true}}, {14, {true, true, true}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE("stock " + std::to_string(c.stock));
        SetUp();
        gDevicePool[102] = c.stock;
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(), c.retooled);
    }
}


// Slots are taken whole, in three passes: one of exactly the number wanted,
// then ones below it and above half of it, then any below it. Slots of 2, 3
// and 3 with 4 wanted (half of 8, stock 41): the 3 goes in the second pass,
// and the 2 (not above half of 4) is left.
TEST_F(ProductionRuleTest, SlotPasses) {
    const uint8_t counts[3] = {2, 3, 3};
    for (int32_t s = 0; s < 3; ++s)
        gLocation[10].deviceCount[s] = counts[s];
    gDevicePool[102] = 41;
    PlanAircraftProduction();
    EXPECT_EQ(Retooled(), (std::vector<bool>{false, true, false}));
}

// Nominal planes by unit kind: 36, 12, 4, 72, 48, 27, 18, 4, 18. Read from a
// successor not yet available: the line gives up 2 machines while the spare
// planes of the type exceed twice the nominal strength, 1 while they exceed
// it, none at or below it.
TEST_F(ProductionRuleTest, NominalStrengthByUnitKind) {
    const int32_t kNominal[9] = {36, 12, 4, 72, 48, 27, 18, 4, 18};
    for (uint16_t kind = 0; kind < 9; ++kind) {
        const int32_t n = kNominal[kind];
        const struct Case {
            int32_t pool;
            std::vector<bool> retooled;
        } kCases[] = {
            {2 * n + 1, {false, true, false}},
            {2 * n, {false, false, true}},
            {n + 1, {false, false, true}},
            {n, {false, false, false}},
        };
        for (const Case& c : kCases) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", " + std::to_string(c.pool) + " spare");
            SetUp();
            gPlaneType[2].availYear = 44;
            gGroup[20].kind = kind;
            gPlanePool[1] = c.pool;
            PlanAircraftProduction();
            EXPECT_EQ(Retooled(), c.retooled);
        }
    }
}


// The same rule only while the successor has fewer than 3 machines of its own.
TEST_F(ProductionRuleTest, SuccessorNotYetAvailableKeepsAFewMachinesOnly) {
    for (const uint8_t own : {2, 3}) {
        SCOPED_TRACE(std::to_string(own) + " machines on the successor's line");
        SetUp();
        gPlaneType[2].availYear = 44;
        gGroup[20].kind = UNIT_SQUADRON;
        gPlanePool[1] = 55;
        gLocation[10].deviceSlot[3] = 102;
        gLocation[10].deviceCount[3] = own;
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(), (std::vector<bool>{false, own < 3, false}));
    }
}

// The priorities of a flown type t (on its 7 machines) and its available
// successor u, which hands on to a type not yet in service and is flown by
// none. With g squadrons (27 planes each) of t and no spare planes of it:
// P[t] = 20, +10 for each of g above 20, 10 and 5, -10 for g above 10 and
// -10 for g above 0, doubled with more than 160 planes of nominal strength
// when the shortfall (all of it here) exceeds half; P[u] = 20, +20 for g
// above 10, +20 for g above 0, +2g, -20 for no nominal strength. With
// P[t] below P[u] all 7 machines go; above it, with no spare planes of t and
// a shortfall above a quarter, 2 (the slot of 2); at equal priorities none.
// g 5: 10 against 30; g 6: 40 against 32; g 10: 40 against 40; g 11: 40
// against 62.
TEST_F(ProductionRuleTest, PrioritiesOfTheFlownTypeAndItsSuccessorByGroups) {
    const struct Case {
        int32_t groups;
        std::vector<bool> retooled;
    } kCases[] = {
        {5, {true, true, true}},
        {6, {false, true, false}},
        {10, {false, false, false}},
        {11, {true, true, true}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.groups) + " squadrons");
        SetUp();
        gPlaneType[2].upgradeType = 3;
        Type(3, CLASS_FIGHTER).availYear = 44;
        for (int32_t g = 1; g < c.groups; ++g)
            Unit(20 + g, 1, 1, NAT_GERMAN, 5).kind = UNIT_SQUADRON;
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(), c.retooled);
    }
}

// The same with 6 squadrons (nominal 162) and spare planes of t: above 81
// (half) P[t] is halved to 20, above 40 (a quarter) cut to 30, both below
// P[u] 32, and all 7 machines go. At 40 or fewer P[t] stays 40: with more
// than 32 spare (a fifth) a quarter of the line goes (1 machine), with none
// 2, in between none.
TEST_F(ProductionRuleTest, SparePlanesOfTheFlownTypeLowerItsPriority) {
    const struct Case {
        int32_t pool;
        std::vector<bool> retooled;
    } kCases[] = {
        {82, {true, true, true}},   {81, {true, true, true}},    {41, {true, true, true}},
        {40, {false, false, true}}, {33, {false, false, true}},  {32, {false, false, false}},
        {0, {false, true, false}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.pool) + " spare");
        SetUp();
        gPlaneType[2].upgradeType = 3;
        Type(3, CLASS_FIGHTER).availYear = 44;
        for (int32_t g = 1; g < 6; ++g)
            Unit(20 + g, 1, 1, NAT_GERMAN, 5).kind = UNIT_SQUADRON;
        gPlanePool[1] = c.pool;
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(), c.retooled);
    }
}

} // namespace

