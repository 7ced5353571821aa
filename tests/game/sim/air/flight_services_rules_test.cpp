// A flight's best skill: the largest (100 - fatigue / 4) x skill / 100 over the pilots of its
// flying planes, worked out by hand.
#include <vector>

#include "air_fixture.h"
#include "scripted_draws.h"

namespace {

class FlightServicesRulesTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        Type(1, CLASS_FIGHTER, 300, 350);
        BasedUnit(1, 1, 1, 100, 200, 200);
    }
};

TEST_F(FlightServicesRulesTest, BestSkillLessAQuarterOfTheFatigueInPerCent) {
    struct Case {
        const char* name;
        std::vector<int32_t> skill, fatigue;
        int32_t best;
    };
    const Case cases[] = {
        {"skill 80, fatigue 40", {80}, {40}, (100 - 10) * 80 / 100},
        {"skill 80, fatigue 3", {80}, {3}, 80},
        {"skill 80, fatigue 4", {80}, {4}, 99 * 80 / 100},
        {"the fresher of two", {80, 70}, {100, 0}, 70},
    };
    for (const Case& c : cases) {
        const int32_t n = static_cast<int32_t>(c.skill.size());
        Flight& f = Fly(1, 1, 150, 150, 1, n);
        int32_t p = f.firstPlane;
        for (int32_t k = 0; k < n; ++k) {
            gPilot[gPlane[p].pilot].skill = static_cast<decltype(gPilot[0].skill)>(c.skill[k]);
            gPilot[gPlane[p].pilot].fatigue = static_cast<decltype(gPilot[0].fatigue)>(c.fatigue[k]);
            p = gPlane[p].nextPlane;
        }
        EXPECT_EQ(CalcFlightBestSkill(1), c.best) << c.name;
        EXPECT_EQ(f.bestSkill, c.best) << c.name;
    }
}

// A defender fighter flight of 4 (type speed 360, climb 5000, ceiling 30,000 ft) at (200, 200) and
// 10,000 ft by day picks an enemy to attack: reach = (360 - Random(120)) / 60 + the step factor (1 at
// step 1, 2 at 2 and 3, 3 at 4 to 7), candidates less than reach off in x and y; none when Random(200)
// < its disruption. Below or level, one more than 1000 ft beyond the nearest is dropped; above, the
// same among those above, and all more than 1000 ft above when one flies level. Weights: a fighter's
// planes not yet engaged x 6 on close escort, x 3 for doctrines 1 and 2; other classes x 3 for
// doctrines 3 and 4. Random(total) walks the candidates: the first whose running sum exceeds it.
TEST_F(FlightServicesRulesTest, AFighterFlightPicksItsTargetByReachBandAndWeight) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script;
        int32_t target;
        std::vector<uint32_t> bounds;
    };
    // Four bombers (or n fighters) of the attacker at dx cells east.
    static auto enemy = [](int32_t i, int32_t dx, uint16_t altitude, int32_t group = 2, int32_t n = 4) -> Flight& {
        Flight& e = Fly(i, group, 200 + dx, 200, 0, n);
        e.altitude = altitude;
        return e;
    };
    const Case cases[] = {
        {"dx 6, Random(120) 0: reach 7", [] { enemy(1, 6, 10000); }, {0, 0, 0}, 1, {120, 200, 4}},
        {"dx 6, Random(120) 1: reach 6", [] { enemy(1, 6, 10000); }, {1, 0}, -1, {120, 200, 1}},
        {"step 4: reach 6 + 3 takes dx 8", [] {
             gTimeStep = 4;
             enemy(1, 8, 10000);
         },
         {0, 0, 0}, 1, {120, 200, 4}},
        {"step 3: reach 6 + 2 does not", [] {
             gTimeStep = 3;
             enemy(1, 8, 10000);
         },
         {0, 0}, -1, {120, 200, 1}},
        {"disruption 50, Random(200) 49: no attack", [] {
             gFlight[300].disruption = 50;
             enemy(1, 1, 10000);
         },
         {0, 49}, -1, {120, 200}},
        {"disruption 50, Random(200) 50", [] {
             gFlight[300].disruption = 50;
             enemy(1, 1, 10000);
         },
         {0, 50, 0}, 1, {120, 200, 4}},
        {"6000 ft below", [] { enemy(1, 1, 4000); }, {0, 0, 0}, 1, {120, 200, 4}},
        {"6001 ft below", [] { enemy(1, 1, 3999); }, {0, 0}, -1, {120, 200, 1}},
        {"4999 ft above, less than the climb", [] { enemy(1, 1, 14999); }, {0, 0, 0}, 1, {120, 200, 4}},
        {"5000 ft above, the climb", [] { enemy(1, 1, 15000); }, {0, 0}, -1, {120, 200, 1}},
        {"below: 2001 beyond the nearest is dropped", [] {
             enemy(1, 1, 9000);
             enemy(2, 1, 7999);
         },
         {0, 0, 3}, 1, {120, 200, 4}},
        {"below: 2000 beyond is kept, Random(8) 4 takes the second", [] {
             enemy(1, 1, 9000);
             enemy(2, 1, 8000);
         },
         {0, 0, 4}, 2, {120, 200, 8}},
        {"below: Random(8) 3 takes the first", [] {
             enemy(1, 1, 9000);
             enemy(2, 1, 8000);
         },
         {0, 0, 3}, 1, {120, 200, 8}},
        {"above: 1001 beyond the nearest is dropped", [] {
             enemy(1, 1, 10500);
             enemy(2, 1, 11501);
         },
         {0, 0, 0}, 1, {120, 200, 4}},
        {"above: 1000 beyond is kept", [] {
             enemy(1, 1, 10500);
             enemy(2, 1, 11500);
         },
         {0, 0, 0}, 1, {120, 200, 8}},
        {"one level: 1001 above is dropped", [] {
             enemy(1, 1, 10000);
             enemy(2, 1, 11001);
         },
         {0, 0, 0}, 1, {120, 200, 4}},
        {"one level: 1000 above is kept", [] {
             enemy(1, 1, 10000);
             enemy(2, 1, 11000);
         },
         {0, 0, 0}, 1, {120, 200, 8}},
        {"one bomber of four engaged: 3", [] { enemy(1, 1, 10000).attacksThisMinute = 1; }, {0, 0, 0}, 1,
         {120, 200, 3}},
        {"bombers, doctrine 3: x 3", [] {
             gFlight[300].attackDoctrine = 3;
             enemy(1, 1, 10000);
         },
         {0, 0, 0}, 1, {120, 200, 12}},
        {"bombers, doctrine 4: x 3", [] {
             gFlight[300].attackDoctrine = 4;
             enemy(1, 1, 10000);
         },
         {0, 0, 0}, 1, {120, 200, 12}},
        {"bombers, doctrine 1: x 1", [] {
             gFlight[300].attackDoctrine = 1;
             enemy(1, 1, 10000);
         },
         {0, 0, 0}, 1, {120, 200, 4}},
        {"two fighters: 2", [] { enemy(1, 1, 10000, 3, 2); }, {0, 0, 0}, 1, {120, 200, 2}},
        {"two fighters on close escort: x 6", [] { enemy(1, 1, 10000, 3, 2).missionType = MISSION_CLOSE_ESCORT; },
         {0, 0, 0}, 1, {120, 200, 12}},
        {"two fighters, doctrine 1: x 3", [] {
             gFlight[300].attackDoctrine = 1;
             enemy(1, 1, 10000, 3, 2);
         },
         {0, 0, 0}, 1, {120, 200, 6}},
        {"two fighters, doctrine 2: x 3", [] {
             gFlight[300].attackDoctrine = 2;
             enemy(1, 1, 10000, 3, 2);
         },
         {0, 0, 0}, 1, {120, 200, 6}},
        {"two fighters, doctrine 3: x 1", [] {
             gFlight[300].attackDoctrine = 3;
             enemy(1, 1, 10000, 3, 2);
         },
         {0, 0, 0}, 1, {120, 200, 2}},
        {"two fighter-bombers bombing, doctrine 3: x 3", [] {
             gPlaneType[3].planeClass = CLASS_FIGHTER_BOMBER;
             gFlight[300].attackDoctrine = 3;
             enemy(1, 1, 10000, 3, 2).missionType = MISSION_BOMBING;
         },
         {0, 0, 0}, 1, {120, 200, 6}},
    };
    for (const Case& c : cases) {
        SetUp();
        PlaneType& t = gPlaneType[1];
        t.speed = 360;
        t.climb = 5000;
        t.maxAltitude = 30000;
        Type(2, CLASS_LEVEL_BOMBER, 200, 250);
        Type(3, CLASS_FIGHTER, 300, 350);
        BasedUnit(2, 2, 0, 101, 900, 900);
        BasedUnit(3, 3, 0, 102, 900, 950);
        Fly(300, 1, 200, 200, 1, 4, MISSION_INTERCEPT).altitude = 10000;
        gTimeStep = 1;
        c.setup();
        ScriptedDraws draws;
        ScriptedDraws::Script(c.script);
        EXPECT_EQ(ChooseAirCombatTarget(300), c.target) << c.name;
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.name;
    }
    gTimeStep = 1;
}

// The check runs from daylight 50: at 49 no flight draws or picks.
TEST_F(FlightServicesRulesTest, AFighterFlightPicksATargetFromDaylight50) {
    struct Case {
        int16_t daylight;
        int32_t target;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {{50, 1, {120, 200, 4}}, {49, -1, {}}};
    for (const Case& c : cases) {
        SetUp();
        Type(2, CLASS_LEVEL_BOMBER, 200, 250);
        BasedUnit(2, 2, 0, 101, 900, 900);
        Fly(300, 1, 200, 200, 1, 4, MISSION_INTERCEPT).altitude = 10000;
        Fly(1, 2, 201, 200, 0, 4).altitude = 10000;
        gDaylight = c.daylight;
        ScriptedDraws draws;
        ScriptedDraws::Script({0, 0, 0});
        EXPECT_EQ(ChooseAirCombatTarget(300), c.target) << c.daylight;
        EXPECT_EQ(ScriptedDraws::Bounds(), c.bounds) << c.daylight;
    }
    gDaylight = 100;
}

// An interception flight formed against a raider at 12,000 ft flies at the doctrine's margin (doctrine
// 0: 1000) above the raider's estimated altitude when that is above 9999, else above its true one;
// from 1943 at night (daylight below 50), against a raider not yet sighted, that x 1.25.
TEST_F(FlightServicesRulesTest, AnInterceptionFlightsOrderedAltitude) {
    struct Case {
        const char* name;
        uint16_t estimate;
        int16_t year, daylight;
        uint8_t detection;
        uint16_t ordered;
    };
    const Case cases[] = {
        {"an estimate of 9999", 9999, 40, 100, 2, 13000},
        {"an estimate of 10000", 10000, 40, 100, 2, 11000},
        {"1943 at night, unsighted: x 1.25", 8000, 43, 49, 1, 16250},
        {"1943 at night, sighted", 8000, 43, 49, 2, 13000},
        {"1943 at daylight 50", 8000, 43, 50, 1, 13000},
        {"1942 at night, unsighted", 8000, 42, 49, 1, 13000},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(2, CLASS_LEVEL_BOMBER, 200, 250);
        BasedUnit(2, 2, 0, 101, 900, 900);
        gYear = c.year;
        gDaylight = c.daylight;
        Flight& e = Fly(1, 2, 300, 300, 0, 1);
        e.altitude = 12000;
        e.estAltitude = c.estimate;
        e.detection = c.detection;
        for (int32_t i = 0; i < 3; ++i)
            PlaneOf(1, PLANE_READY, NewPilot(1));
        *PlanesByStatusRef(gGroup[1], PLANE_ASSIGNED) = 3;
        FormInterceptFlight(1, 1);
        EXPECT_EQ(gFlight[kFirstFreeFlight].orderedAltitude, c.ordered) << c.name;
    }
    gYear = 40;
    gDaylight = 100;
}

} // namespace
