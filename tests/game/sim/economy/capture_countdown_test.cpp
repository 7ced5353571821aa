// A capture timer running out hands a place with a capturing command (link
// above 0) to that command.
#include "game/sim/economy/daily_countdowns.h"

#include "economy_fixture.h"

class CaptureCountdownTest : public EconomyTest {};

TEST_F(CaptureCountdownTest, APlaceWithACapturingCommandChangesHands) {
    struct Case {
        int16_t timer;
        int16_t link;
        bool handed;
    };
    const Case cases[] = {{2, 1, true}, {2, 600, true}, {3, 600, false}, {1, 600, false}};
    for (const Case& c : cases) {
        SetUp();
        gYear = 43;
        Place(600, LOC_HQ, 0, 300, 300);
        Location& field = Place(20, LOC_PRIMARY_AIRFIELD, 1, 500, 500);
        field.parent = 503;
        field.groundLink = c.link;
        field.captureTimer = c.timer;
        ReduceTimeDelay();
        EXPECT_EQ(field.parent, c.handed ? c.link : 503) << c.timer << " " << c.link;
        EXPECT_EQ(field.side, c.handed ? 0 : 1) << c.timer << " " << c.link;
        EXPECT_EQ(field.captureTimer, c.handed ? 0 : c.timer == 1 ? 1 : c.timer - 1) << c.timer << " " << c.link;
    }
}
