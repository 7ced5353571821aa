// The attacker's approach before a duel: the speed gap, the night fighter by day, the straggler,
// the closing test and the positioning by day, worked out by hand with the draws fixed.
#include <algorithm>
#include <vector>

#include "game/sim/air/air_combat.h"
#include "game/sim/weather.h"
#include "scripted_rules_fixture.h"

namespace {

class FiringPositionRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Dev(50, DEV_GUN, 10, 50).accuracy = 200;
        Type(4, CLASS_FIGHTER, 300, 500).maneuver = 10;
        Type(3, CLASS_LEVEL_BOMBER, 200, 250).maneuver = 10;
        BasedUnit(20, 4, 1, 1, 500, 520); // defender fighters
        BasedUnit(30, 3, 0, 2, 500, 900); // attacker bombers
        gGroup[20].morale = gGroup[30].morale = 100;
        // Four fighters at speed 500 (skill 90) on four bombers at speed 200, both at 10,000 ft.
        Fly(300, 20, 500, 500, 1, 4, MISSION_INTERCEPT).speed = 500;
        Fly(1, 30, 500, 500, 0, 4, MISSION_BOMBING).speed = 200;
        for (int32_t f : {300, 1}) {
            ForEachChainPlane(f, [&](int32_t, Plane& p) {
                p.devices[0] = 50;
                p.deviceCounts[0] = 4;
                gPilot[p.pilot].skill = 90;
                gPilot[p.pilot].fatigue = 0;
            });
            CalcFlightBestSkill(f);
        }
    }
};

enum Outcome { kAttacks, kBreaksOff, kClimbs };

// Draws in order: Random(50) speed gap [Random(500) against S_A], Random(a / 20 + 1) height,
// [night fighter Random(400), Random(S_A)], [straggler RandomFrom1(3)], RandomFrom1(3) numbers,
// Random(X) against Random(S_A + 1) closing, Random(A's speed) positioning [Random(Y), Random(S_A + 1)
// bounce]. X = (disruption + 20) x 20 + (200 - 500) + 100 + dz = 200 at the same height.
// After the approach, Draw(5) starts the morale check (scripted 0: the attack goes on).
TEST_F(FiringPositionRulesTest, TheApproach) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
        Outcome outcome;
        uint16_t climbTo;
    };
    const Case cases[] = {
        {"plain attack", [] {}, {0, 0, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"target faster by 51: Random(500) 91 above S_A breaks off", [] { gPlaneType[3].speed = 551; }, {0, 91},
         {50, 500}, kBreaksOff, 0},
        {"target faster by 51: Random(500) 90 goes on", [] { gPlaneType[3].speed = 551; },
         {0, 90, 0, 0, 0, 0, 499, 0, 0, 0}, {50, 500, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"target faster by 50: no second draw", [] { gPlaneType[3].speed = 550; }, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"night fighter by day: Random(400) 90 above Random(90) 89", [] { gPlaneType[4].planeClass = CLASS_NIGHT_FIGHTER; },
         {0, 0, 90, 89}, {50, 501, 400, 90}, kBreaksOff, 0},
        {"night fighter by day: Random(400) 89 not above 89", [] { gPlaneType[4].planeClass = CLASS_NIGHT_FIGHTER; },
         {0, 0, 89, 89, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 400, 90, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"a straggler of 2 below RandomFrom1(3) + 1 = 3: S_A x 10", [] {
             gFlight[1].straggler = 1;
             gFlight[1].planeCount = 2;
         },
         {0, 0, 1, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 200, 901, 500, 3}, kAttacks, 0},
        {"a straggler of 3 is not below 3", [] {
             gFlight[1].straggler = 1;
             gFlight[1].planeCount = 3;
         },
         {0, 0, 1, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 3, 200, 91, 500, 4}, kAttacks, 0},
        {"two planes below RandomFrom1(3) 3 break off", [] { gFlight[300].planeCount = 2; }, {0, 0, 2}, {50, 501, 3},
         kBreaksOff, 0},
        {"disruption 5: X = 25 x 20 - 300 + 100", [] { gFlight[300].disruption = 5; gFlight[1].disruption = 5; },
         {0, 0, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 300, 91, 500, 5}, kAttacks, 0},
        {"target 400 ft above: h 104, dz 16 x 10", [] { gFlight[1].altitude = 10400; },
         {0, 0, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 364, 91, 500, 5}, kAttacks, 0},
        {"target 600 ft below: h 94, dz 24", [] { gFlight[1].altitude = 9400; }, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 218, 91, 500, 5}, kAttacks, 0},
        {"failing to close (type speed 499) breaks off", [] { gPlaneType[4].speed = 499; }, {0, 0, 0, 91, 90},
         {50, 501, 3, 200, 91}, kBreaksOff, 0},
        {"closing at Random(X) = Random(S_A + 1) goes on", [] { gPlaneType[4].speed = 499; },
         {0, 0, 0, 90, 90, 499, 0, 0, 0}, {50, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"a sweep failing to close climbs after the target", [] {
             gPlaneType[4].speed = 499;
             gFlight[300].missionType = MISSION_SWEEP;
         },
         {0, 0, 0, 91, 90}, {50, 501, 3, 200, 91}, kClimbs, 10500},
        {"failing to close on a recon flight goes on", [] {
             gPlaneType[4].speed = 499;
             gFlight[1].missionType = MISSION_RECON;
         },
         {0, 0, 0, 91, 90, 499, 0, 0, 0}, {50, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        {"failing to close at type speed 500 goes on", [] {}, {0, 0, 0, 91, 90, 499, 0, 0, 0},
         {50, 501, 3, 200, 91, 500, 5}, kAttacks, 0},
        // Not faster than B's 450: the bounce, Y = 100 + 2 x (10 x 20 - 50) = 400 (X = 450).
        {"bounce doctrine, Random(Y) 91 above 90: the defender climbs 2000 above", [] {
             gFlight[1].speed = 450;
             gFlight[300].attackDoctrine = 2;
         },
         {0, 0, 0, 0, 0, 450, 91, 90}, {50, 501, 3, 450, 91, 500, 400, 91}, kClimbs, 12000},
        {"bounce doctrine, Random(Y) 90 not above 90 attacks", [] {
             gFlight[1].speed = 450;
             gFlight[300].attackDoctrine = 4;
         },
         {0, 0, 0, 0, 0, 450, 90, 90, 0, 0, 0}, {50, 501, 3, 450, 91, 500, 400, 91, 5}, kAttacks, 0},
        {"faster than B: Random(500) 451 above 450, no bounce draw", [] {
             gFlight[1].speed = 450;
             gFlight[300].attackDoctrine = 2;
         },
         {0, 0, 0, 0, 0, 451, 0, 0, 0}, {50, 501, 3, 450, 91, 500, 5}, kAttacks, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        Script(c.script);
        AirAttack(300, 1);
        std::vector<uint32_t> b = Bounds();
        if (c.outcome == kAttacks && b.size() > c.bounds.size()) b.resize(c.bounds.size());
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
        const Flight& a = gFlight[300];
        EXPECT_EQ(a.attacksThisMinute > 0, c.outcome == kAttacks) << c.name;
        EXPECT_EQ(a.orderedAltitude, c.outcome == kClimbs ? c.climbTo : 10000) << c.name;
        if (c.outcome == kClimbs && a.missionType == MISSION_SWEEP) {
            EXPECT_EQ(a.leader, 1) << c.name;
            EXPECT_EQ(a.taskDone, 1) << c.name;
        }
    }
}

// At night (no cloud, visibility 0 < 200) the attacker closes at once on a target of detection
// above 3, or above 1 when its own is 0, or with more planes than Random(3) and Random(100) < S_A;
// otherwise it goes through the approach and, having closed, attacks without the positioning draw.
// An escort with dz above 40 by day tries the bounce as well.
TEST_F(FiringPositionRulesTest, TheNightClosingAndTheEscortsBounce) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
        uint16_t orderedAltitude;
    };
    const Case cases[] = {
        {"night: detection 4, the hunter's 1", [] {
             gFlight[1].detection = 4;
             gFlight[300].detection = 1;
         },
         {0, 0, 0, 0, 0}, {50, 501, 5}, 10000},
        {"night: detection 2 and the hunter's 0", [] { gFlight[1].detection = 2; }, {0, 0, 0, 0, 0}, {50, 501, 5},
         10000},
        {"night: 4 planes above Random(3) 0 and Random(100) 89 below 90", [] {
             gFlight[1].detection = 2;
             gFlight[300].detection = 1;
         },
         {0, 0, 0, 89, 0, 0, 0}, {50, 501, 3, 100, 5}, 10000},
        {"night: Random(100) 90 goes through the approach", [] {
             gFlight[1].detection = 2;
             gFlight[300].detection = 1;
         },
         {0, 0, 0, 90, 0, 0, 0, 0, 0, 0}, {50, 501, 3, 100, 3, 200, 91, 5}, 10000},
        {"night: 2 planes not above Random(3) 2", [] {
             gFlight[1].detection = 2;
             gFlight[300].detection = 1;
             gFlight[300].planeCount = 2;
         },
         {0, 0, 2, 0, 0, 0, 0, 0, 0}, {50, 501, 3, 3, 200, 91, 5}, 10000},
        // By day, B at 8,800 ft and speed 450: dz 48, X = 400 - 50 + 88 + 48, Y = 88 + 300 + 48.
        {"escort, dz 48: a failed bounce climbs the defender 2000 above", [] {
             gDaylight = 100;
             gFlight[1].altitude = 8800;
             gFlight[1].speed = 450;
             gFlight[300].missionType = MISSION_CLOSE_ESCORT;
         },
         {0, 0, 0, 0, 0, 0, 91, 90}, {50, 501, 3, 486, 91, 500, 436, 91}, 10800},
        {"escort, dz 41 (8,975 ft): the bounce", [] {
             gDaylight = 100;
             gFlight[1].altitude = 8975;
             gFlight[1].speed = 450;
             gFlight[300].missionType = MISSION_CLOSE_ESCORT;
         },
         {0, 0, 0, 0, 0, 0, 91, 90}, {50, 501, 3, 480, 91, 500, 430, 91}, 10975},
        {"escort, dz 40: no bounce", [] {
             gDaylight = 100;
             gFlight[1].altitude = 9000;
             gFlight[1].speed = 450;
             gFlight[300].missionType = MISSION_HIGH_ESCORT;
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 0}, {50, 501, 3, 480, 91, 500, 5}, 10000},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = 40;
        c.setup();
        Script(c.script);
        AirAttack(300, 1);
        std::vector<uint32_t> b = Bounds();
        if (b.size() > c.bounds.size()) b.resize(c.bounds.size());
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
        EXPECT_EQ(gFlight[300].orderedAltitude, c.orderedAltitude) << c.name;
    }
}

// A target more than a / 20 + Random(a / 20 + 1) above the attacker (at 10,000 ft: 500 + Random(501))
// is not attacked: a defender of doctrine 3 climbs to 200 above it, of doctrine 4 to 2000 above, any
// other breaks off.
TEST_F(FiringPositionRulesTest, AFarHigherTargetIsClimbedToByDoctrine) {
    struct Case {
        const char* name;
        uint16_t doctrine, side, bAltitude;
        uint32_t heightDraw;
        uint16_t orderedAltitude;
        bool attacks;
    };
    const Case cases[] = {
        {"501 above a draw of 0, doctrine 3: 200 above it", 3, 1, 10501, 0, 10701, false},
        {"501 above, doctrine 4: 2000 above it", 4, 1, 10501, 0, 12501, false},
        {"501 above, doctrine 0: breaks off", 0, 1, 10501, 0, 10000, false},
        {"501 above, an attacker of doctrine 4: breaks off", 4, 0, 10501, 0, 10000, false},
        {"1000 above a draw of 500: goes on", 4, 1, 11000, 500, 10000, true},
        {"1001 above a draw of 500, doctrine 4", 4, 1, 11001, 500, 13001, false},
        {"500 above a draw of 0: goes on", 3, 1, 10500, 0, 10000, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gFlight[300].attackDoctrine = c.doctrine;
        gFlightPos[300].side = c.side;
        gFlight[1].altitude = c.bAltitude;
        Script({0, c.heightDraw, 0, 0, 0, 499, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        AirAttack(300, 1);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min<size_t>(b.size(), 2));
        EXPECT_EQ(Show(b), "50 501 ") << c.name;
        EXPECT_EQ(gFlight[300].orderedAltitude, c.orderedAltitude) << c.name;
        EXPECT_EQ(gFlight[300].attacksThisMinute > 0, c.attacks) << c.name;
    }
}

// The cloud between them, K the cover at the attacker (20 here): V = K / 2 with both below the
// layer's base, 2K with both above its top (base + zone cover x 100), 20K with the attacker below it
// and the target at or above its top, with the attacker at or above the top, or the target below
// the base, else 10K. V adds to the closing draw X (200 at the same height, as above); at night it
// blocks the shortcut from 200 on.
TEST_F(FiringPositionRulesTest, TheCloudBetweenThemInTheClosingDrawAndTheNightShortcut) {
    struct Case {
        const char* name;
        int16_t daylight, cloudBase, zoneCover, cover;
        uint16_t bAltitude;
        uint8_t detection;
        std::vector<uint32_t> script, bounds;
    };
    const Case cases[] = {
        {"both below the base: K / 2", 100, 12000, 50, 20, 10000, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 210, 91, 500, 5}},
        {"both at the base: in the layer, 10K", 100, 10000, 50, 20, 10000, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 400, 91, 500, 5}},
        {"both above the top: 2K", 100, 4000, 50, 20, 10000, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 240, 91, 500, 5}},
        {"both in the layer: 10K", 100, 8000, 50, 20, 10000, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 400, 91, 500, 5}},
        {"the attacker at the top: 20K", 100, 5000, 50, 20, 10000, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 600, 91, 500, 5}},
        {"the target 600 ft below the base: 20K", 100, 9500, 50, 20, 9400, 0, {0, 0, 0, 0, 0, 499, 0, 0, 0},
         {50, 501, 3, 618, 91, 500, 5}},
        {"the attacker below the base, the target at the top: 20K", 100, 10200, 2, 20, 10400, 0,
         {0, 0, 0, 0, 0, 499, 0, 0, 0}, {50, 501, 3, 764, 91, 500, 5}},
        {"night, in the layer with K 19: V 190 closes at once", 40, 8000, 50, 19, 10000, 4, {0, 0, 0, 0, 0},
         {50, 501, 5}},
        {"night, in the layer with K 20: V 200 goes through the approach", 40, 8000, 50, 20, 10000, 4,
         {0, 0, 0, 0, 0, 0, 0, 0}, {50, 501, 3, 400, 91, 5}},
    };
    for (const Case& c : cases) {
        SetUp();
        gDaylight = c.daylight;
        const int32_t zone = GetWeatherZone(500, 500);
        ASSERT_GE(zone, 0);
        gZoneCloudBase[zone] = c.cloudBase;
        gZoneCloudCover[zone] = c.zoneCover;
        CloudCellAt(zone, 519, 500, c.cover); // 19 cells off, alone: its own cover at the attacker
        ASSERT_EQ(GetCloudCover(500, 500), c.cover) << c.name;
        gFlight[1].altitude = c.bAltitude;
        gFlight[1].detection = c.detection;
        Script(c.script);
        AirAttack(300, 1);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min(b.size(), c.bounds.size()));
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
    }
}

// The night fighter's test by day holds from daylight 50; a sweep that fails to close climbs after
// its target only when its ordered altitude is above 1000 ft (else it just breaks off).
TEST_F(FiringPositionRulesTest, TheNightFighterAtDaylight50AndTheSweepsClimbAbove1000Feet) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
        uint16_t orderedAltitude;
    };
    const Case cases[] = {
        {"a night fighter at daylight 50: Random(400) 90 above Random(90) 89", [] {
             gDaylight = 50;
             gPlaneType[4].planeClass = CLASS_NIGHT_FIGHTER;
         },
         {0, 0, 90, 89}, {50, 501, 400, 90}, 10000},
        {"a sweep ordered to 1001 ft climbs after it", [] {
             gPlaneType[4].speed = 499;
             gFlight[300].missionType = MISSION_SWEEP;
             gFlight[300].orderedAltitude = 1001;
         },
         {0, 0, 0, 91, 90}, {50, 501, 3, 200, 91}, 10500},
        {"a sweep ordered to 1000 ft breaks off", [] {
             gPlaneType[4].speed = 499;
             gFlight[300].missionType = MISSION_SWEEP;
             gFlight[300].orderedAltitude = 1000;
         },
         {0, 0, 0, 91, 90}, {50, 501, 3, 200, 91}, 1000},
        // An attacker's sweep whose bounce fails (Y = 400 as above, B at speed 450).
        {"a sweep ordered to 1001 ft whose bounce fails climbs after it", [] {
             gFlightPos[300].side = 0;
             gFlight[300].missionType = MISSION_SWEEP;
             gFlight[300].orderedAltitude = 1001;
             gFlight[300].attackDoctrine = 2;
             gFlight[1].speed = 450;
         },
         {0, 0, 0, 0, 0, 450, 91, 90}, {50, 501, 3, 450, 91, 500, 400, 91}, 10500},
        {"a sweep ordered to 1000 ft whose bounce fails breaks off", [] {
             gFlightPos[300].side = 0;
             gFlight[300].missionType = MISSION_SWEEP;
             gFlight[300].orderedAltitude = 1000;
             gFlight[300].attackDoctrine = 2;
             gFlight[1].speed = 450;
         },
         {0, 0, 0, 0, 0, 450, 91, 90}, {50, 501, 3, 450, 91, 500, 400, 91}, 1000},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        Script(c.script);
        AirAttack(300, 1);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min(b.size(), c.bounds.size()));
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
        EXPECT_EQ(gFlight[300].attacksThisMinute, 0) << c.name;
        EXPECT_EQ(gFlight[300].orderedAltitude, c.orderedAltitude) << c.name;
    }
}

} // namespace
