// The passes of a tick, the sweeps, companions, arrivals and the minute step.
#include "air_fixture.h"
#include "app/trace_stack.h"

namespace {

// Runs the tick's movement on hand-placed flights and checks where they end and what move points
// they keep. SetUp creates plane types and based units and makes flight 1 the lead of raid 1;
// Lead() then puts that flight on the map, so tests about companions or flags must call it first.
// Many cases run a whole tick through MoveAll, while others call a single step such as
// ArriveAtLegEnd or MinuteStep directly on a prepared state. The distances follow from 1 mph being
// 88 feet a minute and a cell costing 5,280 feet.
class PassTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER, 200, 250);
        Type(2, CLASS_FIGHTER, 300, 350);
        // The 900 is the x of the unit's base, which the arrival test expects as the way-point
        // home.
        BasedUnit(1, 1, 0, 2600, 900, 100);
        BasedUnit(3, 2, 0, 2601, 900, 120);
        BasedUnit(2, 2, 1, 100, 200, 200);
        gRaid[1].leadGroup = 1;
        gRaid[1].leadFlight = 1;
    }
    // The raid's lead on its own course east along y 100.
    Flight& Lead(int32_t speed = 200) {
        // The reference is to the live record in slot 1, so a test can read the outcome through it
        // after a tick.
        Flight& f = Fly(1, 1, 100, 100);
        f.raid = 1;
        f.speed = static_cast<uint16_t>(speed);
        AddWaypoint(1, 160, 100);
        return f;
    }
};

TEST_F(PassTest, FlightsMoveTheCellsTheirSpeedAllows) {
    Flight& f = Lead(200);
    const int32_t depth = gDStackDepth;
    MoveAll();
    EXPECT_EQ(gDStackDepth, depth); // every trace entry is popped again
    // 200 mph x 88 = 17,600 feet for the minute: three cells take 15,840 and 1,760 stay in hand.
    EXPECT_EQ(gFlightPos[1].x, 103);
    EXPECT_EQ(f.movePoints, 1760);
    // The previous position is where the tick began, not the last cell crossed, which would be
    // 102.
    EXPECT_EQ(gFlightPosPrev[1].x, 100);
    MoveAll(); // 1,760 + 17,600: three cells again, 3,520 left
    EXPECT_EQ(gFlightPos[1].x, 106);
    EXPECT_EQ(f.movePoints, 3520);
}

TEST_F(PassTest, MovementDisplayGetsTheTicksHeadings) {
    Lead(200);
    Flight& north = Fly(201, 3, 300, 300);
    north.speed = 200;
    // North is towards smaller y, so this course from y 300 to 250 must give heading 0.
    AddWaypoint(201, 300, 250);
    gPrefs.word[19] = 1;
    MoveAll();
    EXPECT_EQ(gFlightHeading[1].heading, 90);
    EXPECT_EQ(gFlightHeading[201].heading, 0);
    EXPECT_EQ(gMapMoved, 0);
    gPrefs.word[19] = 0;
    MoveAll();
    EXPECT_EQ(gMapMoved, 0);
}

TEST_F(PassTest, PointsBelowOneStepAreKeptForTheNextTick) {
    Flight& f = Lead(200);
    // 5,000 feet do not pay for a cell of 5,280, so the flight stays put but must not lose them.
    f.moveDelay = 17600 - 5000; // leaves 5,000 of this tick's grant
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 100);
    EXPECT_EQ(f.movePoints, 5000);
    f.moveDelay = 0;
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 104);
    // 5,000 + 17,600 = 22,600 pays for four cells, one more than a single grant, and leaves 1,480.
    EXPECT_EQ(f.movePoints, 5000 + 17600 - 4 * 5280);
}

TEST_F(PassTest, PassLimitStopsAFastFlightAtFourMinutesATick) {
    gTimeStep = 4;
    Flight& f = Lead(599);
    ClearFlightWaypoints(1);
    AddWaypoint(1, 200, 100);
    MoveAll();
    // 599 mph for four minutes pays for 39 cells, but 32 passes move 32.
    EXPECT_EQ(gFlightPos[1].x, 132);
    // The unused 41,888 feet are kept, although they would pay for seven more cells.
    EXPECT_EQ(f.movePoints, 210848 - 32 * 5280);
}

TEST_F(PassTest, FollowerChasesItsLeaderInTheSamePass) {
    // The interceptor's index is below its target's: it still moves after it.
    Flight& target = Fly(202, 1, 100, 100);
    target.speed = 200;
    AddWaypoint(202, 160, 100);
    Flight& i = Fly(201, 2, 96, 100, 1, 2, MISSION_INTERCEPT);
    i.moveMode = 2;
    i.leader = 202;
    i.speed = 200;
    // This leg end is the cell the interceptor reaches after three steps, so without a fresh
    // course it would stop chasing there.
    i.legEndX = 99;
    i.stepCost = 0; // the grant sets the course
    MoveAll();
    EXPECT_EQ(gFlightPos[202].x, 103);
    EXPECT_EQ(gFlightPos[201].x, 99);
    // The leg end is the target's cell after its last step, not the one it held when the tick
    // began. At equal speeds the gap stays four cells.
    EXPECT_EQ(i.legEndX, 103);
}

TEST_F(PassTest, CompanionsAreCarriedWithTheLead) {
    Lead(200);
    Flight& escort = Fly(201, 3, 100, 100, 0, 4, MISSION_CLOSE_ESCORT);
    Flight& high = Fly(202, 3, 100, 100, 0, 4, MISSION_HIGH_ESCORT);
    for (Flight* f : {&escort, &high}) {
        f->raid = 1;
        f->moveMode = 2;
        f->leader = 1;
        f->withLead = 1;
        // 300 mph would pay for five cells, so ending at the lead's 103 shows that neither escort
        // runs ahead.
        f->speed = 300;
        f->legEndX = 101;
    }
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 103);
    EXPECT_EQ(gFlightPos[201].x, 103);
    // The close escort ends with the lead's 1,760 points rather than a remainder of its own faster
    // grant.
    EXPECT_EQ(escort.movePoints, gFlight[1].movePoints);
    // The high escort is not carried: it follows by its own steps in sweep B.
    EXPECT_EQ(gFlightPos[202].x, 103);
    EXPECT_NE(high.movePoints, gFlight[1].movePoints);
}

TEST_F(PassTest, LeadWithoutMapPositionTakesNoCompanion) {
    Lead(200);
    Flight& escort = Fly(201, 3, 100, 100, 0, 4, MISSION_CLOSE_ESCORT);
    escort.raid = 1;
    escort.leader = 1;
    escort.withLead = 1;
    gFlightPos[1].x = gFlightPos[1].y = -1;
    // Called directly, since the case is the lead's position of -1: the escort must keep its own
    // cell and not be carried off the map.
    MoveLeadCompanions(1);
    EXPECT_EQ(gFlightPos[201].x, 100);
}

TEST_F(PassTest, ArrivalTakesTheNextWaypointOrGoesHome) {
    Flight& f = Lead(200);
    ClearFlightWaypoints(1);
    AddWaypoint(1, 102, 100);
    AddWaypoint(1, 102, 110);
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 102);
    // Two steps reach the first way-point at x 102, and the third is already spent on the next
    // leg, within the same tick.
    EXPECT_EQ(gFlightPos[1].y, 101);
    EXPECT_EQ(f.legEndY, 110);
    EXPECT_EQ(f.wayX[1], 0);
    // At the last way-point the flight turns for its base.
    gFlightPos[1] = {102, 110, 0, 0, 0};
    f.legEndX = 102;
    f.legEndY = 110;
    ArriveAtLegEnd(1);
    EXPECT_EQ(f.missionType, MISSION_RETURNING);
    EXPECT_EQ(f.wayX[0], 900);
    EXPECT_EQ(f.legEndX, 900);
    EXPECT_GT(gFlightPos[1].x, 102); // it stepped at once
}

TEST_F(PassTest, ArrivalWithBadBaseStaysPut) {
    Flight& f = Lead(200);
    gGroup[1].base = -5;
    ClearFlightWaypoints(1);
    f.legEndX = 100;
    ArriveAtLegEnd(1);
    EXPECT_EQ(f.missionType, MISSION_RETURNING);
    // The mission still changes to returning, but a base number that names no place gives no
    // way-point, and so no step.
    EXPECT_EQ(f.wayX[0], 0);
    EXPECT_EQ(gFlightPos[1].x, 100);
}

TEST_F(PassTest, PatrolAtItsLastCornerGetsANewSquare) {
    Flight& f = Fly(201, 2, 398, 402, 1, 4, MISSION_PATROL);
    f.patrolX = f.patrolY = 400;
    // The flight stands on the corner (398, 402). The new square runs 2 cells either side of the
    // centre 400 and ends on that same corner, so the next arrival there can renew it.
    ArriveAtLegEnd(201);
    EXPECT_EQ(f.wayX[0], 398);
    EXPECT_EQ(f.wayY[0], 398);
    EXPECT_EQ(f.wayX[3], 398);
    EXPECT_EQ(f.wayY[3], 402);
    EXPECT_EQ(f.missionType, MISSION_PATROL);
    // Without a centre it simply stops.
    Flight& g = Fly(202, 2, 398, 402, 1, 4, MISSION_PATROL);
    ArriveAtLegEnd(202);
    EXPECT_EQ(g.wayX[0], 0);
    EXPECT_EQ(g.missionType, MISSION_PATROL);
}

TEST_F(PassTest, DisruptionFadesByAFifthPerCell) {
    Flight& f = Lead(200);
    f.speed = 120; // 10,560 feet: two cells
    f.disruption = 99;
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 102);
    // A single fade for the whole tick would leave 79.
    EXPECT_EQ(f.disruption, 63); // 99 x 0.8 = 79, x 0.8 = 63
}

TEST_F(PassTest, MinuteChecksAgeFlightsAndFadeSightings) {
    Flight& f = Lead(200);
    f.detection = 4;
    Flight& empty = Fly(201, 3, 300, 300);
    empty.planeCount = 0;
    empty.detection = 1;
    gTimeStep = 2;
    FlightMinuteChecks();
    EXPECT_EQ(f.minutesAloft, 2);
    // Time aloft grows by the two minutes of the step, but detection drops by one for each call,
    // whatever the step.
    EXPECT_EQ(f.detection, 3);
    // A flight without planes is passed over entirely: it neither ages nor loses its sighting.
    EXPECT_EQ(empty.minutesAloft, 0);
    EXPECT_EQ(empty.detection, 1);
}

TEST_F(PassTest, VisibleRaidLeadsAreCounted) {
    Lead();
    Fly(2, 1, 120, 100).raid = 2;
    gFlightPos[2].hidden = 1;
    // This flight is on the map and not hidden, but it is given no raid, so only flight 1 counts.
    Fly(201, 3, 120, 100);
    EXPECT_EQ(CountVisibleRaidLeads(), 1);
}

TEST_F(PassTest, ClockAdvancesWithoutWrappingTheDay) {
    Lead(); // something aloft, so no idle time is skipped
    struct Case {
        int16_t step, clock, hour, minute;
        int16_t wantClock, wantHour, wantMinute;
    } cases[] = {
        {1, 600, 10, 0, 601, 10, 1},
        {4, 659, 10, 59, 663, 11, 3},
        {8, 1439, 23, 59, 1447, 0, 7},
        {2, 1500, 1, 0, 1502, 1, 2},
    };
    for (const Case& c : cases) {
        gTimeStep = c.step;
        gClock = c.clock;
        gHour = c.hour;
        gMinute = c.minute;
        MinuteStep();
        // The clock runs on past 1,440 while the hour wraps: 1,439 + 8 is 1,447, shown as 0:07.
        // The last case starts beyond midnight and must not be folded back either.
        EXPECT_EQ(gClock, c.wantClock);
        EXPECT_EQ(gHour, c.wantHour);
        EXPECT_EQ(gMinute, c.wantMinute);
    }
}

TEST_F(PassTest, WithLeadFlagsFollowTheLeadsCell) {
    Lead();
    Flight& same = Fly(201, 3, 100, 100);
    Flight& higher = Fly(202, 3, 100, 100);
    Flight& follower = Fly(203, 3, 120, 100);
    for (Flight* f : {&same, &higher, &follower}) {
        f->raid = 1;
        f->withLead = 1;
    }
    // Sharing the lead's cell is not enough: a different altitude also clears the flag.
    higher.altitude = 12000;
    follower.moveMode = 2;
    UpdateWithLeadFlags();
    EXPECT_EQ(same.withLead, 1);
    EXPECT_EQ(higher.withLead, 0);
    EXPECT_EQ(follower.withLead, 1); // a follower keeps the flag
    EXPECT_EQ(gFlight[1].withLead, 1);
    // At night the flag goes even from a flight in the lead's cell and at its height.
    gRaid[1].night = 1;
    UpdateWithLeadFlags();
    EXPECT_EQ(same.withLead, 0);
}

} // namespace
