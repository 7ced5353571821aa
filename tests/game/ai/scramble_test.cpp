// The computer defender's scrambles: patrols over threatened places in the
// 1940/41 game, and the night fighters of both games.
#include "game/ai/interception.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class ScrambleTest : public InterceptionTest {
  protected:
    // A radar station of the coast chain (device 55 in its first slot).
    static Location& ChainRadar(int32_t i, int16_t x, int16_t y) {
        Location& l = Site(i, LOC_RADAR, 1, x, y, kHQ);
        l.deviceSlot[0] = 55;
        RebuildLocationIndex();
        return l;
    }
    // Radio busy and rising, on a minute the scramble looks.
    static void BusyRadio() {
        gRadioActivity[0] = 200;
        gRadioActivityPrev[0] = 180;
        gClock = 1040;
    }
};

TEST_F(ScrambleTest, DuskPatrolsGoUpOverTheRadarChainFromTheNearestNightFighterBaseInItsBand) {
    gDaylight = 90;
    gHour = 17;
    BusyRadio();
    ChainRadar(30, 300, 320);
    Fighters(5, kFighter, 20, 305, 320, 6);      // day fighters stay down at dusk
    Fighters(6, kNightFighter, 21, 340, 320, 6); // farther, in the same band
    Fighters(7, kNightFighter, 22, 300, 290, 6); // nearer, but rows 150-299 are another band
    AIScramble();
    EXPECT_EQ(FlightOf(5), -1);
    EXPECT_EQ(FlightOf(7), -1);
    const int32_t f = FlightOf(6);
    ASSERT_GE(f, 0);
    EXPECT_EQ(gFlight[f].planeCount, 6) << "dusk is not yet night: the whole group goes";
    EXPECT_LE(std::abs(gFlight[f].patrolX - 300), 8);
    EXPECT_LE(std::abs(gFlight[f].patrolY - 320), 8);
    EXPECT_GE(gFlight[f].orderedAltitude, 11000);
    EXPECT_LE(gFlight[f].orderedAltitude, 15000);

    // Covered now: the next look sends nobody else.
    Fighters(8, kNightFighter, 23, 320, 320, 6);
    AIScramble();
    EXPECT_EQ(FlightOf(8), -1);
}

TEST_F(ScrambleTest, NothingGoesUpUnlessTheRadioIsBusyAndRisingOnAFourthMinute) {
    struct Case {
        const char* name;
        uint32_t radio, previous;
        int16_t clock;
        uint16_t controlMode;
        bool launches;
    };
    const Case cases[] = {
        {"busy and rising", 200, 180, 1040, 1, true},
        {"steady counts as rising", 200, 200, 1040, 3, true},
        {"fallen since the last minute", 200, 201, 1040, 1, false},
        {"too quiet", 149, 100, 1040, 1, false},
        {"not a multiple of four", 200, 180, 1441, 1, false},
        {"human defender", 200, 180, 1040, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDaylight = 90;
        gHour = 17;
        gControlMode = c.controlMode;
        gRadioActivity[0] = c.radio;
        gRadioActivityPrev[0] = c.previous;
        gClock = c.clock;
        ChainRadar(30, 300, 320);
        Fighters(6, kNightFighter, 21, 320, 320, 6);
        AIScramble();
        EXPECT_EQ(FlightOf(6) >= 0, c.launches);
    }
}

TEST_F(ScrambleTest, SectorAirfieldsAreCoveredByDayAndThreeWholeGroupsAtMostGoUpPerLook) {
    BusyRadio();
    for (int32_t k = 0; k < 5; ++k) {
        const int16_t x = static_cast<int16_t>(300 + 40 * k);
        Location& field = Site(40 + k, LOC_PRIMARY_AIRFIELD, 1, x, 600, 502);
        (void)field;
        Fighters(10 + k, kFighter, 60 + k, x, 620, 6);
    }
    HQ(502, 1, 100, 700);
    gHQDoctrine[502].computerControl = 1;
    RebuildLocationIndex();
    AIScramble();
    int32_t launched = 0;
    for (int32_t k = 0; k < 5; ++k)
        launched += FlightOf(10 + k) >= 0;
    EXPECT_EQ(launched, 3);
    // A field outside the two sector commands is no trigger.
    EXPECT_EQ(FlightOf(13), -1);
}

TEST_F(ScrambleTest, NearAFormingRaidPatrolsGoOverRadarSitesAndSecondaryFieldsWithinFifty) {
    gYear = 40;
    auto world = [this] {
        SetUp();
        Site(30, LOC_RADAR, 1, 520, 600, kHQ);
        Site(31, LOC_SECONDARY_AIRFIELD, 1, 480, 620, kHQ);
        Site(32, LOC_RADAR, 1, 551, 600, kHQ); // 51 away
        Site(33, LOC_RADAR, 0, 500, 610, kHQ); // the attacker's
        Fighters(5, kFighter, 20, 520, 640, 6);
        Fighters(6, kFighter, 21, 470, 640, 6);
        Fighters(7, kFighter, 22, 560, 640, 6);
        Fighters(8, kFighter, 23, 500, 640, 3); // too few ready
    };
    world();
    AIScrambleNearPoint(500, 574);
    EXPECT_EQ(PlanesSentBy(5) + PlanesSentBy(6) + PlanesSentBy(7), 0) << "north of row 575 nothing happens";

    world();
    AIScrambleNearPoint(500, 600);
    const int32_t over30 = FlightOf(5), over31 = FlightOf(6);
    ASSERT_GE(over30, 0);
    ASSERT_GE(over31, 0);
    EXPECT_EQ(gFlight[over30].patrolX, 520);
    EXPECT_EQ(gFlight[over30].patrolY, 600);
    EXPECT_EQ(gFlight[over31].patrolX, 480);
    EXPECT_EQ(gFlight[over30].planeCount, 6);
    EXPECT_EQ(gFlight[over30].orderedAltitude % 5000, 0);
    EXPECT_EQ(FlightOf(7), -1) << "the site 51 away is not covered";
    EXPECT_EQ(FlightOf(8), -1);

    world();
    gYear = 43;
    AIScrambleNearPoint(500, 600);
    EXPECT_EQ(FlightOf(5), -1) << "not in the 1943/44 game";
}

TEST_F(ScrambleTest, TheRaidEstimateAddsTheFlightsAroundTheLeadThatStillFly) {
    RaidFrom(3, 3, 100, 100);
    Raider(3, 3, 30, 30, 10);
    Raider(200, 3, 60, 60, 5);              // within 50 on both axes
    Raider(201, 3, 80, 30, 4);              // 50 away: outside
    Raider(202, 3, 30, 30, 6).taskDone = 1; // homeward
    gFlight[203].estStrength = 7;           // a released slot, off the map
    gFlightPos[203] = {-1, -1, 0, 0, 0};
    EXPECT_EQ(EstimateRaidStrength(3), 15);
    // Whatever flies near the lead counts: another raid passing by, the fighters meeting it.
    Raider(204, 5, 40, 40, 8);
    Raider(206, 3, 35, 35, 12);
    gFlightPos[206].side = 1;
    EXPECT_EQ(EstimateRaidStrength(3), 35);
    EXPECT_EQ(EstimateRaidStrength(0), 0);
    EXPECT_EQ(EstimateRaidStrength(4), 0) << "an unused slot";
}

class NightScramble43Test : public ScrambleTest {
  protected:
    void SetUp() override {
        ScrambleTest::SetUp();
        gYear = 43;
        gDataSet43 = 1;
        gGameSelect = 1;
        gDaylight = 20;
        gHour = 23;
        // A night raid 300 out from its form-up, heading for a city 150 ahead.
        Raid& r = RaidFrom(4, 4, 700, 100);
        r.night = 1;
        r.primaryTarget = 50;
        Raider(4, 4, 700, 400, 20);
        Place(50, LOC_AREA, 1, 700, 550, 600);
    }
};

TEST_F(NightScramble43Test, NightFightersPatrolTheGuessedTargetAndThoseUpNearItAreRetasked) {
    Fighters(5, kNightFighter, 20, 720, 600, 6);
    Fighters(6, kFighter, 21, 700, 560, 6);
    // A night fighter already up near the target, and one on its way home.
    Group& up = Fighters(7, kNightFighter, 22, 900, 900, 4);
    (void)up;
    Flight& near = Raider(300, 0, 690, 500, 2, MISSION_INTERCEPT, 7);
    gFlightPos[300].side = 1;
    Flight& home = Raider(301, 0, 690, 510, 2, MISSION_RETURNING, 7);
    gFlightPos[301].side = 1;

    AIScramble();
    const int32_t f = FlightOf(5);
    ASSERT_GE(f, 0);
    EXPECT_EQ(gFlight[f].missionType, MISSION_PATROL);
    EXPECT_LE(std::abs(gFlight[f].patrolX - 700), 8);
    EXPECT_LE(std::abs(gFlight[f].patrolY - 550), 8);
    EXPECT_GE(gFlight[f].orderedAltitude, 21000);
    EXPECT_LE(gFlight[f].orderedAltitude, 27000);
    EXPECT_EQ(FlightOf(6), -1) << "day fighters stay down";

    EXPECT_EQ(near.missionType, MISSION_PATROL);
    EXPECT_EQ(near.engaged, 1) << "the patrol assignment leaves it alone";
    EXPECT_LE(std::abs(near.patrolX - 700), 3);
    EXPECT_EQ(near.orderedAltitude, 12000 + 1700);
    EXPECT_EQ(near.wayX[0], near.patrolX - 2);
    EXPECT_EQ(home.missionType, MISSION_RETURNING);
}

TEST_F(NightScramble43Test, AWrongGuessByDayOrCloseToTheFormUpSendsNobody) {
    struct Case {
        const char* name;
        void (*change)();
    };
    const Case cases[] = {
        {"the guess is not the raid's target", [] { gRaid[4].primaryTarget = 51; }},
        {"a nearer big place is guessed first", [] { Place(51, LOC_AREA, 1, 700, 520, 600); }},
        {"by day", [] { gDaylight = 50; }},
        {"less than 200 from the form-up", [] { gFlightPos[4].y = 290; }},
        {"the raid is homeward", [] { gFlight[4].taskDone = 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Fighters(5, kNightFighter, 20, 720, 600, 6);
        c.change();
        AIScramble();
        EXPECT_EQ(FlightOf(5), -1);
    }
}

} // namespace
