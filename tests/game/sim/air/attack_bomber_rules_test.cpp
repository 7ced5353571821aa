// A fighter's attack on a bomber: the approach factors, the attacker's and the gunners' skill and
// the number of passes, worked out by hand with the draws fixed and read from the bounds drawn.
#include <algorithm>
#include <vector>

#include "game/sim/air/air_combat.h"
#include "scripted_rules_fixture.h"

namespace {

class AttackBomberRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        Type(4, CLASS_FIGHTER, 300, 500).durability = 20;
        Type(3, CLASS_LEVEL_BOMBER, 200, 250).durability = 20;
        BasedUnit(20, 4, 1, 1, 500, 520);
        BasedUnit(30, 3, 0, 2, 500, 900);
        Fly(300, 20, 500, 500, 1, 1, MISSION_INTERCEPT);
        Fly(1, 30, 500, 500, 0, 4, MISSION_BOMBING);
        for (int32_t f : {300, 1})
            ForEachChainPlane(f, [&](int32_t, Plane& p) {
                gPilot[p.pilot].skill = f == 300 ? 50 : 20;
                gPilot[p.pilot].fatigue = 0;
            });
    }
};

// By day, unarmed planes: the aspect (Random(1500) 0, Random(100) 0: from behind, weight 25), A's
// two experience draws, then S2 = 20 + 4 planes, the disruption draws, the speed test
// (Random(150) 100: 500 is not above 500), ten passes (weight 25 x 10 x 17 against S1 + 1),
// and return fire Random(10 x 17 x 25) against S2; when it fires, A's fatigue is drawn against.
// Each volley draws Random(2 x the target's durability) for the loss tally (unarmed, no damage).
// The pair Random(50) < Random(disruption + 1) is listed Random(50) first.
TEST_F(AttackBomberRulesTest, ApproachFactorsSkillsAndPasses) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
    };
    const Case cases[] = {
        {"return fire below S2 = 24", [] {}, {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 23, 0, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 4250, 51, 40, 4250, 40, 100}},
        {"return fire at S2 = 24 does not fire", [] {}, {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 24, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 4250, 51, 40, 4250, 50}},
        {"A faster than 400 + Random(150): S2 = 24 / 8", [] {}, {0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 3, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 4250, 51, 40, 4250, 50}},
        {"Random(500) below Random(disruption + 1): S2 = 24 / 8", [] { gFlight[1].disruption = 1; },
         {0, 0, 0, 0, 1, 0, 100, 0, 0, 0, 3, 0}, {1500, 100, 100, 100, 2, 500, 150, 4250, 51, 40, 4250, 50}},
        {"armour 2: factors 12 and 15", [] { gPlaneType[4].armor = 2; },
         {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 23, 0, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 3000, 51, 40, 3750, 40, 100}},
        {"durability 36: factors 12 and 15", [] { gPlaneType[4].durability = 36; },
         {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 23, 0, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 3000, 51, 40, 3750, 72, 100}},
        {"armour 1, durability 35: factors 17", [] {
             gPlaneType[4].armor = 1;
             gPlaneType[4].durability = 35;
         },
         {0, 0, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 23, 0, 0},
         {1500, 100, 100, 100, 1, 500, 50, 1, 150, 4250, 51, 40, 4250, 70, 100}},
        // Random(100) 50 above 10 bounces the straggler from ahead and above: weight 45, S1 + 30.
        {"bouncing a straggler", [] { gFlight[1].straggler = 1; }, {50, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 23, 0, 0},
         {100, 100, 100, 1, 500, 50, 1, 150, 7650, 81, 40, 7650, 40, 100}},
        // At night: Random(5) against the coning, n = 40 / 10 + 1 = 5, S2 = 3 x 20, and a pass
        // when Random(25 x 5 x 3) < Random(S1 + 1): 0 is not below 0, so no volley.
        {"at night", [] { gDaylight = 40; }, {0, 0, 0, 0, 0, 0, 0, 59, 0, 0},
         {1500, 100, 100, 100, 5, 375, 51, 2125, 40, 100}},
        {"at night S2 = 60 does not fire", [] { gDaylight = 40; }, {0, 0, 0, 0, 0, 0, 0, 60, 0},
         {1500, 100, 100, 100, 5, 375, 51, 2125, 50}},
        {"at night coned 2 above Random(5) 1: S1 + 15", [] {
             gDaylight = 40;
             gPlane[gFlight[1].firstPlane].coned = 2;
         },
         {0, 0, 0, 0, 1, 0, 0, 59, 0, 0}, {1500, 100, 100, 100, 5, 375, 66, 2125, 40, 100}},
        {"at night coned 2 not above Random(5) 2", [] {
             gDaylight = 40;
             gPlane[gFlight[1].firstPlane].coned = 2;
         },
         {0, 0, 0, 0, 2, 0, 0, 59, 0, 0}, {1500, 100, 100, 100, 5, 375, 51, 2125, 40, 100}},
        {"darker: n = 10 / 10 + 1 = 2", [] { gDaylight = 10; }, {0, 0, 0, 0, 0, 0, 0, 59, 0, 0},
         {1500, 100, 100, 100, 5, 150, 51, 850, 40, 100}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        Script(c.script);
        AttackBomber(gFlight[300].firstPlane, gFlight[1].firstPlane);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min(b.size(), c.bounds.size()));
        // The pair's order of drawing is not the rule's concern: list Random(50) first.
        for (size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 1 && b[i + 1] == 50) std::swap(b[i], b[i + 1]);
        EXPECT_EQ(Show(b), Show(c.bounds)) << c.name;
    }
}

// The weight of a pass by the aspect of the attack: 45, 35, 25 from ahead, the side and behind
// above the bomber, 40, 30, 20 below it, 20 from below at night. By day at 10,000 ft against the
// bomber level, Random(1500) and Random(100) < 40 (behind), else Random(100) < 50 (the side), else
// ahead; 1000 ft below it the same without Random(1500). The first pass draws Random(w x 10 x 17)
// and the return fire Random(10 x 17 x w) (the draws as in the day cases above, no fire back).
// At night a fighter with oblique guns bounces (Random(100) above 10) from below: S1 = 50 + 30,
// five passes, Random(w x 5 x 3) and Random(5 x 17 x w).
TEST_F(AttackBomberRulesTest, ThePassWeightByAspect) {
    struct Case {
        const char* name;
        uint16_t altitude;
        std::vector<uint32_t> aspect, aspectBounds;
        int32_t weight;
    };
    const Case cases[] = {
        {"behind and above", 10000, {0, 0}, {1500, 100}, 25},
        {"the side above", 10000, {0, 40, 0}, {1500, 100, 100}, 35},
        {"ahead and above", 10000, {0, 40, 50}, {1500, 100, 100}, 45},
        {"behind and below", 9000, {0}, {100}, 20},
        {"the side below", 9000, {40, 0}, {100, 100}, 30},
        {"ahead and below", 9000, {40, 50}, {100, 100}, 40},
    };
    for (const Case& c : cases) {
        SetUp();
        gFlight[300].altitude = c.altitude;
        std::vector<uint32_t> script = c.aspect;
        for (uint32_t r : {0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 24, 0})
            script.push_back(r);
        Script(script);
        AttackBomber(gFlight[300].firstPlane, gFlight[1].firstPlane);
        std::vector<uint32_t> want = c.aspectBounds;
        const uint32_t w = static_cast<uint32_t>(c.weight);
        for (uint32_t b : {100u, 100u, 1u, 500u, 50u, 1u, 150u, w * 170, 51u, 40u, w * 170, 50u})
            want.push_back(b);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min(b.size(), want.size()));
        for (size_t i = 0; i + 1 < b.size(); ++i)
            if (b[i] == 1 && b[i + 1] == 50) std::swap(b[i], b[i + 1]);
        EXPECT_EQ(Show(b), Show(want)) << c.name;
    }
    // From below at night.
    SetUp();
    gDaylight = 40;
    Dev(50, DEV_GUN, 10, 5);
    Plane& a = gPlane[gFlight[300].firstPlane];
    a.devices[0] = 50;
    a.deviceCounts[0] = 1;
    a.mountPosition[0] = 7;
    Script({11, 0, 0, 0, 0, 0, 99, 0});
    AttackBomber(gFlight[300].firstPlane, gFlight[1].firstPlane);
    std::vector<uint32_t> b = Bounds();
    const std::vector<uint32_t> want = {100, 100, 100, 5, 300, 81, 1700, 50};
    b.resize(std::min(b.size(), want.size()));
    EXPECT_EQ(Show(b), Show(want)) << "from below at night";
}

} // namespace
