// The computer defender's interception control: which groups go up against
// which detected raid flights, under the 1940/41 and the 1943/44 rules, and
// the few interceptors a flight in the air detaches against one enemy.
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "game/ai/interception.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/setup/game_select.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/flight_services.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class Intercept40Test : public InterceptionTest {
  protected:
    // A bomber raid (lead flight 3) with a detected flight of eight 30 miles from a fighter base.
    void SetUp() override {
        InterceptionTest::SetUp();
        RaidFrom(3, 3, 400, 200);
        Raider(3, 3, 380, 450, 2).detection = 0; // the lead is not plotted
        Raider(200, 3, 400, 450, 8);
    }
    static int32_t Scrambled(int32_t g) { return PlanesSentBy(g); }
};

TEST_F(Intercept40Test, AGroupOnShortAlertNearTheRaidGoesUpAndTheRaidCountsWhatWent) {
    // Eight ready: a group always passes the readiness roll (ready and flying above a draw 0..7).
    Group& g = Fighters(5, kFighter, 20, 400, 420, 8);
    // Two more planes wait for take-off on a patrol: they are no part of the interception.
    for (int32_t k = 0; k < 2; ++k)
        gPlane[PlaneOf(5, PLANE_ASSIGNED, NewPilot(5))].flight = 260;
    TallyGroupPlanes(5);
    (void)g;
    AIInterceptRaids();
    const int32_t f = FlightOf(5);
    ASSERT_GE(f, 0);
    EXPECT_EQ(gFlight[f].missionType, MISSION_INTERCEPT);
    EXPECT_EQ(gFlight[f].leader, 200);
    EXPECT_EQ(gFlight[f].planeCount, 8);
    EXPECT_EQ(gFlight[200].interceptLink, 8) << "the planes that went, not the group's tally";
    EXPECT_EQ(gRaid[3].interceptorCount, 8);
}

TEST_F(Intercept40Test, ARaidIsLeftAloneWhenNoGroupMayOrCanReachIt) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"the base is 180 away", [] { gFlightPos[200].y = 600; }},
        {"its fuel does not reach", [] { gPlaneType[kFighter].fuel = 10; }},
        {"not detected", [] { gFlight[200].detection = 0; }},
        {"the headquarters is the player's", [] { gHQDoctrine[kHQ].computerControl = 0; }},
        {"above the type's ceiling", [] { gFlight[200].estAltitude = 31000; }},
        {"a sighted fighter sweep",
         [] {
             gFlight[3].missionType = MISSION_SWEEP;
             gFlight[3].detection = 2;
         }},
        {"homeward and south of row 525",
         [] {
             gFlight[200].taskDone = 1;
             gFlightPos[200].y = 525;
             gLocation[20].y = 495;
         }},
        {"returning home", [] { gFlight[200].missionType = MISSION_RETURNING; }},
        {"a straggler", [] { gFlight[200].straggler = 1; }},
        {"day fighters at night",
         [] {
             gDaylight = 30;
             gHour = 22;
         }},
        {"night fighters by day", [] { gGroup[5].planeType = kNightFighter; }},
        {"flight of raid slot 0",
         [] {
             gRaid[0] = gRaid[3];
             gFlight[200].raid = 0;
         }},
        {"flight of an unused raid slot", [] { gFlight[200].raid = 7; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fighters(5, kFighter, 20, 400, 420, 8);
        c.change();
        AIInterceptRaids();
        EXPECT_EQ(Scrambled(5), 0);
        EXPECT_EQ(gFlight[200].interceptLink, 0);
    }
}

TEST_F(Intercept40Test, BusyRadioDividesTheStrengthThatGroupsAreAddedAgainst) {
    struct Case {
        uint32_t radio;
        int32_t groups; // of five, eight planes each
    };
    for (const Case c : {Case{0, 4}, Case{800, 2}}) {
        SCOPED_TRACE(c.radio);
        SetUp();
        gFlight[200].estStrength = 30;
        gRadioActivity[0] = c.radio;
        gRadioActivityPrev[0] = 900; // falling: no patrols over the radar sites
        for (int32_t k = 0; k < 5; ++k)
            Fighters(5 + k, kFighter, 20 + k, static_cast<int16_t>(390 + 5 * k), 420, 8);
        AIInterceptRaids();
        int32_t went = 0;
        for (int32_t k = 0; k < 5; ++k)
            went += Scrambled(5 + k) > 0;
        EXPECT_EQ(went, c.groups);
    }
}

TEST_F(Intercept40Test, AtNightOneNightFighterGroupGoesUpPerTick) {
    gDaylight = 30;
    gHour = 22;
    Fighters(5, kNightFighter, 20, 400, 350, 8, 2);
    Fighters(6, kNightFighter, 21, 420, 350, 8, 2);
    AIInterceptRaids();
    EXPECT_GT(Scrambled(5), 0);
    EXPECT_EQ(Scrambled(6), 0);
}

// A group on short alert near the raid stays down while a patrol of its own waits to take off.
TEST_F(Intercept40Test, AShortAlertGroupWithAPatrolWaitingOnTheGroundStaysDown) {
    for (const bool patrolWaits : {false, true}) {
        SetUp();
        Fighters(5, kFighter, 20, 400, 420, 8);
        if (patrolWaits) {
            Flight& patrol = gFlight[260];
            std::memset(&patrol, 0, sizeof patrol);
            patrol.group = 5;
            patrol.planeType = kFighter;
            patrol.missionType = MISSION_PATROL;
            patrol.planeCount = 2;
            gFlightPos[260] = {400, 420, 1, 0, 0}; // over its base
            for (int32_t k = 0; k < 2; ++k)
                gPlane[PlaneOf(5, PLANE_ASSIGNED, NewPilot(5))].flight = 260;
            TallyGroupPlanes(5);
            RecountFlights();
        }
        AIInterceptRaids();
        EXPECT_EQ(gRaid[3].interceptorCount, patrolWaits ? 0 : 8) << patrolWaits;
        EXPECT_EQ(gFlight[260].missionType, patrolWaits ? MISSION_PATROL : 0) << patrolWaits;
    }
}

TEST_F(Intercept40Test, APatrolInTheAirIsSentAndDetachesAFewAgainstALonePlane) {
    Fighters(5, kFighter, 20, 400, 300, 0, 2);
    Flight& patrol = Raider(250, 0, 420, 430, 8, MISSION_PATROL, 5);
    gFlightPos[250].side = 1;
    TallyGroupPlanes(5);
    AIInterceptRaids();
    EXPECT_EQ(patrol.missionType, MISSION_INTERCEPT);
    EXPECT_EQ(patrol.leader, 200);
    EXPECT_EQ(gFlight[200].interceptLink, 8);

    SetUp();
    Fighters(5, kFighter, 20, 400, 300, 0, 2);
    Flight& again = Raider(250, 0, 420, 430, 8, MISSION_PATROL, 5);
    gFlightPos[250].side = 1;
    TallyGroupPlanes(5);
    gFlight[200].planeCount = 1;
    AIInterceptRaids();
    EXPECT_EQ(again.missionType, MISSION_PATROL);
    EXPECT_EQ(again.planeCount, 5);
    EXPECT_EQ(gFlight[200].interceptLink, 3);
}

class Intercept43Test : public InterceptionTest {
  protected:
    // A day raid formed up 300 north of a detected flight of ten; a fighter base 50 south.
    void SetUp() override {
        InterceptionTest::SetUp();
        gYear = 43;
        gGameSelect = 1;
        gDataSet43 = 1;
        RaidFrom(3, 3, 700, 100);
        Raider(3, 3, 690, 400, 2).detection = 0; // the lead is not plotted
        Raider(200, 3, 700, 400, 10);
        Raider(201, 3, 705, 400, 6, MISSION_CLOSE_ESCORT, kAttackerGroup + 1);
    }
};

TEST_F(Intercept43Test, EachFlightsThreatIsWeighedAgainstEachGroup) {
    struct Case {
        const char* name;
        std::function<void()> change;
        int32_t against; // the raid flight that should draw the group, -1 none
    };
    const Case cases[] = {
        {"a fighter group on five-minute alert", [] {}, 200},
        {"the headquarters is the player's", [] { gHQDoctrine[kHQ].computerControl = 0; }, -1},
        {"too green for the roll", [] { gGroup[5].experience = 10; }, -1},
        {"still arriving", [] { gGroup[5].arrivalDelay = 1; }, -1},
        {"above its ceiling",
         [] {
             gFlight[200].estAltitude = 31000;
             gFlight[201].estAltitude = 31000;
         },
         -1},
        {"its base off the map",
         [] {
             gMapBounds = {0, 0, 600, 2000};
         },
         -1},
        {"a plane refuelling holds the squadron",
         [] { PlaneOf(5, PLANE_FUELLING, NewPilot(5)), TallyGroupPlanes(5); }, -1},
        {"a schwarm goes all the same",
         [] {
             // Three ready and one flying: below its nominal four, so the morale roll cannot fail.
             gGroup[5].kind = UNIT_SCHWARM;
             ForEachGroupPlane(5, [k = 0](Plane& p) mutable {
                 if (k++ < 3) p.status = PLANE_MAINTENANCE;
             });
             PlaneOf(5, PLANE_FLYING, NewPilot(5));
             PlaneOf(5, PLANE_FUELLING, NewPilot(5));
             TallyGroupPlanes(5);
         },
         200},
        {"day fighters at night",
         [] {
             gDaylight = 40;
             gHour = 23;
         },
         -1},
        {"a direct-bomber doctrine never chases fighters",
         [] {
             gHQDoctrine[kHQ].doctrine[kFighter] = 3;
             gFlight[200].detection = 0;
         },
         -1},
        {"other doctrines go for the escort", [] { gFlight[200].detection = 0; }, 201},
        {"fighters of a homeward raid are never chased",
         [] {
             gRaid[3].complete = 1;
             gFlight[200].detection = 0;
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fighters(5, kFighter, 20, 700, 450, 6);
        c.change();
        AIInterceptRaids();
        const int32_t f = FlightOf(5);
        if (c.against < 0) {
            EXPECT_EQ(f, -1);
            continue;
        }
        ASSERT_GE(f, 0);
        EXPECT_EQ(gFlight[f].leader, c.against);
        EXPECT_EQ(gFlight[c.against].interceptLink, gFlight[f].planeCount);
        EXPECT_EQ(gRaid[3].interceptorCount, gFlight[f].planeCount);
    }
}

TEST_F(Intercept43Test, ALoneFlightIsConsideredOnItsDayAndOnlyUntilSomeoneGoes) {
    struct Case {
        int32_t raid;
        uint16_t interceptors;
        bool goes;
    };
    // gDay is 3: raid 3 has its day, raid 4 has not.
    for (const Case c : {Case{3, 0, true}, Case{4, 0, false}, Case{3, 2, false}}) {
        SCOPED_TRACE(c.raid * 10 + c.interceptors);
        SetUp();
        std::memset(&gFlight[200], 0, sizeof(Flight));
        std::memset(&gFlight[201], 0, sizeof(Flight));
        RaidFrom(c.raid, c.raid, 700, 100, 1);
        Raider(c.raid, c.raid, 700, 400, 1).interceptLink = c.interceptors;
        Fighters(5, kFighter, 20, 700, 450, 6);
        AIInterceptRaids();
        EXPECT_EQ(FlightOf(5) >= 0, c.goes);
    }
}

TEST_F(Intercept43Test, PatrolsAlreadyUpAreSentBeforeAnyScramble) {
    Fighters(5, kFighter, 20, 700, 450, 0, 2);
    Flight& patrol = Raider(250, 0, 700, 430, 4, MISSION_PATROL, 5);
    gFlightPos[250].side = 1;
    TallyGroupPlanes(5);
    AIInterceptRaids();
    EXPECT_EQ(patrol.missionType, MISSION_INTERCEPT);
    EXPECT_TRUE(patrol.leader == 200 || patrol.leader == 201) << patrol.leader;
}

TEST_F(Intercept43Test, AtNightOnlyNightFightersGoAndOneGroupUnderTheNightRule) {
    gDaylight = 40;
    gHour = 23;
    gRaid[3].night = 1;
    Fighters(5, kFighter, 20, 700, 450, 6, 2);
    Fighters(6, kNightFighter, 21, 710, 450, 6, 2);
    Fighters(7, kNightFighter, 22, 690, 450, 6, 2);
    AIInterceptRaids();
    EXPECT_EQ(FlightOf(5), -1);
    EXPECT_EQ((FlightOf(6) >= 0) + (FlightOf(7) >= 0), 1);
}

class DetachTest : public InterceptionTest {
  protected:
    void SetUp() override {
        InterceptionTest::SetUp();
        RaidFrom(3, 3, 400, 200);
        Raider(3, 3, 400, 400, 4);
        Fighters(5, kFighter, 20, 400, 300, 0);
        Raider(250, 0, 402, 402, 6, MISSION_PATROL, 5);
        gFlightPos[250].side = 1;
    }
};

TEST_F(DetachTest, ThreePlanesByDayTwoAtNightWithMoreThanHalfTheirFuelGoAfterTheEnemy) {
    struct Case {
        int16_t daylight;
        int32_t lowFuel; // planes of the six with half fuel
        int32_t moved;
    };
    for (const Case c : {Case{100, 0, 3}, Case{40, 0, 2}, Case{100, 4, 2}, Case{100, 6, 0}}) {
        SCOPED_TRACE(c.daylight * 10 + c.lowFuel);
        SetUp();
        gDaylight = c.daylight;
        int32_t k = 0;
        ForEachChainPlane(250, [&](int32_t, Plane& p) {
            if (k++ < c.lowFuel) p.fuel = gPlaneType[kFighter].fuel / 2;
        });
        DetachInterceptors(250, 3);
        EXPECT_EQ(gFlight[250].planeCount, 6 - c.moved);
        EXPECT_EQ(gFlight[3].interceptLink, c.moved);
        const int32_t n = FlightOf(5) == 250 ? -1 : FlightOf(5);
        int32_t detached = -1;
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
            if (i != 250 && gFlight[i].group == 5 && gFlight[i].planeCount > 0) detached = i;
        (void)n;
        if (c.moved == 0) {
            EXPECT_EQ(detached, -1);
            continue;
        }
        ASSERT_GE(detached, 0);
        const Flight& d = gFlight[detached];
        EXPECT_EQ(d.planeCount, c.moved);
        EXPECT_EQ(d.missionType, MISSION_INTERCEPT);
        EXPECT_EQ(d.leader, 3);
        EXPECT_EQ(gFlightPos[detached].x, 402);
        EXPECT_EQ(gFlightPos[detached].side, 1);
        EXPECT_EQ(gRaid[3].interceptorCount, c.moved);
        ForEachChainPlane(detached, [&](int32_t, Plane& p) { EXPECT_EQ(p.flight, detached); });
    }
}

// In the minute the planes come from the flight's list, which may still hold a plane that left.
TEST_F(DetachTest, InTheMinuteTheSamePlanesGoAsFromAScanOfTheTable) {
    std::vector<uint32_t> taken[2];
    for (const bool scoped : {false, true}) {
        SCOPED_TRACE(scoped);
        SetUp();
        std::optional<FlightPlaneScope> scope;
        if (scoped) {
            scope.emplace();
            ASSERT_NE(FlightPlaneList(250), nullptr);
        }
        std::vector<uint32_t> before;
        for (uint32_t u = 1; u < gPlaneCount; ++u)
            if (gPlane[u].flight == 250) before.push_back(u);
        ASSERT_GE(before.size(), 4u);
        gPlane[before[0]].flight = 0; // released, yet still listed
        NotePlaneFlight(static_cast<int32_t>(before[0]));
        DetachInterceptors(250, 3);
        for (uint32_t u = 1; u < gPlaneCount; ++u)
            if (gPlane[u].flight != 250 && gPlane[u].flight != 0 && gPlane[u].group == 5)
                taken[scoped].push_back(u);
        EXPECT_EQ(taken[scoped], std::vector<uint32_t>(before.begin() + 1, before.begin() + 4));
    }
}

TEST_F(DetachTest, AFollowerHandsItsShareBackToTheFlightItFollowed) {
    Raider(201, 3, 410, 410, 5).interceptLink = 6;
    Flight& src = gFlight[250];
    src.moveMode = 2;
    src.leader = 201;
    DetachInterceptors(250, 3);
    EXPECT_EQ(gFlight[201].interceptLink, 3);
    EXPECT_EQ(gFlight[3].interceptLink, 3);

    DetachInterceptors(250, 0); // slot 0 is no enemy
    DetachInterceptors(0, 3);
    EXPECT_EQ(gFlight[250].planeCount, 3);
}

TEST_F(InterceptionTest, TheAimPointIsHalfwayAlongTheLegOrTowardsTheNextWayPointNearItsEnd) {
    Flight& f = gFlight[210];
    gFlightPos[210] = {100, 100, 0, 0, 0};
    f.legEndX = 140;
    f.legEndY = 100;
    f.wayX[1] = 200;
    f.wayY[1] = 300;
    int32_t x = 0, y = 0;
    GetFlightMidpoint(210, &x, &y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 100);
    f.legEndX = 110;
    f.legEndY = 110;
    GetFlightMidpoint(210, &x, &y);
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 200);
    f.taskDone = 1;
    GetFlightMidpoint(210, &x, &y);
    EXPECT_EQ(x, 105);
    f.taskDone = 0;
    f.wayY[1] = 0; // a half-set way-point is none
    GetFlightMidpoint(210, &x, &y);
    EXPECT_EQ(x, 105);
    // A follower aims at its leader's leg.
    Flight& g = gFlight[211];
    g.moveMode = 2;
    g.leader = 210;
    gFlightPos[211] = {500, 500, 1, 0, 0};
    GetFlightMidpoint(211, &x, &y);
    EXPECT_EQ(x, 105);
    EXPECT_EQ(y, 105);
}

} // namespace
