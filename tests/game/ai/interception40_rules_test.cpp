// The thresholds of the 1940/41 interception control, each at and either side
// of its value: which raid flights are reacted to, which groups engage and
// how many go before the raid counts as met. The draws are scripted.
#include <string>
#include <vector>

#include "game/ai/interception.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class Intercept40RuleTest : public InterceptionTest {
  protected:
    // A bomber raid formed up at (400, 200) whose unplotted lead is flight 3,
    // and a detected flight of eight at (400, 450).
    void SetUp() override {
        InterceptionTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        RaidFrom(3, 3, 400, 200);
        Raider(3, 3, 380, 450, 2).detection = 0;
        Raider(200, 3, 400, 450, 8);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        InterceptionTest::TearDown();
    }
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 64, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
    static bool Scrambled(int32_t g) {
        AIInterceptRaids();
        return FlightOf(g) >= 0;
    }
};

// Which raid flights are reacted to: one led by fighters only while its lead
// is unsighted and with a chance of 2 in 100; one already met by as many
// interceptors as it has planes only while on its way in, north of y 500 and
// met by fewer than twice its planes; a homeward one only while north of
// 500 + R(25) and estimated above 4; never one returning home. A group on
// five-minute alert 25 away.
TEST_F(Intercept40RuleTest, WhichRaidFlightsAreMet) {
    const struct Case {
        const char* name;
        uint16_t leadMission;
        uint8_t leadDetection;
        uint16_t interceptors;
        int32_t y;
        uint8_t taskDone;
        int16_t estimate;
        uint16_t mission;
        std::vector<uint32_t> draws;
        bool met;
    } kCases[] = {
        {"a sweep unsighted, R(100) 1", MISSION_SWEEP, 1, 0, 450, 0, 8, MISSION_BOMBING, {1, 1}, true},
        {"a sweep unsighted, R(100) 2", MISSION_SWEEP, 1, 0, 450, 0, 8, MISSION_BOMBING, {2, 2}, false},
        {"a sweep sighted", MISSION_SWEEP, 2, 0, 450, 0, 8, MISSION_BOMBING, {0, 0}, false},
        {"a pathfinder lead", MISSION_PATHFINDER, 1, 0, 450, 0, 8, MISSION_BOMBING, {}, true},
        {"a recon lead", MISSION_RECON, 1, 0, 450, 0, 8, MISSION_BOMBING, {}, true},
        {"15 interceptors on eight", MISSION_BOMBING, 0, 15, 450, 0, 8, MISSION_BOMBING, {}, true},
        {"16 interceptors on eight", MISSION_BOMBING, 0, 16, 450, 0, 8, MISSION_BOMBING, {}, false},
        {"7 interceptors on eight at y 500", MISSION_BOMBING, 0, 7, 500, 0, 8, MISSION_BOMBING, {}, true},
        {"8 interceptors on eight at y 499", MISSION_BOMBING, 0, 8, 499, 0, 8, MISSION_BOMBING, {}, true},
        {"8 interceptors on eight at y 500", MISSION_BOMBING, 0, 8, 500, 0, 8, MISSION_BOMBING, {}, false},
        {"homeward at 510 against 500 + 11", MISSION_BOMBING, 0, 0, 510, 1, 8, MISSION_BOMBING, {11}, true},
        {"homeward at 510 against 500 + 10", MISSION_BOMBING, 0, 0, 510, 1, 8, MISSION_BOMBING, {10}, false},
        {"homeward, estimated at 5", MISSION_BOMBING, 0, 0, 450, 1, 5, MISSION_BOMBING, {}, true},
        {"homeward, estimated at 4", MISSION_BOMBING, 0, 0, 450, 1, 4, MISSION_BOMBING, {}, false},
        {"returning home", MISSION_BOMBING, 0, 0, 450, 0, 8, MISSION_RETURNING, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gFlight[3].missionType = c.leadMission;
        gFlight[3].detection = c.leadDetection;
        gFlight[3].estAltitude = 40000; // above every ceiling: only flight 200 is met
        Flight& f = gFlight[200];
        f.interceptLink = c.interceptors;
        f.taskDone = c.taskDone;
        f.estStrength = c.estimate;
        f.missionType = c.mission;
        gFlightPos[200].y = c.y;
        f.legStartY = f.legEndY = c.y;
        Fighters(5, kFighter, 20, 400, static_cast<int16_t>(c.y - 25), 8);
        Script(c.draws);
        EXPECT_EQ(Scrambled(5), c.met);
        if (c.taskDone != 0) {
            ASSERT_GE(gRandom.logCount, 1);
            EXPECT_EQ(gRandom.log[0].bound, 25u);
        }
        if (c.leadMission == MISSION_SWEEP && c.leadDetection < 2) {
            ASSERT_GE(gRandom.logCount, 1);
            EXPECT_EQ(gRandom.log[0].bound, 100u);
        }
    }
}

// Which groups engage: on five-minute alert or shorter within 75 of the
// flight; with the alert flag while the radio is below 15; at night within
// 200 while the flight has no interceptor and is over the defender's land;
// always within three times the type's fuel; and only when ready and flying
// planes beat R(8). Night fighters stay down from 05:00 to 17:59.
TEST_F(Intercept40RuleTest, WhichGroupsEngage) {
    const struct Case {
        const char* name;
        uint8_t alert, alertFlag;
        uint32_t radio;
        bool night;
        int16_t hour;
        int16_t type;
        int16_t baseY, fuel;
        int32_t ready;
        uint16_t interceptors;
        uint32_t readyDraw;
        bool engages;
    } kCases[] = {
        {"five-minute alert, 74 away", 4, 0, 0, false, 10, kFighter, 524, 120, 8, 0, 0, true},
        {"five-minute alert, 75 away", 4, 0, 0, false, 10, kFighter, 525, 120, 8, 0, 0, false},
        {"one-minute alert, 74 away", 5, 0, 0, false, 10, kFighter, 524, 120, 8, 0, 0, true},
        {"15-minute alert, 50 away", 3, 0, 0, false, 10, kFighter, 500, 120, 8, 0, 0, false},
        {"the alert flag, radio 14, 150 away", 2, 1, 14, false, 10, kFighter, 600, 120, 8, 0, 0, true},
        {"the alert flag, radio 15", 2, 1, 15, false, 10, kFighter, 600, 120, 8, 0, 0, false},
        {"the alert flag, 149 against a fuel of 50", 2, 1, 0, false, 10, kFighter, 599, 50, 8, 0, 0, true},
        {"the alert flag, 150 against a fuel of 50", 2, 1, 0, false, 10, kFighter, 600, 50, 8, 0, 0, false},
        {"at night, 199 away", 2, 0, 0, true, 23, kNightFighter, 251, 120, 8, 0, 0, true},
        {"at night, 200 away", 2, 0, 0, true, 23, kNightFighter, 250, 120, 8, 0, 0, false},
        {"at night, over the attacker's land", 2, 0, 0, true, 23, kNightFighter, 251, 120, 8, 0, 0, false},
        {"at night, one interceptor on it", 2, 0, 0, true, 23, kNightFighter, 500, 120, 8, 1, 0, false},
        {"at night, day fighters", 4, 0, 0, true, 23, kFighter, 460, 120, 8, 0, 0, false},
        {"night fighters at 17:00", 4, 0, 0, false, 17, kNightFighter, 460, 120, 8, 0, 0, false},
        {"night fighters at 18:00", 4, 0, 0, false, 18, kNightFighter, 460, 120, 8, 0, 0, true},
        {"night fighters at 04:00", 4, 0, 0, false, 4, kNightFighter, 460, 120, 8, 0, 0, true},
        {"night fighters at 05:00", 4, 0, 0, false, 5, kNightFighter, 460, 120, 8, 0, 0, false},
        {"three ready against R(8) 2", 4, 0, 0, false, 10, kFighter, 460, 120, 3, 0, 2, true},
        {"three ready against R(8) 3", 4, 0, 0, false, 10, kFighter, 460, 120, 3, 0, 3, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRadioActivity[0] = c.radio;
        gRadioActivityPrev[0] = c.radio;
        gHour = c.hour;
        if (c.night) gDaylight = 40;
        gPlaneType[c.type].fuel = c.fuel;
        gFlight[200].interceptLink = c.interceptors;
        gFlight[200].estStrength = 100;
        // An empty field of the defender's under the flight: it flies over the defender's land.
        if (std::string(c.name) != "at night, over the attacker's land")
            Site(30, LOC_PRIMARY_AIRFIELD, 1, 400, 440, kHQ);
        Fighters(5, c.type, 20, 400, c.baseY, c.ready, c.alert).alertFlag = c.alertFlag;
        Script({c.readyDraw});
        EXPECT_EQ(Scrambled(5), c.engages);
        if (c.ready < 8) {
            ASSERT_GE(gRandom.logCount, 1);
            EXPECT_EQ(gRandom.log[0].bound, 8u);
        }
    }
}

// Groups keep going up until the raid's interceptors exceed the flight's
// estimated strength (8) divided by radio / 400 + 1. Three groups of four
// on five-minute alert near the flight.
TEST_F(Intercept40RuleTest, HowManyGroupsGoUp) {
    const struct Case {
        uint32_t radio;
        int32_t groups;
    } kCases[] = {{0, 3}, {399, 3}, {400, 2}, {799, 2}, {800, 1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("radio " + std::to_string(c.radio));
        SetUp();
        gRadioActivity[0] = c.radio;
        gRadioActivityPrev[0] = c.radio; // not rising
        for (int32_t g = 0; g < 3; ++g)
            Fighters(5 + g, kFighter, 20 + g, static_cast<int16_t>(400 + g), 460, 4);
        Script({});
        AIInterceptRaids();
        int32_t up = 0;
        for (int32_t g = 0; g < 3; ++g)
            up += FlightOf(5 + g) >= 0 ? 1 : 0;
        EXPECT_EQ(up, c.groups);
    }
}


// Day fighters stay down once the daylight falls below 50; at 50 they still go up by day's rules.
TEST_F(Intercept40RuleTest, DayFightersStayDownBelowDaylightFifty) {
    const struct Case {
        int16_t daylight;
        bool engages;
    } kCases[] = {{51, true}, {50, true}, {49, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.daylight);
        SetUp();
        gHour = 10;
        gDaylight = c.daylight;
        gFlight[200].estStrength = 100;
        Site(30, LOC_PRIMARY_AIRFIELD, 1, 400, 440, kHQ);
        Fighters(5, kFighter, 20, 400, 460, 8, 4);
        Script({0});
        EXPECT_EQ(Scrambled(5), c.engages);
    }
}


// A rising radio above 249 also sends patrols over the radar sites and
// secondary fields near each flight met (here a radar 28 from the flight,
// moved to y 600, and a group on 15-minute alert that the interception itself
// leaves down); at 249, or at 300 not rising, none goes.
TEST_F(Intercept40RuleTest, ARisingRadioAbove249SendsPatrolsOverTheSitesNearTheFlight) {
    const struct Case {
        uint32_t radio, before;
        bool patrols;
    } kCases[] = {{250, 0, true}, {249, 0, false}, {300, 300, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("radio " + std::to_string(c.radio) + " after " + std::to_string(c.before));
        SetUp();
        gRadioActivity[0] = c.radio;
        gRadioActivityPrev[0] = c.before;
        gFlightPos[200].y = gFlight[200].legStartY = gFlight[200].legEndY = 600;
        Site(30, LOC_RADAR, 1, 420, 620, kHQ);
        Fighters(5, kFighter, 20, 420, 660, 6, 2);
        Script({});
        AIInterceptRaids();
        const int32_t f = FlightOf(5);
        EXPECT_EQ(f >= 0, c.patrols);
        if (f >= 0) {
            EXPECT_EQ(gFlight[f].patrolX, 420);
        }
    }
}

// A group with a patrol in the air goes after a flight less than 100 from it
// whatever its alert: the patrol is sent to intercept.
TEST_F(Intercept40RuleTest, APatrolWithin100GoesAfterTheFlight) {
    for (int32_t away : {99, 100}) {
        SCOPED_TRACE(std::to_string(away) + " away");
        SetUp();
        Fighters(5, kFighter, 20, 700, 450, 0, 2);
        Raider(250, 0, 400, 450 + away, 6, MISSION_PATROL, 5);
        gFlightPos[250].side = 1;
        TallyGroupPlanes(5);
        Script({});
        AIInterceptRaids();
        EXPECT_EQ(gFlight[250].missionType == MISSION_INTERCEPT, away == 99);
    }
}

// A group with planes in the air but no patrol flight counts as 999 away: it
// does not go up, even on five-minute alert with its base beside the flight.
TEST_F(Intercept40RuleTest, AGroupWithPlanesOutButNoPatrolStaysDown) {
    Fighters(5, kFighter, 20, 400, 460, 4, 4);
    Raider(250, 0, 900, 900, 3, MISSION_INTERCEPT, 5);
    gFlightPos[250].side = 1;
    TallyGroupPlanes(5);
    Script({});
    AIInterceptRaids();
    for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
        EXPECT_FALSE(i != 250 && gFlight[i].group == 5 && gFlight[i].planeCount > 0) << "flight " << i;
}

} // namespace

