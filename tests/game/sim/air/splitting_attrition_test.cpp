// Splitting off stragglers, night streams, and in-flight attrition.
#include <optional>
#include <set>
#include <vector>

#include "attrition_fixture.h"
#include "game/setup/game_select.h"
#include "game/sim/air/attrition.h"
#include "game/sim/air/splitting.h"

namespace {

// Each test builds small flights with the fixture's helpers, sets damage, fuel, delay or alert by
// hand, runs one of the splitting or minute checks and reads the result back from the global
// tables. Membership is held twice: a flight's chain starts at its firstPlane, and each plane
// names its flight. A split has to change both together, so the tests that move planes usually
// finish with a comparison of the two. Tests that loop over cases call SetUp again and then
// rebuild their flights, since no case may inherit another's state.
class SplitTest : public AttritionTest {
  protected:
    // Gives plane indices in walk order. Tests call it before a split and keep the result, because
    // the planes that leave can no longer be reached from the old flight's chain.
    static std::vector<int32_t> Chain(int32_t flight) {
        std::vector<int32_t> v;
        ForEachChainPlane(flight, [&](int32_t i, Plane&) { v.push_back(i); });
        return v;
    }
    // Every flying plane is in exactly the chain of the flight it names.
    static void ExpectChainsConsistent() {
        // A plane met in two chains fails at the second insert, which returns false.
        std::set<int32_t> seen;
        for (int32_t f = 1; f < kFlightSlots; ++f) {
            // A planeType below 1 marks a free flight slot, whose other fields say nothing.
            if (gFlight[f].planeType < 1) continue;
            const std::vector<int32_t> c = Chain(f);
            EXPECT_EQ(static_cast<int32_t>(c.size()), gFlight[f].planeCount) << f;
            for (int32_t p : c)
                EXPECT_TRUE(seen.insert(p).second) << p;
        }
        // The other direction: a flying plane that a split unlinked without linking it elsewhere
        // was met in no chain above. Counting starts at 1 because index 0 stands for no plane.
        for (uint32_t i = 1; i < gPlaneCount; ++i)
            if (gPlane[i].status == PLANE_FLYING) {
                EXPECT_TRUE(seen.count(static_cast<int32_t>(i))) << i;
            }
    }
};

TEST_F(SplitTest, BadlyDamagedPlanesLeaveAsAStraggler) {
    Flight& f = Fly(201, 1, 100, 100, 0, 6);
    f.raid = 3;
    const std::vector<int32_t> planes = Chain(201);
    gPlane[planes[1]].damage = gPlane[planes[4]].damage = 10; // a quarter of the durability
    DivideFlightCheck();
    EXPECT_EQ(f.planeCount, 4);
    // The slot of the new flight is not fixed by the test, so it is read from a plane that left.
    // The assert stops the test if that plane never moved, as the checks below would then read
    // flight 201 itself.
    const int32_t j = gPlane[planes[1]].flight;
    ASSERT_NE(j, 201);
    EXPECT_EQ(gPlane[planes[4]].flight, j);
    const Flight& s = gFlight[j];
    EXPECT_EQ(s.planeCount, 2);
    EXPECT_EQ(s.straggler, 1);
    EXPECT_EQ(s.raid, 3);
    EXPECT_EQ(s.leader, -1);
    EXPECT_EQ(gFlightPos[j].hidden, 1);
    EXPECT_EQ(gFlightPos[j].x, 100);
    ExpectChainsConsistent();
    // gFlightCount has to lie above the new slot, so that a loop bounded by it still reaches the
    // straggler.
    EXPECT_GT(gFlightCount, static_cast<uint32_t>(j));
}

TEST_F(SplitTest, SplitsInTheMinuteReadThePlaneListsAsTheyWouldTheTable) {
    // A plane that left the flight lingers in the minute's list of it; the split must skip it.
    std::vector<std::vector<int32_t>> flightOf;
    // The same steps run twice, first walking the table and then with the minute's plane lists in
    // force; both passes must leave every plane in the same flight.
    for (const bool scoped : {false, true}) {
        SetUp();
        // Held in an optional so that the scope exists only in the second pass and ends with it.
        std::optional<FlightPlaneScope> scope;
        if (scoped) scope.emplace();
        Flight& f = Fly(201, 1, 100, 100, 0, 6);
        Fly(202, 1, 100, 100, 0, 1);
        const std::vector<int32_t> planes = Chain(201);
        if (scoped) {
            // Without a list for 201 the second pass would only repeat the first and prove
            // nothing.
            ASSERT_NE(FlightPlaneList(201), nullptr);
        }
        // Only the plane's own flight field changes; it is not unlinked from 201's chain, which is
        // what makes it linger. planeCount is therefore lowered by hand from 6 to 5.
        gPlane[planes[5]].flight = 202;
        NotePlaneFlight(planes[5]);
        f.planeCount = 5;
        // The plane that left is as badly damaged as planes[1], so a split that failed to skip it
        // would carry it off and it would no longer name 202.
        gPlane[planes[1]].damage = gPlane[planes[5]].damage = 10;
        gPlane[planes[3]].fuel = 1;
        DivideFlight(201);
        f.damagedCount = 1;
        gFlight[201].missionType = MISSION_BOMBING;
        SplitStreamFlight(201);
        std::vector<int32_t> v;
        for (int32_t p : planes)
            v.push_back(gPlane[p].flight);
        flightOf.push_back(v);
    }
    EXPECT_EQ(flightOf[0], flightOf[1]);
    EXPECT_EQ(flightOf[0][5], 202);
    EXPECT_NE(flightOf[0][1], 201);
}

// Damage 3 is above the night limit of 2 but well below a quarter of the durability (3 x 4 = 12
// against 40), so these planes leave only because it is dark. Two of them need two calls: 6, 5, 4.
TEST_F(SplitTest, AtNightOnePlaneLeavesPerCall) {
    gDaylight = 20;
    Flight& f = Fly(201, 1, 100, 100, 0, 6);
    const std::vector<int32_t> planes = Chain(201);
    gPlane[planes[0]].damage = gPlane[planes[2]].damage = 3;
    DivideFlight(201);
    EXPECT_EQ(f.planeCount, 5);
    DivideFlight(201);
    EXPECT_EQ(f.planeCount, 4);
    ExpectChainsConsistent();
}

TEST_F(SplitTest, AFlightIsNeverSplitEmpty) {
    Flight& f = Fly(201, 1, 100, 100, 0, 3);
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.damage = 30; });
    DivideFlightCheck(); // all badly damaged by day: no division
    EXPECT_EQ(f.planeCount, 3);
    // DivideFlight does not ask whether some planes are sound; that test belongs to
    // DivideFlightCheck. Called directly, it takes planes at 30 x 4 = 120 against 40 until one is
    // left, then clears the damaged count.
    f.damagedCount = 1;
    DivideFlight(201); // asked to split anyway, the last plane stays
    EXPECT_EQ(f.planeCount, 1);
    EXPECT_EQ(f.damagedCount, 0);
    ExpectChainsConsistent();
    DivideFlight(201);
    EXPECT_EQ(f.planeCount, 1);
}

TEST_F(SplitTest, FuelAndDamageRanges) {
    Fly(201, 1, 100, 100, 0, 3);
    const std::vector<int32_t> planes = Chain(201);
    gPlane[planes[0]].fuel = 10;
    gPlane[planes[2]].damage = 7;
    // Starting at -1, a value neither range can give here, shows that both results are really
    // written.
    int32_t most = -1, least = -1;
    FlightFuelRange(201, &most, &least);
    EXPECT_EQ(most, 120);
    EXPECT_EQ(least, 10);
    EXPECT_EQ(FlightDamageRange(201, &most, &least), 3);
    EXPECT_EQ(most, 7);
    EXPECT_EQ(least, 0);
    // With no first plane the walk ends at once and counts 0, though three planes still name the
    // flight.
    gFlight[201].firstPlane = 0;
    EXPECT_EQ(FlightDamageRange(201, &most, &least), 0);
}

// A flight without planes or on its way home is let go when a walk of its chain meets no plane:
// the walk stops at the first plane that is not the flight's or not above ready.
TEST_F(SplitTest, EmptyOrHomewardFlightIsReleasedOnlyWhenItsChainMeetsNoPlane) {
    enum Break { kNone, kOtherFlight, kReady, kNoFirst };
    struct Case {
        Break how;
        uint16_t mission;
        bool released;
    } cases[] = {
        {kNone, MISSION_RETURNING, false}, {kOtherFlight, MISSION_RETURNING, true},
        {kReady, MISSION_RETURNING, true}, {kNoFirst, MISSION_RETURNING, true},
        {kNone, MISSION_BOMBING, false},   {kReady, MISSION_BOMBING, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Flight& f = Fly(201, 1, 100, 100, 0, 3);
        f.missionType = c.mission;
        // The unbroken cases keep this count of 0 as well and are still not released, so the chain
        // decides and not the count.
        f.planeCount = 0; // nothing left to hold it once its chain is empty
        // Only the first plane is altered. The other two still fly for 201, but the walk stops
        // before reaching them, so the flight is let go.
        Plane& first = gPlane[f.firstPlane];
        if (c.how == kOtherFlight) first.flight = 202;
        if (c.how == kReady) first.status = PLANE_READY;
        if (c.how == kNoFirst) f.firstPlane = 0;
        DivideFlightCheck();
        EXPECT_EQ(f.planeType == 0, c.released) << c.how << " " << c.mission;
    }
}

TEST_F(SplitTest, NightStreamFlightsWaitTheirTurn) {
    gRaid[5].night = 1;
    for (int32_t i : {201, 202, 203}) {
        Fly(i, 1, 100, 100, 0, 2).raid = 5;
    }
    gFlight[202].missionType = MISSION_CLOSE_ESCORT; // only bombing flights are spaced
    SpaceNightStream();
    // The delay is 35200 ft times the flight's turn among its raid's bombing flights. The escort
    // in 202 takes no turn and keeps -1, so 203 is second and gets 2 x 35200 = 70400.
    EXPECT_EQ(gFlight[201].moveDelay, 35200);
    EXPECT_EQ(gFlight[202].moveDelay, -1);
    EXPECT_EQ(gFlight[203].moveDelay, 70400);
    SpaceNightStream(); // an assigned delay stays
    EXPECT_EQ(gFlight[203].moveDelay, 70400);
}

TEST_F(SplitTest, EachNightRaidSpacesItsOwnFlightsWhereverTheyLieInTheTable) {
    gRaid[5].night = 1;
    gRaid[6].night = 1;
    gRaid[7].night = 1;
    gRaid[7].complete = 1; // a finished raid spaces nothing
    gRaid[8].night = 0;    // nor a day raid
    struct Case {
        int32_t flight, raid, expected;
    };
    // Turns are counted per raid in table order: raid 5 holds 201, 203 and 208 for 35200, 70400
    // and 105600, while raid 6 starts again at 35200 with 202.
    const Case cases[] = {{150, 5, -1}, // below the raid flights
                          {201, 5, 35200}, {202, 6, 35200}, {203, 5, 70400}, {204, 7, -1},
                          {205, 8, -1},    {206, 6, 70400}, {207, 0, -1},    {208, 5, 105600}};
    for (const Case& c : cases)
        Fly(c.flight, 1, 100, 100, 0, 2).raid = static_cast<int16_t>(c.raid);
    SpaceNightStream();
    for (const Case& c : cases)
        EXPECT_EQ(gFlight[c.flight].moveDelay, c.expected) << c.flight;
}

TEST_F(SplitTest, NightIntrudersFlyTheRouteOneAfterAnother) {
    struct Case {
        int32_t planes, stepFeet;
    };
    // Above 11 planes the spacing is halved, so 12 planes follow at 52800 ft and 8 at 105600.
    for (const Case c : {Case{12, 52800}, Case{8, 105600}}) {
        SetUp();
        // Intruders stream only in game 1 and for raids starting at minute 1140 or later; without
        // these two settings nothing would split.
        gGameSelect = 1;
        gRaid[5].startMinute = 1200;
        Flight& f = Fly(201, 1, 100, 100, 0, c.planes, MISSION_NIGHT_INTRUDER);
        f.raid = 5;
        StreamIntruders(201);
        EXPECT_EQ(f.planeCount, 1);
        std::vector<int32_t> delays;
        for (int32_t i = 1; i < kFlightSlots; ++i)
            if (i != 201 && gFlight[i].planeCount == 1 && gFlight[i].raid == 5)
                delays.push_back(gFlight[i].moveDelay);
        // Flight 201 keeps one plane and is left out of the scan, so 12 planes give 11 delays. The
        // scan runs by slot, so the delays must also rise with the slot: for 8 planes from 105600
        // to 7 x 105600 = 739200.
        ASSERT_EQ(static_cast<int32_t>(delays.size()), c.planes - 1);
        for (size_t k = 0; k < delays.size(); ++k)
            EXPECT_EQ(delays[k], static_cast<int32_t>(k + 1) * c.stepFeet);
        ExpectChainsConsistent();
    }
}

TEST_F(SplitTest, AOnePlaneFlightNeverSplits) {
    Fly(201, 1, 100, 100, 0, 1);
    EXPECT_EQ(SplitStreamFlight(201), -1);
    EXPECT_EQ(gFlight[201].planeCount, 1);
}

TEST_F(SplitTest, FuelBurnsFromTheDropTankFirstAndOnlyWhenMoving) {
    Flight& f = Fly(201, 1, 100, 100, 0, 1);
    f.speed = 100; // below cruise: one burn a minute
    Plane& p = gPlane[Chain(201)[0]];
    p.extraFuel = 3;
    // Each burn now costs 2. The drop tank pays the first (3 to 1); the second is taken whole from
    // the main fuel (120 to 118), not shared between the two.
    gTimeStep = 2;
    AirborneMinute();
    EXPECT_EQ(p.extraFuel, 1);
    EXPECT_EQ(p.fuel, 120);
    AirborneMinute(); // a drop tank with 1 left cannot pay a two-minute tick
    EXPECT_EQ(p.extraFuel, 1);
    EXPECT_EQ(p.fuel, 118);
    f.moveDelay = 5000; // held back by the stream
    AirborneMinute();
    EXPECT_EQ(p.fuel, 118);
    // Points and fatigue are added so that the check holds whichever of the two the minutes
    // raised.
    EXPECT_GT(gPilot[p.pilot].fatiguePoints + gPilot[p.pilot].fatigue, 0); // still tiring
}

TEST_F(SplitTest, AFlightWhosePlanesAreAllBadlyDamagedTurnsBackWhole) {
    Flight& f = Fly(201, 1, 100, 100, 0, 3);
    f.speed = 100;
    // Set so that the -1 below shows the flight really stopped following a leader.
    f.leader = 7;
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.damage = 10; });
    AirborneMinute();
    EXPECT_EQ(f.planeCount, 3);
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_EQ(f.leader, -1);
    EXPECT_GT(f.wayX[0], 0) << "it is routed home";
}

TEST_F(SplitTest, WaitingDefenderPilotsTireByAlert) {
    gGroup[2].alertType = 5;
    const int32_t pilot = NewPilot(2);
    PlaneOf(2, PLANE_READY, pilot);
    AirborneMinute();
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 3);
    // Alert 0 rests the pilot by one point, from 3 to 2.
    gGroup[2].alertType = 0;
    AirborneMinute();
    EXPECT_EQ(gPilot[pilot].fatiguePoints, 2);
}

TEST_F(SplitTest, EachWaitingPlaneTakesItsOwnUnitsAlertWhereverUnitsAlternate) {
    // Defender units 2 (alert 5: 3 points), 3 (alert 3: 1 point), 4 (alert 0: a rest of -1) and the
    // attacker's unit 1 (none), their planes side by side and alternating, and a pilot who is not
    // active; at a step of 2 each point counts twice.
    BasedUnit(3, 2, 1, 101, 60, 60).alertType = 3;
    BasedUnit(4, 2, 1, 102, 70, 70).alertType = 0;
    gGroup[2].alertType = 5;
    gTimeStep = 2;
    struct Case {
        int32_t unit;
        uint8_t status;
        uint8_t pilotStatus;
        int32_t points;
    };
    // Neighbouring rows mostly change unit, so an alert carried over from the plane before would
    // show up as a wrong number. Unit 2 gives 3 x 2 = 6 and unit 4 gives -1 x 2 = -2; a wounded
    // pilot or a reserve plane stays at 0.
    const Case cases[] = {
        {2, PLANE_READY, PILOT_ACTIVE, 6},     {2, PLANE_ASSIGNED, PILOT_ACTIVE, 6},
        {3, PLANE_READY, PILOT_ACTIVE, 2},     {2, PLANE_READY, PILOT_ACTIVE, 6},
        {1, PLANE_READY, PILOT_ACTIVE, 0},     {2, PLANE_READY, PILOT_ACTIVE, 6},
        {4, PLANE_READY, PILOT_ACTIVE, -2},    {4, PLANE_READY, PILOT_WOUNDED, 0},
        {4, PLANE_ASSIGNED, PILOT_ACTIVE, -2}, {3, PLANE_RESERVE, PILOT_ACTIVE, 0},
        {3, PLANE_READY, PILOT_ACTIVE, 2},
    };
    std::vector<int32_t> pilots;
    for (const Case& c : cases) {
        const int32_t pilot = NewPilot(c.unit);
        PlaneOf(c.unit, c.status, pilot);
        gPilot[pilot].status = c.pilotStatus;
        pilots.push_back(pilot);
    }
    AirborneMinute();
    for (size_t n = 0; n < std::size(cases); ++n)
        EXPECT_EQ(gPilot[pilots[n]].fatiguePoints, cases[n].points) << "plane " << n;
}

TEST_F(SplitTest, AnAttackersRunOfWaitingPlanesStillLetsItsFlyingPlaneAndTheDefendersAfterItWork) {
    // In one word: a defender's plane, the attacker's waiting planes with one of them flying, and
    // perhaps another defender's plane after them.
    gGroup[2].alertType = 5;
    for (const bool defenderAfter : {false, true}) {
        SetUp();
        // SetUp has just reset the units, so the alert is set again in each pass.
        gGroup[2].alertType = 5;
        const int32_t before = NewPilot(2);
        PlaneOf(2, PLANE_READY, before);
        PlaneOf(1, PLANE_READY, NewPilot(1));
        PlaneOf(1, PLANE_ASSIGNED, NewPilot(1));
        Fly(201, 1, 100, 100, 0, 1);
        const int32_t flying = gPlane[gFlight[201].firstPlane].pilot;
        PlaneOf(1, PLANE_READY, NewPilot(1));
        const int32_t after = NewPilot(2);
        // The pilot exists in both passes but has a plane only in the second, hence 0 points in
        // the first.
        if (defenderAfter) PlaneOf(2, PLANE_READY, after);
        AirborneMinute();
        EXPECT_EQ(gPilot[before].fatiguePoints, 3) << defenderAfter;
        EXPECT_GE(gPilot[flying].fatiguePoints + gPilot[flying].fatigue, 1) << defenderAfter << ": it flew";
        EXPECT_EQ(gPilot[after].fatiguePoints, defenderAfter ? 3 : 0);
    }
}

TEST_F(SplitTest, BreakOffByDayAfterHeavyLosses) {
    Flight& f = Fly(201, 1, 100, 100, 0, 1);
    gGroup[1].morale = 0;
    gDaylight = 20;
    BreakOffCheck(201, 10); // not at night
    EXPECT_EQ(f.taskDone, 0);
    EXPECT_EQ(gGroup[1].morale, 0);
    gDaylight = 100;
    gGroup[1].morale = 30;
    BreakOffCheck(201, 1); // too few losses
    EXPECT_EQ(gGroup[1].morale, 30);
    int32_t turned = 0;
    // Two losses need not turn the flight back at the first call, so up to 20 are tried. Morale
    // goes back to 30 before each, so the difference measures a single call.
    for (int32_t k = 0; k < 20 && turned == 0; ++k) {
        gGroup[1].morale = 30;
        BreakOffCheck(201, 2);
        if (gGroup[1].morale < 30) turned = 30 - gGroup[1].morale;
    }
    EXPECT_EQ(turned, 10); // a turning-back bomber group loses 10 morale in all
}

TEST_F(SplitTest, TheTickFactorOfTheChances) {
    // The factor grows by one at each power of two, like the number of binary digits in the step:
    // 4 to 7 give 3, and 8 gives 4.
    const int32_t factors[][2] = {{1, 1}, {2, 2}, {3, 2}, {4, 3}, {7, 3}, {8, 4}, {9, 4}};
    for (const auto& c : factors) {
        gTimeStep = static_cast<int16_t>(c[0]);
        EXPECT_EQ(TickStepFactor(), c[1]) << c[0];
    }
}

} // namespace
