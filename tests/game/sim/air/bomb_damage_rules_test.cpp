// Bombing tables and values, hit points from smoke, and the installations
// and parked aircraft a strike can reach, worked out by hand.
#include <cstring>
#include <vector>

#include "game/data/markers.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "scripted_rules_fixture.h"

namespace {

class BombDamageRulesTest : public ScriptedRulesTest {};

// Aim values by thousands of feet of release altitude, chosen by the game.
TEST_F(BombDamageRulesTest, AccuracyTablesOfBothGames) {
    const int32_t late[40] = {100000, 88000, 77000, 67000, 58000, 50000, 43000, 37000, 32000, 28000,
                              25000,  22000, 19000, 16000, 14000, 12000, 10000, 8000,  6000,  5000,
                              4000,   3500,  3000,  2500,  2200,  2000,  1800,  1600,  1400,  1200,
                              1000,   800,   600,   400,   200,   180,   160,   140,   120,   100};
    const int32_t early[40] = {100000, 77000, 58000, 45000, 37000, 29000, 22000, 16000, 12000, 9100,
                               7100,   6400,  5800,  5200,  4700,  4100,  3600,  3200,  2800,  2400,
                               2000,   1700,  1400,  1100,  1000,  900,   800,   700,   600,   500,
                               400,    300,   200,   180,   160,   140,   120,   100,   100,   100};
    for (int32_t i = 0; i < 50; ++i) {
        gGameSelect = 1;
        EXPECT_EQ(BombAccuracyAt(i), i < 40 ? late[i] : 100) << "1943/44 row " << i;
        gGameSelect = 0;
        EXPECT_EQ(BombAccuracyAt(i), i < 40 ? early[i] : 100) << "1940/41 row " << i;
    }
}

// G and I: the sums of count x effectiveness of GP bombs and of incendiaries, each divided by 250.
TEST_F(BombDamageRulesTest, LoadValuesDivideByTwoHundredFifty) {
    struct Case {
        const char* name;
        uint8_t gpCount, incCount, otherCount;
        int32_t gp, inc;
    };
    // GP bomb of 50, incendiary of 25, a gun of 500 that is no bomb.
    const Case cases[] = {
        {"four GP bombs of 50 make 0", 4, 0, 0, 0, 0},
        {"five GP bombs of 50 make 1", 5, 0, 0, 1, 0},
        {"nine GP bombs make 1", 9, 0, 0, 1, 0},
        {"ten GP bombs make 2", 10, 0, 0, 2, 0},
        {"ten incendiaries make 1", 0, 10, 0, 0, 1},
        {"nine incendiaries make 0", 0, 9, 0, 0, 0},
        {"guns add nothing", 0, 0, 4, 0, 0},
    };
    Dev(20, DEV_GP_BOMB, 0, 50);
    Dev(21, DEV_INCENDIARY, 0, 25);
    Dev(22, DEV_GUN, 0, 500);
    Type(1, CLASS_LEVEL_BOMBER);
    Unit(1, 1, 0, NAT_GERMAN);
    for (const Case& c : cases) {
        Plane p{};
        p.devices[0] = 20;
        p.deviceCounts[0] = c.gpCount;
        p.devices[4] = 21;
        p.deviceCounts[4] = c.incCount;
        p.devices[9] = 22;
        p.deviceCounts[9] = c.otherCount;
        int32_t inc = -1, gp = -1;
        BombLoadValue(p, &inc, &gp);
        EXPECT_EQ(gp, c.gp) << c.name;
        EXPECT_EQ(inc, c.inc) << c.name;
    }
}

// Smoke: a near miss does nothing on a place of size below 101; otherwise when
// Random(5000) + 5000 >= the hit points they rise by (effectiveness / 5) / (n + 1)^2, at most 9999.
TEST_F(BombDamageRulesTest, HitPointsFromDirectHitsAndNearMisses) {
    struct Case {
        const char* name;
        int16_t size, hitPoints;
        int32_t n;
        std::vector<uint32_t> script;
        int32_t after;
        std::vector<uint32_t> bounds;
    };
    // A bomb of effectiveness 500: 100 for a direct hit, 25 for a near miss.
    const Case cases[] = {
        {"direct hit", 50, 0, 0, {0}, 100, {5000}},
        {"near miss on size 100", 100, 0, 1, {0}, 0, {}},
        {"near miss on size 101", 101, 0, 1, {0}, 25, {5000}},
        {"draw plus 5000 at the hit points", 50, 6000, 0, {1000}, 6100, {5000}},
        {"draw plus 5000 below the hit points", 50, 6000, 0, {999}, 6000, {5000}},
        {"held at 9999", 50, 9950, 0, {4999}, 9999, {5000}},
    };
    Dev(20, DEV_GP_BOMB, 0, 500);
    for (const Case& c : cases) {
        std::memset(&gLocation[300], 0, sizeof(Location));
        Location& l = Place(300, LOC_FACTORY, 1, 100, 100, c.size);
        l.hitPoints = c.hitPoints;
        Script(c.script);
        AddLocationHit(300, 20, c.n);
        EXPECT_EQ(l.hitPoints, c.after) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Class 1: repairing, maintenance, fuelling; class 2: reserve, ready, assigned, taking off; else 0.
TEST_F(BombDamageRulesTest, ParkedAircraftStatusClasses) {
    const int32_t classes[11] = {0, 1, 2, 0, 1, 1, 2, 2, 2, 0, 0};
    for (int32_t status = 0; status <= 10; ++status)
        EXPECT_EQ(PlaneStatusClass(status), classes[status]) << "status " << status;
}

// One unit is lost when Random(count x q) > Random(5000), q = strength / (the fourth slot's count +
// the device's effectiveness); nothing when q < 1. The first slot that fails its draw passes to the next.
TEST_F(BombDamageRulesTest, AnInstallationLosesAUnitByItsStrengthShare) {
    struct Case {
        const char* name;
        int32_t strength;
        uint8_t fourthSlotCount;
        std::vector<uint32_t> script;
        int32_t firstAfter, secondAfter;
        std::vector<uint32_t> bounds;
    };
    // Device 90 of effectiveness 10 in slots 0 (6 units) and 2 (4 units); slot 3 holds device 91.
    const Case cases[] = {
        {"q 10: the draw above", 100, 0, {59, 58}, 5, 4, {60, 5000}},
        {"q 10: the draws equal, the next slot", 100, 0, {58, 58, 39, 38}, 6, 3, {60, 5000, 40, 5000}},
        {"q 10: both slots fail", 100, 0, {0, 0, 0, 0}, 6, 4, {60, 5000, 40, 5000}},
        {"q 6 with five units in the fourth slot", 100, 5, {35, 34}, 5, 4, {36, 5000}},
        {"strength 9: q 0, nothing", 9, 0, {}, 6, 4, {}},
        {"strength 10: q 1", 10, 0, {5, 4}, 5, 4, {6, 5000}},
    };
    Dev(90, DEV_GUN, 0, 10);
    Dev(91, DEV_GUN, 0, 10);
    for (const Case& c : cases) {
        std::memset(&gLocation[300], 0, sizeof(Location));
        Location& l = Place(300, LOC_TROOPS, 1, 100, 100);
        l.deviceSlot[0] = 90;
        l.deviceCount[0] = 6;
        l.deviceSlot[2] = 90;
        l.deviceCount[2] = 4;
        l.deviceSlot[3] = 91;
        l.deviceCount[3] = c.fourthSlotCount;
        Script(c.script);
        HitInstallation(300, 90, c.strength);
        EXPECT_EQ(l.deviceCount[0], c.firstAfter) << c.name;
        EXPECT_EQ(l.deviceCount[2], c.secondAfter) << c.name;
        const std::vector<uint32_t> got = Bounds();
        ASSERT_GE(got.size(), c.bounds.size()) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(c.bounds.size())), c.bounds)
            << c.name << ": " << Show(got);
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The first slot with units of the device loses min(n, count); the site's hit count rises; n 0 is nothing.
TEST_F(BombDamageRulesTest, DestroyingInstallationsTakesFromTheFirstSlotWithUnits) {
    struct Case {
        const char* name;
        int32_t n;
        int32_t slot0, slot1, slot2, hitCount;
    };
    const Case cases[] = {
        {"one unit", 1, 0, 2, 5, 1},
        {"more than the slot holds", 3, 0, 0, 5, 1},
        {"none", 0, 0, 3, 5, 0},
    };
    Dev(70, DEV_BALLOON, 0, 4);
    for (const Case& c : cases) {
        std::memset(&gLocation[300], 0, sizeof(Location));
        Location& l = Place(300, LOC_FACTORY, 1, 100, 100);
        l.deviceSlot[0] = 70; // empty already
        l.deviceSlot[1] = 70;
        l.deviceCount[1] = 3;
        l.deviceSlot[2] = 70;
        l.deviceCount[2] = 5;
        DestroyInstallations(300, 70, c.n);
        EXPECT_EQ(l.deviceCount[0], c.slot0) << c.name;
        EXPECT_EQ(l.deviceCount[1], c.slot1) << c.name;
        EXPECT_EQ(l.deviceCount[2], c.slot2) << c.name;
        EXPECT_EQ(l.hitCount, c.hitCount) << c.name;
    }
}

// An impact on a marker: G = 8 (four GP bombs of 500), I = 10 (ten incendiaries of 250). The
// marker's damage stops it on Random(100) below; on a place I rises by 1 when Random(50) <
// Random(G + 1) (a port's G x 1.5, and x 1.5 again on its own point when Random(100) < 25), and
// Random(100) < destruction with Random(100) > damage adds trunc(1.5 I) to the fire; otherwise
// Random(100) >= destruction with Random(100) >= damage adds Random(I + 1) to the fire and
// Random(G + 1) to the destruction (held at 99), each only while it stays below 5000.
TEST_F(BombDamageRulesTest, AnImpactRaisesTheMarkersFireAndDestruction) {
    struct Case {
        const char* name;
        int16_t placeType; // 0: no place under the marker
        uint16_t mission;
        int16_t damage, destruction, fire;
        std::vector<uint32_t> script;
        int16_t fireAfter, destructionAfter, marking;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"Random(100) 29 below the damage 30 ends it", LOC_FACTORY, MISSION_BOMBING, 30, 50, 0, {29}, 0, 50, 0, {100}},
        {"a pathfinder marks with I before the damage draw", LOC_FACTORY, MISSION_PATHFINDER, 30, 50, 0, {29}, 0, 50,
         10, {100}},
        {"Random(50) 7 below Random(9) 8: I = 11, the fire + 16", LOC_FACTORY, MISSION_BOMBING, 30, 50, 0,
         {30, 7, 8, 49, 31}, 16, 50, 0, {100, 50, 9, 100, 100}},
        {"Random(50) 8 not below 8: the fire + 15", LOC_FACTORY, MISSION_BOMBING, 30, 50, 0, {30, 8, 8, 49, 31}, 15,
         50, 0, {100, 50, 9, 100, 100}},
        {"Random(100) 30 not above the damage 30: the spread draws", LOC_FACTORY, MISSION_BOMBING, 30, 50, 0,
         {30, 8, 8, 49, 30, 50, 30, 4, 6}, 4, 56, 0, {100, 50, 9, 100, 100, 100, 100, 11, 9}},
        {"Random(100) 49 below the destruction 50: nothing", LOC_FACTORY, MISSION_BOMBING, 0, 50, 0,
         {0, 8, 8, 50, 49}, 0, 50, 0, {100, 50, 9, 100, 100}},
        {"the destruction is held at 99", LOC_FACTORY, MISSION_BOMBING, 0, 97, 0, {0, 8, 8, 97, 97, 0, 0, 8}, 0, 99,
         0, {100, 50, 9, 100, 100, 100, 11, 9}},
        {"a fire of 4984 + 15 stays below 5000", LOC_FACTORY, MISSION_BOMBING, 0, 50, 4984, {0, 8, 8, 49, 1}, 4999,
         50, 0, {100, 50, 9, 100, 100}},
        {"a fire of 4985 + 15 would reach 5000", LOC_FACTORY, MISSION_BOMBING, 0, 50, 4985, {0, 8, 8, 49, 1}, 4985,
         50, 0, {100, 50, 9, 100, 100}},
        {"a fire of 4989 + I stays below 5000: Random(11)", LOC_FACTORY, MISSION_BOMBING, 0, 50, 4989,
         {0, 8, 8, 50, 50, 0, 10, 3}, 4999, 53, 0, {100, 50, 9, 100, 100, 100, 11, 9}},
        {"a fire of 4990 + I does not: no fire draw", LOC_FACTORY, MISSION_BOMBING, 0, 50, 4990,
         {0, 8, 8, 50, 50, 0, 3}, 4990, 53, 0, {100, 50, 9, 100, 100, 100, 9}},
        {"a port on its own point, Random(100) 24: G = 18", LOC_PORT, MISSION_BOMBING, 0, 50, 0, {0, 24, 17, 18, 49, 1},
         16, 50, 0, {100, 100, 50, 19, 100, 100}},
        {"a port, Random(100) 25: G = 12", LOC_PORT, MISSION_BOMBING, 0, 50, 0, {0, 25, 12, 12, 49, 1}, 15, 50, 0,
         {100, 100, 50, 13, 100, 100}},
        {"no place under the marker: only the spread draws", 0, MISSION_BOMBING, 0, 50, 0, {0, 50, 0, 3, 4}, 3, 54, 0,
         {100, 100, 100, 11, 9}},
    };
    Dev(20, DEV_GP_BOMB, 0, 500);
    Dev(21, DEV_INCENDIARY, 0, 250);
    Type(1, CLASS_LEVEL_BOMBER);
    Unit(1, 1, 0, NAT_GERMAN);
    for (const Case& c : cases) {
        std::memset(&gLocation[300], 0, sizeof(Location));
        std::memset(gMarker, 0, sizeof gMarker);
        gMarkerCount = 0;
        ForgetMarkerTableTop();
        if (c.placeType != 0) Place(300, c.placeType, 1, 50, 50, 10);
        RebuildLocationIndex();
        Fly(5, 1, 50, 50, 0, 1, c.mission);
        Plane& p = gPlane[gFlight[5].firstPlane];
        p.devices[0] = 20;
        p.deviceCounts[0] = 4;
        p.devices[1] = 21;
        p.deviceCounts[1] = 10;
        Marker& m = gMarker[FindOrAddMarker(50, 50)];
        m.damage = c.damage;
        m.destruction = c.destruction;
        m.fire = c.fire;
        Script(c.script);
        const int32_t l = MarkImpact(gFlight[5].firstPlane, 50, 50);
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(l, c.placeType != 0 ? 300 : m.location) << c.name;
        EXPECT_EQ(m.fire, c.fireAfter) << c.name;
        EXPECT_EQ(m.destruction, c.destructionAfter) << c.name;
        EXPECT_EQ(m.marking, c.marking) << c.name;
    }
}

} // namespace
