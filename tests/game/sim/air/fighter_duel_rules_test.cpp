// A fighter duel's manoeuvre and skill sums, worked out by hand with the draws fixed: the
// bounds of the initiative draw show the two skills the manoeuvre gap turned into.
#include <vector>

#include "game/sim/air/air_combat.h"
#include "scripted_rules_fixture.h"

namespace {

class FighterDuelRulesTest : public ScriptedRulesTest {
  protected:
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        PlaneType& ta = Type(4, CLASS_FIGHTER, 300, 400);
        ta.maneuver = 30;
        ta.durability = 50;
        PlaneType& tb = Type(5, CLASS_FIGHTER, 300, 400);
        tb.maneuver = 20;
        tb.durability = 50;
        BasedUnit(20, 4, 1, 1, 500, 520);
        BasedUnit(31, 5, 0, 3, 510, 900);
    }
    // Plane of flight 300 (A, defender) and of flight 1 (B), skill 50, rested.
    static void Duellists(int32_t aCount, int32_t bCount) {
        Fly(300, 20, 500, 500, 1, aCount, MISSION_INTERCEPT);
        Fly(1, 31, 500, 500, 0, bCount, MISSION_SWEEP);
        for (int32_t f : {300, 1})
            ForEachChainPlane(f, [&](int32_t, Plane& p) {
                gPilot[p.pilot].skill = 50;
                gPilot[p.pilot].fatigue = 0;
            });
    }
    static Plane& A() { return gPlane[gFlight[300].firstPlane]; }
    static Plane& B() { return gPlane[gFlight[1].firstPlane]; }
};

// Script of a plain duel by day: RandomFrom1(8) = 3 (M = 7), aspect from above (Random(1500),
// Random(100) below 40), A's two experience draws, no numbers edge (Draw(2) twice), no speed edge (Random(50) twice),
// no escape for B (Random(10) twice, Random(50)), A without the initiative (Draw(SA), Draw(7 SB))
// breaks away (Random(30) 29 and 0, Random(100) 0): the duel ends without a shot.
const std::vector<uint32_t> kPlain = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0};
std::vector<uint32_t> PlainBounds(uint32_t sa, uint32_t sbm, uint32_t aEdge = 2, uint32_t bEdge = 2) {
    return {8, 1500, 100, 100, 100, aEdge, bEdge, 50, 50, 10, 10, 50, sa, sbm, 30, 30, 100};
}

TEST_F(FighterDuelRulesTest, TheManoeuvreGapIsAddedToTheBetterManoeuvrersSkill) {
    struct Case {
        const char* name;
        void (*setup)();
        std::vector<uint32_t> script, bounds;
    };
    const Case cases[] = {
        {"by day: (30 - 20) x 3 to A", [] {}, kPlain, PlainBounds(80, 350)},
        {"at night the gap is not tripled", [] { gDaylight = 49; }, kPlain, PlainBounds(60, 350)},
        {"B manoeuvres better: (40 - 30) x 3 to B", [] { gPlaneType[5].maneuver = 40; }, kPlain,
         PlainBounds(50, 560)},
        {"equal manoeuvre: nothing to either", [] { gPlaneType[5].maneuver = 30; }, kPlain, PlainBounds(50, 350)},
        {"A's three planes against 1 + Draw(2) = 2: A + 4", [] { Duellists(3, 1); },
         {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0}, PlainBounds(92, 350, 2, 4)},
        {"A's two planes against 1 + Draw(2) = 2: no gain", [] { Duellists(2, 1); },
         {2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0}, PlainBounds(80, 350, 2, 3)},
        {"B's three planes against 1 + Draw(2) = 2: B + 4", [] { Duellists(1, 3); },
         {2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0}, PlainBounds(68, 350, 4, 2)},
        {"A's fuel 40 - 11 below a quarter of 120: 30 x 0.9 = 27", [] { A().fuel = 40; }, kPlain,
         PlainBounds(71, 350)},
        {"A's fuel 41 - 11 a quarter of 120: no loss", [] { A().fuel = 41; }, kPlain, PlainBounds(80, 350)},
        {"B's fuel 40 - 11 below a quarter: 20 x 0.9 = 18", [] { B().fuel = 40; }, kPlain, PlainBounds(86, 350)},
        {"A faster by 51: B's manoeuvre halves", [] { gPlaneType[4].speed = 451; }, kPlain, PlainBounds(110, 350)},
        {"A faster by 50: no halving", [] { gPlaneType[4].speed = 450; }, kPlain, PlainBounds(80, 350)},
        {"B carries the rockets: 20 x 0.8 = 16", [] { gFlight[1].specialLoad = 76; }, kPlain,
         PlainBounds(92, 350)},
        {"A carries the rockets: 30 x 0.8 = 24", [] { gFlight[300].specialLoad = 76; }, kPlain,
         PlainBounds(62, 350)},
        {"both carry them: only B's counts", [] { gFlight[1].specialLoad = gFlight[300].specialLoad = 76; },
         kPlain, PlainBounds(92, 350)},
        // A straggler is bounced: Random(100) 50 above 10 picks the aspect, A + 8 with no numbers draw.
        {"bouncing a straggler: 38 - 20", [] { gFlight[1].straggler = 1; },
         {2, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 29, 0, 0},
         {8, 100, 100, 100, 2, 50, 50, 10, 10, 50, 104, 350, 30, 30, 100}},
        // Damage 50: manoeuvre 15 and speed 350; B's dash (Random(100) 99 not below 65) fails,
        // and A, slower, cannot break away; B does not turn the tables (Draw(65) 0).
        {"A's damage 50: 30 x 50 / 100 = 15, (20 - 15) x 3 to B", [] { A().damage = 50; },
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 99, 0, 0, 0, 0, 0, 0, 0, 0},
         {8, 1500, 100, 100, 100, 2, 2, 50, 50, 10, 10, 100, 50, 50, 455, 30, 30, 50, 65, 350}},
    };
    for (const Case& c : cases) {
        SetUp();
        Duellists(1, 1);
        c.setup();
        Script(c.script);
        const int32_t fuelA = A().fuel, fuelB = B().fuel, damage = A().damage + B().damage;
        FighterDuel(gFlight[300].firstPlane, gFlight[1].firstPlane);
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        EXPECT_EQ(A().fuel, fuelA - 11) << c.name << ": 14 - RandomFrom1(8)";
        EXPECT_EQ(B().fuel, fuelB - 11) << c.name;
        EXPECT_EQ(A().damage + B().damage, damage) << c.name << ": no shot fired";
    }
}

// The escapes and the passes of A's initiative, S_A 80, S_B 50, M 7, from behind (weight 25),
// unarmed planes of durability 50: each volley draws only Random(100) for the loss tally.
TEST_F(FighterDuelRulesTest, EscapesAndTheInitiativesPasses) {
    const std::vector<uint32_t> head = {2, 0, 0, 0, 0, 0, 0, 0, 0}; // through the speed draws
    const std::vector<uint32_t> headBounds = {8, 1500, 100, 100, 100, 2, 2, 50, 50};
    struct Case {
        const char* name;
        std::vector<uint32_t> script, bounds; // after the head
    };
    const Case cases[] = {
        {"B dashes away: 400 + 1 > 400 + 0 and Random(100) 49 below 50", {1, 0, 49}, {10, 10, 100}},
        {"B's dash needs Random(100) below S_B", {1, 0, 50, 0, 0, 0, 29, 0, 0},
         {10, 10, 100, 50, 80, 350, 30, 30, 100}},
        {"A breaks away only below S_A", {0, 0, 0, 0, 0, 29, 0, 80, 0, 0, 0},
         {10, 10, 50, 80, 350, 30, 30, 100, 50, 50, 560}},
        // Draw(80) 1 above Draw(7 x 50) 0: n = 3; A fires when Draw(160) > Draw(50 n), B when
        // Draw(200 n) < 50; the passes stop when Draw(80 n + 20) < Draw(100).
        {"initiative: both fire, then the passes stop", {0, 0, 0, 1, 0, 0, 1, 0, 0, 49, 0, 0, 1},
         {10, 10, 50, 80, 350, 3, 160, 150, 100, 600, 100, 260, 100}},
        {"initiative at Draw(80) = Draw(350) is A's break-away", {0, 0, 0, 0, 0, 29, 0, 0},
         {10, 10, 50, 80, 350, 30, 30, 100}},
        {"B fires only below 50", {0, 0, 0, 1, 0, 0, 0, 0, 50, 0, 1}, {10, 10, 50, 80, 350, 3, 160, 150, 600, 260, 100}},
        // Random(50) 24 below the weight 25: n falls by two to 1.
        {"a pass that goes on loses a range step on the weight", {0, 0, 0, 1, 0, 0, 0, 0, 50, 1, 1, 24, 0, 0, 50, 0, 1},
         {10, 10, 50, 80, 350, 3, 160, 150, 600, 260, 100, 50, 160, 50, 200, 100, 100}},
        {"Random(50) at the weight: n falls by one to 2", {0, 0, 0, 1, 0, 0, 0, 0, 50, 1, 1, 25, 0, 0, 50, 0, 1},
         {10, 10, 50, 80, 350, 3, 160, 150, 600, 260, 100, 50, 160, 100, 400, 180, 100}},
    };
    for (const Case& c : cases) {
        SetUp();
        Duellists(1, 1);
        std::vector<uint32_t> script = head, bounds = headBounds;
        script.insert(script.end(), c.script.begin(), c.script.end());
        bounds.insert(bounds.end(), c.bounds.begin(), c.bounds.end());
        Script(script);
        FighterDuel(gFlight[300].firstPlane, gFlight[1].firstPlane);
        EXPECT_EQ(Show(Bounds()), Show(bounds)) << c.name;
        EXPECT_EQ(gAirCombat.reversal, 0) << c.name;
    }
}

} // namespace
