// The shortage fix of a parts line that covers its need: above an aircraft
// stock of 300, while the parts stock is at most twice the need and 1.25 times
// the need is above the line's machines, a tenth of the need goes over from a
// donor. The surplus rebalance moves nothing here, since the line has its need.
#include "ai_fixture.h"
#include "game/ai/production_planning.h"

namespace {

// Aircraft line 101 (type 1, 10 machines) needs 10 parts of line 301; the
// donor parts line 302, needed by nothing, has one slot of 1.
class ShortPartsLineRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        ProductionDay43({1});
        Dev(101, DEV_FACTORY_MACHINE, 1, -1).special3 = 1;
        gDevice[101].accuracy = 301;
        gDevice[101].special4 = 1;
        Dev(301, DEV_FACTORY_MACHINE, 3);
        Dev(302, DEV_FACTORY_MACHINE, 3);
        Site(10, 17, 1, 600, 300, -1);
        Site(11, 19, 1, 620, 300, -1);
        Slot(10, 0, 101, 10);
        Slot(11, 1, 302, 1);
    }
};

TEST_F(ShortPartsLineRuleTest, ATenthOfTheNeedAboveAnAircraftStockOf300) {
    struct Case {
        const char* name;
        int32_t lineMachines; // of 301
        int32_t aircraftStock, partsStock;
        bool moves;
    } kCases[] = {
        {"aircraft stock 301", 10, 301, 0, true},
        {"aircraft stock 300", 10, 300, 0, false},
        {"12 machines, below 1.25 x 10", 12, 301, 0, true},
        {"13 machines", 13, 301, 0, false},
        {"parts stock 20, twice the need", 10, 301, 20, true},
        {"parts stock 21", 10, 301, 21, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Slot(11, 0, 301, c.lineMachines);
        gDevicePool[101] = c.aircraftStock;
        gDevicePool[301] = c.partsStock;
        PlanAircraftProduction();
        EXPECT_EQ(gLocation[11].deviceSlot[1], c.moves ? 301 : 302);
        EXPECT_EQ(gLocation[11].deviceSlot[0], 301);
    }
}

} // namespace
