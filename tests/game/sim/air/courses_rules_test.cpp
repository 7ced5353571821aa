// The movement grant's speed check: a flight's speed outside 100..599 is worked out again before
// the grant, one inside it is kept.
#include <vector>

#include "air_fixture.h"
#include "scripted_draws.h"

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

// On a leg of more than 8 cells each axis may wander ahead: when the present cell's y equals that of
// cell k + 4 and Random(5) is 4 it takes the y of k + 5; else at k + 3 with Random(4) 3, that of
// k + 4; at k + 2 with Random(3) 2, k + 3; at k + 1 with Random(2) 1, k + 2; else k + 1. Each test
// draws only when its equality holds. The leg from (100, 100) to (140, 103) has 41 cells and its y
// steps from 100 to 101 at cell 14 (x 114); x changes every cell, so only y draws.
TEST_F(CoursesRulesTest, ALongLegsNextCellMayTakeItsYFromFurtherAhead) {
    struct Case {
        const char* name;
        int32_t k;
        std::vector<uint32_t> script;
        int32_t y;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"cell 9: Random(5) 4 takes the y of cell 14", 9, {4}, 101, {5}},
        {"cell 9: Random(4) 3 takes the y of cell 13", 9, {3, 3}, 100, {5, 4}},
        {"cell 9: Random(3) 2", 9, {3, 2, 2}, 100, {5, 4, 3}},
        {"cell 9: every draw fails", 9, {3, 2, 1, 0}, 100, {5, 4, 3, 2}},
        {"cell 10: Random(4) 3 takes the y of cell 14", 10, {3}, 101, {4}},
        {"cell 10: Random(4) 2 goes on to Random(3) and Random(2)", 10, {2, 0, 0}, 100, {4, 3, 2}},
        {"cell 11: Random(3) 2 takes the y of cell 14", 11, {2}, 101, {3}},
        {"cell 11: Random(3) 1, Random(2) 1 takes cell 13's", 11, {1, 1}, 100, {3, 2}},
        {"cell 12: Random(2) 1 takes the y of cell 14", 12, {1}, 101, {2}},
        {"cell 12: Random(2) 0", 12, {0}, 100, {2}},
        {"cell 13: the next cell's y differs, no draw", 13, {}, 101, {}},
    };
    for (const Case& c : cases) {
        Fly(1, 1, 100, 100);
        AddWaypoint(1, 140, 103);
        gFlightPos[1].x = 100 + c.k;
        gFlightPos[1].y = 100;
        ScriptedDraws draws;
        ScriptedDraws::Script(c.script);
        int32_t x = 0, y = 0;
        PickNextCell(1, 41, &x, &y);
        EXPECT_EQ(x, 101 + c.k) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.name;
    }
}

// An interceptor (doctrine 0 unless told) at (200, 200) sent against a bomber at 12,000 ft: the
// ordered altitude is the estimate + 1000 when the estimate is above 9999, else the true altitude
// + 1000; + 1000 at night (daylight below 50) from 1943 on a target detected below 2; else by day
// (daylight above 50), when the distance is above 5 or the target is a radar contact (detection 1),
// + the doctrine's margin: 1000, 1500, 2500, 1000, 2000, 1000 for doctrines 0 to 5.
TEST_F(CoursesRulesTest, AnInterceptorsOrderedAltitude) {
    struct Case {
        const char* name;
        int32_t dx;
        uint8_t detection;
        uint16_t estimate;
        int16_t year, daylight;
        uint16_t doctrine;
        uint16_t ordered;
    };
    const Case cases[] = {
        {"6 away, sighted", 6, 2, 8000, 40, 100, 0, 14000},
        {"5 away, sighted", 5, 2, 8000, 40, 100, 0, 13000},
        {"5 away, a radar contact", 5, 1, 8000, 40, 100, 0, 14000},
        {"daylight 51", 6, 2, 8000, 40, 51, 0, 14000},
        {"daylight 50", 6, 2, 8000, 40, 50, 0, 13000},
        {"an estimate of 9999 reads the true altitude", 6, 2, 9999, 40, 100, 0, 14000},
        {"an estimate of 10000 is taken", 6, 2, 10000, 40, 100, 0, 12000},
        {"night 1943, detection 1", 6, 1, 8000, 43, 49, 0, 14000},
        {"night 1943, detection 2", 6, 2, 8000, 43, 49, 0, 13000},
        {"night 1942, detection 1", 6, 1, 8000, 42, 49, 0, 13000},
        {"1943 at daylight 50, detection 1", 6, 1, 8000, 43, 50, 0, 13000},
        {"doctrine 1", 20, 2, 8000, 40, 100, 1, 14500},
        {"doctrine 2", 20, 2, 8000, 40, 100, 2, 15500},
        {"doctrine 3", 20, 2, 8000, 40, 100, 3, 14000},
        {"doctrine 4", 20, 2, 8000, 40, 100, 4, 15000},
        {"doctrine 5", 20, 2, 8000, 40, 100, 5, 14000},
    };
    Type(2, CLASS_FIGHTER, 300, 350).maxAltitude = 30000;
    BasedUnit(2, 2, 1, 100, 200, 200);
    for (const Case& c : cases) {
        gYear = c.year;
        gDaylight = c.daylight;
        Flight& t = Fly(1, 1, 200 + c.dx, 200, 0, 6);
        t.altitude = 12000;
        t.detection = c.detection;
        t.estAltitude = c.estimate;
        Flight& i = Fly(201, 2, 200, 200, 1, 4, MISSION_PATROL);
        i.attackDoctrine = c.doctrine;
        InterceptFlight(201, 1);
        EXPECT_EQ(i.orderedAltitude, c.ordered) << c.name;
    }
    gYear = 40;
    gDaylight = 100;
}

// Only a leg of more than 8 cells wanders: on a straight leg east y never changes, so the
// look-ahead's first test always holds and draws Random(5) (4: y of cell 5, the same y).
TEST_F(CoursesRulesTest, ALegOfEightCellsFollowsTheLineAndOneOfNineWanders) {
    struct Case {
        int32_t endX, cells;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {{107, 8, {}}, {108, 9, {5}}};
    for (const Case& c : cases) {
        Fly(1, 1, 100, 100);
        AddWaypoint(1, c.endX, 100);
        ScriptedDraws draws;
        ScriptedDraws::Script({4});
        int32_t x = 0, y = 0;
        PickNextCell(1, c.cells, &x, &y);
        EXPECT_EQ(x, 101) << c.cells;
        EXPECT_EQ(y, 100) << c.cells;
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.cells;
    }
}

// A patrol of the group (type fuel 120: half 60) is sent against a target 28 cells off when its
// spare fuel (first plane's fuel - 60) x 4 exceeds the distance, tripled at night (daylight below
// 50) for a patrol without device 48 against a target whose task is done; and only while the
// target's intercept count is below twice its plot strength.
TEST_F(CoursesRulesTest, APatrolIsSentWhenItsSpareFuelOutreachesTheTarget) {
    struct Case {
        const char* name;
        int16_t fuel, daylight;
        uint16_t navDevice;
        uint8_t taskDone;
        uint16_t interceptLink;
        bool sent;
    };
    const Case cases[] = {
        {"fuel 68: 32 beyond 28", 68, 100, 0, 0, 0, true},
        {"fuel 67: 28 not beyond 28", 67, 100, 0, 0, 0, false},
        {"night, its task done: 84; fuel 82 gives 88", 82, 49, 0, 1, 0, true},
        {"night, its task done: fuel 81 gives 84", 81, 49, 0, 1, 0, false},
        {"night, its task not done: 28", 68, 49, 0, 0, 0, true},
        {"night with device 48: 28", 68, 49, 48, 1, 0, true},
        {"daylight 50: 28", 68, 50, 0, 1, 0, true},
        {"intercept count 3 below 2 x 2", 68, 100, 0, 0, 3, true},
        {"intercept count 4 not below 4", 68, 100, 0, 0, 4, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(2, CLASS_FIGHTER, 300, 350).fuel = 120;
        BasedUnit(2, 2, 1, 100, 200, 200);
        gDaylight = c.daylight;
        Flight& t = Fly(1, 1, 228, 200, 0, 6);
        t.plotStrength = 2;
        t.taskDone = c.taskDone;
        t.interceptLink = c.interceptLink;
        Flight& p = Fly(201, 2, 200, 200, 1, 4, MISSION_PATROL);
        p.navDevice = c.navDevice;
        gPlane[p.firstPlane].fuel = c.fuel;
        AssignPatrolsToIntercept(2, 1);
        EXPECT_EQ(p.missionType == MISSION_INTERCEPT, c.sent) << c.name;
        EXPECT_EQ(t.interceptLink, c.interceptLink + (c.sent ? 4 : 0)) << c.name;
    }
    gDaylight = 100;
}

} // namespace
