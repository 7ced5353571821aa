// The thresholds of the computer defender's patrol scrambles: which places
// call for cover, which groups may go, and the draws that place the patrol.
#include <string>
#include <vector>

#include "game/ai/interception.h"
#include "game/ai/scramble.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "tests/game/ai/interception_fixture.h"

namespace {

// Fixture for the scramble tests. Each case sets the hour, the daylight and a few places, runs one
// scramble call, and then looks for a flight of the group and at the draws that were logged.
class ScrambleRuleTest : public InterceptionTest {
  protected:
    // Many tests call this again for each case, so it also drops the script of the case before.
    // The radio values are high enough for a scramble; one test lowers them to 150.
    void SetUp() override {
        InterceptionTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gRadioActivity[0] = 200;
        gRadioActivityPrev[0] = 180;
        gClock = 1040;
    }
    // The script is dropped before the base fixture ends, so that later tests do not draw from it.
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        InterceptionTest::TearDown();
    }
    // The list is brought to exactly 40 draws: a shorter one is filled with zeros, so any draw a
    // test does not name comes out as 0, and a longer one would be cut.
    static void Script(std::vector<uint32_t> s) {
        s.resize(40, 0);
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
    // Joins the bounds of the first n logged draws, each followed by a space, which is why the
    // expected strings end in one. It stops early when fewer draws were made, so asking for more
    // than expected also proves that no further draw took place.
    static std::string FirstBounds(int32_t n) {
        std::string s;
        for (int32_t i = 0; i < n && i < gRandom.logCount; ++i)
            s += std::to_string(gRandom.log[i].bound) + " ";
        return s;
    }
};

// A place calls for a patrol: a sector airfield south of row 550 by full day,
// or a chain radar at dusk or when badly damaged.
TEST_F(ScrambleRuleTest, ScrambleTriggerPoints) {
    // Most rows stand in pairs on either side of one bound. Night fighters may fly at hour 4, as
    // the group choice test shows, so the refusal of the radar at hour 4 comes from the place and
    // not from the group. The same holds for the airfield at daylight 50, where hour 17 suits
    // night fighters.
    const struct Case {
        const char* name;
        int16_t type, y, parent, device, damage;
        int16_t daylight, hour, groupType;
        bool launches;
    } kCases[] = {
        {"a sector airfield at y 551 by day", LOC_PRIMARY_AIRFIELD, 551, 502, 0, 0, 100, 10, kFighter, true},
        {"a sector airfield at y 550", LOC_PRIMARY_AIRFIELD, 550, 502, 0, 0, 100, 10, kFighter, false},
        {"an airfield of sector 503", LOC_PRIMARY_AIRFIELD, 600, 503, 0, 0, 100, 10, kFighter, true},
        {"an airfield of sector 504", LOC_PRIMARY_AIRFIELD, 600, 504, 0, 0, 100, 10, kFighter, false},
        {"an airfield of sector 501", LOC_PRIMARY_AIRFIELD, 600, 501, 0, 0, 100, 10, kFighter, false},
        {"a sector airfield at daylight 51, night fighters at 17", LOC_PRIMARY_AIRFIELD, 600, 502, 0, 0, 51, 17,
         kNightFighter, true},
        {"a sector airfield at daylight 50", LOC_PRIMARY_AIRFIELD, 600, 502, 0, 0, 50, 17, kNightFighter, false},
        {"a chain radar at daylight 98, hour 4", LOC_RADAR, 600, kHQ, 55, 0, 98, 4, kNightFighter, false},
        {"a chain radar at daylight 98, hour 17", LOC_RADAR, 600, kHQ, 55, 0, 98, 17, kNightFighter, true},
        {"a chain radar at daylight 99, hour 17", LOC_RADAR, 600, kHQ, 55, 0, 99, 17, kFighter, false},
        {"a chain radar damaged 50 by day", LOC_RADAR, 600, kHQ, 55, 50, 100, 10, kFighter, true},
        {"a chain radar damaged 49 by day", LOC_RADAR, 600, kHQ, 55, 49, 100, 10, kFighter, false},
        {"another radar damaged 50", LOC_RADAR, 600, kHQ, 54, 50, 100, 10, kFighter, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDaylight = c.daylight;
        gHour = c.hour;
        Location& l = Site(30, c.type, 1, 300, c.y, c.parent);
        l.deviceSlot[0] = static_cast<uint16_t>(c.device);
        l.damage = c.damage;
        // Both headquarters stand in every case, so what differs between the sector rows is the
        // parent number of the airfield.
        HQ(502, 1, 100, 900);
        HQ(503, 1, 120, 900);
        // Six ready planes in the same row and 20 columns away meet the limits on distance, band
        // and numbers, leaving the place itself to decide.
        Fighters(5, c.groupType, 20, 320, c.y, 6);
        AIScramble();
        EXPECT_EQ(FlightOf(5) >= 0, c.launches);
    }
}

// The group with the nearest base in the trigger point's band of 150 rows,
// nearer than 200 and than its fuel, with three ready planes and none out.
TEST_F(ScrambleRuleTest, ScrambleGroupChoice) {
    // The band is the row divided by 150 without remainder. The radar in row 600 is in band 4, and
    // so is a base in row 749 (749 / 150 = 4), though it is 149 away. A base in row 599 falls in
    // band 3 and is refused although it is one row off. Distance must be below both 200 and the
    // fuel: 100 away passes on fuel 101 and fails on 100.
    const struct Case {
        const char* name;
        int16_t baseX, baseY, ready, fuel, groupType, hour, daylight;
        bool planeOut, launches;
    } kCases[] = {
        {"three ready", 320, 600, 3, 300, kFighter, 10, 100, false, true},
        {"two ready", 320, 600, 2, 300, kFighter, 10, 100, false, false},
        {"199 away", 499, 600, 6, 300, kFighter, 10, 100, false, true},
        {"200 away", 500, 600, 6, 300, kFighter, 10, 100, false, false},
        {"100 away on fuel 101", 400, 600, 6, 101, kFighter, 10, 100, false, true},
        {"100 away on fuel 100", 400, 600, 6, 100, kFighter, 10, 100, false, false},
        {"row 749, the same band", 300, 749, 6, 300, kFighter, 10, 100, false, true},
        {"row 599, the band before", 300, 599, 6, 300, kFighter, 10, 100, false, false},
        {"a plane out", 320, 600, 6, 300, kFighter, 10, 100, true, false},
        {"a plane out of type 7", 320, 600, 6, 300, 7, 10, 100, true, true},
        {"a plane out of type 8", 320, 600, 6, 300, 8, 10, 100, true, true},
        {"a plane out of type 9", 320, 600, 6, 300, 9, 10, 100, true, false},
        {"night fighters at hour 4", 320, 600, 6, 300, kNightFighter, 4, 98, false, true},
        {"night fighters at hour 5", 320, 600, 6, 300, kNightFighter, 5, 98, false, false},
        {"night fighters at hour 16", 320, 600, 6, 300, kNightFighter, 16, 98, false, false},
        {"night fighters at hour 17", 320, 600, 6, 300, kNightFighter, 17, 98, false, true},
        {"day fighters at daylight 98", 320, 600, 6, 300, kFighter, 4, 98, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gHour = c.hour;
        gDaylight = c.daylight;
        // All three types get the fighter class, so the refusal of type 9 with a plane out is due
        // to its type number and not its class.
        for (int16_t t : {7, 8, 9})
            Type(t, CLASS_FIGHTER);
        Location& radar = Site(30, LOC_RADAR, 1, 300, 600, kHQ); // badly damaged: always a trigger
        radar.deviceSlot[0] = 55;
        radar.damage = 60;
        // Fuel is held by the plane type, not the group, so it is set anew for each case.
        gPlaneType[c.groupType].fuel = c.fuel;
        Fighters(5, c.groupType, 20, c.baseX, c.baseY, c.ready);
        // The flying plane comes on top of the six ready ones, so a refusal cannot be blamed on
        // too few planes. The group is tallied again because the plane is added after the group
        // was set up.
        if (c.planeOut) {
            PlaneOf(5, PLANE_FLYING, NewPilot(5));
            TallyGroupPlanes(5);
        }
        AIScramble();
        EXPECT_EQ(FlightOf(5) >= 0, c.launches);
    }
}

// The patrol point is scattered by RandomFrom1(9) - RandomFrom1(9) on each
// axis, the height is (RandomFrom1(5) + 10) thousand feet, and types 5 and 6
// send a section of three that does not count towards the three scrambles.
TEST_F(ScrambleRuleTest, ScramblePatrolPointHeightAndSections) {
    Location& radar = Site(30, LOC_RADAR, 1, 300, 600, kHQ);
    radar.deviceSlot[0] = 55;
    radar.damage = 60;
    Fighters(5, kFighter, 20, 320, 600, 6);
    Script({8, 0, 3, 1, 4}); // x +9 -1, y +4 -2, height 5 + 10
    AIScramble();
    // Pins the order of the draws, two for x, two for y and then the height. In another order the
    // scripted numbers would land on the wrong values.
    EXPECT_EQ(FirstBounds(5), "9 9 9 9 5 ");
    const int32_t f = FlightOf(5);
    ASSERT_GE(f, 0);
    // The radar's 300 plus 9 - 1; the row is 600 plus 4 - 2.
    EXPECT_EQ(gFlight[f].patrolX, 308);
    EXPECT_EQ(gFlight[f].patrolY, 602);
    EXPECT_EQ(gFlight[f].orderedAltitude, 15000);
    // This type sends all six ready planes, unlike types 5 and 6 below.
    EXPECT_EQ(gFlight[f].planeCount, 6);

    SetUp();
    Location& again = Site(30, LOC_RADAR, 1, 300, 600, kHQ);
    again.deviceSlot[0] = 55;
    again.damage = 60;
    Fighters(5, kFighter, 20, 320, 600, 6);
    Script({});
    AIScramble();
    ASSERT_GE(FlightOf(5), 0);
    // With zeros every RandomFrom1 gives 1, so the scatter cancels out and the height is (1 + 10)
    // thousand feet, the lowest it can be.
    EXPECT_EQ(gFlight[FlightOf(5)].orderedAltitude, 11000);

    // Four damaged chain radars, four groups of type 5 or 6: each sends three and all go.
    SetUp();
    for (int16_t t : {5, 6})
        Type(t, CLASS_FIGHTER);
    // Groups 5 to 8 take types 5, 6, 5, 6. Each base lies 10 rows from its own radar and at least
    // 30 columns from the others, so every radar has a nearest group of its own. Rows 600 and 610
    // share a band.
    for (int32_t k = 0; k < 4; ++k) {
        const int16_t x = static_cast<int16_t>(300 + 30 * k);
        Location& r = Site(30 + k, LOC_RADAR, 1, x, 600, kHQ);
        r.deviceSlot[0] = 55;
        r.damage = 60;
        Fighters(5 + k, static_cast<int16_t>(5 + k % 2), 20 + k, x, 610, 6);
    }
    AIScramble();
    // With a limit of three scrambles, a flight from the fourth group shows that sections of three
    // are not counted. Three of the six planes stay ready in each group.
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const int32_t fk = FlightOf(5 + k);
        ASSERT_GE(fk, 0);
        EXPECT_EQ(gFlight[fk].planeCount, 3);
        EXPECT_EQ(PlanesByStatus(gGroup[5 + k], PLANE_READY), 3);
    }
}

// Both readings stand at exactly 150 and the patrol still goes, so the bound includes 150 and no
// rise over the previous reading is needed.
TEST_F(ScrambleRuleTest, ScrambleRadioAtExactlyOneHundredFifty) {
    Location& radar = Site(30, LOC_RADAR, 1, 300, 600, kHQ);
    radar.deviceSlot[0] = 55;
    radar.damage = 60;
    Fighters(5, kFighter, 20, 320, 600, 6);
    gRadioActivity[0] = 150;
    gRadioActivityPrev[0] = 150;
    AIScramble();
    EXPECT_GE(FlightOf(5), 0);
}

// Near a forming raid: radar sites and secondary airfields within 50, from
// the nearest base of a group with four ready planes; (Random(3) + 1) x 5000 ft.
TEST_F(ScrambleRuleTest, ScrambleNearPointThresholds) {
    // The point lies in column 500. A site at (530, 640) is 30 and 40 off, exactly 50 away; one at
    // (524, 645) is 24 and 45 off, exactly 51. In the row 574 case the site is still only about 33
    // away, so the row alone stops it. Night fighters start at hour 18 here, an hour later than in
    // the general scramble. An altitude of 0 is a filler in rows without a launch.
    const struct Case {
        const char* name;
        int16_t pointY, siteX, siteY, ready, groupType, hour, daylight;
        uint32_t heightDraw;
        bool launches;
        uint16_t altitude;
    } kCases[] = {
        {"row 575", 575, 520, 600, 6, kFighter, 10, 100, 2, true, 15000},
        {"row 574", 574, 520, 600, 6, kFighter, 10, 100, 2, false, 0},
        {"a site 50 away", 600, 530, 640, 6, kFighter, 10, 100, 0, true, 5000},
        {"a site 51 away", 600, 524, 645, 6, kFighter, 10, 100, 0, false, 0},
        {"four ready", 600, 520, 600, 4, kFighter, 10, 100, 1, true, 10000},
        {"three ready", 600, 520, 600, 3, kFighter, 10, 100, 1, false, 0},
        {"day fighters at daylight 50", 600, 520, 600, 6, kFighter, 10, 50, 0, true, 5000},
        {"day fighters at daylight 49", 600, 520, 600, 6, kFighter, 10, 49, 0, false, 0},
        {"night fighters at hour 17", 600, 520, 600, 6, kNightFighter, 17, 20, 0, false, 0},
        {"night fighters at hour 18", 600, 520, 600, 6, kNightFighter, 18, 20, 0, true, 5000},
        {"night fighters at hour 4", 600, 520, 600, 6, kNightFighter, 4, 20, 0, true, 5000},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 40;
        gHour = c.hour;
        gDaylight = c.daylight;
        Site(30, LOC_SECONDARY_AIRFIELD, 1, c.siteX, c.siteY, kHQ);
        Fighters(5, c.groupType, 20, 520, 640, c.ready);
        Script({c.heightDraw});
        AIScrambleNearPoint(500, c.pointY);
        const int32_t f = FlightOf(5);
        EXPECT_EQ(f >= 0, c.launches);
        if (f >= 0) {
            // The height is the first draw, so nothing is drawn to scatter the patrol before it.
            // The scripted 0, 1 and 2 give 5000, 10000 and 15000 feet.
            EXPECT_EQ(FirstBounds(1), "3 ");
            EXPECT_EQ(gFlight[f].orderedAltitude, c.altitude);
            EXPECT_EQ(gFlight[f].patrolX, c.siteX) << "exactly over the site";
        }
    }
}

// A night patrol: the nearest night-fighter base nearer than half the given
// distance, three ready planes, (RandomFrom1(7) + 20) thousand feet.
TEST_F(ScrambleRuleTest, NightPatrolLaunchThresholds) {
    // Half of 200 is 100, so a base 99 away may send a patrol and one 100 away may not. Script {8,
    // 0, 0, 8, 0} gives x + 9 - 1 = 508, y + 1 - 9 = 492 and a height of 1 + 20 = 21 thousand
    // feet; a last draw of 6 gives 7 + 20 = 27.
    const struct Case {
        const char* name;
        int16_t baseX, ready, groupType;
        std::vector<uint32_t> script;
        bool launches;
        uint16_t altitude;
        int16_t patrolX, patrolY;
    } kCases[] = {
        {"99 away, distance 200", 599, 6, kNightFighter, {0, 0, 0, 0, 6}, true, 27000, 500, 500},
        {"100 away, distance 200", 600, 6, kNightFighter, {}, false, 0, 0, 0},
        {"three ready", 550, 3, kNightFighter, {8, 0, 0, 8, 0}, true, 21000, 508, 492},
        {"two ready", 550, 2, kNightFighter, {}, false, 0, 0, 0},
        {"a day fighter", 550, 6, kFighter, {}, false, 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gDaylight = 20;
        gHour = 23;
        // Fuel of 300 is well above every distance used here, so it does not decide a case.
        gPlaneType[c.groupType].fuel = 300;
        Fighters(5, c.groupType, 20, c.baseX, 500, c.ready);
        Script(c.script);
        AILaunchNightPatrol(500, 500, 200);
        const int32_t f = FlightOf(5);
        EXPECT_EQ(f >= 0, c.launches);
        if (f >= 0) {
            EXPECT_EQ(FirstBounds(5), "9 9 9 9 7 ");
            EXPECT_EQ(gFlight[f].orderedAltitude, c.altitude);
            EXPECT_EQ(gFlight[f].patrolX, c.patrolX);
            EXPECT_EQ(gFlight[f].patrolY, c.patrolY);
        }
    }
}

// Each flight near the lead adds its estimated strength with a chance of 67
// in 100, else its true plane count.
TEST_F(ScrambleRuleTest, RaidStrengthEstimateChance) {
    // The lead's ten planes count in full. The second flight has three planes but is estimated at
    // five, so the sum is 15 on draws 0 to 66 and 13 from 67 on.
    const struct Case {
        uint32_t draw;
        int16_t expected;
    } kCases[] = {{0, 15}, {66, 15}, {67, 13}, {99, 13}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.draw);
        SetUp();
        RaidFrom(3, 3, 100, 100);
        Raider(3, 3, 30, 30, 10);
        Raider(200, 3, 60, 60, 3).estStrength = 5;
        Script({c.draw});
        EXPECT_EQ(EstimateRaidStrength(3), c.expected);
        // Two bounds are asked for and one comes back: only the second flight draws, not the lead.
        EXPECT_EQ(FirstBounds(2), "100 ");
    }
}

// Adds a night raid on place 50 to the scramble fixture. Raid, lead flight and target share column
// 700, so every distance between them is a plain difference of rows.
class NightScrambleRuleTest : public ScrambleRuleTest {
  protected:
    void SetUp() override {
        ScrambleRuleTest::SetUp();
        gYear = 43;
        gDataSet43 = 1;
        gGameSelect = 1;
        gDaylight = 20;
        gHour = 23;
        // The raid must be set up after the base fixture has run. Its form-up is in row 100 and
        // its lead in row 400; tests move the lead by changing its position afterwards.
        Raid& r = RaidFrom(4, 4, 700, 100);
        r.night = 1;
        r.primaryTarget = 50;
        Raider(4, 4, 700, 400, 20); // 300 from the form-up
    }
    // Night-fighter groups waiting near the target.
    void NightFighters(int32_t n, int16_t y) {
        // Groups from 5 up use bases from 20 up, five columns apart from 690, each with six ready
        // planes.
        for (int32_t k = 0; k < n; ++k)
            Fighters(5 + k, kNightFighter, 20 + k, static_cast<int16_t>(690 + 5 * k), y, 6);
    }
    // Looks at groups 5 to 12, more than any test here sets up, and adds one for each that has a
    // flight.
    int32_t Launched() {
        int32_t n = 0;
        for (int32_t k = 0; k < 8; ++k)
            n += FlightOf(5 + k) >= 0;
        return n;
    }
};

// size / 200 + 1 night patrols go to a target guessed right; the guess is a
// big place more than 99 ahead that passes a chance of size in 600.
TEST_F(NightScrambleRuleTest, NightScrambleGuessAndPatrolCount) {
    // The number of patrols drops the fraction: 599 / 200 + 1 is 3 and 600 / 200 + 1 is 4. The
    // guess passes when the draw is below the size, so 598 passes for size 599 and 599 fails. The
    // ahead cases compare rows: 500 - 400 = 100 is enough, 499 - 400 = 99 is not. The lead must
    // also be at least 200 from the form-up in row 100, hence rows 299 and 300.
    const struct Case {
        const char* name;
        int16_t targetY, size, leadY;
        uint32_t guessDraw;
        int32_t launched;
    } kCases[] = {
        {"size 600: four patrols", 550, 600, 400, 599, 4},
        {"size 599: three patrols", 550, 599, 400, 598, 3},
        {"size 200: two patrols", 550, 200, 400, 0, 2},
        {"size 199 is no guess", 550, 199, 400, 0, 0},
        {"the chance fails at size 599 against 599", 550, 599, 400, 599, 0},
        {"a target 100 ahead", 500, 600, 400, 0, 4},
        {"a target 99 ahead", 499, 600, 400, 0, 0},
        {"the lead 199 from the form-up", 550, 600, 299, 0, 0},
        {"the lead 200 from the form-up", 550, 600, 300, 0, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gFlightPos[4].y = c.leadY;
        Place(50, LOC_AREA, 1, 700, c.targetY, c.size);
        // Five groups wait 20 rows from the target, one more than the most patrols expected, so
        // the size of the place sets the count and not a shortage of groups.
        NightFighters(5, static_cast<int16_t>(c.targetY + 20));
        Script({c.guessDraw}); // nothing flies near the lead: the guess draws first
        AIScramble();
        EXPECT_EQ(Launched(), c.launched);
        // The bound is checked only after a launch, since a place that is ruled out earlier need
        // not reach the draw.
        if (c.launched > 0) {
            EXPECT_EQ(FirstBounds(1), "600 ");
        }
    }
}

// Night fighters already up nearer than 150 (and than the raid) are sent over
// the target, 1700 ft above the raid's estimated height when above 9999, else
// above its true height.
TEST_F(NightScrambleRuleTest, NightScrambleRetasksFlightsNearTheTarget) {
    // The target is in row 550, so a flight in row 401 is 149 away and one in row 400 is 150. An
    // estimate of 10000 is used and gives 11700; 9999 is passed over for the true 12000, giving
    // 13700.
    const struct Case {
        const char* name;
        int16_t flightY;
        uint16_t estAltitude;
        bool retasked;
        uint16_t altitude;
    } kCases[] = {
        {"149 from the target", 401, 10000, true, 11700},
        {"150 from the target", 400, 10000, false, 0},
        {"an estimate of 9999 gives way to the true height", 401, 9999, true, 13700},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gFlight[4].estAltitude = c.estAltitude;
        gFlight[4].altitude = 12000;
        gFlightPos[4].y = 300; // 250 from the target, 200 from the form-up
        Place(50, LOC_AREA, 1, 700, 550, 600);
        // The flight's own group is based about 400 from the target, which leaves the flight
        // already in the air as the one near enough.
        Fighters(7, kNightFighter, 22, 900, 900, 4);
        // The raider helper also builds this defending flight: it gets no place in raid 4, an
        // intercept mission and group 7, and the next line puts it on the defender's side. The
        // reference is read again after the scramble to see the new orders.
        Flight& up = Raider(300, 0, 700, c.flightY, 2, MISSION_INTERCEPT, 7);
        gFlightPos[300].side = 1;
        // A zero draw is below the size of 600, so the target is guessed right in every case.
        Script({});
        AIScramble();
        // The flight began on an intercept, so a patrol mission is the sign that it was given new
        // orders.
        EXPECT_EQ(up.missionType == MISSION_PATROL, c.retasked);
        if (c.retasked) {
            EXPECT_EQ(up.orderedAltitude, c.altitude);
        }
    }
}

} // namespace
