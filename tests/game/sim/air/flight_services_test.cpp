// Plane chains, speeds, interception flights and the air-combat check.
#include <algorithm>

#include "air_fixture.h"
#include "game/data/game_random.h"
#include "game/sim/air/attrition.h"

namespace {

class ServiceTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_LEVEL_BOMBER, 200, 250);
        Type(2, CLASS_FIGHTER, 300, 350).climb = 600;
        BasedUnit(1, 1, 0, 2600, 900, 100);
        BasedUnit(2, 2, 1, 100, 200, 200);
        BasedUnit(3, 2, 0, 2601, 900, 120);
    }
    static std::vector<int32_t> Chain(int32_t flight) {
        std::vector<int32_t> v;
        ForEachChainPlane(flight, [&](int32_t i, Plane&) { v.push_back(i); });
        return v;
    }
};

TEST_F(ServiceTest, ChainIsRebuiltWhenItsLengthDisagrees) {
    Flight& f = Fly(201, 1, 100, 100, 0, 3);
    const std::vector<int32_t> planes = Chain(201);
    ASSERT_EQ(planes.size(), 3u);
    RelinkFlightPlanes(201); // consistent: untouched
    EXPECT_EQ(Chain(201), planes);
    gPlane[planes[0]].nextPlane = 0; // the chain lost two planes
    const int32_t extra = PlaneOf(1, PLANE_LANDING);
    gPlane[extra].flight = 201;
    RelinkFlightPlanes(201);
    EXPECT_EQ(Chain(201), (std::vector<int32_t>{planes[0], planes[1], planes[2], extra}));
    EXPECT_EQ(f.planeCount, 4);
}

TEST_F(ServiceTest, RelinkAircraftSplitsFlyingAndReadyPlanes) {
    Fly(201, 1, 100, 100, 0, 2);
    Fly(202, 1, 100, 100, 0, 2);
    const std::vector<int32_t> b = Chain(202);
    gPlane[b[0]].status = PLANE_READY;
    RelinkFlightAircraft(201, 202);
    EXPECT_EQ(gFlight[201].planeCount, 2);
    EXPECT_EQ(Chain(202), (std::vector<int32_t>{})); // its ready plane is not above ready
    EXPECT_EQ(gFlight[202].firstPlane, b[0]);
    EXPECT_EQ(gFlight[202].planeCount, 1); // the flying one is left out
    RelinkFlightAircraft(202, 202);
    EXPECT_EQ(Chain(202), (std::vector<int32_t>{b[1]}));
    EXPECT_EQ(gFlight[202].planeCount, 1);
}

// Inside the minute the chains come from the per-flight plane lists: planes that changed flight
// after the lists were built must be found, in table order, as a scan of the table finds them.
TEST_F(ServiceTest, RelinkInsideTheMinuteFollowsPlanesThatChangedFlight) {
    const FlightPlaneScope scope;
    Fly(201, 1, 100, 100, 0, 2);
    Fly(202, 1, 100, 100, 0, 2);
    const std::vector<int32_t> a = Chain(201), b = Chain(202);
    ASSERT_NE(FlightPlaneList(201), nullptr); // the lists are built now
    gPlane[b[0]].flight = 201;                // a flying plane changes flight
    NotePlaneFlight(b[0]);
    const int32_t ready = PlaneOf(1, PLANE_READY);
    gPlane[ready].flight = 202;
    NotePlaneFlight(ready);
    RelinkFlightAircraft(201, 202);
    std::vector<int32_t> joined{a[0], a[1], b[0]};
    std::sort(joined.begin(), joined.end());
    EXPECT_EQ(Chain(201), joined);
    EXPECT_EQ(gFlight[201].planeCount, 3);
    EXPECT_EQ(gFlight[202].firstPlane, ready); // only its ready plane
    EXPECT_EQ(gFlight[202].planeCount, 1);

    gPlane[a[1]].flight = 202; // leaves 201: its chain now disagrees with the count
    NotePlaneFlight(a[1]);
    gPlane[a[1]].nextPlane = 0;
    RelinkFlightPlanes(201);
    std::erase(joined, a[1]);
    EXPECT_EQ(Chain(201), joined);
    EXPECT_EQ(gFlight[201].planeCount, 2);
}

// The minute's lists are built by one pass over the plane keys that skips runs of planes in no flight:
// planes at the edges of those runs and just below the table's top are all found.
TEST_F(ServiceTest, FlightPlaneListsHoldEveryPlaneAScanFinds) {
    Fly(201, 1, 100, 100, 0, 2);
    Fly(202, 1, 100, 100, 0, 1);
    Fly(203, 1, 100, 100, 0, 45);
    for (uint32_t i = 30; i < 38; ++i) // a run of eight in no flight
        gPlane[i].flight = 0;
    const uint32_t top = PlaneTableTop();
    ASSERT_GT(top, 40u);
    for (const uint32_t i : {1u, 7u, 8u, 9u, 16u, 29u, 38u, top - 9, top - 8, top - 2, top - 1})
        gPlane[i].flight = static_cast<uint16_t>(i % 2 == 0 ? 201 : 202);
    ForgetPlaneTableTops();
    ASSERT_EQ(PlaneTableTop(), top);
    const FlightPlaneScope scope;
    for (const int32_t flight : {201, 202, 203}) {
        std::vector<uint32_t> scanned;
        for (uint32_t i = 1; i < top; ++i)
            if (gPlane[i].flight == flight) scanned.push_back(i);
        ASSERT_NE(FlightPlaneList(flight), nullptr);
        EXPECT_EQ(*FlightPlaneList(flight), scanned) << flight;
    }
}

// The table-order walk of a flight's planes meets what a scan of the table from slot 0 meets, in and
// out of the minute's lists, and stops where the bound read before each plane says.
TEST_F(ServiceTest, TableOrderWalkMeetsWhatAScanMeets) {
    Fly(201, 1, 100, 100, 0, 3);
    Fly(202, 1, 100, 100, 0, 2);
    const std::vector<int32_t> a = Chain(201), b = Chain(202);
    auto scanned = [](int32_t flight) {
        std::vector<uint32_t> v;
        for (uint32_t i = 0; i < gPlaneCount; ++i)
            if (gPlane[i].flight == flight) v.push_back(i);
        return v;
    };
    auto walked = [](int32_t flight, uint32_t stopAfter = 0) {
        std::vector<uint32_t> v;
        uint32_t bound = gPlaneCount;
        ForEachFlightPlaneInTableOrder(
            flight, [&] { return bound; },
            [&](uint32_t i, Plane&) {
                v.push_back(i);
                if (v.size() == stopAfter) bound = i + 1;
            });
        return v;
    };
    gPlane[0].flight = 201; // slot 0 is read like any other
    EXPECT_EQ(walked(201), scanned(201));
    const FlightPlaneScope scope;
    ASSERT_NE(FlightPlaneList(201), nullptr);
    gPlane[b[1]].flight = 201;
    NotePlaneFlight(b[1]);
    gPlane[a[1]].flight = 202;
    NotePlaneFlight(a[1]);
    EXPECT_EQ(walked(201), scanned(201));
    EXPECT_EQ(walked(202), scanned(202));
    EXPECT_EQ(walked(201, 2), (std::vector<uint32_t>{0, static_cast<uint32_t>(a[0])}));
}

TEST_F(ServiceTest, EmptyFlightIsReleased) {
    Flight& f = Fly(201, 1, 100, 100, 0, 2);
    ReleaseEmptyFlight(201);
    EXPECT_EQ(f.planeType, 1);
    ForEachChainPlane(201, [](int32_t, Plane& p) { p.status = PLANE_READY; });
    ReleaseEmptyFlight(201);
    EXPECT_EQ(f.planeType, 0);
    EXPECT_EQ(gFlightPos[201].x, -1);
}

TEST_F(ServiceTest, FlightFliesAtItsSlowestPlaneAndTheRaidAtItsSlowestFlight) {
    Flight& lead = Fly(1, 1, 100, 100, 0, 3);
    lead.raid = 1;
    gRaid[1].leadFlight = 1;
    gPlane[Chain(1)[1]].damage = 20;
    Flight& slow = Fly(201, 1, 100, 100, 0, 1);
    slow.raid = 1;
    slow.withLead = 1;
    gPlane[slow.firstPlane].damage = 30;
    lead.fullSpeedMinutes = 2;
    RefreshFlightSpeeds();
    EXPECT_EQ(lead.speed, 250 - 40); // full speed while the minutes last
    EXPECT_EQ(lead.fullSpeedMinutes, 1);
    EXPECT_EQ(slow.speed, 200 - 60);
    RefreshRaidSpeeds();
    EXPECT_EQ(lead.speed, 140);
}

TEST_F(ServiceTest, UpkeepFreesPlanesWithFuelAndClearsAttacks) {
    Flight& f = Fly(201, 1, 100, 100, 0, 2);
    const std::vector<int32_t> planes = Chain(201);
    gPlane[planes[0]].engaged = gPlane[planes[1]].engaged = 1;
    gPlane[planes[1]].fuel = 60; // half the base fuel: still engaged
    f.attacksThisMinute = 3;
    f.disruption = 7;
    EndStepUpkeep(201);
    EXPECT_EQ(gPlane[planes[0]].engaged, 0);
    EXPECT_EQ(gPlane[planes[1]].engaged, 1);
    EXPECT_EQ(f.attacksThisMinute, 0);
    EXPECT_EQ(f.disruption, 5);
    EndStepUpkeep(201);
    EXPECT_EQ(f.disruption, 4);
}

TEST_F(ServiceTest, StepEndRelinksThenReleasesAlongTheChainItLeaves) {
    struct Case {
        bool cut;                    // the chain lost all but its first plane
        bool engaged[3], fuelled[3]; // per plane; an unfuelled plane has half the base fuel
        uint8_t after[3];            // engaged after the step's end
    } cases[] = {
        {false, {false, false, false}, {true, true, true}, {0, 0, 0}},
        {false, {false, true, true}, {true, true, false}, {0, 0, 1}},
        {true, {false, true, true}, {true, true, true}, {0, 0, 0}}, // found only once relinked
        {true, {true, false, true}, {false, true, false}, {1, 0, 1}},
    };
    int32_t flight = 201;
    for (const Case& c : cases) {
        Flight& f = Fly(flight, 1, 100, 100, 0, 3);
        const std::vector<int32_t> planes = Chain(flight);
        for (int32_t k = 0; k < 3; ++k) {
            gPlane[planes[k]].engaged = c.engaged[k];
            if (!c.fuelled[k]) gPlane[planes[k]].fuel = 60;
        }
        if (c.cut) gPlane[planes[0]].nextPlane = 0;
        f.attacksThisMinute = 3;
        f.disruption = 7;
        EndStepLinksAndUpkeep(flight);
        EXPECT_EQ(Chain(flight), planes) << flight;
        EXPECT_EQ(f.planeCount, 3) << flight;
        for (int32_t k = 0; k < 3; ++k)
            EXPECT_EQ(gPlane[planes[k]].engaged, c.after[k]) << flight << " plane " << k;
        EXPECT_EQ(f.attacksThisMinute, 0) << flight;
        EXPECT_EQ(f.disruption, 5) << flight;
        ++flight;
    }
}

TEST_F(ServiceTest, BestSkillIsTheFreshestBestPilotAloft) {
    Flight& f = Fly(201, 1, 100, 100, 0, 2);
    const std::vector<int32_t> planes = Chain(201);
    const int32_t a = NewPilot(1, 80), b = NewPilot(1, 70);
    gPilot[a].fatigue = 100; // (100 - 25) x 80 / 100 = 60
    gPlane[planes[0]].pilot = a;
    gPlane[planes[1]].pilot = b;
    EXPECT_EQ(CalcFlightBestSkill(201), 70);
    EXPECT_EQ(f.bestSkill, 70);
}

TEST_F(ServiceTest, DoctrineComesFromTheGroupOrItsHeadquarters) {
    Place(502, 1, 1, 300, 300);
    gLocation[100].parent = 502;
    gGroup[2].hq = 502;
    gHQDoctrine[502].doctrine[2] = 4;
    const int16_t hq = GetGroupHQ(2);
    EXPECT_EQ(GetGroupDoctrine(2), hq >= 0 ? gHQDoctrine[hq].doctrine[2] : 0);
    gGroup[2].attackDoctrine = 2;
    EXPECT_EQ(GetGroupDoctrine(2), 2);
}

class InterceptFormTest : public ServiceTest {
  protected:
    // A raider flight of the given strength and a fighter group with 12 ready, 12 assigned.
    void Prepare(int32_t raiders) {
        Flight& e = Fly(1, 1, 300, 300, 0, raiders);
        e.raid = 1;
        e.altitude = 12000;
        e.estAltitude = 8000;
        gRaid[1].planesLaunched = static_cast<int16_t>(raiders);
        for (int32_t i = 0; i < 12; ++i)
            planes_.push_back(PlaneOf(2, PLANE_READY, NewPilot(2)));
        gGroup[2].alertType = 3;
        gGroup[2].launchDelay = 2;
        *PlanesByStatusRef(gGroup[2], PLANE_ASSIGNED) = 12;
    }
    std::vector<int32_t> planes_;
};

TEST_F(InterceptFormTest, HumanDefenderSendsEveryAssignedPlane) {
    Prepare(1);
    FormInterceptFlight(2, 1);
    const int32_t j = kFirstFreeFlight;
    const Flight& f = gFlight[j];
    EXPECT_EQ(f.planeCount, 12);
    EXPECT_EQ(f.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(f.moveMode, 2);
    EXPECT_EQ(f.leader, 1);
    EXPECT_EQ(f.legStartX, 200);
    EXPECT_EQ(f.orderedAltitude, 12000 + 1000); // doctrine 0
    EXPECT_EQ(gFlightPos[j].x, -1);
    EXPECT_EQ(gFlightPos[j].side, 1);
    EXPECT_EQ(Chain(j), planes_);
    for (int32_t p : planes_) {
        EXPECT_EQ(gPlane[p].status, PLANE_ASSIGNED);
        // Fifteen-minute readiness, launch delay 2, reaction delay 3 of a base outside any chain.
        EXPECT_EQ(gPlane[p].timer, 15 + 2 + 3);
        EXPECT_EQ(gPilot[gPlane[p].pilot].sorties, 1);
    }
    EXPECT_EQ(gRaid[1].interceptorCount, 12);
    EXPECT_EQ(gSorties[1], 12);
    EXPECT_EQ(PlanesByStatus(gGroup[2], PLANE_ASSIGNED), 12); // re-tallied
    EXPECT_EQ(PlanesByStatus(gGroup[2], PLANE_READY), 0);
}

TEST_F(InterceptFormTest, ComputerDefenderAnswersALoneRaiderWithThree) {
    gControlMode = 1;
    Prepare(1);
    FormInterceptFlight(2, 1);
    EXPECT_EQ(gFlight[kFirstFreeFlight].planeCount, 3);
    EXPECT_EQ(gFlight[kFirstFreeFlight].attackDoctrine, 3);
    EXPECT_EQ(PlanesByStatus(gGroup[2], PLANE_READY), 9);
}

TEST_F(InterceptFormTest, ComputerDefenderSendsAllAgainstAFormation) {
    gControlMode = 1;
    Prepare(6);
    FormInterceptFlight(2, 1);
    EXPECT_EQ(gFlight[kFirstFreeFlight].planeCount, 12);
}

class CombatCheckTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        Fly(201, 2, 200, 200, 1, 4, MISSION_INTERCEPT).altitude = 15000;
    }
    // An attacker flight of n planes at the given offset and altitude.
    Flight& Enemy(int32_t i, int32_t dx, int32_t altitude, int32_t group = 1, int32_t n = 3) {
        Flight& e = Fly(i, group, 200 + dx, 200, 0, n);
        e.altitude = static_cast<uint16_t>(altitude);
        return e;
    }
};

TEST_F(CombatCheckTest, AltitudeAndClimbDecideWhoCanBeAttacked) {
    struct Case {
        const char* name;
        int32_t altitude;
        int16_t climb;
        bool attacked;
    } cases[] = {
        {"7,000 ft below", 8000, 600, false},
        {"6,000 ft below", 9000, 600, true},
        {"500 ft above, fast climber", 15500, 600, true},
        {"500 ft above, slow climber", 15500, 500, false},
        {"level", 15000, 600, true},
        {"above the ceiling", 31000, 20000, false},
    };
    for (const Case& c : cases) {
        gPlaneType[2].climb = c.climb;
        Flight& e = Enemy(1, 1, c.altitude);
        e.detection = 0;
        gFlightPos[1].hidden = 1;
        EXPECT_EQ(ChooseAirCombatTarget(201), c.attacked ? 1 : -1) << c.name;
        EXPECT_EQ(e.detection, 2) << c.name; // seen either way
        EXPECT_EQ(gFlightPos[1].hidden, 0);
        EXPECT_EQ(e.estAltitude, c.altitude);
    }
}

TEST_F(CombatCheckTest, NothingHappensAtNightOrForBombers) {
    Flight& e = Enemy(1, 1, 15000);
    gDaylight = 49;
    EXPECT_EQ(ChooseAirCombatTarget(201), -1);
    EXPECT_EQ(e.detection, 0);
    gDaylight = 100;
    // A bomber never starts a fight, even with an enemy fighter beside it.
    Fly(202, 1, 200, 200, 1, 3).altitude = 15000;
    Enemy(2, 1, 15000, 3).missionType = MISSION_CLOSE_ESCORT;
    EXPECT_EQ(ChooseAirCombatTarget(202), -1);
    EXPECT_NE(ChooseAirCombatTarget(2), -1); // the fighter does
}

TEST_F(CombatCheckTest, FlightWithoutAMapPositionIsNeverInReach) {
    for (int32_t unset : {-1, 0}) {
        Flight& e = Enemy(1, 0, 15000);
        gFlightPos[1].x = gFlightPos[1].y = unset;
        gFlightPos[201].x = gFlightPos[201].y = 1; // near the corner
        EXPECT_EQ(ChooseAirCombatTarget(201), -1) << unset;
        EXPECT_EQ(e.detection, 0) << unset;
    }
}

TEST_F(CombatCheckTest, FarFlightsAreOutOfReach) {
    Enemy(1, 7, 15000); // reach is at most (350 - 0) / 60 + 1 = 6
    EXPECT_EQ(ChooseAirCombatTarget(201), -1);
    EXPECT_EQ(gFlight[1].detection, 0);
}

TEST_F(CombatCheckTest, ReachIsASquareOpenAtItsEdgeOnEverySide) {
    // The reach is drawn on each call: worked out from a twin of the generator, then an enemy put
    // just inside or on the edge of the square, on each side and at the corners.
    struct Case {
        double dx, dy; // in reach units: -1 is -reach, 0.5 is reach - 1, -0.5 is -(reach - 1)
        bool inReach;
    } cases[] = {
        {0.5, 0, true},  {-0.5, 0, true},   {1, 0, false},  {-1, 0, false},    {0, 0.5, true},
        {0, -0.5, true}, {0, 1, false},     {0, -1, false}, {0.5, -0.5, true}, {-1, 0.5, false},
        {0.5, 1, false}, {-0.5, 0.5, true}, {0, 0, true},
    };
    auto offset = [](double units, int32_t reach) {
        return units == 0 ? 0 : units == 1 ? reach : units == -1 ? -reach : units > 0 ? reach - 1 : 1 - reach;
    };
    for (const Case& c : cases) {
        RandomGenerator twin;
        CloneGameRandom(twin);
        const int32_t reach =
            (gPlaneType[2].speed - static_cast<int32_t>(twin.RandomBelow(120))) / 60 + TickStepFactor();
        ASSERT_GT(reach, 1);
        Flight& e = Enemy(1, offset(c.dx, reach), 15000);
        gFlightPos[1].y = 200 + offset(c.dy, reach);
        e.detection = 0;
        EXPECT_EQ(ChooseAirCombatTarget(201), c.inReach ? 1 : -1)
            << c.dx << "," << c.dy << " reach " << reach;
        EXPECT_EQ(e.detection, c.inReach ? 2 : 0) << c.dx << "," << c.dy;
    }
}

TEST_F(CombatCheckTest, DoctrineTwoLeavesFormationsAboveAlone) {
    gFlight[201].attackDoctrine = 2;
    Enemy(1, 1, 15400, 1, 3);
    EXPECT_EQ(ChooseAirCombatTarget(201), -1);
    Enemy(1, 1, 15400, 1, 1); // a single plane is fair game
    EXPECT_EQ(ChooseAirCombatTarget(201), 1);
}

TEST_F(CombatCheckTest, OnlyTheNearestAltitudeBandIsAttacked) {
    // One level flight: the ones far below and above it drop out.
    Enemy(1, 1, 15000, 1, 1);
    Enemy(2, 1, 12000, 1, 20);
    Enemy(3, 1, 16500, 1, 20);
    gPlaneType[2].climb = 3000;
    for (int32_t k = 0; k < 20; ++k)
        EXPECT_EQ(ChooseAirCombatTarget(201), 1);
}

TEST_F(CombatCheckTest, EscortsWeighSixTimesTheirPlanes) {
    Enemy(1, 1, 15000, 1, 1);                                    // bomber: weight 1
    Enemy(2, 1, 15000, 3, 1).missionType = MISSION_CLOSE_ESCORT; // escort: weight 6
    int32_t hits[3] = {};
    for (int32_t k = 0; k < 700; ++k)
        ++hits[ChooseAirCombatTarget(201)];
    EXPECT_GT(hits[2], 4 * hits[1]);
    EXPECT_GT(hits[1], 0);
}

TEST_F(CombatCheckTest, DisruptedFlightsHoldBack) {
    Enemy(1, 1, 15000);
    gFlight[201].disruption = 200;
    EXPECT_EQ(ChooseAirCombatTarget(201), -1);
}

} // namespace
