// Night intruders near a defender's base attack a plane coming in to land: who is near enough,
// the chance of an attack, and its three bursts closing in.
#include <vector>

#include "game/sim/air/air_combat.h"
#include "game/sim/air/airfield_traffic.h"
#include "scripted_rules_fixture.h"

namespace {

constexpr int32_t kGun = 50;

class IntruderLandingRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Dev(kGun, DEV_GUN, 10, 5).accuracy = 1;
        Type(4, CLASS_FIGHTER, 300, 400).durability = 20;
        Type(6, CLASS_NIGHT_FIGHTER, 250, 350).durability = 30;
        BasedUnit(20, 4, 1, 1, 500, 520); // the defender landing at (500, 520)
        BasedUnit(40, 6, 0, 2, 900, 900); // the intruders
        Fly(300, 20, 500, 520, 1, 1, MISSION_RETURNING);
        Flight& i = Fly(100, 40, 505, 520, 0, 1, MISSION_NIGHT_INTRUDER);
        i.altitude = 3000;
        Plane& p = gPlane[i.firstPlane];
        p.devices[0] = kGun;
        p.deviceCounts[0] = 2;
        p.fuel = 101;
        gPilot[p.pilot].skill = 50;
        gPilot[p.pilot].fatigue = 0;
    }
    static int32_t Landing() { return gFlight[300].firstPlane; }
    static Plane& Intruder() { return gPlane[gFlight[100].firstPlane]; }
};

// Reach 5 + Random(time step + 7) against a distance of 5; an attack when Random(500) <
// Random(skill + 1); then the sound, and bursts at 3, 2 and 1 + Random(2): each volley misses
// (Random(accuracy 1 + 2 rounds) 0 against Random(5 x range)) and draws Random(2 x 20) for the tally.
TEST_F(IntruderLandingRulesTest, ReachChanceAndBursts) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
        bool attacks;
    };
    const std::vector<uint32_t> attack = {1, 10, 11, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}; // ranges 3, 3, 1
    const std::vector<uint32_t> bursts = {8, 500, 51, 11, 2, 3, 15, 40, 2, 3, 15, 40, 2, 3, 5, 40};
    const Case cases[] = {
        {"within reach 6, Random(500) 10 below Random(51) 11: attacks", [] {}, attack, bursts, true},
        {"reach 5 is not beyond a distance of 5", [] {}, {0}, {8}, false},
        {"Random(500) 11 not below 11", [] {}, {1, 11, 11}, {8, 500, 51}, false},
        {"a patrol attacks too", [] { gFlight[100].missionType = MISSION_PATROL; }, attack, bursts, true},
        {"an intercepting flight does not", [] { gFlight[100].missionType = MISSION_INTERCEPT; }, {1, 10, 11}, {},
         false},
        {"a defender flight does not", [] { gFlightPos[100].side = 1; }, {1, 10, 11}, {}, false},
        {"electronic warfare does not", [] { gPlaneType[6].planeClass = CLASS_ELECTRONIC_WARFARE; },
         {1, 10, 11}, {8, 500, 51}, false},
        {"a time step of 5 reaches with Random(12)", [] { gTimeStep = 5; }, {0}, {12}, false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        Script(c.script);
        IntruderAttackOnLanding(Landing());
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        EXPECT_EQ(gFlight[100].altitude, c.attacks ? 500 : 3000) << c.name;
        EXPECT_EQ(Intruder().fuel, c.attacks ? 90 : 101) << c.name << ": fuel x 0.9";
        EXPECT_NE(gPlane[Landing()].status, PLANE_FREE) << c.name;
    }
}

} // namespace
