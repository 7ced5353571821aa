// Servicing a plane that has landed: the workshop queue, the service damage's delays, the outcome by
// damage and the refuelling wait, each worked out by hand with the draws fixed.
#include <vector>

#include "game/setup/data_set.h"
#include "game/sim/air/airfield_traffic.h"
#include "game/sim/weather.h"
#include "scripted_rules_fixture.h"

namespace {

// A fighter unit (durability 20, 30 repair minutes a point, fuel 100, 5 fuel a sortie) on its own
// primary airfield with 1000 fuel, room for 5 units and 3 there.
class AirfieldServiceRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kUnit = 10, kBase = 100;
    void SetUp() override {
        ScriptedRulesTest::SetUp();
        gYear = 40;
        PlaneType& t = Type(4, CLASS_FIGHTER, 300);
        t.durability = 20;
        t.repairMinutes = 30;
        t.fuel = 100;
        t.fuelUse = 5;
        BasedUnit(kUnit, 4, 1, kBase, 100, 100);
        Location& base = gLocation[kBase];
        base.fuel = 1000;
        base.capacity = 5;
        base.groupCount = 3;
    }
    // The landed plane, with a pilot, after `others` planes of the unit in the status.
    static int32_t Landed(uint8_t damage, int16_t fuel, int32_t others = 0, uint8_t status = PLANE_READY) {
        for (int32_t k = 0; k < others; ++k)
            PlaneOf(kUnit, status, NewPilot(kUnit));
        const int32_t p = PlaneOf(kUnit, PLANE_LANDING, NewPilot(kUnit));
        gPlane[p].damage = damage;
        gPlane[p].fuel = fuel;
        TallyGroupPlanes(kUnit);
        return p;
    }
};

// Draws: RandomFrom1(4) against the maintenance tally (damage below 6); s = service damage + 1,
// Random(100) < s adds 2880, else Random(50) < s 1440, else Random(25) < s 720. A plane without
// damage then draws Random(100) against used / 3 (used = 100 - fuel in per cent of 100): below it
// the plane goes to maintenance for the work + Random(1440); else it is fuelled in the unit's
// fuelling tally + service damage + 30 minutes, + 15 a unit the base holds above its capacity.
TEST_F(AirfieldServiceRulesTest, APlaneWithoutDamageIsFuelledOrServiced) {
    struct Case {
        const char* name;
        void (*setup)();
        int16_t fuel;
        int32_t others;
        uint8_t othersStatus;
        std::vector<uint32_t> script;
        uint8_t status;
        uint16_t timer;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"full tanks: fuelled in 30", [] {}, 100, 0, PLANE_READY, {0, 1, 1, 1, 0}, PLANE_FUELLING, 30,
         {4, 100, 50, 25, 100}},
        {"two units over capacity: + 30", [] { gLocation[kBase].groupCount = 7; }, 100, 0, PLANE_READY,
         {0, 1, 1, 1, 0}, PLANE_FUELLING, 60, {4, 100, 50, 25, 100}},
        {"one unit over capacity: + 15", [] { gLocation[kBase].groupCount = 6; }, 100, 0, PLANE_READY,
         {0, 1, 1, 1, 0}, PLANE_FUELLING, 45, {4, 100, 50, 25, 100}},
        {"at capacity: + 0", [] { gLocation[kBase].groupCount = 5; }, 100, 0, PLANE_READY, {0, 1, 1, 1, 0},
         PLANE_FUELLING, 30, {4, 100, 50, 25, 100}},
        {"service damage 10 adds 10", [] { gLocation[kBase].serviceDamage = 10; }, 100, 0, PLANE_READY,
         {0, 11, 11, 11, 0}, PLANE_FUELLING, 40, {4, 100, 50, 25, 100}},
        {"two planes fuelling add 2", [] {}, 100, 2, PLANE_FUELLING, {0, 1, 1, 1, 0}, PLANE_FUELLING, 32,
         {4, 100, 50, 25, 100}},
        {"used 60: Random(100) 19 below 20, maintenance for Random(1440)", [] {}, 40, 0, PLANE_READY,
         {0, 1, 1, 1, 19, 100}, PLANE_MAINTENANCE, 100, {4, 100, 50, 25, 100, 1440}},
        {"used 60: Random(100) 20 is fuelled", [] {}, 40, 0, PLANE_READY, {0, 1, 1, 1, 20}, PLANE_FUELLING, 30,
         {4, 100, 50, 25, 100}},
        {"Random(100) 0 below s 1: 2880 of work", [] {}, 40, 0, PLANE_READY, {0, 0, 19, 0}, PLANE_MAINTENANCE,
         2880, {4, 100, 100, 1440}},
        {"Random(50) 0 below s 1: 1440 of work", [] {}, 40, 0, PLANE_READY, {0, 1, 0, 19, 0}, PLANE_MAINTENANCE,
         1440, {4, 100, 50, 100, 1440}},
        {"Random(25) 0 below s 1: 720 of work", [] {}, 40, 0, PLANE_READY, {0, 1, 1, 0, 19, 0},
         PLANE_MAINTENANCE, 720, {4, 100, 50, 25, 100, 1440}},
        {"two in maintenance, RandomFrom1(4) 1 below 2: 1440 of work", [] {}, 40, 2, PLANE_MAINTENANCE,
         {0, 1, 1, 1, 19, 0}, PLANE_MAINTENANCE, 1440, {4, 100, 50, 25, 100, 1440}},
        {"two in maintenance, RandomFrom1(4) 2 not below 2", [] {}, 40, 2, PLANE_MAINTENANCE,
         {1, 1, 1, 1, 19, 0}, PLANE_MAINTENANCE, 1, {4, 100, 50, 25, 100, 1440}},
        {"a side-1 base with 5 fuel fuels it", [] { gLocation[kBase].fuel = 5; }, 100, 0, PLANE_READY,
         {0, 1, 1, 1, 0}, PLANE_FUELLING, 30, {4, 100, 50, 25, 100}},
        {"a side-1 base with 4 fuel puts it in reserve", [] { gLocation[kBase].fuel = 4; }, 100, 0, PLANE_READY,
         {0, 1, 1, 1, 0}, PLANE_RESERVE, 1, {4, 100, 50, 25, 100}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        const int32_t p = Landed(0, c.fuel, c.others, c.othersStatus);
        const int32_t pilot = gPlane[p].pilot;
        const int16_t fuelBefore = gLocation[kBase].fuel;
        Script(c.script);
        ServiceLandedPlane(p);
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(gPlane[p].status, c.status) << c.name;
        EXPECT_EQ(gPlane[p].timer, c.timer) << c.name;
        EXPECT_EQ(gPlane[p].pilot, pilot) << c.name;
        EXPECT_EQ(gLocation[kBase].fuel, fuelBefore - (c.status == PLANE_FUELLING ? 5 : 0)) << c.name;
    }
}

// Damage: written off at the durability (20); above 5 repaired for the work + 2880 (a side-1 unit on
// a secondary airfield with work above 119 goes to transit for 1440 more, in 1940/41); 1 to 5 in
// maintenance for the work + 480 (side 1) or 1200 (side 0) in 1940/41, + 1440 from 1943. The work is
// damage x 30, + 1440 when RandomFrom1(4) is below the repairing tally and 1440 more when
// RandomFrom1(8) is too (damage above 5), held at 10,000. The service damage draws all fail here.
TEST_F(AirfieldServiceRulesTest, ADamagedPlaneIsRepairedOrServicedForItsWork) {
    struct Case {
        const char* name;
        void (*setup)();
        uint8_t damage;
        int32_t repairing;
        std::vector<uint32_t> script;
        uint8_t status;
        uint16_t timer;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"damage 1, side 1: 30 + 480", [] {}, 1, 0, {0, 1, 1, 1}, PLANE_MAINTENANCE, 510, {4, 100, 50, 25}},
        {"damage 5, side 1: 150 + 480", [] {}, 5, 0, {0, 1, 1, 1}, PLANE_MAINTENANCE, 630, {4, 100, 50, 25}},
        {"damage 5, side 0: 150 + 1200", [] { gGroup[kUnit].side = 0; }, 5, 0, {0, 1, 1, 1},
         PLANE_MAINTENANCE, 1350, {4, 100, 50, 25}},
        {"damage 5 in 1943: 150 + 1440", [] { gYear = 43; }, 5, 0, {0, 1, 1, 1}, PLANE_MAINTENANCE, 1590,
         {4, 100, 50, 25}},
        {"damage 6: 180 + 2880", [] {}, 6, 0, {0, 1, 1, 1}, PLANE_REPAIRING, 3060, {4, 100, 50, 25}},
        {"damage 19: 570 + 2880", [] {}, 19, 0, {0, 1, 1, 1}, PLANE_REPAIRING, 3450, {4, 100, 50, 25}},
        {"two repairing, RandomFrom1(4) 1 and RandomFrom1(8) 1 below 2: + 2880", [] {}, 6, 2, {0, 0, 1, 1, 1},
         PLANE_REPAIRING, 5940, {4, 8, 100, 50, 25}},
        {"two repairing, RandomFrom1(4) 1, RandomFrom1(8) 2: + 1440", [] {}, 6, 2, {0, 1, 1, 1, 1},
         PLANE_REPAIRING, 4500, {4, 8, 100, 50, 25}},
        {"two repairing, RandomFrom1(4) 2: no queue", [] {}, 6, 2, {1, 1, 1, 1}, PLANE_REPAIRING, 3060,
         {4, 100, 50, 25}},
        {"the work is held at 10,000", [] { gPlaneType[4].repairMinutes = 500; }, 19, 0, {0, 0, 0, 0},
         PLANE_REPAIRING, 12880, {4, 100}},
        {"a secondary airfield, work 120: transit", [] {
             gLocation[kBase].type = LOC_SECONDARY_AIRFIELD;
             gPlaneType[4].repairMinutes = 20;
         },
         6, 0, {0, 1, 1, 1}, PLANE_TRANSIT, 3000 + 1440, {4, 100, 50, 25}},
        {"a secondary airfield, work 119: repaired", [] {
             gLocation[kBase].type = LOC_SECONDARY_AIRFIELD;
             gPlaneType[4].repairMinutes = 17;
         },
         7, 0, {0, 1, 1, 1}, PLANE_REPAIRING, 2999, {4, 100, 50, 25}},
        {"a secondary airfield in 1942: transit", [] {
             gLocation[kBase].type = LOC_SECONDARY_AIRFIELD;
             gYear = 42;
         },
         6, 0, {0, 1, 1, 1}, PLANE_TRANSIT, 3060 + 1440, {4, 100, 50, 25}},
        {"a secondary airfield in 1943: repaired", [] {
             gLocation[kBase].type = LOC_SECONDARY_AIRFIELD;
             gYear = 43;
         },
         6, 0, {0, 1, 1, 1}, PLANE_REPAIRING, 3060, {4, 100, 50, 25}},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setup();
        const int32_t p = Landed(c.damage, 50, c.repairing, PLANE_REPAIRING);
        Script(c.script);
        ServiceLandedPlane(p);
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(gPlane[p].status, c.status) << c.name;
        EXPECT_EQ(gPlane[p].timer, c.timer) << c.name;
        EXPECT_EQ(gPlane[p].damage, 0) << c.name;
        EXPECT_EQ(gPlane[p].pilot, -1) << c.name;
    }
}

// A plane whose damage reaches its durability is written off; one point less is repaired.
TEST_F(AirfieldServiceRulesTest, APlaneDamagedToItsDurabilityIsWrittenOff) {
    for (uint8_t damage : {19, 20}) {
        SetUp();
        const int32_t p = Landed(damage, 50);
        const int16_t lost = gGroup[kUnit].planesLost;
        ServiceLandedPlane(p);
        EXPECT_EQ(gPlane[p].status, damage == 20 ? PLANE_FREE : PLANE_REPAIRING) << int(damage);
        EXPECT_EQ(gGroup[kUnit].planesLost, lost + (damage == 20 ? 1 : 0)) << int(damage);
    }
}

// In the airfield sweep an idle pilot takes the unit's free reserve plane when the base holds the
// type's 5 fuel a sortie: it is fuelled in the unit's fuelling tally (none here) + service damage + 30
// minutes, + 15 a unit the base holds above its capacity; while the game is paused it is ready at once.
TEST_F(AirfieldServiceRulesTest, AReservePlaneMannedIsFuelledInItsWait) {
    struct Case {
        const char* name;
        int16_t fuel, serviceDamage, groupCount;
        uint8_t paused;
        bool manned;
        uint8_t status;
        uint16_t timer;
    };
    const Case cases[] = {
        {"30 minutes", 1000, 0, 3, 0, true, PLANE_FUELLING, 30},
        {"service damage 4: 34", 1000, 4, 3, 0, true, PLANE_FUELLING, 34},
        {"two units over capacity: + 30", 1000, 0, 7, 0, true, PLANE_FUELLING, 60},
        {"one unit over capacity: + 15", 1000, 0, 6, 0, true, PLANE_FUELLING, 45},
        {"at capacity: + 0", 1000, 0, 5, 0, true, PLANE_FUELLING, 30},
        {"paused: ready at once", 1000, 0, 7, 1, true, PLANE_READY, 0},
        {"5 fuel at the base", 5, 0, 3, 0, true, PLANE_FUELLING, 30},
        {"4 fuel at the base", 4, 0, 3, 0, false, PLANE_RESERVE, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Location& base = gLocation[kBase];
        base.fuel = c.fuel;
        base.serviceDamage = c.serviceDamage;
        base.groupCount = c.groupCount;
        const int32_t plane = PlaneOf(kUnit, PLANE_RESERVE);
        const int32_t pilot = NewPilot(kUnit);
        TallyGroupPlanes(kUnit);
        gPaused = c.paused;
        TakeOffAndLand(0);
        gPaused = 0;
        EXPECT_EQ(gPlane[plane].pilot, c.manned ? pilot : -1) << c.name;
        EXPECT_EQ(gPlane[plane].status, c.status) << c.name;
        EXPECT_EQ(gPlane[plane].timer, c.timer) << c.name;
        EXPECT_EQ(base.fuel, c.fuel - (c.manned ? 5 : 0)) << c.name;
    }
}

// The most ready planes a unit keeps before idle pilots stop getting reserve planes, by the unit's
// role: its kind, a group of fighters counting 3 and of others 4, a squadron 5 on the 1943/44 data
// (6 for recon, night fighters and electronic warfare, and on the 1940/41 data); an American role-5
// unit keeps 16.
TEST_F(AirfieldServiceRulesTest, TheReadyLimitByRole) {
    struct Case {
        const char* name;
        uint8_t kind;
        uint16_t cls;
        uint16_t data43;
        uint8_t nationality;
        int32_t limit;
    };
    const Case cases[] = {
        {"kind 0", 0, CLASS_FIGHTER, 0, NAT_BRITISH, 36},
        {"kind 1", 1, CLASS_FIGHTER, 0, NAT_BRITISH, 12},
        {"kind 2", 2, CLASS_FIGHTER, 0, NAT_BRITISH, 4},
        {"kind 3", 3, CLASS_FIGHTER, 0, NAT_BRITISH, 48},
        {"a group of fighters: role 3", UNIT_GROUP, CLASS_FIGHTER, 0, NAT_BRITISH, 48},
        {"a group of bombers: role 4", UNIT_GROUP, CLASS_LEVEL_BOMBER, 0, NAT_BRITISH, 32},
        {"a squadron on the 1943/44 data: role 5", UNIT_SQUADRON, CLASS_FIGHTER, 1, NAT_BRITISH, 24},
        {"an American role-5 squadron", UNIT_SQUADRON, CLASS_FIGHTER, 1, NAT_AMERICAN, 16},
        {"a recon squadron: role 6", UNIT_SQUADRON, CLASS_RECON, 1, NAT_BRITISH, 12},
        {"a squadron on the 1940/41 data: role 6", UNIT_SQUADRON, CLASS_FIGHTER, 0, NAT_BRITISH, 12},
        {"kind 7", 7, CLASS_FIGHTER, 0, NAT_BRITISH, 4},
        {"kind 8", 8, CLASS_FIGHTER, 0, NAT_BRITISH, 48},
    };
    const uint16_t data43 = gDataSet43;
    for (const Case& c : cases) {
        gPlaneType[4].planeClass = c.cls;
        gGroup[kUnit].kind = c.kind;
        gGroup[kUnit].nationality = c.nationality;
        gDataSet43 = c.data43;
        EXPECT_EQ(RoleReadyLimit(kUnit), c.limit) << c.name;
    }
    gDataSet43 = data43;
}

// Landing a plane (pilot skill 50) of an attacker flight at its base (500, 520): runway = the base's
// damage / 10, S = skill x 5 + daylight (1 when the plane's damage exceeds its durability), W = the
// cover at the base (x 5 under a cloud base below 500 ft) / 10, + n = (100 - daylight) / 10, n doubled
// when W is above 49 and again for a fighter. A runway crash when Random(S) < damage + runway, else a
// weather crash when Random(10 S) < W, else Random(99) < 25 adds RandomFrom1(4) of wear. A crash adds
// Random(75) of damage; Random(damage + 200) above 150 kills the pilot and above 50 wounds him for
// the draw less 50 days.
TEST_F(AirfieldServiceRulesTest, ALandingMayWearOrCrashThePlane) {
    struct Case {
        const char* name;
        uint16_t cls;
        int16_t daylight, baseDamage, cover, cloudBase;
        uint8_t damage;
        std::vector<uint32_t> script;
        uint8_t damageAfter, pilotStatus, woundDays;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"runway 3, damage 2: Random(350) 4 below 5 crashes", CLASS_FIGHTER, 100, 30, 0, 8000, 2, {4, 10, 0, 0}, 12,
         PILOT_ACTIVE, 0, {350, 75, 212, 5}},
        {"Random(350) 5 not below 5, Random(99) 25: no wear", CLASS_FIGHTER, 100, 39, 0, 8000, 2, {5, 0, 25}, 2,
         PILOT_ACTIVE, 0, {350, 3500, 99}},
        {"base damage 40: runway 4, Random(350) 5 crashes", CLASS_FIGHTER, 100, 40, 0, 8000, 2, {5, 0, 0, 0}, 2,
         PILOT_ACTIVE, 0, {350, 75, 202, 5}},
        {"Random(99) 24: wear of RandomFrom1(4) 3", CLASS_FIGHTER, 100, 0, 0, 8000, 2, {5, 0, 24, 2}, 5,
         PILOT_ACTIVE, 0, {350, 3500, 99, 4}},
        {"daylight 60: S 310, W 0 + 4 x 2, Random(3100) 8 does not crash", CLASS_FIGHTER, 60, 0, 0, 8000, 0,
         {0, 8, 24, 0}, 1, PILOT_ACTIVE, 0, {310, 3100, 99, 4}},
        {"night fighter: W 0 + 20, Random(2500) 19 crashes", CLASS_FIGHTER, 0, 0, 0, 8000, 0, {0, 19, 0, 0, 0}, 0,
         PILOT_ACTIVE, 0, {250, 2500, 75, 200, 5}},
        {"night fighter: Random(2500) 20 does not", CLASS_FIGHTER, 0, 0, 0, 8000, 0, {0, 20, 25}, 0,
         PILOT_ACTIVE, 0, {250, 2500, 99}},
        {"night bomber: W 10, Random(2500) 9 crashes", CLASS_LEVEL_BOMBER, 0, 0, 0, 8000, 0, {0, 9, 0, 0, 0}, 0,
         PILOT_ACTIVE, 0, {250, 2500, 75, 200, 5}},
        {"night bomber: Random(2500) 10 does not", CLASS_LEVEL_BOMBER, 0, 0, 0, 8000, 0, {0, 10, 25}, 0,
         PILOT_ACTIVE, 0, {250, 2500, 99}},
        {"cover 99 under a base of 499 ft: W 49 + 20, Random(2500) 68 crashes", CLASS_FIGHTER, 0, 0, 99, 499, 0,
         {0, 68, 0, 0, 0}, 0, PILOT_ACTIVE, 0, {250, 2500, 75, 200, 5}},
        {"the same: Random(2500) 69 does not", CLASS_FIGHTER, 0, 0, 99, 499, 0, {0, 69, 25}, 0, PILOT_ACTIVE, 0,
         {250, 2500, 99}},
        {"cover 99 under a base of 500 ft: W 9 + 20, Random(2500) 28 crashes", CLASS_FIGHTER, 0, 0, 99, 500, 0,
         {0, 28, 0, 0, 0}, 0, PILOT_ACTIVE, 0, {250, 2500, 75, 200, 5}},
        {"the same: Random(2500) 29 does not", CLASS_FIGHTER, 0, 0, 99, 500, 0, {0, 29, 25}, 0, PILOT_ACTIVE, 0,
         {250, 2500, 99}},
        {"damage 21 above the durability: S 1", CLASS_FIGHTER, 100, 0, 0, 8000, 21, {0, 0, 0, 0}, 21, PILOT_ACTIVE, 0,
         {1, 75, 221, 5}},
        {"damage 20 at the durability: S 350", CLASS_FIGHTER, 100, 0, 0, 8000, 20, {20, 0, 25}, 20, PILOT_ACTIVE, 0,
         {350, 3500, 99}},
        {"fate 151 kills", CLASS_FIGHTER, 100, 30, 0, 8000, 2, {0, 0, 151, 0}, 2, PILOT_KILLED, 0,
         {350, 75, 202, 5}},
        {"fate 150 wounds for 100 days", CLASS_FIGHTER, 100, 30, 0, 8000, 2, {0, 0, 150, 0}, 2, PILOT_WOUNDED, 100,
         {350, 75, 202, 5}},
        {"fate 51 wounds for a day", CLASS_FIGHTER, 100, 30, 0, 8000, 2, {0, 0, 51, 0}, 2, PILOT_WOUNDED, 1,
         {350, 75, 202, 5}},
        {"fate 50 spares him", CLASS_FIGHTER, 100, 30, 0, 8000, 2, {0, 0, 50, 0}, 2, PILOT_ACTIVE, 0,
         {350, 75, 202, 5}},
    };
    for (const Case& c : cases) {
        SetUp();
        gPlaneType[4].planeClass = c.cls;
        gGroup[kUnit].side = 0;
        Location& base = gLocation[kBase];
        base.x = 500;
        base.y = 520;
        base.side = 0;
        base.damage = c.baseDamage;
        const int32_t zone = GetWeatherZone(500, 520);
        ASSERT_GE(zone, 0);
        gZoneCloudBase[zone] = c.cloudBase;
        if (c.cover > 0) CloudCellAt(zone, 500, 520, c.cover);
        ASSERT_EQ(GetCloudCover(500, 520), c.cover) << c.name;
        gDaylight = c.daylight;
        Fly(300, kUnit, 500, 520, 0, 1, MISSION_RETURNING);
        const int32_t p = gFlight[300].firstPlane;
        const int32_t pilot = gPlane[p].pilot;
        gPilot[pilot].skill = 50;
        gPilot[pilot].fatigue = 0;
        gPlane[p].damage = c.damage;
        gPlane[p].status = PLANE_LANDING;
        Script(c.script);
        LandingCheck(p);
        EXPECT_EQ(Show(Bounds()), Show(c.bounds)) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(gPlane[p].damage, c.damageAfter) << c.name;
        EXPECT_EQ(gPilot[pilot].status, c.pilotStatus) << c.name;
        EXPECT_EQ(gPilot[pilot].woundDays, c.woundDays) << c.name;
    }
}

} // namespace
