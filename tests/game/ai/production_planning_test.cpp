#include "game/ai/production_planning.h"

#include <vector>

#include "ai_fixture.h"

namespace {

// Type 1's line (device 101) can go over to its successor, type 2 (device 102);
// both have been delivered since January 1943.
class ProductionTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gYear = 43;
        gMonth = 10;
        gScenarioId = 1;
        gDay = 50;
        gLastDay = 200;
        for (int16_t t : {1, 2, 3}) {
            PlaneType& p = Type(t, CLASS_FIGHTER);
            p.availYear = 43;
            p.availMonth = 1;
        }
        gPlaneType[1].upgradeType = 2;
        Dev(101, DEV_FACTORY_MACHINE, 1).special3 = 1;
        Dev(102, DEV_FACTORY_MACHINE, 1).special3 = 2;
        Site(5, LOC_PRIMARY_AIRFIELD, 1, 300, 300, -1);
        Site(10, 17, 1, 600, 300, -1);
        Site(11, 17, 1, 610, 300, -1);
    }
    static void Slots(int32_t location, int16_t device, const std::vector<uint8_t>& counts) {
        for (size_t s = 0; s < counts.size(); ++s) {
            gLocation[location].deviceSlot[s] = static_cast<uint16_t>(device);
            gLocation[location].deviceCount[s] = counts[s];
        }
    }
    static void Flown(int32_t g, int16_t type) {
        Unit(g, type, 1, NAT_GERMAN, 5).kind = UNIT_SQUADRON; // 27 planes nominal
    }
    static std::vector<bool> Retooled(size_t n) {
        std::vector<bool> r;
        for (size_t s = 0; s < n; ++s)
            r.push_back(gLocation[10].deviceSlot[s] == 102);
        return r;
    }
};

TEST_F(ProductionTest, AnUnflownTypeHandsItsWholeLineToItsSuccessor) {
    Slots(10, 101, {4, 2});
    Flown(20, 2);
    PlanAircraftProduction();
    EXPECT_EQ(Retooled(2), (std::vector<bool>{true, true}));
    EXPECT_EQ(gLocation[10].slotOutput[0], 20); // five days a machine
    EXPECT_EQ(gLocation[10].slotOutput[1], 10);
}

TEST_F(ProductionTest, NothingIsRetooledEarlyLateOrUnderThePlayer) {
    struct Case {
        const char* why;
        uint16_t scenario;
        int16_t day, lastDay;
        uint8_t player;
    } const cases[] = {
        {"the player's production", 1, 50, 200, 1},
        {"a long campaign's first 45 days", 2, 45, 200, 0},
        {"a scenario's first 15 days", 101, 15, 200, 0},
        {"45 days left", 101, 155, 200, 0},
        {"a short game", 101, 20, 45, 0},
    };
    for (const Case& c : cases) {
        Slots(10, 101, {4, 2});
        Flown(20, 2);
        gScenarioId = c.scenario;
        gDay = c.day;
        gLastDay = c.lastDay;
        gPlayerProduction = c.player;
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(2), (std::vector<bool>{false, false})) << c.why;
    }
    gScenarioId = 101;
    gDay = 16;
    gLastDay = 62;
    gPlayerProduction = 0;
    PlanAircraftProduction();
    EXPECT_EQ(Retooled(2), (std::vector<bool>{true, true}));
}

TEST_F(ProductionTest, AnUpgradedVariantCountsAsDemandForItsPredecessor) {
    // Type 3 is type 1's variant; with the link, type 1 is flown and keeps half its line.
    for (bool linked : {true, false}) {
        Slots(10, 101, {3, 3});
        Slots(11, 102, {6});
        Flown(20, 3);
        gPlaneType[3].prevType = 1;
        gPlaneType[1].nextType = linked ? 3 : 0;
        gPlanePool[1] = 30; // above the nominal 27, below twice it
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(2), (std::vector<bool>{true, !linked})) << linked;
    }
}

TEST_F(ProductionTest, SlotsAreNeverSplitAndAtMostThreeGoADay) {
    // Type 1 flown by one group and its successor holding 6 machines: n = machines - 6.
    struct Case {
        std::vector<uint8_t> counts;
        std::vector<bool> retooled;
    } const cases[] = {
        {{5, 4}, {false, false}},                                      // n 3: neither fits
        {{3, 6}, {true, false}},                                       // n 3: the exact slot
        {{2, 8}, {true, false}},                                       // n 4: a smaller slot in the last pass
        {{1, 1, 1, 1, 1, 6}, {true, true, true, false, false, false}}, // n 5: three slots at most
    };
    for (const Case& c : cases) {
        std::memset(gLocation[10].deviceSlot, 0, sizeof gLocation[10].deviceSlot);
        std::memset(gLocation[10].deviceCount, 0, sizeof gLocation[10].deviceCount);
        Slots(10, 101, c.counts);
        Slots(11, 102, {6});
        Flown(20, 1);
        PlanAircraftProduction();
        EXPECT_EQ(Retooled(c.counts.size()), c.retooled) << c.counts.size() << " slots";
    }
}

TEST_F(ProductionTest, FactorySlotAndDonorSearches) {
    const int16_t counts[] = {5, 2, 4, 3};
    const int16_t devices[] = {7, 7, 8, 7};
    EXPECT_EQ(FindFactorySlot(counts, devices, 7, 3, 4), 3);  // exact first
    EXPECT_EQ(FindFactorySlot(counts, devices, 7, 4, 4), 1);  // the first below and above a third
    EXPECT_EQ(FindFactorySlot(counts, devices, 7, 9, 4), 0);  // anything below in the last pass
    EXPECT_EQ(FindFactorySlot(counts, devices, 7, 1, 4), -1); // every slot too big
    Dev(121, DEV_FACTORY_MACHINE, 2);
    Dev(122, DEV_FACTORY_MACHINE, 2);
    std::vector<int32_t> need(kDeviceSlots, 0), have(kDeviceSlots, 0);
    need[121] = 10;
    have[121] = 5;
    need[122] = 4;
    have[122] = 7;
    gDevicePool[122] = 100;
    EXPECT_EQ(FindDonorLine(need.data(), have.data(), 2, -1), 122);
    EXPECT_EQ(FindDonorLine(need.data(), have.data(), 3, -1), -1);
    EXPECT_EQ(LineSuccessor(1), 2);
    gPlaneType[2].upgradeType = 2;
    EXPECT_EQ(LineSuccessor(2), 0);
    gPlaneType[2].upgradeType = 300; // an attacker's type has no line here
    EXPECT_EQ(LineSuccessor(2), 0);
}

} // namespace
