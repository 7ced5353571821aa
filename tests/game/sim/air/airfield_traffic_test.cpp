// The airfield sweep: take-off after the alert delay, landing, crashes,
// servicing and refuelling, reserve planes and recon reports.
#include <vector>

#include "air_fixture.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/weather.h"

namespace {

class AirfieldTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudBase[z] = 8000;
        PlaneType& t = Type(4, CLASS_FIGHTER, 300);
        t.durability = 20;
        t.repairMinutes = 30;
        t.fuelUse = 2;
        std::strcpy(t.name, "Fighter");
        BasedUnit(10, 4, 1, 1, 100, 100);
        Location& base = gLocation[1];
        base.fuel = 1000;
        base.capacity = 5;
        std::strcpy(gGroup[10].name, "Sqn");
    }

    // A plane of the unit in the status with the timer, with a pilot.
    static int32_t Plane(uint8_t status, uint16_t timer, int32_t flight = -1) {
        const int32_t p = PlaneOf(10, status, NewPilot(10));
        gPlane[p].timer = timer;
        gPlane[p].flight = static_cast<uint16_t>(flight);
        return p;
    }
};

TEST_F(AirfieldTest, AnAssignedPlaneTakesOffThroughTakeOffAtOneMinuteTicksAndStraightAtLonger) {
    for (int16_t step : {1, 2, 4}) {
        SetUp();
        gTimeStep = step;
        Flight& f = Fly(300, 10, -1, -1, 1, 0, MISSION_INTERCEPT);
        f.originX = 100;
        f.originY = 100;
        const int32_t p = Plane(PLANE_ASSIGNED, 1, 300);
        f.firstPlane = static_cast<uint16_t>(p);
        f.planeCount = 1;
        TakeOffAndLand(step);
        if (step == 1) {
            EXPECT_EQ(gPlane[p].status, PLANE_TAKING_OFF);
            TakeOffAndLand(step);
        }
        EXPECT_EQ(gPlane[p].status, PLANE_FLYING) << step;
        EXPECT_EQ(gFlightPos[300].x, 100) << "on the map at its origin";
    }
}

TEST_F(AirfieldTest, AnAssignedPlaneWaitsOutItsAlertDelayBeforeTakingOff) {
    Flight& f = Fly(300, 10, -1, -1, 1, 0, MISSION_INTERCEPT);
    f.originX = f.originY = 100;
    const int32_t p = Plane(PLANE_ASSIGNED, 5, 300);
    f.firstPlane = static_cast<uint16_t>(p);
    f.planeCount = 1;
    for (int32_t tick = 1; tick <= 4; ++tick) {
        TakeOffAndLand(1);
        EXPECT_EQ(gPlane[p].status, PLANE_ASSIGNED) << tick;
        EXPECT_EQ(gFlightPos[300].x, -1) << "not on the map before take-off";
    }
    TakeOffAndLand(1);
    EXPECT_EQ(gPlane[p].status, PLANE_TAKING_OFF);
    TakeOffAndLand(1);
    EXPECT_EQ(gPlane[p].status, PLANE_FLYING);
    EXPECT_EQ(gFlightPos[300].x, 100);
}

TEST_F(AirfieldTest, ACrateredRunwayKeepsAssignedPlanesFuelling) {
    gLocation[1].damage = 60;
    const int32_t p = Plane(PLANE_ASSIGNED, 1);
    for (int32_t tick = 0; tick < 3; ++tick) {
        TakeOffAndLand(1);
        EXPECT_EQ(gPlane[p].status, PLANE_FUELLING);
        gPlane[p].status = PLANE_ASSIGNED;
    }
}

TEST_F(AirfieldTest, TwoPlanesStartingToFuelInOneSweepGetTimersAMinuteApart) {
    const int32_t a = Plane(PLANE_MAINTENANCE, 1);
    const int32_t b = Plane(PLANE_MAINTENANCE, 1);
    TakeOffAndLand(1);
    EXPECT_EQ(gPlane[a].status, PLANE_FUELLING);
    EXPECT_EQ(gPlane[b].status, PLANE_FUELLING);
    EXPECT_EQ(gPlane[a].timer, 30);
    EXPECT_EQ(gPlane[b].timer, 31);
    EXPECT_EQ(gLocation[1].fuel, 1000 - 4); // a side-1 base pays for each
}

// A plane starting to fuel waits for its own unit's fuelling planes in the slots before it, as the
// sweep found them, and for no others.
TEST_F(AirfieldTest, AFuellingTimerCountsOnlyTheUnitsFuellingPlanesBeforeIt) {
    Unit(11, 4, 1, NAT_BRITISH, 1);
    const int32_t before = Plane(PLANE_FUELLING, 100);
    const int32_t other = PlaneOf(11, PLANE_FUELLING, NewPilot(11));
    gPlane[other].timer = 100;
    const int32_t first = Plane(PLANE_MAINTENANCE, 1);
    Plane(PLANE_FUELLING, 100); // after both: not yet counted for the first
    const int32_t second = Plane(PLANE_MAINTENANCE, 1);
    TakeOffAndLand(1);
    EXPECT_EQ(gPlane[before].timer, 99);
    EXPECT_EQ(gPlane[first].timer, 31);
    EXPECT_EQ(gPlane[second].timer, 33) << "three fuelling planes of the unit before it";
    EXPECT_EQ(PlanesByStatus(gGroup[10], PLANE_FUELLING), 4);
    EXPECT_EQ(PlanesByStatus(gGroup[11], PLANE_FUELLING), 1);
    EXPECT_EQ(FindUnitTallyMismatch(), -1);
}

// The checked build's recount after a sweep names the unit whose kept tallies were written behind
// the sweep's back: its plane count, a status tally or a row of its plane index.
TEST_F(AirfieldTest, TheTallyCheckNamesTheUnitWhoseTalliesDifferFromARecount) {
    const struct {
        const char* what;
        uint8_t* (*byte)();
    } cases[] = {
        {"plane count", [] { return &gGroup[10].planeCount; }},
        {"ready tally", [] { return &gGroup[10].planesByStatus[PlanesByStatusSlot(PLANE_READY)]; }},
        {"index row", [] { return reinterpret_cast<uint8_t*>(&gGroupPlaneIndex[10][1]); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (int32_t i = 0; i < 3; ++i)
            Plane(PLANE_READY, 0);
        TakeOffAndLand(1);
        ASSERT_EQ(FindUnitTallyMismatch(), -1);
        ++*c.byte();
        EXPECT_EQ(FindUnitTallyMismatch(), 10);
    }
}

// The landing frees its empty flight, which recounts the unit in the middle of the sweep: the recount
// stands for the planes passed and the sweep counts the landed plane and those after it on top.
TEST_F(AirfieldTest, ARecountByALandingInTheSweepIsCountedOnFromTheLandedPlane) {
    gDaylight = 100;
    Plane(PLANE_READY, 0);
    Fly(300, 10, 100, 100, 1, 1, MISSION_RETURNING);
    const int32_t landed = gFlight[300].firstPlane;
    gPilot[gPlane[landed].pilot].skill = 100;
    Plane(PLANE_READY, 0);
    TakeOffAndLand(1);
    ASSERT_EQ(gFlight[300].planeType, 0) << "the flight was freed";
    ASSERT_NE(gPlane[landed].status, PLANE_FREE);
    EXPECT_EQ(gGroup[10].planeCount, 3 + 2);
    EXPECT_EQ(PlanesByStatus(gGroup[10], PLANE_READY), 2 + 1);
    EXPECT_EQ(FindUnitTallyMismatch(), -1) << "no other unit differs from a recount";
    TakeOffAndLand(1);
    EXPECT_EQ(gGroup[10].planeCount, 3) << "the next sweep counts from nothing";
}

TEST_F(AirfieldTest, AMaintenanceTimerOfZeroStillEnds) {
    const int32_t p = Plane(PLANE_MAINTENANCE, 0);
    TakeOffAndLand(1);
    EXPECT_EQ(gPlane[p].status, PLANE_FUELLING);
}

TEST_F(AirfieldTest, AGroundTimerRunsDownByTheTickUntilItWouldEndWithinAStep) {
    struct Case {
        int16_t step;
        uint16_t timer;
        bool paused, typeless;
        uint16_t timerAfter;
        uint8_t statusAfter;
    };
    const Case cases[] = {
        {1, 3, false, false, 2, PLANE_MAINTENANCE},
        {1, 2, false, false, 1, PLANE_MAINTENANCE}, // a minute is left: it ends at the next tick
        {1, 1, false, false, 0, PLANE_FUELLING},
        {4, 8, false, false, 4, PLANE_MAINTENANCE},
        {4, 7, false, false, 0, PLANE_FUELLING},   // less than a step left: it ends now
        {4, 8, true, false, 8, PLANE_MAINTENANCE}, // a paused clock at a short tick stands still
        {4, 8, false, true, 8, PLANE_MAINTENANCE}, // a unit of no type keeps its planes as they are
    };
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = c.step;
        gPaused = c.paused ? 1 : 0;
        const int32_t p = Plane(PLANE_MAINTENANCE, c.timer);
        if (c.typeless) gGroup[10].planeType = 0;
        TakeOffAndLand(c.step);
        EXPECT_EQ(gPlane[p].status, c.statusAfter) << c.step << " " << c.timer;
        if (c.statusAfter == PLANE_MAINTENANCE) {
            EXPECT_EQ(gPlane[p].timer, c.timerAfter) << c.step << " " << c.timer;
        }
    }
    gPaused = 0;
    // A plane in a flight is checked for landing whatever its timer: the flight turns for home. One that
    // joins the flight while its timer runs is checked from the next tick on.
    for (const bool joinsLater : {false, true}) {
        SetUp();
        Flight& f = Fly(300, 10, 50, 50, 1, 0, 13);
        const int32_t p = Plane(PLANE_FLYING, 50, joinsLater ? 0xFFFF : 300);
        f.firstPlane = static_cast<uint16_t>(p);
        f.planeCount = 1;
        if (joinsLater) {
            TakeOffAndLand(1);
            EXPECT_EQ(f.missionType, 13);
            gPlane[p].flight = 300;
        }
        TakeOffAndLand(1);
        EXPECT_EQ(f.missionType, MISSION_RETURNING) << joinsLater;
        EXPECT_EQ(gPlane[p].timer, joinsLater ? 48 : 49);
    }
}

TEST_F(AirfieldTest, AReturningFlightLandsAtItsBaseAndIsServiced) {
    gDaylight = 100;
    Fly(300, 10, 100, 100, 1, 2, MISSION_RETURNING);
    const int32_t first = gFlight[300].firstPlane;
    gPilot[gPlane[first].pilot].skill = 100;
    gPilot[gPlane[gPlane[first].nextPlane].pilot].skill = 100;
    TakeOffAndLand(1);
    for (int32_t p : {first, static_cast<int32_t>(gPlane[first].nextPlane)}) {
        EXPECT_NE(gPlane[p].status, PLANE_FLYING);
        EXPECT_EQ(gPlane[p].flight, 0xFFFF);
    }
    EXPECT_EQ(gFlight[300].planeCount, 0);
    EXPECT_EQ(gFlight[300].planeType, 0) << "the empty flight is freed";
    EXPECT_EQ(gFlightPos[300].x, -1);
}

TEST_F(AirfieldTest, AFlightThatLeftTheMapReappearsBesideItsBase) {
    Fly(300, 10, 1, 50, 1, 1, MISSION_RETURNING);
    EXPECT_FALSE(CheckLanding(300));
    EXPECT_EQ(gFlightPos[300].x, 101);
    EXPECT_EQ(gFlightPos[300].y, 101);
    EXPECT_EQ(gFlight[300].wayX[0], 100);
}

TEST_F(AirfieldTest, APlaneDamagedBeyondItsDurabilityCrashesOnTheRunwayAndIsWrittenOff) {
    Fly(300, 10, 100, 100, 1, 1, MISSION_RETURNING);
    const int32_t p = gFlight[300].firstPlane;
    const int32_t pilot = gPlane[p].pilot;
    gPlane[p].damage = 25;
    gPlane[p].status = PLANE_LANDING;
    gPlane[p].timer = 0;
    const int16_t lostBefore = gGroup[10].planesLost;
    LandingCheck(p);
    EXPECT_EQ(gPlane[p].pilot, -1) << "pilot and plane unlinked";
    EXPECT_EQ(gPilot[pilot].plane, -1);
    ServiceLandedPlane(p);
    EXPECT_EQ(gPlane[p].status, PLANE_FREE);
    EXPECT_EQ(gGroup[10].planesLost, lostBefore + 1);
}

TEST_F(AirfieldTest, ServicingTurnsDamageIntoRepairOrMaintenanceTime) {
    struct Case {
        uint8_t damage;
        uint8_t status;
        int32_t minTimer;
    };
    for (const Case c :
         {Case{10, PLANE_REPAIRING, 10 * 30 + 2880}, Case{3, PLANE_MAINTENANCE, 3 * 30 + 480}}) {
        const int32_t p = Plane(PLANE_LANDING, 0);
        gPlane[p].damage = c.damage;
        gPlane[p].fuel = 100;
        ServiceLandedPlane(p);
        EXPECT_EQ(gPlane[p].status, c.status) << int(c.damage);
        EXPECT_GE(gPlane[p].timer, c.minTimer);
        EXPECT_EQ(gPlane[p].damage, 0);
        EXPECT_EQ(gPlane[p].pilot, -1);
    }
    // Out-of-range records are left alone.
    const int32_t q = Plane(PLANE_LANDING, 0);
    gPlane[q].group = 0;
    ServiceLandedPlane(q);
    EXPECT_EQ(gPlane[q].status, PLANE_LANDING);
}

TEST_F(AirfieldTest, AnIdlePilotGetsAReservePlaneOnlyBelowTheReadyLimit) {
    const int32_t reserve = PlaneOf(10, PLANE_RESERVE);
    const int32_t pilot = NewPilot(10);
    TakeOffAndLand(0);
    EXPECT_EQ(gPlane[reserve].pilot, pilot);
    EXPECT_EQ(gPilot[pilot].plane, reserve);
    EXPECT_EQ(gPlane[reserve].status, PLANE_FUELLING);
    // A base without fuel for the type keeps its reserve.
    const int32_t second = PlaneOf(10, PLANE_RESERVE);
    const int32_t idle = NewPilot(10);
    gLocation[1].fuel = 1;
    TakeOffAndLand(0);
    EXPECT_EQ(gPlane[second].pilot, -1);
    EXPECT_EQ(gPilot[idle].plane, -1);
}

// Two units share a base's fuel: idle pilots are served in pilot order until it
// runs out, a unit that served one pilot serves the next, and a unit turned away
// in one sweep is asked again in the next.
TEST_F(AirfieldTest, IdlePilotsOfUnitsSharingABaseGetReservePlanesInPilotOrderWhileFuelLasts) {
    Unit(11, 4, 1, NAT_BRITISH, 1);
    const int32_t planes[4] = {PlaneOf(10, PLANE_RESERVE), PlaneOf(11, PLANE_RESERVE),
                               PlaneOf(10, PLANE_RESERVE), PlaneOf(11, PLANE_RESERVE)};
    const int32_t pilots[4] = {NewPilot(10), NewPilot(11), NewPilot(10), NewPilot(11)};
    gLocation[1].fuel = 6; // three planes' worth at 2 each
    TakeOffAndLand(0);
    EXPECT_EQ(gPilot[pilots[0]].plane, planes[0]);
    EXPECT_EQ(gPilot[pilots[1]].plane, planes[1]);
    EXPECT_EQ(gPilot[pilots[2]].plane, planes[2]);
    EXPECT_EQ(gPilot[pilots[3]].plane, -1);
    EXPECT_EQ(gLocation[1].fuel, 0);
    gLocation[1].fuel = 2;
    TakeOffAndLand(0);
    EXPECT_EQ(gPilot[pilots[3]].plane, planes[3]);
}

// The sweep finds idle pilots through the lists of pilots by unit: one that
// changes unit between sweeps is served by its new unit.
TEST_F(AirfieldTest, AnIdlePilotMovedToAnotherUnitGetsThatUnitsReservePlane) {
    Unit(11, 4, 1, NAT_BRITISH, 1);
    const int32_t moved = NewPilot(11);
    TakeOffAndLand(0); // unit 11 has no plane for it
    EXPECT_EQ(gPilot[moved].plane, -1);
    const int32_t reserve = PlaneOf(10, PLANE_RESERVE);
    gPilot[moved].group = 10;
    NotePilotGroup(moved);
    TakeOffAndLand(0);
    EXPECT_EQ(gPilot[moved].plane, reserve);
}

// The sweep counts waiting planes without working them: each unit's tallies and
// plane list must still hold every plane in plane order, the acting ones among them.
TEST_F(AirfieldTest, TheSweepCountsWaitingAndActingPlanesOfEachUnitInPlaneOrder) {
    Unit(11, 4, 1, NAT_BRITISH, 1);
    Fly(300, 10, 200, 200, 1, 1, MISSION_PATROL); // flying: its flight is visited
    gFlight[301].planeType = 0;                   // a released flight
    struct Case {
        int32_t group;
        uint8_t status;
        uint16_t timer;
        int32_t flight;
        uint8_t after;
    };
    const Case cases[] = {
        {10, PLANE_READY, 0, -1, PLANE_READY},
        {11, PLANE_RESERVE, 0, 0, PLANE_RESERVE},
        {10, PLANE_REPAIRING, 600, -1, PLANE_REPAIRING},
        {10, PLANE_READY, 0, 301, PLANE_READY},   // left in a released flight: waits
        {11, PLANE_FUELLING, 0, -1, PLANE_READY}, // a spent timer still ends the status
        {10, PLANE_ASSIGNED, 0, -1, PLANE_ASSIGNED},
        {10, PLANE_RESERVE, 0, -1, PLANE_RESERVE},
    };
    std::vector<int32_t> planes;
    for (const Case& c : cases) {
        const int32_t p = PlaneOf(c.group, c.status, c.status >= PLANE_FUELLING ? NewPilot(c.group) : -1);
        gPlane[p].timer = c.timer;
        gPlane[p].flight = static_cast<uint16_t>(c.flight);
        planes.push_back(p);
    }
    const int32_t unitless = PlaneOf(10, PLANE_RESERVE);
    gPlane[unitless].group = -1;
    gPlane[unitless].timer = 3;
    TakeOffAndLand(1);
    for (size_t k = 0; k < planes.size(); ++k)
        EXPECT_EQ(gPlane[planes[k]].status, cases[k].after) << k;
    EXPECT_EQ(gPlane[planes[2]].timer, 599);
    EXPECT_EQ(gPlane[unitless].timer, 2) << "a plane of no unit still counts down";
    for (const int32_t group : {10, 11}) {
        int32_t byStatus[11] = {};
        std::vector<uint32_t> listed;
        for (uint32_t i = 0; i < gPlaneCount; ++i) {
            if (gPlane[i].group != group) continue;
            ++byStatus[gPlane[i].status];
            listed.push_back(i);
        }
        const Group& g = gGroup[group];
        EXPECT_EQ(g.planeCount, listed.size()) << group;
        for (int32_t status = 1; status <= 10; ++status)
            EXPECT_EQ(PlanesByStatus(g, status), byStatus[status]) << group << " status " << status;
        for (size_t n = 0; n < listed.size(); ++n)
            EXPECT_EQ(gGroupPlaneIndex[group][n], listed[n]) << group << " at " << n;
    }
}

// A unit's count wraps past 255 planes; the wrapped plane has no place in its list.
TEST_F(AirfieldTest, AUnitOfMoreThan255PlanesLeavesTheListOfTheUnitBeforeItAlone) {
    for (int32_t k = 0; k < 256; ++k)
        PlaneOf(10, PLANE_RESERVE);
    gGroupPlaneIndex[9][kGroupPlaneIndexSize - 1] = 4321;
    TakeOffAndLand(0);
    EXPECT_EQ(gGroupPlaneIndex[9][kGroupPlaneIndexSize - 1], 4321u);
    EXPECT_EQ(PlanesByStatus(gGroup[10], PLANE_RESERVE), 255) << "the tally stops at its top";
}

TEST_F(AirfieldTest, ReconEstimatesReplaceOnlyCopiesFurtherFromTheTruth) {
    Location& l = Place(40, 1, 0, 300, 300);
    l.damage = 50;
    l.reportedDamage = 40; // 10 off
    l.capacity = 20;
    l.reportedCapacity = 0;
    l.reconAge = 9;
    Flight& f = Fly(300, 10, 100, 100, 1, 1, MISSION_RECON);
    f.photoReport[0] = 40;
    f.photoReport[2] = 60; // as far off as the copy: kept
    f.photoReport[4] = 18; // nearer: taken
    DeliverReconReports(300);
    EXPECT_EQ(l.reportedDamage, 40);
    EXPECT_EQ(l.reportedCapacity, 18);
    EXPECT_EQ(l.reconAge, 0);
    EXPECT_EQ(f.photoReport[0], 0xFFFF);
}

} // namespace
