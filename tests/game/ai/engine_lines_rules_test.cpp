// The engine lines' surplus rebalance: a donor engine line gives up machines
// to a line short of its need by its surplus: everything above its need, else
// by its stock (above 60 times its machines with 0.6 of the need covered, or
// above 30 times with 0.8 covered) h / 5 above 30 machines, h / 6 above 20,
// h / 8 above 10, else 1. The donor holds a slot of a machine more than the
// surplus, then one of the surplus: the second goes over when the surplus is
// right, the first when it is too high, neither when it is too low.
#include <vector>

#include "ai_fixture.h"
#include "game/ai/production_planning.h"

namespace {

// Aircraft line 101 (type 1) needs 30 engines of line 201, which has 2
// machines; aircraft line 103 (type 3) sets the need of the donor line 202.
class EngineLinesRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        ProductionDay43({1, 3});
        Dev(101, DEV_FACTORY_MACHINE, 1, 201).special3 = 1;
        Dev(103, DEV_FACTORY_MACHINE, 1, 202).special3 = 3;
        gDevice[101].accuracy = gDevice[103].accuracy = -1;
        Dev(201, DEV_FACTORY_MACHINE, 2);
        Dev(202, DEV_FACTORY_MACHINE, 2);
        Site(10, 17, 1, 600, 300, -1);
        Site(11, 18, 1, 620, 300, -1);
        Slot(10, 0, 101, 30);
        Slot(11, 0, 201, 2);
    }
};

TEST_F(EngineLinesRuleTest, DonorSurplusByMachinesNeedAndStock) {
    struct Case {
        const char* name;
        int32_t big, small; // the donor's slots: big, small + 1, small
        int32_t need;       // of the donor, by aircraft line 103
        int32_t stock;      // of the donor
        bool moves;         // the small slot goes over to line 201
    } kCases[] = {
        {"h 17 above a need of 9", 0, 8, 9, 0, true},
        {"h 40, need 60, stock above 60h: h / 5", 23, 8, 60, 2401, true},
        {"h 40, need 60, stock 60h", 23, 8, 60, 2400, false},
        {"h 40, need 67: 0.6 of it not covered", 23, 8, 67, 5000, false},
        {"h 40, need 50, stock above 30h: h / 5", 23, 8, 50, 1201, true},
        {"h 40, need 50, stock 30h", 23, 8, 50, 1200, false},
        {"h 30: h / 6", 19, 5, 45, 1801, true},
        {"h 21: h / 6", 14, 3, 32, 1261, true},
        {"h 20: h / 8", 15, 2, 30, 1201, true},
        {"h 15: h / 8", 12, 1, 23, 901, true},
        {"h 10: 1", 7, 1, 15, 601, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.big > 0) Slot(11, 1, 202, c.big);
        Slot(11, 2, 202, c.small + 1); // searched first
        Slot(11, 3, 202, c.small);
        if (c.need > 0) Slot(10, 1, 103, c.need);
        gDevicePool[202] = c.stock;
        PlanAircraftProduction();
        EXPECT_EQ(gLocation[11].deviceSlot[3], c.moves ? 201 : 202);
        EXPECT_EQ(gLocation[11].deviceSlot[2], 202);
        if (c.big > 0) {
            EXPECT_EQ(gLocation[11].deviceSlot[1], 202);
        }
        EXPECT_EQ(gLocation[10].deviceSlot[0], 101);
    }
}

} // namespace
