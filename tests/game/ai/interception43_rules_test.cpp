// The thresholds of the 1943/44 interception control: how many interceptors a
// raid flight may draw, the rolls a group must pass, the doctrine's holding
// back and the reach that decides a scramble. The rolls are scripted in the
// order the rule makes them: the experience roll, the plane roll, the two
// reaction-delay draws, the two morale rolls against size and fatigue, and
// the reach.
#include <string>
#include <vector>

#include "game/ai/interception.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

class Intercept43RuleTest : public InterceptionTest {
  protected:
    // A day raid formed up at (700, 100); its unplotted lead and a detected
    // flight of ten at (700, 400), 300 from the form-up; weather zone 0.
    void SetUp() override {
        InterceptionTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gYear = 43;
        gGameSelect = 1;
        gDataSet43 = 0;
        RaidFrom(3, 3, 700, 100);
        Raider(3, 3, 690, 400, 2).detection = 0;
        Raider(200, 3, 700, 400, 10);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        InterceptionTest::TearDown();
    }
    // The rolls of one group: experience, planes, reaction x 2, morale, size, morale, fatigue, reach.
    static std::vector<uint32_t> Rolls(uint32_t experience = 0, uint32_t reach = 0, uint32_t morale = 0,
                                       uint32_t size = 0) {
        return {experience, 0, 0, 0, morale, size, 0, 0, reach};
    }
    static void Script(std::vector<uint32_t> s) {
        s.resize(60, 0);
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
    static bool Scrambled() {
        AIInterceptRaids();
        return FlightOf(5) >= 0;
    }
};

// Reach R = Random(experience) + fuel, + 100 beyond 300 from the form-up,
// + 50 more beyond 350 once the flight's task is done; a group on short alert
// goes when its base is nearer than R, or when the form-up is nearer than R
// and the base nearer than 2R.
TEST_F(Intercept43RuleTest, InterceptReachDecidesTheScramble) {
    const struct Case {
        const char* name;
        int16_t formUpY, baseY;
        uint32_t reachDraw;
        bool taskDone, scrambles;
    } kCases[] = {
        {"119 from a reach of 120", 100, 519, 0, false, true},
        {"120 from a reach of 120", 100, 520, 0, false, false},
        {"129 from a reach of 130", 100, 529, 10, false, true},
        {"130 from a reach of 130", 100, 530, 10, false, false},
        {"301 from the form-up: 219 from a reach of 220", 99, 619, 0, false, true},
        {"301 from the form-up: 220 from a reach of 220", 99, 620, 0, false, false},
        {"300 from the form-up: no bonus", 100, 619, 0, false, false},
        {"351 out, task done: 269 from 270", 49, 669, 0, true, true},
        {"351 out, task done: 270 from 270", 49, 670, 0, true, false},
        {"351 out, task not done: 220 from 220", 49, 620, 0, false, false},
        {"350 out, task done: 220 from 220", 50, 620, 0, true, false},
        {"the form-up 61 away, the base 239 away: within 2R", 100, 161, 0, false, true},
        {"the form-up 60 away, the base 240 away: not within 2R", 100, 160, 0, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRaid[3].formUpY = c.formUpY;
        gFlight[200].taskDone = c.taskDone ? 1 : 0;
        Fighters(5, kFighter, 20, 700, c.baseY, 6);
        Script(Rolls(0, c.reachDraw));
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// Groups on longer alert: by day only with the alert flag while the radio is
// quiet (below 15); at night under the night rule, within 200.
TEST_F(Intercept43RuleTest, InterceptLongerAlertRules) {
    const struct Case {
        const char* name;
        uint8_t alert, alertFlag;
        uint32_t radio;
        bool night;
        int16_t baseY;
        uint16_t interceptors;
        bool scrambles;
    } kCases[] = {
        {"15-minute alert by day", 3, 0, 0, false, 450, 0, false},
        {"15-minute alert with the flag, radio 14", 3, 1, 14, false, 450, 0, true},
        {"15-minute alert with the flag, radio 15", 3, 1, 15, false, 450, 0, false},
        {"at night, 199 away", 3, 0, 0, true, 599, 0, true},
        {"at night, 200 away", 3, 0, 0, true, 600, 0, false},
        {"at night, the flight already has an interceptor", 3, 0, 0, true, 450, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRadioActivity[0] = c.radio;
        int16_t type = kFighter;
        if (c.night) {
            gDaylight = 40;
            gHour = 23;
            type = kNightFighter;
        }
        gPlaneType[type].fuel = 300; // a reach of 300
        Fighters(5, type, 20, 700, c.baseY, 6, c.alert).alertFlag = c.alertFlag;
        gFlight[200].interceptLink = c.interceptors;
        Script(Rolls());
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// A raid flight draws interceptors while it has fewer than weight x planes x k:
// zone 0 weighs 3 by day and 1 at night; k = launched / 50 + 1, four times
// for a day raid's lead, times the weight for a homeward raid.
TEST_F(Intercept43RuleTest, InterceptWeightAndRaidFactor) {
    const struct Case {
        const char* name;
        int32_t flight; // the detected one
        int16_t launched;
        bool night, complete;
        uint16_t interceptors;
        bool scrambles;
    } kCases[] = {
        {"by day, 29 against 10", 200, 10, false, false, 29, true},
        {"by day, 30 against 10", 200, 10, false, false, 30, false},
        {"at night, 9 against 10", 200, 10, true, false, 9, true},
        {"at night, 10 against 10", 200, 10, true, false, 10, false},
        {"50 launched, 59 against 10", 200, 50, false, false, 59, true},
        {"50 launched, 60 against 10", 200, 50, false, false, 60, false},
        {"49 launched, 30 against 10", 200, 49, false, false, 30, false},
        {"the lead, 119 against 10", 3, 10, false, false, 119, true},
        {"the lead, 120 against 10", 3, 10, false, false, 120, false},
        {"homeward, 89 against 10", 200, 10, false, true, 89, true},
        {"homeward, 90 against 10", 200, 10, false, true, 90, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int16_t type = kFighter;
        if (c.night) {
            gDaylight = 40;
            gHour = 23;
            type = kNightFighter;
        }
        gRaid[3].planesLaunched = c.launched;
        gRaid[3].complete = c.complete ? 1 : 0;
        if (c.flight == 3) {
            Raider(3, 3, 690, 400, 10);
            gFlight[200].detection = 0;
        }
        gFlight[c.flight].interceptLink = c.interceptors;
        Fighters(5, type, 20, 700, 450, 6);
        Script(Rolls());
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// The rolls: experience at least RandomFrom1(15) + 15; Random(morale) not
// below Random(100 x ready / nominal size); ready planes above 6 x fuelling + 3,
// a schwarm short of that going when its ready planes beat Random(3).
TEST_F(Intercept43RuleTest, InterceptGroupRolls) {
    const struct Case {
        const char* name;
        uint8_t experience;
        int32_t ready, fuelling;
        uint8_t kind;
        std::vector<uint32_t> script;
        bool scrambles;
    } kCases[] = {
        {"experience 20 against 5 + 15", 20, 6, 0, UNIT_SQUADRON, Rolls(4), true},
        {"experience 20 against 6 + 15", 20, 6, 0, UNIT_SQUADRON, Rolls(5), false},
        {"a full squadron, morale 50 against 50", 80, 24, 0, UNIT_SQUADRON, Rolls(0, 0, 50, 50), true},
        {"a full squadron, morale 50 against 51", 80, 24, 0, UNIT_SQUADRON, Rolls(0, 0, 50, 51), false},
        {"ten ready, one fuelling", 80, 10, 1, UNIT_SQUADRON, Rolls(), true},
        {"nine ready, one fuelling", 80, 9, 1, UNIT_SQUADRON, Rolls(), false},
        {"four ready", 80, 4, 0, UNIT_SQUADRON, Rolls(), true},
        {"a schwarm of two against Random(3) 1", 80, 2, 0, UNIT_SCHWARM, {0, 0, 0, 0, 1}, true},
        {"a schwarm of two against Random(3) 2", 80, 2, 0, UNIT_SCHWARM, {0, 0, 0, 0, 2}, false},
        {"a section of two", 80, 2, 0, UNIT_SECTION, {0, 0, 0, 0, 1}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Group& g = Fighters(5, kFighter, 20, 700, 450, c.ready);
        g.experience = c.experience;
        g.kind = c.kind;
        for (int32_t k = 0; k < c.fuelling; ++k)
            PlaneOf(5, PLANE_FUELLING, NewPilot(5));
        TallyGroupPlanes(5);
        Script(c.script);
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// Nominal sizes by unit kind: the size roll draws below 100 x (ready / nominal).
TEST_F(Intercept43RuleTest, InterceptNominalGroupSizes) {
    const struct Case {
        uint8_t kind;
        int32_t nominal;
    } kCases[] = {{UNIT_GRUPPE, 36}, {UNIT_STAFFEL, 12},  {UNIT_SCHWARM, 4},  {UNIT_WING, 48},      {UNIT_GROUP, 32},
                  {UNIT_SQUADRON, 24}, {UNIT_FLIGHT, 12}, {UNIT_SECTION, 4}, {UNIT_DETACHMENT, 48}};
    for (const Case& c : kCases) {
        for (const int32_t ready : {2 * c.nominal - 1, 2 * c.nominal}) {
            SCOPED_TRACE(std::to_string(c.kind) + " with " + std::to_string(ready) + " ready");
            SetUp();
            Fighters(5, kFighter, 20, 700, 450, ready).kind = c.kind;
            Script(Rolls());
            AIInterceptRaids();
            ASSERT_GT(gRandom.logCount, 5);
            EXPECT_EQ(gRandom.log[0].bound, 15u);
            EXPECT_EQ(gRandom.log[1].bound, 4u);
            EXPECT_EQ(gRandom.log[4].bound, 90u) << "Random(morale)";
            EXPECT_EQ(gRandom.log[5].bound, ready == 2 * c.nominal ? 200u : 100u);
        }
    }
}

// Holding back on a day raid: a direct-bomber doctrine while dForm + 2 dBase
// is below 4 x delay + 450, a poor climber (manoeuvre below 31) below
// 4 x delay + 500, a bounce doctrine below 4 x delay + 400; any group while
// dBase + dForm is below 3 x delay + 200 unless the raid's day comes round
// (raid mod 9 = day mod 9). The delay here: 5-minute alert and 3 for the
// undamaged base, 8.
TEST_F(Intercept43RuleTest, InterceptDoctrineHoldsBack) {
    const struct Case {
        const char* name;
        uint8_t doctrine;
        int16_t maneuver;
        int16_t formUpY, baseY, day;
        uint32_t reachDraw;
        bool scrambles;
    } kCases[] = {
        {"direct bomber, 300 + 2 x 91 = 482", 3, 50, 100, 491, 3, 0, true},
        {"direct bomber, 300 + 2 x 90 = 480", 3, 50, 100, 490, 3, 0, false},
        {"a poor climber, 300 + 2 x 116 = 532", 0, 30, 100, 516, 3, 0, true},
        {"a poor climber, 300 + 2 x 115 = 530", 0, 30, 100, 515, 3, 0, false},
        {"manoeuvre 31, 300 + 2 x 50", 0, 31, 100, 450, 3, 0, true},
        {"bounce, 300 + 2 x 66 = 432", 4, 50, 100, 466, 3, 0, true},
        {"bounce, 300 + 2 x 65 = 430", 4, 50, 100, 465, 3, 0, false},
        {"near the form-up, 50 + 174 = 224", 0, 50, 350, 574, 4, 79, true},
        {"near the form-up, 50 + 173 = 223", 0, 50, 350, 573, 4, 79, false},
        {"near the form-up on the raid's day", 0, 50, 350, 573, 12, 79, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDay = c.day;
        gRaid[3].formUpY = c.formUpY;
        gPlaneType[kFighter].maneuver = c.maneuver;
        gHQDoctrine[kHQ].doctrine[kFighter] = c.doctrine;
        Fighters(5, kFighter, 20, 700, c.baseY, 6);
        Script(Rolls(0, c.reachDraw));
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// Against fighters: passed over when 5 x delay + dBase exceeds the fuel.
// Against a homeward raid: only while 2 x dForm is at least 3 x delay + dBase.
// Delay 8 as above.
TEST_F(Intercept43RuleTest, InterceptFightersAndHomewardRaids) {
    const struct Case {
        const char* name;
        bool fighters, complete;
        int16_t formUpY, baseY;
        bool scrambles;
    } kCases[] = {
        {"fighters, 40 + 80 = the fuel", true, false, 100, 480, true},
        {"fighters, 40 + 81 above the fuel", true, false, 100, 481, false},
        {"homeward, 2 x 37 = 24 + 50", false, true, 363, 450, true},
        {"homeward, 2 x 36 below 24 + 50", false, true, 364, 450, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gRaid[3].formUpY = c.formUpY;
        gRaid[3].complete = c.complete ? 1 : 0;
        if (c.fighters) {
            gFlight[200].detection = 0;
            Raider(201, 3, 700, 400, 6, MISSION_CLOSE_ESCORT, kAttackerGroup + 1);
        }
        Fighters(5, kFighter, 20, 700, c.baseY, 6);
        Script(Rolls());
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// A raid led by fighters is reacted to only while its lead is unsighted,
// with a chance of 3 in 100.
TEST_F(Intercept43RuleTest, InterceptFighterLedRaidChance) {
    const struct Case {
        const char* name;
        uint8_t leadDetection;
        uint32_t draw;
        bool scrambles;
    } kCases[] = {
        {"unsighted, roll 2", 1, 2, true},
        {"unsighted, roll 3", 1, 3, false},
        {"sighted, roll 0", 2, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gFlight[3].missionType = MISSION_SWEEP;
        gFlight[3].detection = c.leadDetection;
        gFlight[3].estAltitude = 40000; // above every ceiling: only flight 200 is weighed
        Fighters(5, kFighter, 20, 700, 450, 6);
        std::vector<uint32_t> s = {c.draw, c.draw};
        const std::vector<uint32_t> rolls = Rolls();
        s.insert(s.end(), rolls.begin(), rolls.end());
        Script(s);
        EXPECT_EQ(Scrambled(), c.scrambles);
        if (c.leadDetection < 2) {
            EXPECT_EQ(gRandom.log[0].bound, 100u);
        }
    }
}


// A group is left to a nearer raid when four times its base's distance to
// the nearest big raid (40 planes or more) is below its distance to the
// flight; and a flight far from its form-up (above 500) that already has
// interceptors is not chased from a base slow to reach it
// (3 x delay + dFB above 600). Delay 8 as above.
TEST_F(Intercept43RuleTest, InterceptLeavesFarAndOtherRaidsAlone) {
    const struct Case {
        const char* name;
        int16_t flightY, baseY, nearRaidY; // nearRaidY 0: no other raid
        uint16_t interceptors;
        bool scrambles;
    } kCases[] = {
        {"another raid 19 from a base 80 away", 400, 480, 499, 0, false},
        {"another raid 20 from a base 80 away", 400, 480, 500, 0, true},
        {"501 from the form-up, 24 + 577 with one interceptor", 601, 677, 0, 1, false},
        {"500 from the form-up, 24 + 577 with one interceptor", 600, 677, 0, 1, true},
        {"501 from the form-up, 24 + 576 with one interceptor", 601, 676, 0, 1, true},
        {"501 from the form-up, 24 + 577 with none", 601, 677, 0, 0, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gFlightPos[200].y = c.flightY;
        gFlight[200].legStartY = gFlight[200].legEndY = c.flightY;
        gFlight[200].interceptLink = c.interceptors;
        if (c.nearRaidY > 0) {
            RaidFrom(6, 6, 700, 100, 40);
            Raider(6, 6, 700, c.nearRaidY, 2).detection = 0;
        }
        Fighters(5, kFighter, 20, 700, c.baseY, 6);
        Script(Rolls());
        EXPECT_EQ(Scrambled(), c.scrambles);
    }
}

// The weight by weather zone of the flight (0..5, 6 outside every zone):
// 3, 4, 4, 2, 3, 3, 1 by day and 1, 2, 2, 1, 1, 1, 1 at night. The raid, its
// flights and the fighters are moved together to a point of each zone of the
// 1943/44 map; a flight of ten that is not the raid's lead, of a raid of 10
// launched (k 1), draws interceptors while it has fewer than weight x 10.
TEST_F(Intercept43RuleTest, InterceptWeightByWeatherZone) {
    const int32_t kDay[7] = {3, 4, 4, 2, 3, 3, 1}, kNight[7] = {1, 2, 2, 1, 1, 1, 1};
    for (int32_t zone = 0; zone < 7; ++zone) {
        gDataSet43 = 1;
        int32_t px = -1, py = -1;
        for (int32_t y = 400; y < 2000 && px < 0; y += 5)
            for (int32_t x = 100; x < 2000; x += 5)
                if (GetWeatherZone(x, y) == zone && GetWeatherZone(x - 10, y) == zone) {
                    px = x, py = y;
                    break;
                }
        ASSERT_GE(px, 0) << "no point of zone " << zone;
        const int32_t dx = px - 700, dy = py - 400;
        for (bool night : {false, true}) {
            const int32_t weight = night ? kNight[zone] : kDay[zone];
            for (int32_t less : {1, 0}) {
                const uint16_t interceptors = static_cast<uint16_t>(weight * 10 - less);
                SCOPED_TRACE("zone " + std::to_string(zone) + (night ? ", night, " : ", day, ") +
                             std::to_string(interceptors) + " against 10");
                SetUp();
                gDataSet43 = 1;
                int16_t type = kFighter;
                if (night) {
                    gDaylight = 40;
                    gHour = 23;
                    type = kNightFighter;
                }
                gRaid[3].formUpX += dx;
                gRaid[3].formUpY += dy;
                for (int32_t i : {3, 200}) {
                    Flight& f = gFlight[i];
                    f.legStartX = f.legEndX = gFlightPos[i].x = gFlightPos[i].x + dx;
                    f.legStartY = f.legEndY = gFlightPos[i].y = gFlightPos[i].y + dy;
                }
                gFlight[200].interceptLink = interceptors;
                Fighters(5, type, 20, static_cast<int16_t>(700 + dx), static_cast<int16_t>(450 + dy), 6);
                Script(Rolls());
                EXPECT_EQ(Scrambled(), less == 1);
            }
        }
    }
}

// A patrol of six over (402, 402) detaching interceptors against raid 3's
// flight of four at (400, 400).
class Detach43RuleTest : public InterceptionTest {
  protected:
    void SetUp() override {
        InterceptionTest::SetUp();
        RaidFrom(3, 3, 400, 200);
        Raider(3, 3, 400, 400, 4);
        Fighters(5, kFighter, 20, 400, 300, 0);
        Raider(250, 0, 402, 402, 6, MISSION_PATROL, 5);
        gFlightPos[250].side = 1;
    }
    static int32_t Detached() {
        for (int32_t i = kFirstFreeFlight; i < kFlightSlots; ++i)
            if (i != 250 && gFlight[i].group == 5 && gFlight[i].planeCount > 0) return i;
        return -1;
    }
};

// Three planes go in daylight of 50 or more, two below it.
TEST_F(Detach43RuleTest, ThreeGoInDaylightOfFiftyTwoBelowIt) {
    for (int16_t daylight : {50, 49}) {
        SCOPED_TRACE("daylight " + std::to_string(daylight));
        SetUp();
        gDaylight = daylight;
        DetachInterceptors(250, 3);
        const int32_t d = Detached();
        ASSERT_GE(d, 0);
        EXPECT_EQ(gFlight[d].planeCount, daylight == 50 ? 3 : 2);
        EXPECT_EQ(gFlight[3].interceptLink, daylight == 50 ? 3 : 2);
    }
}

} // namespace

