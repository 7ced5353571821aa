// The parts lines' surplus rebalance: beyond the engine lines' rules a parts
// line above 20 machines gives h / 10 when its stock is above 7 times its
// machines with 0.8 of its need covered, or above 14 times with 0.6 covered.
// As for the engines, the donor holds a slot of a machine more than the
// surplus before one of the surplus.
#include "ai_fixture.h"
#include "game/ai/production_planning.h"

namespace {

// Aircraft line 101 (type 1) needs 30 parts of line 301, which has 2
// machines; aircraft line 103 (type 3) sets the need of the donor line 302.
class PartsLinesRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        ProductionDay43({1, 3});
        Dev(101, DEV_FACTORY_MACHINE, 1, -1).special3 = 1;
        Dev(103, DEV_FACTORY_MACHINE, 1, -1).special3 = 3;
        gDevice[101].accuracy = 301;
        gDevice[103].accuracy = 302;
        gDevice[101].special4 = gDevice[103].special4 = 1;
        Dev(301, DEV_FACTORY_MACHINE, 3);
        Dev(302, DEV_FACTORY_MACHINE, 3);
        Site(10, 17, 1, 600, 300, -1);
        Site(11, 19, 1, 620, 300, -1);
        Slot(10, 0, 101, 30);
        Slot(11, 0, 301, 2);
    }
};

TEST_F(PartsLinesRuleTest, DonorGivesATenthByItsStock) {
    struct Case {
        const char* name;
        int32_t big, small; // the donor's slots: big, small + 1, small
        int32_t need, stock;
        bool moves;
    } kCases[] = {
        {"h 40, need 50, stock above 7h", 31, 4, 50, 281, true},
        {"h 40, need 50, stock 7h", 31, 4, 50, 280, false},
        {"h 40, need 60, stock above 14h", 31, 4, 60, 561, true},
        {"h 40, need 60, stock 14h", 31, 4, 60, 560, false},
        {"h 40, need 67, stock above 14h", 31, 4, 67, 561, false},
        {"h 27, need 33, stock above 7h", 22, 2, 33, 190, true},
        {"h 21, need 26, stock above 7h", 16, 2, 26, 148, true},
        {"h 20, need 25, stock above 7h", 15, 2, 25, 141, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Slot(11, 1, 302, c.big);
        Slot(11, 2, 302, c.small + 1);
        Slot(11, 3, 302, c.small);
        Slot(10, 1, 103, c.need);
        gDevicePool[302] = c.stock;
        PlanAircraftProduction();
        EXPECT_EQ(gLocation[11].deviceSlot[3], c.moves ? 301 : 302);
        EXPECT_EQ(gLocation[11].deviceSlot[2], 302);
        EXPECT_EQ(gLocation[11].deviceSlot[1], 302);
    }
}

} // namespace
