// Planned raids turning into flights: the launch windows, the weather over
// the form-up point, one flight and plane chain per group.
#include "air_fixture.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/raid_launch.h"
#include "game/sim/weather.h"

#include <string>

#include "game/save/replay_buffers.h"

namespace {

class RaidLaunchTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        for (int32_t z = 0; z < 6; ++z) {
            gZoneCloudBase[z] = 8000;
            gZoneCloudCover[z] = 0;
        }
        Type(3, CLASS_LEVEL_BOMBER, 200);
        Type(4, CLASS_FIGHTER, 300);
        Type(5, CLASS_RECON, 300);
        Bombers(10, 3, 1, 100, 200);
        Bombers(11, 4, 3, 110, 200);
        Raid& r = gRaid[7];
        r.leadGroup = 10;
        r.leadFlight = 7;
        r.formUpX = 100;
        r.formUpY = 150;
        r.targetX = 100;
        r.targetY = 50;
        r.startMinute = 600;
        r.maxFighterDelay = 40;
        r.altitude = 12000;
        r.primaryTarget = -1;
        r.secondaryTarget = -1;
        gGroup[10].raid[0] = 7;
        gGroup[10].raidRole[0] = MISSION_BOMBING;
    }

    // A unit with three ready piloted planes on its own airfield.
    void Bombers(int32_t g, int16_t type, int32_t base, int16_t x, int16_t y) {
        BasedUnit(g, type, 0, base, x, y);
        for (int32_t k = 0; k < 3; ++k)
            PlaneOf(g, PLANE_READY, NewPilot(g));
        TallyGroupPlanes(g);
    }

    static void Follow(int32_t g, int16_t delay, uint16_t role = MISSION_CLOSE_ESCORT) {
        gGroup[g].raid[0] = 7;
        gGroup[g].raidRole[0] = static_cast<uint8_t>(role);
        gGroup[g].raidDelay[0] = delay;
    }

    static std::vector<int32_t> Chain(int32_t flight) {
        std::vector<int32_t> v;
        ForEachChainPlane(flight, [&](int32_t i, Plane&) { v.push_back(i); });
        return v;
    }
};

TEST_F(RaidLaunchTest, TheLeadLaunchesInTheWindowAroundItsStart) {
    struct Case {
        int16_t step;
        int32_t from, to; // t of the first and last tick that launch
    };
    for (const Case c : {Case{1, 0, 0}, Case{8, -7, 4}}) {
        for (int32_t t = c.from - 3; t <= c.to + 3; ++t) {
            SetUp();
            gTimeStep = c.step;
            gClock = static_cast<int16_t>(600 + t);
            CompleteRaidData(7);
            const bool launched = gFlight[7].planeCount > 0;
            EXPECT_EQ(launched, t >= c.from && t <= c.to) << "step " << c.step << " t " << t;
        }
    }
}

TEST_F(RaidLaunchTest, TheLeadFlightFlysFromTheFormUpPointWithItsPlanesChained) {
    gClock = 600;
    const int32_t sortiesBefore = gSortiesToday[0];
    LaunchDueRaids();
    const Flight& f = gFlight[7];
    ASSERT_EQ(f.planeCount, 3);
    EXPECT_EQ(f.raid, 7);
    EXPECT_EQ(f.group, 10);
    EXPECT_EQ(f.missionType, MISSION_BOMBING);
    EXPECT_EQ(f.moveMode, 1);
    EXPECT_EQ(f.withLead, 1);
    EXPECT_EQ(f.altitude, 12000);
    EXPECT_EQ(gFlightPos[7].x, 100);
    EXPECT_EQ(gFlightPos[7].y, 150);
    EXPECT_EQ(gFlightPos[7].side, 0);
    EXPECT_EQ(Chain(7).size(), 3u);
    EXPECT_EQ(gRaid[7].planesLaunched, 3);
    EXPECT_EQ(gSortiesToday[0], sortiesBefore + 3);
    EXPECT_EQ(f.wayX[0], 100); // off to the target
    EXPECT_EQ(f.wayY[0], 50);
    for (int32_t p : Chain(7)) {
        EXPECT_EQ(gPlane[p].status, PLANE_FLYING);
        EXPECT_EQ(gPilot[gPlane[p].pilot].sorties, 1);
        // Fuel for the 50 miles out to the form-up point is already spent.
        EXPECT_LT(gPlane[p].fuel, gPlaneType[3].fuel + 1);
    }
}

// A shuttle raid's planes join a new detachment; the unit lists, read before the
// launch, must count them there.
TEST_F(RaidLaunchTest, AShuttleRaidsPlanesAreTalliedInTheirDetachmentWithinTheMinute) {
    Place(5, 5, 0, 300, 300);
    gRaid[7].shuttleBase = 5;
    gRaid[7].shuttleX = gRaid[7].shuttleY = 300;
    gClock = 600;
    TallyGroupPlanes(10);
    LaunchDueRaids();
    const int32_t d = gFlight[7].group;
    ASSERT_NE(d, 10);
    ASSERT_EQ(gGroup[d].kind, UNIT_DETACHMENT);
    TallyGroupPlanes(d);
    EXPECT_EQ(gGroup[d].planeCount, 3);
    EXPECT_EQ(PlanesByStatus(gGroup[d], PLANE_FLYING), 3);
    EXPECT_EQ(gGroup[10].planeCount, 0);
}

TEST_F(RaidLaunchTest, FollowersLaunchInTheTickOfTheirDelayEachWithItsOwnChain) {
    Bombers(12, 4, 4, 120, 200);
    Follow(11, 0);
    Follow(12, 0, MISSION_HIGH_ESCORT);
    Bombers(13, 4, 5, 130, 200);
    Follow(13, 30);
    Bombers(14, 4, 6, 140, 200);
    Follow(14, 60); // beyond the last window of 40 + 0 + 11
    int32_t flightOf13 = -1;
    for (int32_t t = 0; t <= 70; ++t) {
        gClock = static_cast<int16_t>(600 + t);
        LaunchDueRaids();
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
            if (gFlight[i].group == 13 && gFlight[i].planeCount > 0 && flightOf13 < 0) {
                flightOf13 = i;
                EXPECT_EQ(t, 30);
            }
    }
    // The two escorts of the lead's tick each fly with their own chain, following the lead.
    std::vector<int32_t> seen;
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i) {
        const Flight& f = gFlight[i];
        if (f.planeCount < 1) continue;
        EXPECT_NE(f.group, 14);
        EXPECT_EQ(f.moveMode, 2);
        EXPECT_EQ(f.leader, 7);
        for (int32_t p : Chain(i)) {
            EXPECT_EQ(gPlane[p].group, f.group);
            seen.push_back(p);
        }
    }
    EXPECT_EQ(seen.size(), 9u);
    EXPECT_GE(flightOf13, 0);
}

// The raid's tally of launched planes starts with its lead's tick and holds
// every unit of that tick, whatever its place in the walk: an escort numbered
// below the lead, one above it, and one that takes off later.
TEST_F(RaidLaunchTest, TheLaunchedTallyHoldsTheEscortsWalkedBeforeTheLead) {
    Bombers(9, 4, 4, 90, 200);
    Follow(9, 0);
    Follow(11, 0, MISSION_HIGH_ESCORT);
    Bombers(12, 4, 5, 120, 200);
    Follow(12, 20);
    gRaid[7].planesLaunched = 55; // yesterday's
    for (int32_t t = 0; t <= 30; ++t) {
        gClock = static_cast<int16_t>(600 + t);
        LaunchDueRaids();
        if (t == 0) {
            EXPECT_EQ(gRaid[7].planesLaunched, 9) << "the lead and both escorts of its tick";
        }
    }
    EXPECT_EQ(gRaid[7].planesLaunched, 12);
    EXPECT_EQ(gSortiesToday[0], 12);
}

// A follower's booking in either slot launches it in its tick; the other slot may hold another raid.
TEST_F(RaidLaunchTest, AFollowerLaunchesFromEitherBookingSlot) {
    const struct {
        int16_t raid0, raid1;
        int32_t slot;
    } cases[] = {{7, -1, 0}, {9, 7, 1}, {-1, 7, 1}};
    for (const auto& c : cases) {
        SetUp();
        Bombers(12, 4, 4, 120, 200);
        gGroup[12].raid[0] = c.raid0;
        gGroup[12].raid[1] = c.raid1;
        gGroup[12].raidRole[c.slot] = MISSION_CLOSE_ESCORT;
        gGroup[12].raidDelay[c.slot] = 5;
        int32_t launchedAt = -1;
        for (int32_t t = 0; t <= 10 && launchedAt < 0; ++t) {
            gClock = static_cast<int16_t>(600 + t);
            LaunchDueRaids();
            for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
                if (gFlight[i].group == 12 && gFlight[i].planeCount > 0) launchedAt = t;
        }
        EXPECT_EQ(launchedAt, 5) << c.raid0 << " " << c.raid1;
        EXPECT_EQ(gFlight[7].planeCount, 3);
    }
}

TEST_F(RaidLaunchTest, HeavyWeatherOverTheFormUpPointDelaysOrCancels) {
    struct Case {
        int16_t hour;
        uint16_t altitude;
        const char* expect;
    };
    const Case cases[] = {
        {10, 20000, "delayed"}, {13, 20000, "cancelled"}, {13, 6000, "launched"}, // below the cloud base
    };
    for (const Case& c : cases) {
        SetUp();
        gZoneCloudCover[0] = 30;
        gCloudCell[0][0] = CloudCell{100, 150, kCloudImageId, -1, 99, 0, {}, 0};
        gZoneCloudCount[0] = 1;
        if (GetCloudCover(100, 150) <= 98) GTEST_SKIP() << "the cloud field does not cover the form-up point";
        gHour = c.hour;
        gRaid[7].altitude = c.altitude;
        gClock = 600;
        CompleteRaidData(7);
        const std::string what = gFlight[7].planeCount > 0     ? "launched"
                                 : gRaid[7].leadGroup < 1      ? "cancelled"
                                 : gRaid[7].startMinute == 620 ? "delayed"
                                                               : "?";
        EXPECT_EQ(what, c.expect) << c.hour << " " << c.altitude;
    }
}

// A raid put back by the weather says so in the day's log: at level 0 (shown
// at every message level) when a player commands the attacker, at level 1
// when the computer does and both sides are watched.
TEST_F(RaidLaunchTest, AWeatherHoldIsToldAtLevelZeroWhenAPlayerCommandsTheRaid) {
    struct Case {
        uint16_t controlMode;
        int32_t level;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 1}}) {
        SetUp();
        gControlMode = c.controlMode;
        gCurrentSide = 0;
        std::memset(&gReplayMinutes, 0, sizeof gReplayMinutes);
        gReplayMinutes.recording = 1;
        gZoneCloudCover[0] = 30;
        gCloudCell[0][0] = CloudCell{100, 150, kCloudImageId, -1, 99, 0, {}, 0};
        gZoneCloudCount[0] = 1;
        ForgetCloudCells();
        ASSERT_GT(GetCloudCover(100, 150), 98);
        gRaid[7].altitude = 20000;
        CompleteRaidData(7);
        ASSERT_EQ(gRaid[7].startMinute, 620) << "put back 20 minutes";
        ASSERT_EQ(gReplayMinutes.messageCount, 1u) << "control mode " << c.controlMode;
        EXPECT_EQ(gMessageLog[0].level, c.level) << "control mode " << c.controlMode;
        EXPECT_NE(std::string(gMessageLog[0].text).find("mission is DELAYED"), std::string::npos)
            << gMessageLog[0].text;
    }
    std::memset(&gReplayMinutes, 0, sizeof gReplayMinutes);
}

// Heavy weather reaching the form-up point after the lead has gone holds a
// follower back 20 minutes at a time; it takes off once the sky clears, and
// turns back only when held beyond three hours. At clock speed 4 the lead goes
// in the tick before the start (t -1) and a unit due with it (delay 0) in the
// next (t 3), so the weather can differ between the two.
TEST_F(RaidLaunchTest, AFollowerHeldBackByWeatherAfterTheLeadLaunchesOnceItClears) {
    struct Case {
        const char* what;
        int32_t group; // 11: fighters; 12: bombers
        int16_t delay, maxFighterDelay;
        int32_t clearsAt;   // t from which the form-up point is clear
        int32_t launchedAt; // the t of its take-off, -1 for none
    };
    const Case cases[] = {
        {"bombers due with the lead", 12, 0, 0, 10, 23},
        {"bombers, still heavy 20 minutes on", 12, 0, 0, 30, 43},
        {"fighters at the raid's last delay", 11, 40, 40, 50, 63},
        {"heavy for good: back after three hours", 12, 0, 0, 10000, -1},
    };
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = 4;
        Bombers(12, 3, 4, 120, 200);
        Follow(c.group, c.delay, MISSION_BOMBING);
        gRaid[7].maxFighterDelay = c.maxFighterDelay;
        gZoneCloudCover[0] = 30; // below the cover that cancels
        int32_t launchedAt = -1;
        for (int32_t t = -1; t <= 260; t += 4) {
            const bool heavy = t > 0 && t < c.clearsAt;
            gCloudCell[0][0] = heavy ? CloudCell{100, 150, kCloudImageId, -1, 99, 0, {}, 0} : CloudCell{};
            gZoneCloudCount[0] = heavy ? 1 : 0;
            ForgetCloudCells();
            ASSERT_EQ(GetCloudCover(100, 150) > 98, heavy) << c.what << " t " << t;
            gClock = static_cast<int16_t>(600 + t);
            LaunchDueRaids();
            if (t == -1) {
                ASSERT_EQ(gFlight[7].planeCount, 3) << c.what << ": the lead took off at t -1";
            }
            for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
                if (gFlight[i].group == c.group && gFlight[i].planeCount > 0 && launchedAt < 0)
                    launchedAt = t;
        }
        EXPECT_EQ(launchedAt, c.launchedAt) << c.what;
        if (c.launchedAt < 0) {
            EXPECT_NE(gGroup[c.group].raid[0], 7) << c.what << ": turned back, no longer booked";
            EXPECT_EQ(PlanesByStatus(gGroup[c.group], PLANE_READY), 3) << c.what;
        }
    }
}

TEST_F(RaidLaunchTest, AReconRaidLaunchesOnePlane) {
    Bombers(20, 5, 8, 100, 200);
    gRaid[7].leadGroup = 20;
    gGroup[10].raid[0] = -1;
    gGroup[20].raid[0] = 7;
    gGroup[20].raidRole[0] = MISSION_RECON;
    gClock = 600;
    CompleteRaidData(7);
    EXPECT_EQ(gFlight[7].planeCount, 1);
    EXPECT_EQ(gRaid[7].planesLaunched, 1);
}

} // namespace

namespace {

// No flight in the air may name a freed raid: it would be given a new lead
// and fly to targets the free slot no longer holds.
void ExpectNoFlightOfFreedRaid(int32_t raid, const char* what) {
    if (gRaid[raid].leadGroup >= 1) return;
    EXPECT_LT(gRaid[raid].leadFlight, 1) << what;
    for (int32_t i = 0; i < kFlightSlots; ++i)
        if (gFlight[i].planeCount > 0) {
            EXPECT_NE(gFlight[i].raid, raid) << what << ": flight " << i;
        }
}

// Late in a raid its first lead flight may be gone and the lead handed to
// another of its flights: a follower then meeting weather at the form-up
// point decides for itself, and the raid in the air flies on.
TEST_F(RaidLaunchTest, AFollowerInWeatherLateInTheRaidDecidesOnlyForItself) {
    const struct {
        const char* what;
        int16_t zoneCover;
        bool turnsBack;
    } cases[] = {{"cover that cancels", 50, true}, {"cover that delays", 30, false}};
    for (const auto& c : cases) {
        SetUp();
        Follow(11, 0, MISSION_BOMBING);
        Bombers(12, 3, 4, 120, 200);
        Follow(12, 30, MISSION_BOMBING);
        gRaid[7].maxFighterDelay = 30;
        gHour = 13;
        for (int32_t t = 0; t < 30; ++t) {
            gClock = static_cast<int16_t>(600 + t);
            LaunchDueRaids();
        }
        int32_t second = -1;
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots && second < 0; ++i)
            if (gFlight[i].group == 11 && gFlight[i].planeCount > 0) second = i;
        ASSERT_GE(second, 0) << c.what;
        // The first lead flight is lost; the lead goes to the other bombers.
        ForEachChainPlane(7, [](int32_t, Plane& p) { p.status = PLANE_REPAIRING; });
        RecountFlight(7);
        ASSERT_EQ(gFlight[7].planeCount, 0) << c.what;
        ReplaceRaidLead(7);
        ASSERT_EQ(gRaid[7].leadFlight, second) << c.what;

        gZoneCloudCover[0] = c.zoneCover;
        gCloudCell[0][0] = CloudCell{100, 150, kCloudImageId, -1, 99, 0, {}, 0};
        gZoneCloudCount[0] = 1;
        ForgetCloudCells();
        ASSERT_GT(GetCloudCover(100, 150), 98) << c.what;
        gClock = 630;
        LaunchDueRaids();
        EXPECT_EQ(gRaid[7].leadGroup, 10) << c.what << ": the raid flies on";
        EXPECT_EQ(gRaid[7].startMinute, 600) << c.what;
        EXPECT_EQ(gRaid[7].leadFlight, second) << c.what;
        EXPECT_EQ(gFlight[second].raid, 7) << c.what;
        EXPECT_EQ(gGroup[12].raid[0] == 7, !c.turnsBack) << c.what;
        EXPECT_EQ(gGroup[12].raidDelay[0], c.turnsBack ? 0 : 50) << c.what;
    }
}

// A raid cancelled with flights in the air (its lead in weather, its
// headquarters lost) sends them home and lets go of them as it is freed.
TEST_F(RaidLaunchTest, ACancelledRaidsFlightsInTheAirTurnHomeAndLetGoOfIt) {
    Follow(11, 0, MISSION_BOMBING);
    gClock = 600;
    LaunchDueRaids();
    ASSERT_EQ(gFlight[7].planeCount, 3);
    int32_t follower = -1;
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots && follower < 0; ++i)
        if (gFlight[i].group == 11 && gFlight[i].planeCount > 0) follower = i;
    ASSERT_GE(follower, 0);

    CancelRaid(7);
    EXPECT_LT(gRaid[7].leadGroup, 1);
    ExpectNoFlightOfFreedRaid(7, "cancelled");
    for (int32_t flight : {7, follower}) {
        EXPECT_EQ(gFlight[flight].missionType, MISSION_RETURNING) << flight;
        EXPECT_EQ(gFlight[flight].planeCount, 3) << flight;
        // The planes keep a flight that is in use.
        EXPECT_GE(gFlight[flight].planeType, 1) << flight;
    }
    // Flights that look for a lead find no raid to lead.
    EXPECT_FALSE(CheckRaidLead(follower));
    ExpectNoFlightOfFreedRaid(7, "after the lead check");
}

} // namespace
