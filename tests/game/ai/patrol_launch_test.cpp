// The patrol launch that the patrol screen and the computer defender share,
// and the searches for patrols already up.
#include <string>
#include <vector>

#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/sim/air/alert_states.h"
#include "game/sim/air/flight_services.h"
#include "tests/game/ai/interception_fixture.h"
#include "game/ai/patrol_assignment.h"

namespace {

// Checks how LaunchGroupFlight turns a unit's ready planes into a patrol flight, and how
// FindGroupFlight and FindPatrolNear find patrols afterwards. The launch tests set daylight and
// control mode, create the unit with Fighters, launch, and then read the result from the flight,
// its chain of planes and the unit's tallies. The search tests fill flight slots by hand instead,
// so they don't depend on the launch. Tests with several cases call SetUp again for each one.
class PatrolLaunchTest : public InterceptionTest {};

struct LaunchCase {
    const char* name;
    int16_t daylight;
    // By the rows below, 0 is a human defender, 1 a computer defender and 3 a computer on both
    // sides.
    uint16_t controlMode;
    // Zero stands for no limit and takes all six; 3 takes three. At night the computer's pair
    // overrides even a tally of six.
    uint8_t assigned; // the tally handed to the launch
    uint8_t alert;
    int32_t planes; // of six ready
};

TEST_F(PatrolLaunchTest, TakesTheAssignedTallyOrEveryReadyPlaneAndNightPairsForTheComputer) {
    const LaunchCase cases[] = {
        {"day, all ready", 100, 1, 0, 4, 6},
        {"day, tally of three", 100, 1, 3, 4, 3},
        {"night, computer defender goes in pairs", 30, 1, 0, 4, 2},
        {"night, both computer", 30, 3, 6, 4, 2},
        {"night, human defender takes all", 30, 0, 0, 4, 6},
        {"inactive alert waits four hours", 100, 0, 0, 1, 6},
    };
    for (const LaunchCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDaylight = c.daylight;
        gControlMode = c.controlMode;
        Group& g = Fighters(5, kFighter, 20, 300, 300, 6, c.alert);
        g.launchDelay = 2;
        g.patrolX = 310;
        g.patrolY = 320;
        g.raidAltitude[0] = 14000;
        *PlanesByStatusRef(g, PLANE_ASSIGNED) = c.assigned;
        // Read before the launch, because the check below is on the increase.
        const int32_t sorties = gSortiesToday[1];

        LaunchGroupFlight(5);

        const int32_t f = FlightOf(5);
        ASSERT_GE(f, kFirstFreeFlight);
        const Flight& fl = gFlight[f];
        EXPECT_EQ(fl.planeCount, c.planes);
        EXPECT_EQ(fl.missionType, MISSION_PATROL);
        EXPECT_EQ(g.raidRole[0], MISSION_PATROL);
        EXPECT_EQ(fl.orderedAltitude, 14000);
        EXPECT_EQ(fl.patrolX, 310);
        EXPECT_EQ(fl.patrolY, 320);
        // The launch hands the patrol point over to the flight and clears it on the unit.
        // FindPatrolNear also looks at units' own points, so a point left here would still stand
        // for a patrol yet to form.
        EXPECT_EQ(g.patrolX, 0);
        EXPECT_EQ(g.patrolY, 0);
        // The route is a square 2 to either side of the patrol point: 310 gives 308 and 312, 320
        // gives 318 and 322.
        const int32_t corners[4][2] = {{308, 318}, {312, 318}, {312, 322}, {308, 322}};
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(fl.wayX[k], corners[k][0]) << k;
            EXPECT_EQ(fl.wayY[k], corners[k][1]) << k;
        }
        EXPECT_EQ(fl.wayX[4], 0);
        EXPECT_EQ(gFlightPos[f].x, -1) << "placed on the map by take-off";
        EXPECT_EQ(gFlightPos[f].side, 1);
        EXPECT_EQ(fl.originX, 300);
        EXPECT_EQ(fl.originY, 300);
        EXPECT_EQ(gSortiesToday[1] - sorties, c.planes);
        // The wait adds up the delay of the alert state, the reaction delay for the 20 passed to
        // Fighters, and the launchDelay of 2 set above.
        const int32_t timer = AlertTakeOffDelay(c.alert) + GetReactionDelay(20) + 2;
        int32_t chained = 0;
        // Plane 0 ends the chain. Counting its links separately shows that planeCount agrees with
        // the planes really linked.
        for (uint32_t p = fl.firstPlane; p != 0; p = gPlane[p].nextPlane) {
            ++chained;
            EXPECT_EQ(gPlane[p].status, PLANE_ASSIGNED);
            EXPECT_EQ(gPlane[p].timer, timer);
            EXPECT_EQ(gPlane[p].flight, f);
            EXPECT_EQ(gPilot[gPlane[p].pilot].sorties, 1);
        }
        EXPECT_EQ(chained, c.planes);
        EXPECT_EQ(PlanesByStatus(g, PLANE_READY), 6 - c.planes) << "the tallies are recounted";
    }
}

TEST_F(PatrolLaunchTest, WithoutAFreeFlightSlotNothingHappens) {
    Fighters(5, kFighter, 20, 300, 300, 4);
    // A plane type is enough to mark a slot as taken, so this leaves the launch none to use.
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
        gFlight[i].planeType = kEscort;
    LaunchGroupFlight(5);
    EXPECT_EQ(PlanesByStatus(gGroup[5], PLANE_READY), 4);
    LaunchGroupFlight(-1); // no group: nothing either
}

TEST_F(PatrolLaunchTest, FindGroupFlightReturnsTheGroupsFirstPatrolWithPlanesAboard) {
    Fighters(5, kFighter, 20, 300, 300, 4);
    auto patrol = [](int32_t i, int16_t group, uint16_t mission, int16_t planes) {
        gFlight[i].group = group;
        gFlight[i].planeType = kFighter;
        gFlight[i].missionType = mission;
        gFlight[i].planeCount = planes;
    };
    // The first four entries each fail one condition: the slot, the mission, the planes aboard or
    // the group. Together they must give -1.
    patrol(0, 5, MISSION_PATROL, 4); // slot 0 is never a flight
    patrol(210, 5, MISSION_INTERCEPT, 4);
    patrol(211, 5, MISSION_PATROL, 0);
    patrol(212, 6, MISSION_PATROL, 4);
    gFlightCount = 300;
    EXPECT_EQ(FindGroupFlight(5), -1);
    patrol(220, 5, MISSION_PATROL, 2);
    patrol(230, 5, MISSION_PATROL, 2);
    // Slots 220 and 230 both qualify, and the lower one wins.
    EXPECT_EQ(FindGroupFlight(5), 220);
    gFlightCount = 220; // a flight beyond the count is not in the air
    EXPECT_EQ(FindGroupFlight(5), -1);
}

TEST_F(PatrolLaunchTest, APatrolCoversPointsLessThanTenAwayOnBothAxes) {
    Flight& f = gFlight[240];
    f.planeType = kFighter;
    f.planeCount = 2;
    f.missionType = MISSION_PATROL;
    f.patrolX = 500;
    f.patrolY = 500;
    // The flight still waits to take off: it covers its point all the same.
    gFlightPos[240] = {-1, -1, 1, 0, 0};
    // Both axes are 9 away, which passes, though the straight-line distance is about 12.7; exactly
    // 10 on one axis fails.
    EXPECT_EQ(FindPatrolNear(509, 491), 240);
    EXPECT_EQ(FindPatrolNear(510, 500), -1);
    EXPECT_EQ(FindPatrolNear(500, 510), -1);
    f.missionType = MISSION_INTERCEPT;
    EXPECT_EQ(FindPatrolNear(500, 500), -1);

    // A group handed a patrol that has not formed yet counts as its index + 1000.
    Group& g = Fighters(7, kFighter, 21, 300, 300, 4);
    g.patrolX = 600;
    g.patrolY = 600;
    g.raidRole[0] = MISSION_PATROL;
    // The point and the role alone don't count: the unit's assigned tally must be above zero too.
    EXPECT_EQ(FindPatrolNear(605, 595), -1) << "nothing assigned yet";
    *PlanesByStatusRef(g, PLANE_ASSIGNED) = 4;
    EXPECT_EQ(FindPatrolNear(605, 595), 1007);
}


// The computer defender's patrols go in pairs below daylight 50 only: at 50
// all six ready planes go, at 49 two. Either way the flight is at
// identification level 2.
TEST_F(PatrolLaunchTest, PairsBelowDaylightFiftyAndIdentificationLevelTwo) {
    for (int16_t daylight : {50, 49}) {
        SCOPED_TRACE("daylight " + std::to_string(daylight));
        SetUp();
        gDaylight = daylight;
        // The pair rule needs a computer defender, as a human one sends all six even at daylight
        // 30.
        gControlMode = 1;
        Fighters(5, kFighter, 20, 300, 300, 6, 4);
        LaunchGroupFlight(5);
        const int32_t f = FlightOf(5);
        ASSERT_GE(f, kFirstFreeFlight);
        EXPECT_EQ(gFlight[f].planeCount, daylight == 50 ? 6 : 2);
        EXPECT_EQ(gFlight[f].idLevel, 2);
    }
}

} // namespace

