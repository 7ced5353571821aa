// The rules behind the defender's reaction screens: the planes a launch
// button offers, the patrol altitude's steps, which units are offered and in
// what order, and the tallies between a raid and its interceptors, which
// never wrap below zero.
#include <gtest/gtest.h>

#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/sim/air/fuel_range.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/action/defender_orders.h"
#include "ui/action/intercept_assignment.h"
#include "ui/action/recall_screen.h"
#include "ui/map/place_marks.h"

namespace {

TEST(DefenderLaunchCount, OffersTheNumberOfEachScreenAndGame) {
    struct Case {
        int32_t ready, patrol, intercept40, intercept43;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2},
                          {3, 2, 3, 2}, {4, 4, 3, 4}, {12, 4, 3, 4}};
    for (const Case& c : cases) {
        gGameSelect = 0;
        EXPECT_EQ(PatrolLaunchCount(c.ready), c.patrol) << c.ready;
        EXPECT_EQ(InterceptLaunchCount(c.ready), c.intercept40) << c.ready;
        gGameSelect = 1;
        EXPECT_EQ(PatrolLaunchCount(c.ready), c.patrol) << c.ready;
        EXPECT_EQ(InterceptLaunchCount(c.ready), c.intercept43) << c.ready;
    }
    gGameSelect = 0;
}

TEST(PatrolAltitude, StepsStayWithinTheCeilingAndTheFloors) {
    struct Case {
        int32_t altitude, id, after;
    };
    const Case cases[] = {
        {49950, 40, 50000}, {49950, 41, 50000}, {45000, 42, 50000}, {15000, 42, 25000},
        {150, 43, 150},     {200, 43, 100},     {1500, 44, 1500},   {2000, 44, 1000},
        {33000, 45, 5000},  {60000, 0, 50000},  {100, 43, 100},     {1999, 44, 1999},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StepPatrolAltitude(c.altitude, c.id), c.after) << c.altitude << " " << c.id;
}

class DefenderOrdersTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gGameSelect = 0;
        PlaneType& t = gPlaneType[1];
        t.cruiseSpeed = 300;
        t.climb = 3000;
        t.fuel = 800;
        t.planeClass = CLASS_FIGHTER;
        const int32_t range = GetCombatRange(1, 10000);
        ASSERT_GT(range, 2 * 1300) << "a type that reaches every base of the test";
        ASSERT_LT(range, 30000) << "and not every point of the map";
    }
    // A defender squadron of type 1 with ready planes at a new base.
    static void AddSquadron(int32_t g, int32_t base, int32_t x, int32_t y, uint8_t ready) {
        PlacePlace(base, x, y, 1, 1);
        Group& group = gGroup[g];
        group.side = 1;
        group.planeType = 1;
        group.base = int16_t(base);
        *PlanesByStatusRef(group, PLANE_READY) = ready;
    }
};

TEST_F(DefenderOrdersTest, CandidatesFarAwayAreOrderedByTheirRealDistance) {
    // Bases 1200, 40, 999 and 1000 map units from the point, and one with
    // nothing ready, one of the attacker's, one out of reach and one not yet arrived.
    AddSquadron(1, 11, 1300, 100, 4);
    AddSquadron(2, 12, 140, 100, 2);
    AddSquadron(3, 13, 1099, 100, 3);
    AddSquadron(4, 14, 1100, 100, 1);
    AddSquadron(5, 15, 120, 100, 0);
    AddSquadron(6, 16, 130, 100, 5);
    gGroup[6].side = 0;
    AddSquadron(7, 17, 100 + GetCombatRange(1, 10000) / 2 + 1, 100, 5);
    AddSquadron(8, 18, 110, 100, 6); // still on its way: it arrives in 30 days
    gGroup[8].arrivalDelay = 30;
    const std::vector<DefenderCandidate> rows = GatherPatrolCandidates(100, 100);
    std::vector<int32_t> groups, distances;
    for (const DefenderCandidate& c : rows) {
        groups.push_back(c.group);
        distances.push_back(c.distance);
    }
    EXPECT_EQ(groups, (std::vector<int32_t>{2, 3, 4, 1}));
    EXPECT_EQ(distances, (std::vector<int32_t>{40, 999, 1000, 1200}));
    EXPECT_EQ(rows[3].launch, 4);
}

TEST_F(DefenderOrdersTest, InterceptCandidatesPutGroupsBeforePatrolsAtOneDistance) {
    PlaceFlight(5, 500, 100, 0);
    gFlight[5].planeCount = 20;
    gFlight[5].planeType = 1;
    AddSquadron(1, 11, 600, 100, 3);
    // A patrol of squadron 2 just as far from the raid, and a flight going home.
    AddSquadron(2, 12, 900, 100, 0);
    PlaceFlight(300, 400, 100, 1);
    gFlight[300] = Flight{};
    gFlight[300].group = 2;
    gFlight[300].planeType = 1;
    gFlight[300].planeCount = 2;
    gFlight[300].missionType = MISSION_PATROL;
    PlaceFlight(301, 450, 100, 1);
    gFlight[301] = gFlight[300];
    gFlight[301].missionType = MISSION_RETURNING;
    const std::vector<DefenderCandidate> rows = GatherInterceptCandidates(5);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].group, 1);
    EXPECT_EQ(rows[0].flight, -1);
    EXPECT_EQ(rows[0].launch, 3);
    EXPECT_EQ(rows[1].flight, 300);
    EXPECT_EQ(rows[1].launch, 0);
    // A defender flight is no raid to intercept.
    EXPECT_TRUE(GatherInterceptCandidates(300).empty());
}

TEST_F(DefenderOrdersTest, LeavingAnInterceptNeverTakesTheRaidsTalliesBelowZero) {
    PlaceFlight(5, 500, 100, 0);
    gFlight[5].raid = 3;
    gFlight[5].interceptLink = 2;
    gRaid[3].interceptorCount = 1;
    PlaceFlight(300, 400, 100, 1);
    gFlight[300].interceptLink = 5;
    gFlight[300].planeCount = 3;
    LeaveIntercept(300);
    EXPECT_EQ(gFlight[5].interceptLink, 0);
    EXPECT_EQ(gRaid[3].interceptorCount, 0);
    EXPECT_EQ(gFlight[300].interceptLink, 0);
    // With room enough the tallies lose exactly the flight's planes.
    gFlight[5].interceptLink = 7;
    gRaid[3].interceptorCount = 9;
    gFlight[300].interceptLink = 5;
    LeaveIntercept(300);
    EXPECT_EQ(gFlight[5].interceptLink, 4);
    EXPECT_EQ(gRaid[3].interceptorCount, 6);
}

TEST_F(DefenderOrdersTest, RecallAllSendsEveryDefenderHomeAndSkipsTalliesTooSmall) {
    PlacePlace(11, 200, 200, 1, 1);
    gGroup[1].base = 11;
    gGroup[1].side = 1;
    PlaceFlight(5, 500, 100, 0);
    gFlight[5].raid = 3;
    gFlight[5].interceptLink = 5;
    gFlight[5].planeCount = 10;
    gRaid[3].interceptorCount = 5;
    struct Own {
        int32_t slot, planes, link;
        uint16_t mission;
    };
    // Two interceptors of raid flight 5 (the second finds the tallies too
    // small), a patrol, and an attacker flight in a high slot.
    const Own own[] = {
        {300, 3, 5, MISSION_INTERCEPT}, {301, 4, 5, MISSION_INTERCEPT}, {302, 2, 0, MISSION_PATROL}};
    for (const Own& o : own) {
        PlaceFlight(o.slot, 400, 100, 1);
        gFlight[o.slot].group = 1;
        gFlight[o.slot].planeType = 1;
        gFlight[o.slot].planeCount = int16_t(o.planes);
        gFlight[o.slot].interceptLink = uint16_t(o.link);
        gFlight[o.slot].missionType = o.mission;
    }
    // A flight still waiting to take off lies past the count of the map's flights.
    const uint32_t onMap = gFlightCount;
    gFlightPos[600] = FlightPos{-1, -1, 1, 0, 0};
    gFlight[600] = gFlight[300];
    gFlight[600].interceptLink = 0;
    ASSERT_LE(gFlightCount, 600u);
    PlaceFlight(400, 420, 100, 0);
    gFlight[400].planeCount = 6;
    gFlight[400].interceptLink = 3;
    gFlight[400].missionType = MISSION_SWEEP;
    RecallAllDefenders();
    EXPECT_EQ(gFlight[5].interceptLink, 2);
    EXPECT_EQ(gRaid[3].interceptorCount, 2);
    for (const Own& o : own) {
        EXPECT_EQ(gFlight[o.slot].interceptLink, 0) << o.slot;
        EXPECT_EQ(gFlight[o.slot].missionType, MISSION_RETURNING) << o.slot;
    }
    EXPECT_EQ(gFlight[600].missionType, MISSION_RETURNING) << "the flight on the ground, beyond " << onMap;
    EXPECT_EQ(gFlight[400].missionType, MISSION_SWEEP);
    EXPECT_EQ(gFlight[400].interceptLink, 3);
}

TEST_F(DefenderOrdersTest, TheScreensRefuseAFlightThatIsNoRaid) {
    // A hand-over value still carrying its 10000, a defender flight and slot
    // 0 open nothing (an opened screen would wait here for input forever).
    PlaceFlight(300, 400, 100, 1);
    gFlight[300].planeCount = 2;
    gFlight[300].leader = 300;
    for (const int16_t f : {int16_t(10005), int16_t(300), int16_t(0), int16_t(-3)}) {
        gPanelSize = 0;
        AssignInterceptMenu(f);
        RecallMenu(f);
        EXPECT_EQ(gPanelSize, 0u) << f;
    }
}

} // namespace
