// The search for a unit's patrol reads the live flight slots while a scope
// keeps them: it must give what a scan of the whole table gives, also for
// flights filled or emptied after the list was built.
#include "game/data/campaign_block.h"
#include "tests/game/ai/interception_fixture.h"
#include "game/ai/patrol_assignment.h"

namespace {

using GroupPatrolSearchTest = InterceptionTest;

TEST_F(GroupPatrolSearchTest, InAScopeThePatrolFoundIsTheWholeTablesFirst) {
    Fighters(5, kFighter, 20, 300, 300, 0);
    auto fly = [](int32_t flight, uint16_t mission) {
        const int32_t p = PlaneOf(5, PLANE_FLYING);
        gPlane[p].flight = flight;
        gFlight[flight].group = 5;
        gFlight[flight].missionType = mission;
        RecountFlight(flight);
    };
    fly(400, MISSION_PATROL);
    fly(300, MISSION_INTERCEPT);
    gFlightCount = kFlightSlots;
    const int16_t unscoped = FindGroupFlight(5);
    ASSERT_EQ(unscoped, 400);
    const LiveFlightScope scope;
    EXPECT_EQ(FindGroupFlight(5), 400); // builds the list
    fly(350, MISSION_PATROL);           // filled after: a lower slot
    EXPECT_EQ(FindGroupFlight(5), 350);
    gFlight[350].planeCount = 0;        // emptied: lingers in the list
    EXPECT_EQ(FindGroupFlight(5), 400);
    gFlightCount = 400;                 // the count bounds the search as before
    EXPECT_EQ(FindGroupFlight(5), -1);
    EXPECT_EQ(FindGroupFlight(6), -1);
}

} // namespace
