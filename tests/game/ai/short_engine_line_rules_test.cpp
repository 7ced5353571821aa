// The shortage fix of an engine line: an aircraft line whose stock is above 150
// (or whose type is not yet available) and whose engine line's stock is at most
// twice the engines it needs has that line fixed from a donor: the deficit is
// the need over the line's machines, the need then grows by a tenth; with no
// deficit but an aircraft stock above 300, a tenth of the need. Up to six fixes
// a day; the surplus rebalance that follows moves only up to the need.
#include "ai_fixture.h"
#include "game/ai/production_planning.h"

namespace {

// Aircraft line 101 (type 1, 10 machines) needs 10 engines of line 201; the
// donor engine line 202, needed by nothing, has a slot of 8 and one of 1.
class ShortEngineLineRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        ProductionDay43({1});
        Dev(101, DEV_FACTORY_MACHINE, 1, 201).special3 = 1;
        gDevice[101].accuracy = -1;
        Dev(201, DEV_FACTORY_MACHINE, 2);
        Dev(202, DEV_FACTORY_MACHINE, 2);
        Site(10, 17, 1, 600, 300, -1);
        Site(11, 18, 1, 620, 300, -1);
        Slot(10, 0, 101, 10);
        Slot(11, 1, 202, 8);
        Slot(11, 2, 202, 1);
    }
};

TEST_F(ShortEngineLineRuleTest, FixesByAircraftAndEngineStock) {
    struct Case {
        const char* name;
        int32_t lineMachines; // of 201
        int32_t aircraftStock, engineStock;
        int16_t availYear;
        bool eightMoves, oneMoves;
    } kCases[] = {
        // 8 short: the fix moves the 8; the need is then 11, and the 1 follows.
        {"aircraft stock 151", 2, 151, 0, 43, true, true},
        {"aircraft stock 150: the rebalance moves the 8 only", 2, 150, 0, 43, true, false},
        {"a type not yet available", 2, 0, 0, 44, true, true},
        {"engine stock 20, twice the need", 2, 151, 20, 43, true, true},
        {"engine stock 21", 2, 151, 21, 43, true, false},
        // No shortfall: a tenth of the need (1) above an aircraft stock of 300.
        {"no shortfall, aircraft stock 301", 10, 301, 0, 43, false, true},
        {"no shortfall, aircraft stock 300", 10, 300, 0, 43, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Slot(11, 0, 201, c.lineMachines);
        gDevicePool[101] = c.aircraftStock;
        gDevicePool[201] = c.engineStock;
        gPlaneType[1].availYear = c.availYear;
        PlanAircraftProduction();
        EXPECT_EQ(gLocation[11].deviceSlot[1], c.eightMoves ? 201 : 202);
        EXPECT_EQ(gLocation[11].deviceSlot[2], c.oneMoves ? 201 : 202);
        EXPECT_EQ(gLocation[10].deviceSlot[0], 101);
    }
}

} // namespace
