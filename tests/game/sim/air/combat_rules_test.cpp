// The air-combat tables and the volley, aspect and oblique-gun rules, worked
// out by hand with the draws fixed.
#include <vector>

#include "game/sim/air/air_combat.h"
#include "scripted_rules_fixture.h"

namespace {

// Checks the air-combat rules against results worked out by hand. The fire-arc and oblique-gun
// tests only compare a lookup with its expected value. The volley and aspect tests set up a target
// or a pair of flights, script the random draws, make one call and compare the outcome. They also
// compare the limits passed to the draws, so a draw added, dropped or moved fails even when the
// outcome is the same. The script is removed after each case.
class CombatRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kTargetType = 5, kTargetUnit = 40, kDevice = 50;
};

// Rows are mount positions F, S, R, TT, BT, TR, BR, SM; columns the eight aspects.
TEST_F(CombatRulesTest, FireArcTableRowByRow) {
    // A '1' means the mount bears at that aspect: the fourth row, mount 3, fires at aspects 0, 1
    // and 2 only, and the last, mount 7, at aspect 7 only.
    const char* rows[8] = {"10010000", "01001000", "00100100", "11100000",
                           "00011110", "00100000", "00000110", "00000001"};
    for (int32_t mount = 0; mount < 8; ++mount)
        for (int32_t aspect = 0; aspect < 8; ++aspect)
            EXPECT_EQ(FireArc(mount, aspect), rows[mount][aspect] == '1')
                << "fire arc of mount " << mount << " at aspect " << aspect;
    // The internal and external positions never fire.
    for (int32_t mount : {11, 12})
        for (int32_t aspect = 0; aspect < 8; ++aspect)
            EXPECT_FALSE(FireArc(mount, aspect)) << mount << " " << aspect;
}

// All three conditions must hold in the same slot, and the first and last slots are tried so that
// a search stopping short would show.
TEST_F(CombatRulesTest, ObliqueGunsNeedADeviceWithRoundsAtMountSeven) {
    struct Case {
        const char* name;
        int32_t slot;
        uint16_t device;
        uint8_t count;
        uint8_t mount;
        bool expected;
    };
    const Case cases[] = {
        {"oblique gun in the first slot", 0, 9, 2, 7, true},
        {"oblique gun in the last slot", 9, 9, 2, 7, true},
        {"no rounds left", 0, 9, 0, 7, false},
        {"no device in the slot", 0, 0, 2, 7, false},
        {"bottom rear mount is not oblique", 0, 9, 2, 6, false},
        {"internal mount is not oblique", 0, 9, 2, 11, false},
    };
    Type(kTargetType, CLASS_NIGHT_FIGHTER);
    Unit(kTargetUnit, kTargetType, 1, NAT_BRITISH);
    for (const Case& c : cases) {
        // Takes another plane for each case, so a gun fitted for an earlier one cannot decide this
        // one.
        const int32_t p = PlaneOf(kTargetUnit, PLANE_FLYING);
        gPlane[p].devices[c.slot] = c.device;
        gPlane[p].deviceCounts[c.slot] = c.count;
        gPlane[p].mountPosition[c.slot] = c.mount;
        EXPECT_EQ(HasObliqueGuns(p), c.expected) << c.name;
    }
}

// Volley: H = accuracy + count (+ count for a rocket), hit when Random(H) > Random(5n);
// damage E = effectiveness x count (effectiveness x penetration for a rocket, n counting as 5),
// E/4 below the armour when Random(30) < Random(u), E/2 at the armour when Random(60) < Random(u),
// x5 when Random(E) > Random(u), +100 when Random(E/4) > Random(u), held at 255.
TEST_F(CombatRulesTest, VolleyHitTestArmourAndDamageFactors) {
    struct Case {
        const char* name;
        int16_t kind, effectiveness, accuracy, penetration;
        // Penetration is compared with armor: 3 against 2 passes with no armour draw, 2 is at the
        // armour and 1 below it, and both of those ask for two more draws.
        int32_t count, range, armor, durability, damageBefore;
        // Draws in the order the rule asks for them: the hit pair, the armour pair if there is
        // one, the pair for the factor of five, then the pair for the added hundred. In each pair
        // the durability or range draw comes second.
        std::vector<uint32_t> script;
        // Damage after the volley, including damageBefore. In the case that starts at 200, 12 x 5
        // + 100 would bring it to 360, so it stops at 255.
        int32_t damageAfter;
        // Limits of the draws in order. A miss ends after {23, 10}. The limits 12 and 3 come from
        // the base damage and its quarter, and they stay so when the armour has cut the damage: a
        // quartered 12 gives 3 x 5 + 100 = 115.
        std::vector<uint32_t> bounds;
    };
    // Gun: effectiveness 4 x 3 rounds = E 12, H = 20 + 3 = 23, range 2 draws 10; durability 40.
    const Case cases[] = {
        {"equal draws miss", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 0, {5, 5}, 0, {23, 10}},
        {"full damage past the armour", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 0, {6, 5, 0, 0, 0, 0}, 12,
         {23, 10, 12, 40, 3, 40}},
        {"quarter below the armour", DEV_GUN, 4, 20, 1, 3, 2, 2, 40, 0, {6, 5, 10, 11, 0, 0, 0, 0}, 3,
         {23, 10, 30, 40, 12, 40, 3, 40}},
        {"below the armour, the durability draw not above: full", DEV_GUN, 4, 20, 1, 3, 2, 2, 40, 0,
         {6, 5, 11, 11, 0, 0, 0, 0}, 12, {23, 10, 30, 40, 12, 40, 3, 40}},
        {"half at the armour", DEV_GUN, 4, 20, 2, 3, 2, 2, 40, 0, {6, 5, 10, 11, 0, 0, 0, 0}, 6,
         {23, 10, 60, 40, 12, 40, 3, 40}},
        {"at the armour, the durability draw not above: full", DEV_GUN, 4, 20, 2, 3, 2, 2, 40, 0,
         {6, 5, 11, 11, 0, 0, 0, 0}, 12, {23, 10, 60, 40, 12, 40, 3, 40}},
        {"five times when the damage draw beats the durability", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 0,
         {6, 5, 5, 4, 0, 0}, 60, {23, 10, 12, 40, 3, 40}},
        {"equal damage and durability draws: no factor", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 0,
         {6, 5, 4, 4, 0, 0}, 12, {23, 10, 12, 40, 3, 40}},
        {"a hundred more on the quarter draw", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 0, {6, 5, 0, 0, 2, 1}, 112,
         {23, 10, 12, 40, 3, 40}},
        {"the factors read the base damage, not the quartered one", DEV_GUN, 4, 20, 1, 3, 2, 2, 40, 0,
         {6, 5, 10, 11, 11, 10, 2, 1}, 115, {23, 10, 30, 40, 12, 40, 3, 40}},
        {"held at 255", DEV_GUN, 4, 20, 3, 3, 2, 2, 40, 200, {6, 5, 5, 4, 2, 1}, 255, {23, 10, 12, 40, 3, 40}},
        // Rocket: effectiveness 5 x penetration 4 = E 20, H = 20 + 3 + 3 = 26, range 9 counts as 5.
        {"rocket volley", DEV_AA_ROCKET, 5, 20, 4, 3, 9, 2, 40, 0, {1, 0, 0, 0, 0, 0}, 20,
         {26, 25, 20, 40, 5, 40}},
    };
    Type(kTargetType, CLASS_LEVEL_BOMBER);
    Unit(kTargetUnit, kTargetType, 0, NAT_GERMAN);
    for (const Case& c : cases) {
        // The type record is shared by the planes of all cases, so armour and durability are
        // written afresh each time.
        PlaneType& t = gPlaneType[kTargetType];
        // The case holds plain int32_t values; the casts follow whatever width the fields have.
        t.armor = static_cast<decltype(t.armor)>(c.armor);
        t.durability = static_cast<decltype(t.durability)>(c.durability);
        // Rewrites the one device record for this case, as a gun or a rocket, before its accuracy
        // and penetration are filled in.
        Device& d = Dev(kDevice, c.kind, 10, c.effectiveness);
        d.accuracy = c.accuracy;
        d.penetration = c.penetration;
        const int32_t p = PlaneOf(kTargetUnit, PLANE_FLYING);
        // Damage carried over from earlier fights; the volley adds to it rather than replacing it.
        gPlane[p].damage = static_cast<uint8_t>(c.damageBefore);
        // Scripted only after the setup, so that the first value goes to the volley's hit test.
        Script(c.script);
        ResolveVolley(kDevice, c.count, p, c.range);
        EXPECT_EQ(gPlane[p].damage, c.damageAfter) << c.name;
        // Show prints the limits actually asked for, which tells where the order of draws went
        // astray.
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        // Takes the script away before c goes out of use and the next case builds its plane.
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Aspect: a bounce for doctrines 2 and 4, intruders, oblique guns or a straggling target when
// Random(100) > 10 (and no reversal); else from above (bounce when 500 + Random(1500) higher) rear
// at Random(100) < 40, side at Random(100) < 50, else front; from below the same, low.
TEST_F(CombatRulesTest, AttackAspectAndBounce) {
    struct Case {
        const char* name;
        // Doctrines 2 and 4 and the intruder mission each open the bounce test; the cases with
        // doctrine 0 and mission 8 need another reason for it.
        uint16_t doctrine, mission;
        // A straggler or oblique guns also open the bounce test, while a reversal shuts it: that
        // case has doctrine 2 but starts with the limit 1500, without the bounce draw of 100.
        bool straggler, oblique, reversal;
        // On a bounce the class decides the end attacked, front for the bomber and rear for the
        // fighter. Oblique guns at night attack the bomber from below instead.
        uint16_t targetClass;
        // On a bounce, daylight 49 turns an attack at equal height into one from below, while 50
        // still counts as day.
        int16_t daylight;
        // Equal heights count as from above, and 9999 against 10000 as from below. With 1000 feet
        // in hand a draw of 500 just reaches 500 + 500 and surprises; 501 does not.
        int32_t attackerAltitude, targetAltitude;
        // A bounce takes a single draw, 11 being the lowest that succeeds. Otherwise the height
        // draw follows, from above only, then the rear draw and, if that fails, the side draw.
        std::vector<uint32_t> script;
        int32_t aspect;
        // Also 1 for a surprise from height, where the aspect is still drawn in the ordinary way.
        uint8_t bounce;
        // Attacks from below never ask for the limit 1500, since there is no height advantage to
        // test.
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"bounce doctrine 2 on a bomber by day from above", 2, 8, false, false, false, CLASS_LEVEL_BOMBER, 100,
         10000, 10000, {11}, ASPECT_FRONT_HIGH, 1, {100}},
        {"bounce doctrine 4 on a fighter by day from above", 4, 8, false, false, false, CLASS_FIGHTER, 100, 10000,
         10000, {11}, ASPECT_REAR_HIGH, 1, {100}},
        {"bounce from below on a bomber", 2, 8, false, false, false, CLASS_LEVEL_BOMBER, 100, 9999, 10000, {11},
         ASPECT_FRONT_LOW, 1, {100}},
        {"bounce from below on a fighter", 2, 8, false, false, false, CLASS_FIGHTER, 100, 9999, 10000, {11},
         ASPECT_REAR_LOW, 1, {100}},
        {"bounce at daylight 50 is from above", 2, 8, false, false, false, CLASS_LEVEL_BOMBER, 50, 10000, 10000,
         {11}, ASPECT_FRONT_HIGH, 1, {100}},
        {"bounce at daylight 49 is from below", 2, 8, false, false, false, CLASS_LEVEL_BOMBER, 49, 10000, 10000,
         {11}, ASPECT_FRONT_LOW, 1, {100}},
        {"intruder bounces", 0, MISSION_NIGHT_INTRUDER, false, false, false, CLASS_FIGHTER, 100, 10000, 10000,
         {11}, ASPECT_REAR_HIGH, 1, {100}},
        {"straggling target invites a bounce", 0, 8, true, false, false, CLASS_FIGHTER, 100, 10000, 10000, {11},
         ASPECT_REAR_HIGH, 1, {100}},
        {"oblique guns at night on a bomber fire from below", 0, 8, false, true, false, CLASS_LEVEL_BOMBER, 49,
         10000, 10000, {11}, ASPECT_BELOW_AT_NIGHT, 1, {100}},
        {"oblique guns at night on a fighter: low rear", 0, 8, false, true, false, CLASS_FIGHTER, 49, 10000,
         10000, {11}, ASPECT_REAR_LOW, 1, {100}},
        {"bounce draw of 10 fails: rear high", 2, 8, false, false, false, CLASS_FIGHTER, 100, 10000, 10000,
         {10, 0, 39}, ASPECT_REAR_HIGH, 0, {100, 1500, 100}},
        {"reversal offers no bounce", 2, 8, false, false, true, CLASS_FIGHTER, 100, 10000, 10000, {0, 39},
         ASPECT_REAR_HIGH, 0, {1500, 100}},
        {"from above: side high", 0, 8, false, false, false, CLASS_FIGHTER, 100, 10000, 10000, {0, 40, 49},
         ASPECT_SIDE_HIGH, 0, {1500, 100, 100}},
        {"from above: front high", 0, 8, false, false, false, CLASS_FIGHTER, 100, 10000, 10000, {0, 40, 50},
         ASPECT_FRONT_HIGH, 0, {1500, 100, 100}},
        {"500 + draw higher surprises", 0, 8, false, false, false, CLASS_FIGHTER, 100, 11000, 10000,
         {500, 39}, ASPECT_REAR_HIGH, 1, {1500, 100}},
        {"one foot short of 500 + draw: no surprise", 0, 8, false, false, false, CLASS_FIGHTER, 100, 11000,
         10000, {501, 39}, ASPECT_REAR_HIGH, 0, {1500, 100}},
        {"from below: rear low", 0, 8, false, false, false, CLASS_FIGHTER, 100, 9999, 10000, {39},
         ASPECT_REAR_LOW, 0, {100}},
        {"from below: side low", 0, 8, false, false, false, CLASS_FIGHTER, 100, 9999, 10000, {40, 49},
         ASPECT_SIDE_LOW, 0, {100, 100}},
        {"from below: front low", 0, 8, false, false, false, CLASS_FIGHTER, 100, 9999, 10000, {40, 50},
         ASPECT_FRONT_LOW, 0, {100, 100}},
    };
    Type(1, CLASS_FIGHTER);
    Type(2, CLASS_FIGHTER);
    // The gun that the oblique cases fit at mount 7.
    Dev(9, DEV_GUN, 5, 5);
    BasedUnit(1, 1, 1, 100, 50, 50);
    BasedUnit(2, 2, 0, 101, 60, 60);
    for (const Case& c : cases) {
        // Changes the class of the one target type in place, so the same unit stands in for a
        // bomber or a fighter.
        gPlaneType[2].planeClass = c.targetClass;
        gDaylight = c.daylight;
        // Both flights are in the same cell on opposite sides, so only the values of the case tell
        // them apart.
        Flight& a = Fly(1, 1, 50, 50, 1, 1, c.mission);
        Flight& b = Fly(2, 2, 50, 50, 0, 1, MISSION_BOMBING);
        a.attackDoctrine = c.doctrine;
        a.altitude = static_cast<uint16_t>(c.attackerAltitude);
        b.altitude = static_cast<uint16_t>(c.targetAltitude);
        b.straggler = c.straggler ? 1 : 0;
        const int32_t pa = a.firstPlane, pb = b.firstPlane;
        // Meets the conditions of HasObliqueGuns: a device, rounds left and mount 7.
        if (c.oblique) {
            gPlane[pa].devices[0] = 9;
            gPlane[pa].deviceCounts[0] = 4;
            gPlane[pa].mountPosition[0] = 7;
        }
        // The reversal is passed in through the shared combat state, not as an argument, so it
        // must be set before the call.
        gAirCombat.reversal = c.reversal ? 1 : 0;
        Script(c.script);
        EXPECT_EQ(ChooseAttackAspect(pa, pb), c.aspect) << c.name;
        // The bounce comes back through the same shared state, beside the returned aspect.
        EXPECT_EQ(gAirCombat.bounce, c.bounce) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
        // Clears the shared state so that neither the bounce nor the reversal reaches the next
        // case.
        gAirCombat = {};
    }
}

} // namespace
