// A strafing pass: who attacks, the pilot's skill against disruption, the gun
// value and its halving, rail traffic, troops and the flak gun silenced, with
// the draws fixed.
#include <algorithm>
#include <vector>

#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "game/sim/air/strafing.h"
#include "scripted_rules_fixture.h"

namespace {

class StrafingRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kTarget = 310;
    static constexpr int32_t kFlight = 202;
    void TearDown() override {
        gMinute = 0;
        ScriptedRulesTest::TearDown();
    }
    // Cleared tables; fighters of unit 2 whose guns are worth range 3 x effectiveness 4 x 2 guns = 24,
    // flown by pilots of skill 50.
    static void World() {
        gRandom.ScriptDraws(nullptr, 0);
        ClearTestRecordTables();
        gMinute = 0;
        Dev(5, DEV_GUN, 3, 4);
        Dev(61, DEV_FLAK, 12000, 10);
        Dev(90, DEV_GUN, 0, 1);
        Type(2, CLASS_FIGHTER);
        BasedUnit(2, 2, 0, 2601, 900, 910);
    }
    static Flight& Strafers(int32_t n, int16_t disruption) {
        Flight& f = Fly(kFlight, 2, 120, 120, 0, n, MISSION_SWEEP);
        f.disruption = disruption;
        f.taskDone = 1;
        ForEachChainPlane(kFlight, [](int32_t, Plane& p) {
            p.devices[0] = 5;
            p.deviceCounts[0] = 2;
            p.extraFuel = 20;
        });
        return f;
    }
};

// One plane over a railyard (an area of capacity 2) with a flak gun slot. It attacks when Random(50) >
// Random(passes + 1) and Random(500) > disruption (10); its skill 50 halves when Random(100) < disruption;
// the gun value 24 halves when Random(100) > the skill; the yard's rail traffic takes the value. A gun is
// silenced when Random(200) < skill, Random(100) < the value and the minute mod 3 is the plane's slot mod 3.
TEST_F(StrafingRulesTest, APassOverARailyard) {
    struct Case {
        const char* name;
        std::vector<uint32_t> script;
        bool minuteOnSlot;
        int32_t railTraffic, guns;
        bool attacked;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"an attack at full value", {0, 1, 0, 499, 0, 10, 50, 199, 0}, false, 24, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 1}},
        {"Random(50) at the pass draw: no attack", {0, 0, 0}, false, 0, 4, false, {11, 50, 1}},
        {"Random(500) at the disruption: no attack", {0, 1, 0, 10}, false, 0, 4, false, {11, 50, 1, 500}},
        {"Random(500) above the disruption", {0, 1, 0, 11, 0, 10, 50, 199, 0}, false, 24, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 1}},
        {"the value halves above the skill", {0, 1, 0, 499, 0, 10, 51, 199, 0}, false, 12, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 1}},
        // Skill 25 after disruption: 26 is above it.
        {"the skill halves below the disruption", {0, 1, 0, 499, 0, 9, 26, 199, 0}, false, 12, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 1}},
        {"a gun silenced", {0, 1, 0, 499, 0, 10, 50, 49, 23, 0}, true, 24, 3, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 100, 5}},
        {"Random(200) at the skill", {0, 1, 0, 499, 0, 10, 50, 50, 0}, true, 24, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 1}},
        {"Random(100) at the value", {0, 1, 0, 499, 0, 10, 50, 49, 24, 0}, true, 24, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 100, 1}},
        {"another minute", {0, 1, 0, 499, 0, 10, 50, 49, 23, 0}, false, 24, 4, true,
         {11, 50, 1, 500, 11, 100, 100, 200, 100, 1}},
    };
    for (const Case& c : cases) {
        World();
        Location& yard = Place(kTarget, LOC_AREA, 1, 120, 120);
        yard.capacity = 2;
        yard.deviceSlot[0] = 61;
        yard.deviceCount[0] = 4;
        Flight& f = Strafers(1, 10);
        const int32_t p = f.firstPlane;
        gPlane[p].fuel = 100;
        gMinute = static_cast<int16_t>(c.minuteOnSlot ? p % 3 + 3 : (p + 1) % 3 + 3);
        Script(c.script);
        StrafeAirfield(kFlight, kTarget);
        EXPECT_EQ(yard.railTraffic, c.railTraffic) << c.name;
        EXPECT_EQ(yard.deviceCount[0], c.guns) << c.name;
        EXPECT_EQ(gPlane[p].extraFuel, c.attacked ? 0 : 20) << c.name;
        EXPECT_EQ(gPlane[p].fuel, c.attacked ? 95u : 100u) << c.name;
        EXPECT_EQ(f.taskDone, 0) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
    }
}

// Each pass makes the next plane's attack draw against Random(passes + 1); fuel drops by 5 only above 4;
// an area of capacity 1 is no railyard.
TEST_F(StrafingRulesTest, PassesFuelAndTheRailyardGate) {
    World();
    Location& yard = Place(kTarget, LOC_AREA, 1, 120, 120);
    yard.capacity = 1;
    Flight& f = Strafers(2, 10);
    const int32_t a = f.firstPlane, b = gPlane[a].nextPlane;
    ASSERT_GT(b, a);
    gPlane[a].fuel = 4;
    gPlane[b].fuel = 5;
    // The first attacks; the second's Random(50) 1 is not above Random(2) 1.
    Script({0, 1, 0, 499, 0, 10, 50, 199, 0, 1, 1, 0});
    StrafeAirfield(kFlight, kTarget);
    EXPECT_EQ(Bounds(), (std::vector<uint32_t>{11, 50, 1, 500, 11, 100, 100, 200, 1, 50, 2}));
    EXPECT_EQ(yard.railTraffic, 0);
    EXPECT_EQ(gPlane[a].fuel, 4u);
    EXPECT_EQ(gPlane[a].extraFuel, 0);
    EXPECT_EQ(gPlane[b].extraFuel, 20);

    // The second attacks when Random(50) 2 is above the draw; its fuel 5 drops to 0.
    World();
    Place(kTarget, LOC_AREA, 1, 120, 120).capacity = 1;
    Flight& g = Strafers(2, 10);
    ASSERT_EQ(g.firstPlane, a);
    ASSERT_EQ(gPlane[a].nextPlane, b);
    gPlane[a].fuel = 4;
    gPlane[b].fuel = 5;
    Script({0, 1, 0, 499, 0, 10, 50, 199, 0, 2, 1, 11, 10, 50, 199, 0});
    StrafeAirfield(kFlight, kTarget);
    EXPECT_EQ(gPlane[b].fuel, 0u);
    EXPECT_EQ(gPlane[b].extraFuel, 0);
    // The flight's first attack alone plays the attack sound: no Random(11) for the second.
    EXPECT_EQ(Bounds(), (std::vector<uint32_t>{11, 50, 1, 500, 11, 100, 100, 200, 1, 50, 2, 500, 100, 100, 200, 1}));
}

// A troop unit loses troops of type 90 + Random(3) to the gun value (here q = 24 / (0 + 1) and one unit
// of 10 is lost on Random(240) > Random(5000)); an airfield with nothing parked is not attacked at all.
TEST_F(StrafingRulesTest, TroopsAndAnEmptyAirfield) {
    World();
    Location& troops = Place(kTarget, LOC_TROOPS, 1, 120, 120);
    troops.deviceSlot[0] = 90;
    troops.deviceCount[0] = 10;
    Strafers(1, 10);
    Script({0, 1, 0, 499, 0, 10, 50, 0, 239, 0, 0, 199, 0});
    StrafeAirfield(kFlight, kTarget);
    EXPECT_EQ(troops.deviceCount[0], 9);
    EXPECT_EQ(troops.railTraffic, 0);
    EXPECT_EQ(Bounds(), (std::vector<uint32_t>{11, 50, 1, 500, 11, 100, 100, 3, 240, 5000, 5, 200, 1}));

    World();
    Place(kTarget, LOC_PRIMARY_AIRFIELD, 1, 120, 120);
    Flight& f = Strafers(1, 0);
    Script({0, 1, 0});
    StrafeAirfield(kFlight, kTarget);
    EXPECT_EQ(Bounds(), (std::vector<uint32_t>{11}));
    EXPECT_EQ(f.taskDone, 1);
    EXPECT_EQ(gPlane[f.firstPlane].extraFuel, 20);
}


// The railyard pass with the skill 50 halved to 25 by the disruption draw (9 < 10): the gun value 24
// halves only when Random(100) is above 25.
TEST_F(StrafingRulesTest, AHalvedSkillHoldsTheGunValueUpToItsDraw) {
    struct Case {
        uint32_t valueDraw;
        int32_t railTraffic;
    };
    const Case cases[] = {{25, 24}, {26, 12}};
    for (const Case& c : cases) {
        World();
        Location& yard = Place(kTarget, LOC_AREA, 1, 120, 120);
        yard.capacity = 2;
        Flight& f = Strafers(1, 10);
        gPlane[f.firstPlane].fuel = 100;
        gMinute = static_cast<int16_t>((f.firstPlane + 1) % 3 + 3);
        Script({0, 1, 0, 499, 0, 9, c.valueDraw, 199, 0});
        StrafeAirfield(kFlight, kTarget);
        EXPECT_EQ(yard.railTraffic, c.railTraffic) << c.valueDraw;
        EXPECT_EQ(Bounds(), (std::vector<uint32_t>{11, 50, 1, 500, 11, 100, 100, 200, 1})) << Show(Bounds());
    }
}

// A plane that carries a GP bomb bombs after its pass: it aims at 85,000 when Random(200) is not above
// its skill (50) and at 10,000 when it is; the bomb's first test draws Random(10000) against
// Random(aim + 1).
TEST_F(StrafingRulesTest, ABombCarriersAimAfterItsPass) {
    struct Case {
        uint32_t draw, aimBound;
    };
    const Case cases[] = {{50, 85001}, {51, 10001}};
    for (const Case& c : cases) {
        World();
        Dev(20, DEV_GP_BOMB, 0, 500);
        Location& yard = Place(kTarget, LOC_AREA, 1, 120, 120);
        yard.capacity = 2;
        Flight& f = Strafers(1, 10);
        Plane& p = gPlane[f.firstPlane];
        p.fuel = 100;
        p.devices[1] = 20;
        p.deviceCounts[1] = 1;
        gMinute = static_cast<int16_t>((f.firstPlane + 1) % 3 + 3);
        std::vector<uint32_t> script = {0, 1, 0, 499, 0, 10, 50, 199, 0, c.draw, 9999, 0};
        script.resize(script.size() + 40, 0);
        Script(script);
        StrafeAirfield(kFlight, kTarget);
        std::vector<uint32_t> b = Bounds();
        b.resize(std::min<size_t>(b.size(), 12));
        const std::vector<uint32_t> want = {11, 50, 1, 500, 11, 100, 100, 200, 1, 200, 10000, c.aimBound};
        EXPECT_EQ(Show(b), Show(want)) << c.draw;
    }
}

} // namespace
