#include "record_fixture.h"

#include <algorithm>

namespace {

class RaidsFlightsTest : public RecordTest {
  protected:
    // A flight of n flying planes of a unit, chained from firstPlane.
    static void FlyingFlight(int32_t f, int32_t group, int32_t n, uint8_t damage = 0) {
        Flight& fl = gFlight[f];
        fl.group = static_cast<int16_t>(group);
        fl.planeType = gGroup[group].planeType;
        fl.planeCount = static_cast<int16_t>(n);
        gFlightPos[f].x = gFlightPos[f].y = 100;
        int32_t prev = -1;
        for (int k = 0; k < n; ++k) {
            const int32_t p = PlaneOf(group, PLANE_FLYING);
            gPlane[p].flight = static_cast<uint16_t>(f);
            gPlane[p].damage = damage;
            gPlane[p].nextPlane = 0;
            if (prev < 0)
                fl.firstPlane = static_cast<uint16_t>(p);
            else
                gPlane[prev].nextPlane = static_cast<uint16_t>(p);
            prev = p;
        }
    }
};

TEST_F(RaidsFlightsTest, RaidSlotsAreOneTo199AndClearedWhenTaken) {
    gRaid[1].leadGroup = 5;
    gRaid[2].altitude = 12000; // stale record
    // Asking for the first free slot takes nothing and clears nothing.
    EXPECT_EQ(FirstFreeRaid(), 2);
    EXPECT_EQ(gRaid[2].altitude, 12000);
    EXPECT_EQ(FirstFreeRaid(), 2);
    EXPECT_EQ(AllocRaid(), 2);
    EXPECT_EQ(gRaid[2].altitude, 0);
    EXPECT_EQ(gRaid[2].singlePlane, 1);
    for (int r = 0; r < kRaidSlots; ++r)
        gRaid[r].leadGroup = 0;
    gRaid[0].leadGroup = 0;
    for (int r = 1; r < kRaidSlots; ++r)
        gRaid[r].leadGroup = 1;
    EXPECT_EQ(AllocRaid(), -1); // slot 0 is never used
    EXPECT_EQ(FirstFreeRaid(), -1);
}

TEST_F(RaidsFlightsTest, FreeingARaidReleasesItsTargetAndKeepsTheFormUp) {
    Place(70, LOC_FACTORY, 1, 10, 10).targeted = 1;
    Raid& r = gRaid[3];
    r.leadGroup = 4;
    r.primaryTarget = 70;
    r.targetX = r.inbound2Y = r.outbound3X = 50;
    r.formUpX = 77;
    r.exitX = 88;
    r.committedByType[20] = 6;
    r.destroyedByType[20] = 2;
    r.startHour = 10;
    r.singlePlane = 0;
    EXPECT_EQ(FreeRaid(3), 0);
    EXPECT_EQ(gLocation[70].targeted, 0);
    EXPECT_EQ(r.leadGroup, -1);
    EXPECT_EQ(r.primaryTarget, -1);
    EXPECT_EQ(r.targetX, -1);
    EXPECT_EQ(r.inbound2Y, -1);
    EXPECT_EQ(r.outbound3X, -1);
    EXPECT_EQ(r.startHour, 0);
    EXPECT_EQ(r.singlePlane, 1);
    EXPECT_EQ(r.committedByType[20], 0);
    EXPECT_EQ(r.formUpX, 77);
    EXPECT_EQ(r.exitX, 88);
    EXPECT_EQ(r.destroyedByType[20], 2);
    gRaid[4].primaryTarget = 9000; // a bad target index is not followed
    EXPECT_EQ(FreeRaid(4), 0);
}

TEST_F(RaidsFlightsTest, FreeFlightSlotsStartAt201AndReleaseStrayPlanes) {
    Type(20, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH);
    Unit(0, 21, 1, NAT_BRITISH); // the unit a cleared flight record names
    // A plane still pointing at slot 201 from a flight that is gone.
    const int32_t stray = PlaneOf(20, PLANE_FLYING);
    gPlane[stray].flight = 201;
    gFlight[5].planeType = 0;
    const int16_t f = AllocFlight();
    EXPECT_EQ(f, 201);
    EXPECT_EQ(gPlane[stray].status, PLANE_READY);
    EXPECT_EQ(gPlane[stray].flight, 0);
    EXPECT_EQ(gFlight[201].planeType, 0);
    for (int i = kFirstFreeFlight; i < kFlightSlots; ++i)
        gFlight[i].planeType = 3;
    EXPECT_EQ(AllocFlight(), -1);
}

TEST_F(RaidsFlightsTest, RecountKeepsOnlyTheUnitsOwnPlanesOfItsType) {
    Type(20, CLASS_FIGHTER);
    Type(21, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH).detachment = 1600;
    Unit(1600, 20, 1, NAT_BRITISH);
    Unit(22, 20, 1, NAT_BRITISH);
    FlyingFlight(300, 20, 2);
    const int32_t fromDetachment = PlaneOf(1600, PLANE_FLYING);
    const int32_t foreign = PlaneOf(22, PLANE_FLYING);
    const int32_t otherType = PlaneOf(20, PLANE_TAKING_OFF);
    gPlane[otherType].planeType = 21;
    const int32_t onGround = PlaneOf(20, PLANE_READY);
    for (int32_t p : {fromDetachment, foreign, otherType, onGround})
        gPlane[p].flight = 300;
    gFlight[300].missionType = 13; // no such mission: sent home
    RecountFlight(300);
    EXPECT_EQ(gFlight[300].planeCount, 3);
    EXPECT_EQ(gFlight[300].missionType, MISSION_RETURNING);
    EXPECT_EQ(gPlane[foreign].flight, 0);
    EXPECT_EQ(gPlane[foreign].status, PLANE_READY);
    EXPECT_EQ(gPlane[otherType].flight, 0);
    EXPECT_EQ(gPlane[onGround].flight, 300); // not in the air: not this flight's plane, left alone

    // All planes of another unit: the flight ends, off the map.
    FlyingFlight(301, 22, 2);
    gFlight[301].group = 20;
    gMapCacheKey = 5;
    RecountFlight(301);
    EXPECT_EQ(gFlight[301].planeCount, 0);
    EXPECT_EQ(gFlight[301].planeType, 0);
    EXPECT_EQ(gFlightPos[301].x, -1);
    EXPECT_EQ(gMapCacheKey, 0xFFFFFFFFu);
}

TEST_F(RaidsFlightsTest, FlightCountAndInterceptors) {
    RecountFlights();
    EXPECT_EQ(gFlightCount, 0u);
    Type(20, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(7, 20, 3);
    FlyingFlight(250, 20, 4);
    FlyingFlight(260, 20, 5);
    gFlightPos[260].x = 0; // off the map
    RecountFlights();
    EXPECT_EQ(gFlightCount, 251u);
    for (int f : {250, 260})
        gFlightPos[f].side = 1, gFlight[f].interceptLink = 7;
    gFlightPos[260].x = 100;
    FlyingFlight(270, 20, 6);
    gFlight[270].interceptLink = 7; // attacker side: not an interceptor
    CountInterceptors(7);
    EXPECT_EQ(gFlight[7].interceptLink, 9);
}

TEST_F(RaidsFlightsTest, SpeedIsTheSlowestFlyingPlaneWithinBounds) {
    Type(20, CLASS_FIGHTER, 250, 350);
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(250, 20, 3);
    gPlane[gFlight[250].firstPlane].damage = 10;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 230);
    gFlight[250].fullSpeedMinutes = 2;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 330);
    gFlight[250].fullSpeedMinutes = 0;
    gFlight[250].specialLoad = kRocketDevice;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 207);

    struct Case {
        const char* what;
        int16_t cruise;
        uint16_t expected;
    } bounds[] = {{"too fast is read as a fault", 700, 200},
                  {"too slow", 60, 100},
                  {"normal", 300, 280}}; // the damaged plane sets the pace
    for (const Case& c : bounds) {
        gPlaneType[20].cruiseSpeed = c.cruise;
        gFlight[250].specialLoad = 0;
        CalcFlightSpeed(250);
        EXPECT_EQ(gFlight[250].speed, c.expected) << c.what;
    }
    // A chain that is rebuilt from the planes again keeps their pace.
    gFlight[250].firstPlane = 0;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 280);
    // With no plane left to rebuild it from, the chain stays empty.
    for (uint32_t i = 1; i < gPlaneCount; ++i)
        if (gPlane[i].flight == 250) gPlane[i].flight = 0;
    gFlight[250].firstPlane = 0;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 150);
}

// Each plane's pace is held to the mission's cap only above its threshold, and rockets slow only
// the planes under it: the flight keeps to the slowest plane of either kind.
TEST_F(RaidsFlightsTest, MixedPlanesOfAFlightAroundTheMissionCap) {
    struct Case {
        const char* what;
        uint16_t mission;
        bool rockets, singlePlane;
        uint8_t damage[2];
        uint16_t expected;
    } cases[] = {
        {"one capped, one under", MISSION_ELECTRONIC_WARFARE, false, false, {0, 30}, 175},
        {"the one under slowed by rockets", MISSION_ELECTRONIC_WARFARE, true, false, {0, 30}, 162},
        {"both above: the cap", MISSION_ELECTRONIC_WARFARE, true, false, {0, 10}, 175},
        {"both under: the most damaged", MISSION_ELECTRONIC_WARFARE, false, false, {35, 30}, 170},
        {"an intruder under its cap", MISSION_NIGHT_INTRUDER, false, false, {0, 45}, 150},
        {"no cap for a single plane", MISSION_NIGHT_INTRUDER, false, true, {0, 10}, 220},
        {"rockets without a cap", MISSION_SWEEP, true, false, {10, 0}, 198},
        {"an escort a step faster", MISSION_CLOSE_ESCORT, false, false, {5, 0}, 231},
    };
    Type(20, CLASS_ELECTRONIC_WARFARE, 240, 300);
    Unit(20, 20, 0, NAT_BRITISH);
    for (const Case& c : cases) {
        FlyingFlight(250, 20, 2);
        Flight& f = gFlight[250];
        f.raid = 8;
        gRaid[8].singlePlane = c.singlePlane ? 1 : 0;
        f.missionType = c.mission;
        f.specialLoad = c.rockets ? kRocketDevice : 0;
        gPlane[f.firstPlane].damage = c.damage[0];
        gPlane[gPlane[f.firstPlane].nextPlane].damage = c.damage[1];
        CalcFlightSpeed(250);
        EXPECT_EQ(f.speed, c.expected) << c.what;
    }
}

TEST_F(RaidsFlightsTest, AChainReachesPlanesPast32767) {
    Type(20, CLASS_FIGHTER, 250, 350);
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(250, 20, 2);
    const int32_t first = gFlight[250].firstPlane;
    const int32_t second = gPlane[first].nextPlane;
    gPlane[40000] = gPlane[second];
    gPlane[second] = Plane{};
    gPlane[first].nextPlane = 40000;
    gPlane[40000].damage = 25;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 200); // the far plane's damage sets the pace
}

TEST_F(RaidsFlightsTest, ElectronicWarfareAndIntrudersKeepToTheBombers) {
    Type(20, CLASS_ELECTRONIC_WARFARE, 240, 300);
    Unit(20, 20, 0, NAT_BRITISH);
    FlyingFlight(250, 20, 1);
    gFlight[250].raid = 8;
    gRaid[8].singlePlane = 0;
    gFlight[250].missionType = MISSION_ELECTRONIC_WARFARE;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 175);
    gRaid[8].singlePlane = 1;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 240);
    gRaid[8].singlePlane = 0;
    gFlight[250].missionType = MISSION_NIGHT_INTRUDER;
    CalcFlightSpeed(250);
    EXPECT_EQ(gFlight[250].speed, 200);

    // The raid's speed: the slowest flight flying with the lead.
    gFlight[8] = gFlight[250];
    gFlight[8].speed = 230;
    gFlight[250].withLead = 1;
    gFlight[250].speed = 190;
    gFlight[251] = gFlight[250];
    gFlight[251].missionType = MISSION_RETURNING;
    gFlight[251].speed = 120;
    gFlightCount = 260;
    SetRaidSpeed(8);
    EXPECT_EQ(gFlight[8].speed, 190);
}

TEST_F(RaidsFlightsTest, ClimbingStepsTowardTheOrderedAltitudeUnderTheCeiling) {
    Type(20, CLASS_FIGHTER).climb = 3000; // ceiling 30000 x 1.1 = 33000
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(250, 20, 2);
    Flight& f = gFlight[250];
    f.altitude = 10000;
    f.orderedAltitude = 20000;
    gTimeStep = 2;
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 16000);
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 20000);
    f.orderedAltitude = 8000; // a descent takes effect at once
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 8000);

    // Damage lowers the ceiling by 100 feet a point, never below 5100.
    f.orderedAltitude = 30000;
    f.altitude = 29000;
    gPlane[f.firstPlane].damage = 50; // 33000 - 5000
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 28000);
    gPlane[f.firstPlane].damage = 255;
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 7500);        // 33000 - 25500
    gPlaneType[20].maxAltitude = 20000; // 22000 - 20000: a crippled flight still keeps 5100 feet
    gPlane[f.firstPlane].damage = 200;
    ClimbFlight(250);
    EXPECT_EQ(f.altitude, 5100);
}

TEST_F(RaidsFlightsTest, InterceptorsClimbToWhereTheyThinkTheRaidIs) {
    Type(20, CLASS_FIGHTER).climb = 30000;
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(250, 20, 1);
    Flight& f = gFlight[250];
    f.missionType = MISSION_INTERCEPT;
    f.leader = 9;
    f.attackDoctrine = 2; // 2000 feet above
    gFlight[9].estAltitude = 15000;
    gFlight[9].altitude = 22000;
    ClimbFlight(250);
    EXPECT_EQ(f.orderedAltitude, 18000);
    EXPECT_EQ(f.altitude, 18000);
    gFlight[9].idLevel = 2; // identified: its true altitude
    ClimbFlight(250);
    EXPECT_EQ(f.orderedAltitude, 24000);
    gFlight[9].estAltitude = 0; // no estimate yet: one is made up
    gFlight[9].idLevel = 0;
    ClimbFlight(250);
    EXPECT_GE(gFlight[9].estAltitude, 1000);
    EXPECT_LE(gFlight[9].estAltitude, 20000);
    EXPECT_EQ(gFlight[9].estAltitude % 1000, 0);
}

} // namespace

namespace {

// The flight's planes by a scan of the table, as the lists must give them.
std::vector<uint32_t> ScannedFlightPlanes(int32_t flight) {
    std::vector<uint32_t> v;
    for (uint32_t i = 1; i < gPlaneCount; ++i)
        if (gPlane[i].flight == flight) v.push_back(i);
    return v;
}

std::vector<uint32_t> ListedFlightPlanes(int32_t flight) {
    std::vector<uint32_t> v;
    ForEachFlightPlaneSlot(flight, gPlaneCount, [&](uint32_t i) {
        if (gPlane[i].flight == flight) v.push_back(i);
        return true;
    });
    return v;
}

} // namespace

TEST_F(RaidsFlightsTest, FlightPlaneListsFollowTheNotedFlightsWhileTheScopeIsOpen) {
    Type(20, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(300, 20, 3);
    FlyingFlight(301, 20, 2);
    const int32_t spare = PlaneOf(20, PLANE_FLYING);
    EXPECT_EQ(FlightPlaneList(300), nullptr); // no scope: the callers scan
    {
        const FlightPlaneScope outer;
        RecountFlight(300);
        EXPECT_EQ(gFlight[300].planeCount, 3);
        ASSERT_NE(FlightPlaneList(300), nullptr);

        // Moved, noted twice, and a plane past the table's top when the lists were built.
        const int32_t moved = static_cast<int32_t>(ScannedFlightPlanes(301)[0]);
        gPlane[moved].flight = 300;
        NotePlaneFlight(moved);
        NotePlaneFlight(moved);
        gPlane[spare].flight = 300;
        NotePlaneFlight(spare);
        const int32_t late = PlaneOf(20, PLANE_FLYING);
        gPlane[late].flight = 300;
        NotePlaneFlight(late);
        { const FlightPlaneScope inner; }
        for (const int32_t f : {300, 301})
            EXPECT_EQ(ListedFlightPlanes(f), ScannedFlightPlanes(f)) << f;
        RecountFlight(300);
        EXPECT_EQ(gFlight[300].planeCount, 6);
        RecountFlight(301);
        EXPECT_EQ(gFlight[301].planeCount, 1);
        // The count bounds the walk as it bounds the scan.
        gPlaneCount = static_cast<uint32_t>(late);
        RecountFlight(300);
        EXPECT_EQ(gFlight[300].planeCount, 5);
        gPlaneCount = static_cast<uint32_t>(late) + 1;
    }
    // Closed: the lists are dropped, and a flight set without a note is found again.
    EXPECT_EQ(FlightPlaneList(300), nullptr);
    gPlane[ScannedFlightPlanes(301)[0]].flight = 300;
    RecountFlight(300);
    EXPECT_EQ(gFlight[300].planeCount, 7);
    const FlightPlaneScope again;
    EXPECT_EQ(ListedFlightPlanes(300), ScannedFlightPlanes(300));
}

namespace {

// The slots a walk of the live list meets that hold a flight with a type, against a scan.
std::vector<int32_t> WalkedLiveFlights() {
    std::vector<int32_t> v;
    SlotWalk walk(LiveFlightSlots());
    for (int32_t i = walk.Next(-1); i < kFlightSlots; i = walk.Next(i))
        if (gFlight[i].planeType >= 1) v.push_back(i);
    return v;
}

std::vector<int32_t> ScannedLiveFlights() {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kFlightSlots; ++i)
        if (gFlight[i].planeType >= 1) v.push_back(i);
    return v;
}

} // namespace

TEST_F(RaidsFlightsTest, LiveFlightWalkMeetsEveryFlightFilledWhileTheScopeIsOpen) {
    Type(20, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH);
    FlyingFlight(7, 20, 2);
    FlyingFlight(300, 20, 3);
    EXPECT_EQ(LiveFlightSlots(), nullptr); // no scope: every slot
    EXPECT_EQ(SlotWalk(nullptr).Next(41), 42);
    const LiveFlightScope scope;
    EXPECT_EQ(WalkedLiveFlights(), ScannedLiveFlights());
    EXPECT_EQ(SlotWalk(LiveFlightSlots()).Next(kFlightSlots - 1), kFlightSlots);

    // Handed out and typed by the caller; filled by a recount from planes that name the slot; emptied.
    const int32_t allocated = AllocFlight();
    ASSERT_GE(allocated, kFirstFreeFlight);
    gFlight[allocated].planeType = 20;
    const int32_t p = PlaneOf(20, PLANE_FLYING);
    gPlane[p].flight = 640;
    gFlight[640].group = 20;
    RecountFlight(640);
    ASSERT_EQ(gFlight[640].planeType, 20);
    gFlight[7].planeType = 0;
    EXPECT_EQ(WalkedLiveFlights(), ScannedLiveFlights());

    // A flight filled above the walk's place is met on the same walk; one below it is not.
    // Both move the walk's place in the list: the one below shifts it, the one above follows it.
    std::vector<int32_t> met;
    SlotWalk walk(LiveFlightSlots());
    for (int32_t i = walk.Next(-1); i < kFlightSlots; i = walk.Next(i)) {
        if (gFlight[i].planeType >= 1) met.push_back(i);
        if (i != 300) continue;
        const int32_t q = PlaneOf(20, PLANE_FLYING);
        gPlane[q].flight = 900;
        gFlight[900].group = 20;
        RecountFlight(900);
        const int32_t r = PlaneOf(20, PLANE_FLYING);
        gPlane[r].flight = 100;
        gFlight[100].group = 20;
        RecountFlight(100);
    }
    std::vector<int32_t> expected = ScannedLiveFlights();
    expected.erase(std::find(expected.begin(), expected.end(), 100));
    EXPECT_EQ(met, expected);
    EXPECT_NE(std::find(met.begin(), met.end(), 900), met.end());
    EXPECT_EQ(WalkedLiveFlights(), ScannedLiveFlights());
}

namespace {

// The flights of another side than side that a walk of the enemy list meets, against a scan.
std::vector<int32_t> WalkedEnemies(int32_t side) {
    std::vector<int32_t> v;
    SlotWalk walk(LiveEnemySlots(side));
    for (int32_t i = walk.Next(-1); i < kFlightSlots; i = walk.Next(i))
        if (gFlight[i].planeType >= 1 && gFlightPos[i].side != side) v.push_back(i);
    return v;
}

std::vector<int32_t> ScannedEnemies(int32_t side) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < kFlightSlots; ++i)
        if (gFlight[i].planeType >= 1 && gFlightPos[i].side != side) v.push_back(i);
    return v;
}

} // namespace

TEST_F(RaidsFlightsTest, EnemyWalkMeetsEveryFlightOfTheOtherSidesWhileTheScopeIsOpen) {
    Type(20, CLASS_FIGHTER);
    Unit(20, 20, 1, NAT_BRITISH);
    const int32_t sides[][2] = {{7, 0}, {12, 1}, {300, 1}, {301, 0}, {450, 2}};
    for (const auto& [slot, side] : sides) {
        FlyingFlight(slot, 20, 1);
        gFlightPos[slot].side = static_cast<int16_t>(side);
    }
    EXPECT_EQ(LiveEnemySlots(0), nullptr); // no scope
    const LiveFlightScope scope;
    EXPECT_EQ(LiveEnemySlots(2), LiveFlightSlots()); // a side without a list of its own
    for (int32_t side = 0; side < 2; ++side)
        EXPECT_EQ(WalkedEnemies(side), ScannedEnemies(side)) << side;
    // Leaving out a side's own flights is what the lists are for.
    EXPECT_LT(LiveEnemySlots(0)->size(), LiveFlightSlots()->size());

    // A slot handed out is given its side after it was noted; a recount fills another one; a
    // flight of side 1 empties.
    const int32_t allocated = AllocFlight();
    ASSERT_GE(allocated, kFirstFreeFlight);
    gFlight[allocated].planeType = 20;
    gFlightPos[allocated].side = 1;
    const int32_t p = PlaneOf(20, PLANE_FLYING);
    gPlane[p].flight = 640;
    gFlight[640].group = 20;
    RecountFlight(640);
    gFlightPos[640].side = 0;
    gFlight[12].planeType = 0;
    for (int32_t side = 0; side < 2; ++side)
        EXPECT_EQ(WalkedEnemies(side), ScannedEnemies(side)) << side;
}
