// Legs, movement grants, the next cell, patrol squares and interceptors.
#include <cstdlib>

#include "air_fixture.h"
#include "game/data/game_random.h"

namespace {

class CourseTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER, 200, 250);
        Type(2, CLASS_FIGHTER, 300, 350);
        BasedUnit(1, 1, 0, 2600, 300, 300);
        BasedUnit(2, 2, 1, 100, 200, 200);
    }
};

TEST_F(CourseTest, StepCostFollowsTheTrueLengthOfTheLeg) {
    struct Case {
        int32_t dx, dy, cost;
    } cases[] = {{3, 3, 7467}, {10, 1, 5306}, {5, 0, 5280}, {0, -7, 5280}, {0, 0, 5280}};
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100);
        ClearFlightWaypoints(1);
        AddWaypoint(1, 100 + c.dx, 100 + c.dy);
        EXPECT_EQ(f.stepCost, c.cost) << c.dx << "," << c.dy;
        EXPECT_EQ(f.legStartX, 100);
        EXPECT_EQ(f.legEndX, 100 + c.dx);
        EXPECT_EQ(f.legEndY, 100 + c.dy);
    }
}

// Any point is laid; an invalid first one sets the course for the unit's base.
TEST_F(CourseTest, AnInvalidFirstWaypointIsLaidAndHeadsForTheBase) {
    Flight& f = Fly(1, 1, 100, 100);
    ClearFlightWaypoints(1);
    EXPECT_TRUE(AddWaypoint(1, -1, -1));
    EXPECT_EQ(f.legEndX, 300);
    EXPECT_EQ(f.legEndY, 300);
}

TEST_F(CourseTest, GrantCarriesAtMost7920FeetIntoTheTick) {
    EXPECT_EQ(FeetTravelled(200, 1), 17600u);
    struct Case {
        int32_t left, start;
    } cases[] = {{7000, 24600}, {9000, 7920 + 17600}, {0, 17600}};
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100);
        AddWaypoint(1, 150, 100);
        f.speed = 200;
        f.movePoints = c.left;
        GrantMovePoints(1, 1);
        EXPECT_EQ(f.movePoints, c.start) << c.left;
    }
}

TEST_F(CourseTest, NightStreamDelayHoldsTheFlightTwoTicks) {
    Flight& f = Fly(1, 1, 100, 100);
    AddWaypoint(1, 150, 100);
    f.speed = 200;
    f.moveDelay = 35200;
    for (int32_t tick = 1; tick <= 2; ++tick) {
        MoveAll();
        EXPECT_EQ(gFlightPos[1].x, 100) << tick;
        EXPECT_EQ(f.movePoints, 0);
    }
    MoveAll();
    EXPECT_EQ(gFlightPos[1].x, 103);
    EXPECT_EQ(f.movePoints, 17600 - 3 * 5280);
}

TEST_F(CourseTest, FlightAtItsLegEndOnlyClimbs) {
    Flight& f = Fly(1, 1, 100, 100);
    f.altitude = 5000;
    f.orderedAltitude = 40000; // above the type's ceiling
    GrantMovePoints(1, 2);
    EXPECT_EQ(f.movePoints, 0);
    EXPECT_EQ(f.orderedAltitude, 30000);
    EXPECT_EQ(f.altitude, 9000);
}

TEST_F(CourseTest, SteepClimbHalvesTheMovement) {
    Flight& f = Fly(1, 1, 100, 100);
    AddWaypoint(1, 150, 100);
    f.speed = 200;
    f.altitude = 5000;
    f.orderedAltitude = 12000;
    GrantMovePoints(1, 1);
    EXPECT_EQ(f.movePoints, 8800);
    EXPECT_EQ(f.altitude, 7000);
    // Within three quarters of a minute's climb the flight keeps its speed.
    f.movePoints = 0;
    f.altitude = 11000;
    GrantMovePoints(1, 1);
    EXPECT_EQ(f.movePoints, 17600);
    EXPECT_EQ(f.altitude, 12000);
}

TEST_F(CourseTest, ShortLegsFollowTheLineAndLongLegsStayAdjacent) {
    for (int32_t len : {6, 40}) {
        Flight& f = Fly(1, 1, 100, 100);
        AddWaypoint(1, 100 + len, 100 + len / 3);
        LinePointList line;
        const int32_t n = LinePoints(&line, f.legStartX, f.legStartY, f.legEndX, f.legEndY);
        int32_t k = 0;
        for (int32_t step = 0; step < len && !(gFlightPos[1].x == f.legEndX && gFlightPos[1].y == f.legEndY);
             ++step) {
            int32_t x = 0, y = 0;
            const int32_t px = gFlightPos[1].x, py = gFlightPos[1].y;
            PickNextCell(1, n, &x, &y);
            EXPECT_LE(std::abs(x - px), 1);
            EXPECT_LE(std::abs(y - py), 1);
            EXPECT_TRUE(x != px || y != py);
            if (len <= 8) {
                ++k;
                EXPECT_EQ(x, line.x[k]);
                EXPECT_EQ(y, line.y[k]);
            }
            gFlightPos[1].x = x;
            gFlightPos[1].y = y;
        }
    }
}

TEST_F(CourseTest, OffTheLineTheLegStartsAgainFromThePresentCell) {
    Flight& f = Fly(1, 1, 100, 100);
    AddWaypoint(1, 105, 100);
    gFlightPos[1].y = 103; // blown off the line
    int32_t x = 0, y = 0;
    PickNextCell(1, 6, &x, &y);
    EXPECT_EQ(f.legStartX, 100);
    EXPECT_EQ(f.legStartY, 103);
    EXPECT_EQ(x, 101);
    EXPECT_GE(y, 102);
    EXPECT_EQ(f.legEndX, 105);
}

TEST_F(CourseTest, WaypointListHoldsTenAndShiftsDown) {
    Fly(1, 1, 100, 100);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_TRUE(AddWaypoint(1, 110 + i, 100));
    EXPECT_FALSE(AddWaypoint(1, 200, 200));
    EXPECT_EQ(gFlight[1].wayX[9], 119);
    RemoveWaypoint(1, 0);
    EXPECT_EQ(gFlight[1].wayX[0], 111);
    EXPECT_EQ(gFlight[1].wayX[8], 119);
    EXPECT_EQ(gFlight[1].wayX[9], 0);
    RemoveWaypoint(1, 10); // out of range: nothing
    EXPECT_EQ(gFlight[1].wayX[0], 111);
}

TEST_F(CourseTest, WithoutAWayTheFlightHeadsForItsBase) {
    Flight& f = Fly(1, 1, 100, 100);
    SetCourse(1);
    EXPECT_EQ(f.wayX[0], 300);
    EXPECT_EQ(f.legEndX, 300);
    EXPECT_EQ(f.legEndY, 300);
    // A base out of range gives no way and the flight holds its cell.
    gGroup[1].base = 7000;
    ClearFlightWaypoints(1);
    SetCourse(1);
    EXPECT_EQ(f.legEndX, 100);
    EXPECT_EQ(f.legEndY, 100);
}

TEST_F(CourseTest, PatrolSquareIsLaidTheSameOnEveryRefresh) {
    Flight& f = Fly(201, 2, 400, 400, 1, 4, MISSION_PATROL);
    f.patrolX = 400;
    f.patrolY = 400;
    const int32_t want[4][2] = {{398, 398}, {402, 398}, {402, 402}, {398, 402}};
    for (int32_t refresh = 0; refresh < 3; ++refresh) {
        gClock = static_cast<int16_t>(601 + 4 * refresh); // 201 mod 4
        f.wayX[0] = 401;
        RefreshPatrols();
        for (int32_t k = 0; k < 4; ++k) {
            EXPECT_EQ(f.wayX[k], want[k][0]) << refresh;
            EXPECT_EQ(f.wayY[k], want[k][1]) << refresh;
        }
        EXPECT_EQ(f.wayX[4], 0);
        EXPECT_EQ(f.legEndX, 398);
    }
    // Off its minute, a patrol with corners left keeps its way.
    gClock = 602;
    f.wayX[0] = 401;
    RefreshPatrols();
    EXPECT_EQ(f.wayX[0], 401);
}

TEST_F(CourseTest, PatrolWithoutCentreTakesItsRaidTarget) {
    Flight& f = Fly(201, 2, 400, 400, 1, 4, MISSION_PATROL);
    f.raid = 3;
    gRaid[3].targetX = 420;
    gRaid[3].targetY = 430;
    f.orderedAltitude = 8000;
    RefreshPatrols();
    EXPECT_EQ(f.patrolX, 420);
    EXPECT_EQ(f.orderedAltitude, 15000);
    EXPECT_EQ(f.onStation, 1);
    EXPECT_EQ(f.wayX[0], 418);
    StartPatrol(201);
    EXPECT_EQ(f.wayX[0], 417); // the wider square
    EXPECT_EQ(f.wayY[2], 433);
}

TEST_F(CourseTest, InterceptAltitudeByDoctrineDistanceAndLight) {
    struct Case {
        const char* name;
        uint16_t doctrine;
        int32_t targetX; // interceptor at 200
        uint8_t detection;
        uint16_t estimate;
        int16_t year, daylight;
        int32_t ordered;
    } cases[] = {
        {"far sighted, doctrine 2", 2, 220, 2, 8000, 40, 100, 12000 + 3500},
        {"high estimate replaces truth", 0, 220, 2, 14000, 40, 100, 14000 + 2000},
        {"near and sighted: no margin", 4, 203, 2, 8000, 40, 100, 13000},
        {"near radar contact", 4, 203, 1, 8000, 40, 100, 13000 + 2000},
        {"night 1943 unseen", 1, 220, 0, 8000, 43, 20, 14000},
        {"night 1940", 1, 220, 0, 8000, 40, 20, 13000},
    };
    for (const Case& c : cases) {
        gYear = c.year;
        gDaylight = c.daylight;
        Flight& t = Fly(1, 1, c.targetX, 200, 0, 6);
        t.raid = 1;
        t.altitude = 12000;
        t.detection = c.detection;
        t.estAltitude = c.estimate;
        gRaid[1].interceptorCount = 0;
        Flight& i = Fly(201, 2, 200, 200, 1, 4, MISSION_PATROL);
        i.attackDoctrine = c.doctrine;
        InterceptFlight(201, 1);
        EXPECT_EQ(i.orderedAltitude, c.ordered) << c.name;
        EXPECT_EQ(i.moveMode, 2) << c.name;
        EXPECT_EQ(i.missionType, MISSION_INTERCEPT);
        EXPECT_EQ(i.leader, 1);
        EXPECT_EQ(i.legEndX, c.targetX);
        EXPECT_EQ(gRaid[1].interceptorCount, 4);
    }
}

TEST_F(CourseTest, PatrolsWithFuelToSpareAreSentAgainstATarget) {
    Flight& t = Fly(1, 1, 230, 200, 0, 6);
    t.plotStrength = 6;
    Flight& near = Fly(201, 2, 200, 200, 1, 4, MISSION_PATROL);
    Flight& dry = Fly(202, 2, 200, 200, 1, 4, MISSION_PATROL);
    gPlane[dry.firstPlane].fuel = 65; // (65 - 60) x 4 = 20 < 30 cells
    Flight& engaged = Fly(203, 2, 200, 200, 1, 4, MISSION_PATROL);
    engaged.engaged = 1;
    AssignPatrolsToIntercept(2, 1);
    EXPECT_EQ(near.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(dry.missionType, MISSION_PATROL);
    EXPECT_EQ(engaged.missionType, MISSION_PATROL);
    EXPECT_EQ(t.interceptLink, 4);
}

TEST_F(CourseTest, KeptPatrolsAreSentAsTheScanSendsThemAndFollowChangedFlights) {
    Flight& t = Fly(1, 1, 230, 200, 0, 6);
    t.plotStrength = 4; // room for two flights of four
    BasedUnit(3, 2, 1, 101, 200, 200);
    Flight& first = Fly(201, 2, 200, 200, 1, 4, MISSION_PATROL);
    Flight& other = Fly(202, 3, 200, 200, 1, 4, MISSION_PATROL);
    Flight& second = Fly(203, 2, 200, 200, 1, 4, MISSION_PATROL);
    Flight& third = Fly(204, 2, 200, 200, 1, 4, MISSION_PATROL);
    PatrolFlights patrols;
    patrols.Assign(2, 1);
    EXPECT_EQ(first.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(other.missionType, MISSION_PATROL); // another unit's
    EXPECT_EQ(second.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(third.missionType, MISSION_PATROL); // the target was covered, in slot order
    EXPECT_EQ(t.interceptLink, 8);

    // The flights change: a second target, a flight turned to the unit, one newly made.
    Flight& u = Fly(2, 1, 230, 200, 0, 6);
    u.plotStrength = 8;
    other.group = 2;
    Flight& fresh = Fly(205, 2, 200, 200, 1, 4, MISSION_PATROL);
    patrols.FlightsChanged();
    patrols.Assign(2, 2);
    EXPECT_EQ(other.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(third.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(fresh.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(u.interceptLink, 12);
    EXPECT_EQ(first.leader, 1); // sent already: passed over

    // A flight made past the count the list was made for is met without being told of.
    Flight& late = Fly(206, 2, 200, 200, 1, 4, MISSION_PATROL);
    patrols.Assign(2, 2);
    EXPECT_EQ(late.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(u.interceptLink, 16);
}

} // namespace
