// The movement grant's speed check: a flight's speed outside 100..599 is worked out again before
// the grant, one inside it is kept.
#include "air_fixture.h"

namespace {

class CoursesRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER, 200, 250);
        BasedUnit(1, 1, 0, 2600, 300, 300);
    }
};

// An undamaged bomber on its way to bomb: its speed worked out again is the cruise 200 less 30.
TEST_F(CoursesRulesTest, ASpeedOutside100To599IsWorkedOutAgain) {
    struct Case {
        uint16_t speed, after;
    };
    const Case cases[] = {{99, 170}, {100, 100}, {599, 599}, {600, 170}};
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100);
        AddWaypoint(1, 150, 100);
        f.speed = c.speed;
        GrantMovePoints(1, 1);
        EXPECT_EQ(f.speed, c.after) << c.speed;
    }
}

} // namespace
