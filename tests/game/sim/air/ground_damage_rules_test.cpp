// A bomb's strike on a target (rail, general and flak damage) and the attack
// on aircraft parked at a field, each worked out by hand with the draws fixed.
#include <vector>

#include "game/data/markers.h"
#include "game/sim/air/ground_damage.h"
#include "scripted_rules_fixture.h"

namespace {

std::vector<uint32_t> Head(const std::vector<uint32_t>& v, size_t n) {
    return std::vector<uint32_t>(v.begin(), v.begin() + static_cast<long>(std::min(n, v.size())));
}

class GroundDamageRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kTarget = 410;
    static constexpr int32_t kBomb = 40; // effectiveness 20: v = 10 + Random(10)

    void SetUp() override {
        ScriptedRulesTest::SetUp();
        gFlakSuppression = 0;
        Dev(kBomb, DEV_GP_BOMB, 0, 20);
        Dev(61, DEV_FLAK, 12000, 10);
    }
    void TearDown() override {
        gFlakSuppression = 0;
        ScriptedRulesTest::TearDown();
    }
    static Location& Target(int16_t type, int16_t size) {
        std::memset(&gLocation[kTarget], 0, sizeof(Location));
        std::memset(gMarker, 0, sizeof gMarker);
        gMarkerCount = 0;
        return Place(kTarget, type, 1, 300, 300, size);
    }
};

// A rail area of size 50 (K 50): v = 10 + 9 = 19, then (RandomFrom1(51) + v) / 50 + Random(8) = 50 / 50 + 4
// = 5. No effect when Random(r + 1) > Random(v + 40); a quarter when Random(r + 1) > Random(v + 20);
// rail damage r + v held at 100. The general damage is left as it was.
TEST_F(GroundDamageRulesTest, AStrikeOnARailArea) {
    struct Case {
        const char* name;
        int16_t size;
        int16_t railDamage;
        std::vector<uint32_t> script;
        int32_t railAfter;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"the strike holds", 50, 20, {9, 30, 4, 10, 10, 10, 10, 0}, 25, {10, 51, 8, 21, 45, 21, 25, 450}},
        {"no effect", 50, 20, {9, 30, 4, 11, 10}, 20, {10, 51, 8, 21, 45}},
        {"a quarter", 50, 20, {9, 30, 4, 10, 10, 11, 10, 0}, 21, {10, 51, 8, 21, 45, 21, 25, 450}},
        {"held at 100", 50, 99, {9, 30, 4, 0, 0, 0, 0, 0}, 100, {10, 51, 8, 100, 45, 100, 25, 450}},
        // K is the size capped at 100: (81 + 19) / 100 + 4 = 5.
        {"size 250 divides by 100", 250, 20, {9, 80, 4, 10, 10, 10, 10, 0}, 25, {10, 101, 8, 21, 45, 21, 25, 900}},
        // A size of 0 divides by 1: (1 + 19) / 1 + 0 = 20.
        {"size 0 divides by 1", 0, 20, {9, 0, 0, 0, 0, 0, 0, 0}, 40, {10, 2, 8, 21, 60, 21, 40, 0}},
    };
    for (const Case& c : cases) {
        Location& t = Target(LOC_AREA, c.size);
        t.railDamage = c.railDamage;
        t.damage = 7;
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        EXPECT_EQ(t.railDamage, c.railAfter) << c.name;
        EXPECT_EQ(t.damage, 7) << c.name;
        EXPECT_EQ(Head(Bounds(), c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A factory of size 50 and damage 10, v = 8 ((31 + 19) / 50 + 7). Communications take v when
// Random(1000) < Random(v + 15). General damage: none when Random(g + 1) > Random(v + 40) on a place below
// size 100, a quarter when Random(g + 1) > Random(v + 20), a half when Random(20) < capacity (always for a
// U-boat pen, without a draw). Then Random(100) < v starts a fire (Random(100) < 33: fuel x 0.75, the fire
// up by 0.33 x the new fuel) or, on Random(100) < 50, burns oil (x 0.75). Damage is held at the size from
// 100 up, else at 100.
TEST_F(GroundDamageRulesTest, GeneralDamageFiresAndOil) {
    struct Case {
        const char* name;
        int16_t type, size, damage, capacity;
        std::vector<uint32_t> script;
        int32_t damageAfter, commAfter, fuelAfter, oilAfter, fire;
    };
    // Draws: Random(10), RandomFrom1(K + 1), Random(8), Random(1000), Random(v + 15), Random(g + 1),
    // Random(v + 40), Random(g + 1), Random(v + 20), Random(20), Random(100) [, Random(100)[, Random(100)]],
    // Random(K), Random(9K).
    const Case cases[] = {
        {"the strike holds", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 99, 0, 0}, 18, 0, 1000, 1000, 0},
        {"no effect", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 6, 5}, 10, 0, 1000, 1000, 0},
        {"a quarter", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 6, 5, 0, 99, 0, 0}, 12, 0, 1000, 1000, 0},
        {"a half by capacity", LOC_FACTORY, 50, 10, 5, {9, 30, 7, 999, 0, 5, 5, 5, 5, 4, 99, 0, 0}, 14, 0, 1000, 1000, 0},
        {"capacity not above the draw", LOC_FACTORY, 50, 10, 5, {9, 30, 7, 999, 0, 5, 5, 5, 5, 5, 99, 0, 0}, 18, 0, 1000, 1000, 0},
        {"communications hit", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 5, 6, 5, 5, 5, 5, 0, 99, 0, 0}, 18, 8, 1000, 1000, 0},
        {"communications missed", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 6, 6, 5, 5, 5, 5, 0, 99, 0, 0}, 18, 0, 1000, 1000, 0},
        {"a fire", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 7, 32, 0, 0}, 18, 0, 750, 1000, 247},
        {"oil", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 7, 33, 49, 0, 0}, 18, 0, 1000, 750, 0},
        {"neither", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 7, 33, 50, 0, 0}, 18, 0, 1000, 1000, 0},
        {"Random(100) at v: nothing burns", LOC_FACTORY, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 8, 0, 0},
         18, 0, 1000, 1000, 0},
        {"a U-boat pen always halves", 23, 50, 10, 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 99, 0, 0}, 14, 0, 1000, 1000, 0},
        // Size 250: K 100, (81 + 19) / 100 + 7 = 8; no escape nor quarter from size 100 up; held at 250.
        {"size 250 held at its size", LOC_FACTORY, 250, 245, 0, {9, 80, 7, 999, 0, 200, 5, 200, 5, 0, 99, 0, 0},
         250, 0, 1000, 1000, 0},
        // From size 100 up a high damage lets no strike escape: 40 > 5 still strikes.
        {"size 100 has no escape", LOC_FACTORY, 100, 50, 0, {9, 80, 7, 999, 0, 40, 5, 5, 5, 0, 99, 0, 0}, 58, 0, 1000,
         1000, 0},
        {"size 99 held at 100", LOC_FACTORY, 99, 95, 0, {9, 80, 7, 999, 0, 5, 5, 5, 5, 0, 99, 0, 0}, 100, 0, 1000, 1000,
         0},
    };
    for (const Case& c : cases) {
        Location& t = Target(c.type, c.size);
        t.damage = c.damage;
        t.capacity = c.capacity;
        t.fuel = 1000;
        t.oil = 1000;
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        EXPECT_EQ(t.damage, c.damageAfter) << c.name;
        EXPECT_EQ(t.commDamage, c.commAfter) << c.name;
        EXPECT_EQ(t.fuel, c.fuelAfter) << c.name;
        EXPECT_EQ(t.oil, c.oilAfter) << c.name;
        const int16_t m = FindOrAddMarker(t.x, t.y);
        ASSERT_GE(m, 0);
        EXPECT_EQ(gMarker[m].fire, c.fire) << c.name;
        EXPECT_EQ(gRandom.ScriptedTaken(), static_cast<int32_t>(c.script.size())) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// With the flak-suppression flag set, Random(10) < aaGuns turns the strike on the guns: the hit count
// rises, K becomes 10 and the damage stays. Then (as after every strike) Random(9K) < aaGuns and
// Random(100) < v knock out a gun 61 + Random(7).
TEST_F(GroundDamageRulesTest, AStrikeOnTheFlakOfASite) {
    struct Case {
        const char* name;
        uint8_t flag;
        std::vector<uint32_t> script;
        int32_t hitCount, guns;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        // v = 10 + 9 = 19.
        // The loss raises the hit count once more.
        {"the guns are hit and one is lost", 1, {9, 2, 2, 18, 0}, 3, 3, {10, 10, 90, 100, 7}},
        {"the guns are hit, none lost on Random(100) at v", 1, {9, 2, 2, 19}, 1, 4, {10, 10, 90, 100}},
        {"the guns are hit, none lost on Random(9K) at aaGuns", 1, {9, 2, 3}, 1, 4, {10, 10, 90}},
        {"Random(10) at aaGuns: a strike on the site", 1, {9, 3, 30, 7, 999, 0, 5, 5, 5, 5, 0, 99, 0, 3}, 0, 4,
         {10, 10, 51, 8, 1000, 23, 8, 48, 8, 28, 20, 100, 50, 450}},
        {"no flag: no Random(10)", 0, {9, 30, 7, 999, 0, 5, 5, 5, 5, 0, 99, 0, 3}, 0, 4,
         {10, 51, 8, 1000, 23, 8, 48, 8, 28, 20, 100, 50, 450}},
    };
    for (const Case& c : cases) {
        Location& t = Target(LOC_AA_SITE, 50);
        t.aaGuns = 3;
        t.damage = 7;
        t.deviceSlot[0] = 61;
        t.deviceCount[0] = 4;
        gFlakSuppression = c.flag;
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        EXPECT_EQ(t.hitCount, c.hitCount) << c.name;
        EXPECT_EQ(t.deviceCount[0], c.guns) << c.name;
        if (c.hitCount > 0) {
            EXPECT_EQ(t.damage, 7) << c.name;
        }
        EXPECT_EQ(Head(Bounds(), c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

class ParkedAircraftRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kField = 420;
    void TearDown() override {
        gMinute = 0;
        ScriptedRulesTest::TearDown();
    }
    // Cleared tables: a field with unit 1 (alert type 1, morale 50) of type 1 (durability 50), and an
    // attacking unit 2 elsewhere; the tallies start at 0.
    static void World() {
        gRandom.ScriptDraws(nullptr, 0);
        ClearTestRecordTables();
        Type(1, CLASS_FIGHTER).durability = 50;
        Place(kField, LOC_PRIMARY_AIRFIELD, 1, 300, 300);
        Unit(1, 1, 1, NAT_BRITISH, kField).alertType = 1;
        Unit(2, 1, 0, NAT_GERMAN, 2600);
    }
    // A parked plane of unit 1 with a pilot; the minute set so that its slot is picked without a draw.
    static int32_t Parked(uint8_t status, uint8_t damage) {
        const int32_t p = PlaneOf(1, status, NewPilot(1));
        gPlane[p].damage = damage;
        gMinute = static_cast<int16_t>(p % 6);
        return p;
    }
};

// A picked plane of class c is struck when Random(2500) < c x D + alertType x H (2 x 20 + 1 x 3 = 43 here).
// Struck: morale - 1, the pilot and plane unlinked, damage + RandomFrom1(D), status repairing. Its pilot is
// hit when Random(6) < alertType or it was taking off: Random(damage + 200) above 150 kills (morale - 3),
// above 50 wounds for r - 50 days (morale - 1). At the type's durability (50) the plane is destroyed and
// the attacking unit credited.
TEST_F(ParkedAircraftRulesTest, StrikePilotFateAndDestruction) {
    struct Case {
        const char* name;
        uint8_t status, damageBefore;
        std::vector<uint32_t> script;
        uint8_t statusAfter;
        int32_t damageAfter, pilotStatus, woundDays, morale, destroyed, damaged;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"not struck at 43", PLANE_READY, 0, {43, 0}, PLANE_READY, 0, PILOT_ACTIVE, 0, 50, 0, 0, {2500, 5}},
        {"an assigned plane not struck is ready again", PLANE_ASSIGNED, 0, {43, 0}, PLANE_READY, 0, PILOT_ACTIVE, 0,
         50, 0, 0, {2500, 5}},
        {"struck at 42, the pilot spared", PLANE_READY, 0, {42, 9, 1, 0}, PLANE_REPAIRING, 10, PILOT_ACTIVE, 0, 49, 0,
         1, {2500, 20, 6, 5}},
        {"the pilot killed at 151", PLANE_READY, 0, {42, 9, 0, 151, 0}, PLANE_REPAIRING, 10, PILOT_KILLED, 0, 46, 0, 1,
         {2500, 20, 6, 210, 5}},
        {"wounded at 150", PLANE_READY, 0, {42, 9, 0, 150, 0}, PLANE_REPAIRING, 10, PILOT_WOUNDED, 100, 48, 0, 1,
         {2500, 20, 6, 210, 5}},
        {"wounded at 51", PLANE_READY, 0, {42, 9, 0, 51, 0}, PLANE_REPAIRING, 10, PILOT_WOUNDED, 1, 48, 0, 1,
         {2500, 20, 6, 210, 5}},
        {"unhurt at 50", PLANE_READY, 0, {42, 9, 0, 50, 0}, PLANE_REPAIRING, 10, PILOT_ACTIVE, 0, 49, 0, 1,
         {2500, 20, 6, 210, 5}},
        {"taking off: the pilot always at risk", PLANE_TAKING_OFF, 0, {42, 9, 5, 151, 0}, PLANE_REPAIRING, 10,
         PILOT_KILLED, 0, 46, 0, 1, {2500, 20, 6, 210, 5}},
        {"destroyed at the durability", PLANE_READY, 30, {42, 19, 1, 0}, PLANE_FREE, 0, PILOT_ACTIVE, 0, 49, 1, 0,
         {2500, 20, 6, 5}},
        {"damaged one short of it", PLANE_READY, 29, {42, 19, 1, 0}, PLANE_REPAIRING, 49, PILOT_ACTIVE, 0, 49, 0, 1,
         {2500, 20, 6, 5}},
    };
    for (const Case& c : cases) {
        World();
        const int32_t p = Parked(c.status, c.damageBefore);
        const int32_t pilot = gPlane[p].pilot;
        ASSERT_GE(pilot, 0);
        Script(c.script);
        AttackAircraftOnGround(kField, 20, 3, 2, 2, 0);
        const bool struck = c.statusAfter != PLANE_READY;
        EXPECT_EQ(gPlane[p].status, c.statusAfter) << c.name;
        EXPECT_EQ(gPlane[p].damage, c.damageAfter) << c.name;
        EXPECT_EQ(gPilot[pilot].status, c.pilotStatus) << c.name;
        if (c.pilotStatus == PILOT_WOUNDED) {
            EXPECT_EQ(gPilot[pilot].woundDays, c.woundDays) << c.name;
        }
        EXPECT_EQ(gGroup[1].morale, c.morale) << c.name;
        EXPECT_EQ(gGroundDestroyed, c.destroyed) << c.name;
        EXPECT_EQ(gGroundDamaged, c.damaged) << c.name;
        EXPECT_EQ(gTypeLosses[1], c.destroyed) << c.name;
        EXPECT_EQ(gGroup[1].lostOnGround, c.destroyed) << c.name;
        EXPECT_EQ(gGroup[2].groundKills, c.destroyed) << c.name;
        if (struck) {
            EXPECT_EQ(gPilot[pilot].plane, -1) << c.name;
        }
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
    }
}

// A plane off the minute's slot is picked when Random(100) < H; after each plane the walk ends when
// RandomFrom1(5) > D, D falling to D / 4 with each destruction.
TEST_F(ParkedAircraftRulesTest, WhichPlanesAreReachedAndWhenTheWalkEnds) {
    // Three ready planes in three slots in a row, the first (damage 49) on the minute's slot; H 3, and
    // c x D + alertType x H is 2D + 3.
    struct Case {
        const char* name;
        int32_t damage;
        std::vector<uint32_t> script;
        int32_t destroyed, damaged;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"off the minute's slot, passed over at H", 8, {2499, 4, 3, 4, 3, 4}, 0, 0, {2500, 5, 100, 5, 100, 5}},
        {"picked below H", 8, {2499, 4, 2, 0, 0, 4, 4, 3, 4}, 0, 1, {2500, 5, 100, 2500, 8, 6, 5, 100, 5}},
        {"the walk ends when RandomFrom1(5) is above D", 3, {2499, 3}, 0, 0, {2500, 5}},
        {"RandomFrom1(5) at D walks on", 3, {2499, 2, 3, 3}, 0, 0, {2500, 5, 100, 5}},
        // Destroyed (49 + 1): D 12 falls to 3, and RandomFrom1(5) 4 ends the walk.
        {"D falls to a quarter with a destruction", 12, {0, 0, 5, 3}, 1, 0, {2500, 12, 6, 5}},
    };
    for (const Case& c : cases) {
        World();
        const int32_t first = Parked(PLANE_READY, 49);
        ASSERT_EQ(PlaneOf(1, PLANE_READY, NewPilot(1)), first + 1);
        ASSERT_EQ(PlaneOf(1, PLANE_READY, NewPilot(1)), first + 2);
        Script(c.script);
        AttackAircraftOnGround(kField, c.damage, 3, 2, 0, 0);
        EXPECT_EQ(gGroundDestroyed, c.destroyed) << c.name;
        EXPECT_EQ(gGroundDamaged, c.damaged) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
    }
}

} // namespace

namespace {

// A rail area of size 0 (K 1): v = (1 + 19) / 1 + 0 = 20; the quarter (Random(r + 1) > Random(v + 20))
// leaves 20 / 4 = 5, so rail damage 20 becomes 25.
TEST_F(GroundDamageRulesTest, AQuarterStrikeOnARailAreaTakesAQuarterOfV) {
    Location& t = Target(LOC_AREA, 0);
    t.railDamage = 20;
    Script({9, 0, 0, 0, 0, 20, 0, 0});
    DamageTarget(kBomb, kTarget);
    EXPECT_EQ(t.railDamage, 20 + 20 / 4);
    EXPECT_EQ(Head(Bounds(), 7), (std::vector<uint32_t>{10, 2, 8, 21, 60, 21, 40})) << Show(Bounds());
}

} // namespace

namespace {

// A strike on a troop unit of capacity 10 whose slots hold nothing: the three troop tests draw
// Random(10) each and hit nothing; then v = 2 when Random(2000) < E (20), else Random(2); the
// communications test follows as Random(1000) against Random(v + 15).
TEST_F(GroundDamageRulesTest, AStrikeOnTroopsTakesTwoOnADrawBelowTheEffectiveness) {
    struct Case {
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {{0, 9, 9, 9, 19, 999, 0}, {10, 10, 10, 10, 2000, 1000, 2 + 15}},
        {{0, 9, 9, 9, 20, 1, 999, 0}, {10, 10, 10, 10, 2000, 2, 1000, 1 + 15}},
    };
    for (const Case& c : cases) {
        Location& t = Target(LOC_TROOPS, 50);
        t.capacity = 10;
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        EXPECT_EQ(Head(Bounds(), c.bounds.size()), c.bounds) << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace

namespace {

// An airfield of size 0 (K 1) and service damage 10: v = (1 + 19) / 1 + 0 = 20. Communications miss
// (Random(1000) 999 against Random(35)); the service is hit on Random(100) < Random(v + 45); no effect when
// Random(s + 1) > Random(v + 40), a quarter when Random(s + 1) > Random(v + 20); else it takes v.
TEST_F(GroundDamageRulesTest, AStrikeOnAnAirfieldsServices) {
    struct Case {
        const char* name;
        std::vector<uint32_t> script;
        int32_t serviceAfter;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"the service takes v", {9, 0, 0, 999, 0, 0, 1, 0, 0, 0, 0, 0, 0}, 10 + 20,
         {10, 2, 8, 1000, 35, 100, 65, 11, 60, 11, 40}},
        {"no effect", {9, 0, 0, 999, 0, 0, 1, 10, 9}, 10, {10, 2, 8, 1000, 35, 100, 65, 11, 60}},
        {"a quarter", {9, 0, 0, 999, 0, 0, 1, 0, 0, 10, 9, 0, 0}, 10 + 20 / 4,
         {10, 2, 8, 1000, 35, 100, 65, 11, 60, 11, 40}},
    };
    for (const Case& c : cases) {
        Location& t = Target(LOC_PRIMARY_AIRFIELD, 0);
        t.serviceDamage = 10;
        Script(c.script);
        DamageTarget(kBomb, kTarget);
        EXPECT_EQ(t.serviceDamage, c.serviceAfter) << c.name;
        EXPECT_EQ(Head(Bounds(), c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
