// The minute in the air for one plane: the chance base by class and tick,
// weather strikes, mechanical trouble and the two crashes; and the break-off
// after a combat, each worked out by hand with the draws fixed.
#include <vector>

#include "game/sim/air/attrition.h"
#include "scripted_rules_fixture.h"

namespace {

class AttritionRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kUnit = 1, kType = 1;
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        World(CLASS_LEVEL_BOMBER);
    }
    // Every case starts from cleared tables: the minute walks every plane of the table.
    static void World(uint16_t planeClass) {
        ClearTestRecordTables();
        Type(kType, planeClass).durability = 40;
        BasedUnit(kUnit, kType, 0, 2600, 900, 900);
        gGroup[kUnit].morale = 100;
    }
    // One flying plane held back by its stream delay (no fuel or shortfall upkeep), pilot skill 50,
    // fatigue as given, in zones of the given cloud cover.
    Plane& Lone(int32_t altitude, int16_t cover, uint8_t fatigue = 0) {
        for (int32_t z = 0; z < 6; ++z)
            gZoneCloudCover[z] = cover;
        Flight& f = Fly(1, kUnit, 100, 100);
        f.altitude = f.orderedAltitude = static_cast<uint16_t>(altitude);
        f.moveDelay = 5;
        f.minutesAloft = 100;
        Plane& p = gPlane[f.firstPlane];
        gPilot[p.pilot].fatigue = fatigue;
        return p;
    }
    static std::vector<uint32_t> Head(size_t n) {
        std::vector<uint32_t> b = Bounds();
        if (b.size() > n) b.resize(n);
        return b;
    }
};

// N = 3000 (6000 for level bombers) / the tick factor (1, 2 for 2-3 minutes, 3 for 4-7, 4 for 8-9):
// in a zone of cover 80 the storm test draws Random(N) first.
TEST_F(AttritionRulesTest, ChanceBaseByClassAndTick) {
    struct Case {
        uint16_t planeClass;
        int16_t timeStep;
        uint32_t n;
    };
    const Case cases[] = {
        {CLASS_LEVEL_BOMBER, 1, 6000}, {CLASS_LEVEL_BOMBER, 2, 3000}, {CLASS_LEVEL_BOMBER, 3, 3000},
        {CLASS_LEVEL_BOMBER, 4, 2000}, {CLASS_LEVEL_BOMBER, 7, 2000}, {CLASS_LEVEL_BOMBER, 8, 1500},
        {CLASS_LEVEL_BOMBER, 9, 1500}, {CLASS_FIGHTER, 1, 3000},      {CLASS_FIGHTER, 2, 1500},
        {CLASS_DIVE_BOMBER, 4, 1000},  {CLASS_FIGHTER, 8, 750},
    };
    for (const Case& c : cases) {
        World(c.planeClass);
        gTimeStep = c.timeStep;
        Lone(10000, 80);
        // Fatigue draws, night-and-low draw, storm draw fails, the high-flying draw fails, mechanical
        // trouble fails on morale, low crash fails on altitude.
        Script({999, 0, 0, 5999, 17999, 0, 0});
        AirborneMinute();
        const std::vector<uint32_t> expected = {1000, 100, 50, c.n, 18000, 50, 1000};
        EXPECT_EQ(Bounds(), expected) << "class " << c.planeClass << " tick " << c.timeStep << ": "
                                      << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Weather strikes when (cover > 70 and Random(N) < cover - 70) or (altitude > 27000 + Random(18000) and
// Random(N) < cover + 15); it harms only above 10000 + Random(10000): damage + 1, the attacker's flight
// 100 ft lower, and fuel to a third of the type's (120 / 3 = 40) when Random(50) < damage or
// Random(50) > morale.
TEST_F(AttritionRulesTest, WeatherStrikesByCoverAndAltitude) {
    struct Case {
        const char* name;
        int32_t altitude;
        int16_t cover;
        int16_t morale;
        std::vector<uint32_t> script;
        int32_t damage, fuel, altitudeAfter;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"storm: draw below cover - 70", 15000, 80, 100, {999, 0, 0, 9, 4999, 0, 0, 0}, 1, 40, 14900,
         {1000, 100, 50, 6000, 10000, 50}},
        {"storm draw at cover - 70", 15000, 80, 100, {999, 0, 0, 10, 17999, 0, 0}, 0, 120, 15000,
         {1000, 100, 50, 6000, 18000, 50, 1000}},
        {"cover 70 makes no storm", 15000, 70, 100, {999, 0, 0, 17999, 0, 0}, 0, 120, 15000,
         {1000, 100, 50, 18000, 50, 1000}},
        {"struck but not above 10000 + draw", 15000, 80, 100, {999, 0, 0, 9, 5000, 0, 0}, 0, 120, 15000,
         {1000, 100, 50, 6000, 10000, 50, 1000}},
        {"high flying in clear sky: draw below 15", 30000, 0, 100, {999, 0, 0, 2999, 14, 0, 0, 0, 0}, 1, 40,
         29900, {1000, 100, 50, 18000, 6000, 10000, 50}},
        {"high flying: draw at 15", 30000, 0, 100, {999, 0, 0, 2999, 15, 0, 0}, 0, 120, 30000,
         {1000, 100, 50, 18000, 6000, 50, 1000}},
        {"high flying: not above 27000 + draw", 30000, 0, 100, {999, 0, 0, 3000, 0, 0}, 0, 120, 30000,
         {1000, 100, 50, 18000, 50, 1000}},
        {"fuel kept: damage draw and morale draw fail", 15000, 80, 40, {999, 0, 0, 9, 0, 1, 40, 0, 0}, 1, 120,
         14900, {1000, 100, 50, 6000, 10000, 50, 50, 50}},
        {"fuel lost on Random(50) above morale", 15000, 80, 40, {999, 0, 0, 9, 0, 1, 41, 0, 0}, 1, 40, 14900,
         {1000, 100, 50, 6000, 10000, 50, 50, 50}},
    };
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gGroup[kUnit].morale = c.morale;
        Plane& p = Lone(c.altitude, c.cover);
        p.fuel = 120;
        Script(c.script);
        AirborneMinute();
        EXPECT_EQ(p.damage, c.damage) << c.name;
        EXPECT_EQ(p.fuel, static_cast<uint32_t>(c.fuel)) << c.name;
        EXPECT_EQ(gFlight[1].altitude, c.altitudeAfter) << c.name;
        EXPECT_EQ(gFlight[1].orderedAltitude, c.altitudeAfter) << c.name;
        EXPECT_EQ(Head(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Mechanical trouble: Random(50) > morale, Random(60) > minutes aloft (above 0), no straggler,
// Random(N) < Random(fuel), Random(N) < fatigue and Random(125) > skill: damage + 1, fuel a third.
TEST_F(AttritionRulesTest, MechanicalTroubleEarlyInAFlight) {
    struct Case {
        const char* name;
        std::vector<uint32_t> tail; // from the mechanical draws on
        int32_t damage;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"every draw passes", {41, 11, 0, 1, 4, 51, 0}, 1, {50, 60, 6000, 120, 6000, 125, 1000}},
        {"morale draw at the morale", {40, 0}, 0, {50, 1000}},
        {"minutes draw at the minutes aloft", {41, 10, 0}, 0, {50, 60, 1000}},
        {"fuel draw not above", {41, 11, 1, 1, 0}, 0, {50, 60, 6000, 120, 1000}},
        {"fatigue draw at the fatigue", {41, 11, 0, 1, 5, 0}, 0, {50, 60, 6000, 120, 6000, 1000}},
        {"skill draw at the skill", {41, 11, 0, 1, 4, 50, 0}, 0, {50, 60, 6000, 120, 6000, 125, 1000}},
    };
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gGroup[kUnit].morale = 40;
        Plane& p = Lone(10000, 0, 5);
        p.fuel = 120;
        gFlight[1].minutesAloft = 10;
        std::vector<uint32_t> script = {999, 0, 0, 17999};
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        Script(script);
        AirborneMinute();
        EXPECT_EQ(p.damage, c.damage) << c.name;
        EXPECT_EQ(p.fuel, c.damage == 1 ? 40u : 120u) << c.name;
        std::vector<uint32_t> expected = {1000, 100, 50, 18000};
        expected.insert(expected.end(), c.bounds.begin(), c.bounds.end());
        EXPECT_EQ(Head(expected.size()), expected) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
    // A straggler, or a flight not yet aloft, never has the trouble.
    for (const bool straggler : {true, false}) {
        World(CLASS_LEVEL_BOMBER);
        gGroup[kUnit].morale = 40;
        Plane& p = Lone(10000, 0, 5);
        gFlight[1].minutesAloft = straggler ? 10 : 0;
        gFlight[1].straggler = straggler ? 1 : 0;
        Script({999, 0, 0, 17999, 41, 0, 0, 1, 4, 51, 0});
        AirborneMinute();
        EXPECT_EQ(p.damage, 0) << straggler;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A plane damaged past half its durability (40 / 2 = 20) crashes when Random(N) < its damage; a low
// plane crashes when RandomFrom1(1000) > altitude, Random(60) > daylight, Random(1000) < cover + 50,
// Random(4 x altitude) < Random(fatigue x tick factor) and Random(125) > skill.
TEST_F(AttritionRulesTest, DamagedAndLowCrashes) {
    struct Case {
        const char* name;
        int32_t altitude;
        uint8_t damage;
        int16_t daylight;
        std::vector<uint32_t> script;
        bool crashed;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"damage 21: draw below", 10000, 21, 100, {999, 0, 0, 17999, 0, 20, 0}, true, {1000, 100, 50, 18000, 50, 6000}},
        {"damage 21: draw at the damage", 10000, 21, 100, {999, 0, 0, 17999, 0, 21, 0}, false,
         {1000, 100, 50, 18000, 50, 6000, 1000}},
        {"damage 20: no test", 10000, 20, 100, {999, 0, 0, 17999, 0, 0}, false, {1000, 100, 50, 18000, 50, 1000}},
        {"low crash", 900, 0, 49, {0, 0, 0, 17999, 0, 900, 50, 49, 0, 1, 51}, true,
         {1000, 100, 50, 18000, 50, 1000, 60, 1000, 3600, 10, 125}},
        {"low: altitude draw at the altitude", 900, 0, 49, {999, 0, 0, 17999, 0, 899}, false,
         {1000, 100, 50, 18000, 50, 1000}},
        {"low: daylight draw at the daylight", 900, 0, 49, {0, 0, 0, 17999, 0, 900, 49}, false,
         {1000, 100, 50, 18000, 50, 1000, 60}},
        {"low: cloud draw at cover + 50", 900, 0, 49, {0, 0, 0, 17999, 0, 900, 50, 50}, false,
         {1000, 100, 50, 18000, 50, 1000, 60, 1000}},
        {"low: fatigue draw not above", 900, 0, 49, {0, 0, 0, 17999, 0, 900, 50, 49, 1, 1}, false,
         {1000, 100, 50, 18000, 50, 1000, 60, 1000, 3600, 10}},
        {"low: skill draw at the skill", 900, 0, 49, {0, 0, 0, 17999, 0, 900, 50, 49, 0, 1, 50}, false,
         {1000, 100, 50, 18000, 50, 1000, 60, 1000, 3600, 10, 125}},
    };
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gDaylight = c.daylight;
        Plane& p = Lone(c.altitude, 0, 10);
        p.damage = c.damage;
        const int32_t index = gFlight[1].firstPlane;
        Script(c.script);
        AirborneMinute();
        EXPECT_EQ(gPlane[index].status == PLANE_FREE, c.crashed) << c.name;
        EXPECT_EQ(Head(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// By day, for 2 or more losses (x4 for an attacker's bombers in the 1940/41 game, / 4 from 1943):
// Random(planes + 1) < losses, not returning, task not done and Random(60) > morale turn the flight
// back; the unit loses 5 morale, a turning bomber unit 10.
TEST_F(AttritionRulesTest, BreakOffAfterLosses) {
    struct Case {
        const char* name;
        int16_t daylight;
        int16_t side;
        uint16_t mission;
        int32_t game;
        int32_t losses;
        std::vector<uint32_t> script;
        int32_t moraleAfter;
        std::vector<uint32_t> bounds;
    };
    // Ten planes, morale 50.
    const Case cases[] = {
        {"defender breaks off", 50, 1, MISSION_INTERCEPT, 0, 2, {1, 51}, 45, {11, 60}},
        {"not at daylight 49", 49, 1, MISSION_INTERCEPT, 0, 2, {1, 51}, 50, {}},
        {"one loss is not enough", 100, 1, MISSION_INTERCEPT, 0, 1, {1, 51}, 50, {}},
        {"planes draw at the losses", 100, 1, MISSION_INTERCEPT, 0, 2, {2, 51}, 50, {11}},
        {"morale draw at the morale", 100, 1, MISSION_INTERCEPT, 0, 2, {1, 50}, 50, {11, 60}},
        {"early bombers: losses x 4", 100, 0, MISSION_BOMBING, 0, 2, {7, 51}, 40, {11, 60}},
        {"early bombers: draw at losses x 4", 100, 0, MISSION_BOMBING, 0, 2, {8, 51}, 50, {11}},
        {"late bombers: losses / 4", 100, 0, MISSION_BOMBING, 1, 11, {1, 51}, 40, {11, 60}},
        {"late bombers: draw at losses / 4", 100, 0, MISSION_BOMBING, 1, 11, {2, 51}, 50, {11}},
        {"attacker fighters: losses as they are", 100, 0, MISSION_SWEEP, 1, 2, {1, 51}, 45, {11, 60}},
        {"returning flight never", 100, 1, MISSION_RETURNING, 0, 2, {1, 51}, 50, {11}},
    };
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gDaylight = c.daylight;
        gGameSelect = c.game;
        gGroup[kUnit].morale = 50;
        Flight& f = Fly(1, kUnit, 100, 100, c.side, 10, c.mission);
        Script(c.script);
        BreakOffCheck(1, c.losses);
        EXPECT_EQ(gGroup[kUnit].morale, c.moraleAfter) << c.name;
        EXPECT_EQ(Head(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        if (c.moraleAfter == 50) {
            EXPECT_EQ(f.missionType, c.mission) << c.name;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
    // A flight whose task is done never turns back.
    World(CLASS_LEVEL_BOMBER);
    gDaylight = 100;
    gGroup[kUnit].morale = 50;
    Flight& f = Fly(1, kUnit, 100, 100, 1, 10, MISSION_INTERCEPT);
    f.taskDone = 1;
    Script({1, 51});
    BreakOffCheck(1, 2);
    EXPECT_EQ(gGroup[kUnit].morale, 50);
}


// A plane counts as badly damaged at a quarter of its durability (40: damage 10), and at night
// (daylight below 50) from damage 3; a lone plane so counted turns its flight home.
TEST_F(AttritionRulesTest, BadlyDamagedFromAQuarterOfTheDurabilityOrAboveTwoAtNight) {
    struct Case {
        uint8_t damage;
        int16_t daylight;
        bool counted;
    };
    const Case cases[] = {{10, 100, true}, {9, 100, false}, {9, 50, false}, {3, 49, true}, {2, 49, false}};
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gDaylight = c.daylight;
        Plane& p = Lone(10000, 0);
        p.damage = c.damage;
        p.fuel = 5000;
        Flight& f = gFlight[1];
        f.moveDelay = -1;
        Script({999, 0, 0, 17999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        AirborneMinute();
        EXPECT_EQ(f.damagedCount, c.counted ? 1 : 0) << int(c.damage) << " at daylight " << c.daylight;
        EXPECT_EQ(f.taskDone, c.counted ? 1 : 0) << int(c.damage) << " at daylight " << c.daylight;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A storm needs a cover above 70: at 71 only a Random(N) of 0 is below cover - 70.
TEST_F(AttritionRulesTest, AStormFromACoverOf71) {
    struct Case {
        const char* name;
        std::vector<uint32_t> script;
        int32_t damage;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"Random(6000) 0 below 1: struck", {999, 0, 0, 0, 4999, 0, 0, 0}, 1, {1000, 100, 50, 6000, 10000, 50}},
        {"Random(6000) 1 not below 1", {999, 0, 0, 1, 17999, 0, 0}, 0, {1000, 100, 50, 6000, 18000, 50, 1000}},
    };
    for (const Case& c : cases) {
        World(CLASS_LEVEL_BOMBER);
        gGroup[kUnit].morale = 100;
        Plane& p = Lone(15000, 71);
        p.fuel = 120;
        Script(c.script);
        AirborneMinute();
        EXPECT_EQ(p.damage, c.damage) << c.name;
        EXPECT_EQ(Head(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
