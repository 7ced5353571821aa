// Flak: a site's strength by distance, altitude, gun ceiling and class, its
// busy and damaged halving, the year's skill rows, the cloud value and one
// pass against a bomber, worked out by hand with the draws fixed.
#include <vector>

#include "game/sim/air/flak.h"
#include "scripted_rules_fixture.h"

namespace {

class FlakRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kSite = 200;
    // A defender site at (100, 100) with one gun slot.
    static Location& Site(int16_t type, uint16_t device, uint8_t count) {
        std::memset(&gLocation[kSite], 0, sizeof(Location));
        Location& l = Place(kSite, type, 1, 100, 100);
        l.aaGuns = count;
        l.deviceSlot[0] = device;
        l.deviceCount[0] = count;
        RebuildLocationIndex();
        return l;
    }
};

TEST_F(FlakRulesTest, SiteStrengthByDistanceAltitudeCeilingAndClass) {
    struct Case {
        const char* name;
        uint16_t device;
        int16_t range;
        int16_t type;     // the site's type
        int16_t delay;
        int32_t altitude, x, y;
        uint16_t planeClass;
        std::vector<uint32_t> script; // slant draw, then the damage draw
        int32_t strength;
        std::vector<uint32_t> bounds;
    };
    // Guns: effectiveness 10 x 3 = 30, the site at (100, 100) undamaged.
    const Case cases[] = {
        {"at the ceiling of 32000 ft", 61, 32000, LOC_FACTORY, 0, 32000, 100, 100, 4, {0, 0}, 30, {1, 100}},
        {"above 32000 ft nothing", 61, 32000, LOC_FACTORY, 0, 32001, 100, 100, 4, {0, 0}, 0, {}},
        {"five cells off still fires", 61, 32000, LOC_FACTORY, 0, 5400, 105, 100, 4, {0, 0}, 30, {26401, 100}},
        {"six cells off in x nothing", 61, 32000, LOC_FACTORY, 0, 5000, 106, 100, 4, {0, 0}, 0, {}},
        {"six cells off in y nothing", 61, 32000, LOC_FACTORY, 0, 5000, 100, 94, 4, {0, 0}, 0, {}},
        {"three cells off below 1000 ft nothing", 61, 16000, LOC_FACTORY, 0, 999, 102, 101, 4, {0, 0}, 0, {}},
        {"three cells off at 1000 ft fires", 61, 16000, LOC_FACTORY, 0, 1000, 102, 101, 4, {0, 0}, 30,
         {10561, 100}},
        {"two cells off below 1000 ft fires", 61, 16000, LOC_FACTORY, 0, 999, 101, 101, 4, {0, 0}, 30,
         {5281, 100}},
        {"an AA site not yet active", 61, 16000, LOC_AA_SITE, 1, 5000, 100, 100, 4, {0, 0}, 0, {}},
        {"an active AA site", 61, 16000, LOC_AA_SITE, 0, 5000, 100, 100, 4, {0, 0}, 30, {1, 100}},
        // Slant distance 5280 + draw; reach = 2000 + slant against the ceiling 8000.
        {"reach at the ceiling", 61, 8000, LOC_FACTORY, 0, 2000, 101, 100, 4, {720, 0}, 30, {5281, 100}},
        {"reach a foot past the ceiling", 61, 8000, LOC_FACTORY, 0, 2000, 101, 100, 4, {721, 0}, 0, {5281}},
        // Heavy flak (ceiling above 16000) is silent while slant / 10 + altitude < ceiling / 4.
        {"heavy gun low under its quarter ceiling", 62, 30000, LOC_FACTORY, 0, 7499, 100, 100, 4, {0, 0}, 0, {1}},
        {"heavy gun at its quarter ceiling", 62, 30000, LOC_FACTORY, 0, 7500, 100, 100, 4, {0, 0}, 30, {1, 100}},
        {"heavy gun with the slant tenth", 62, 30000, LOC_FACTORY, 0, 7000, 101, 100, 4, {0, 0}, 30,
         {5281, 100}},
        {"heavy gun, slant tenth plus altitude at the quarter ceiling", 62, 30000, LOC_FACTORY, 0, 6972, 101, 100,
         4, {0, 0}, 30, {5281, 100}},
        {"heavy gun, slant tenth plus altitude a foot under", 62, 30000, LOC_FACTORY, 0, 6971, 101, 100, 4, {0, 0},
         0, {5281}},
        {"a 16000 ft gun is not heavy", 62, 16000, LOC_FACTORY, 0, 1000, 100, 100, 4, {0, 0}, 30, {1, 100}},
        {"a 16001 ft gun is heavy", 62, 16001, LOC_FACTORY, 0, 1000, 100, 100, 4, {0, 0}, 0, {1}},
        // Guns of index 65 on against fighters, fighter-bombers and night fighters.
        {"high gun, fighter above 20000 ft", 65, 24000, LOC_FACTORY, 0, 20001, 100, 100, CLASS_FIGHTER, {0, 0}, 0,
         {1}},
        {"high gun, fighter at 20000 ft: half", 65, 24000, LOC_FACTORY, 0, 20000, 100, 100, CLASS_FIGHTER, {0, 0},
         15, {1, 100}},
        {"high gun, fighter at 15000 ft: half", 65, 16000, LOC_FACTORY, 0, 15000, 100, 100, CLASS_FIGHTER,
         {0, 0}, 15, {1, 100}},
        {"high gun, fighter at 14999 ft: three quarters", 65, 16000, LOC_FACTORY, 0, 14999, 100, 100,
         CLASS_FIGHTER, {0, 0}, 22, {1, 100}},
        {"high gun, fighter at 10000 ft: three quarters", 65, 16000, LOC_FACTORY, 0, 10000, 100, 100,
         CLASS_FIGHTER, {0, 0}, 22, {1, 100}},
        {"high gun, fighter at 9999 ft: whole", 65, 16000, LOC_FACTORY, 0, 9999, 100, 100, CLASS_FIGHTER, {0, 0},
         30, {1, 100}},
        {"high gun, fighter-bomber above 20000 ft", 65, 24000, LOC_FACTORY, 0, 20001, 100, 100,
         CLASS_FIGHTER_BOMBER, {0, 0}, 0, {1}},
        {"high gun, night fighter at 15000 ft", 65, 16000, LOC_FACTORY, 0, 15000, 100, 100, CLASS_NIGHT_FIGHTER,
         {0, 0}, 15, {1, 100}},
        {"high gun, dive bomber above 20000 ft: whole", 65, 24000, LOC_FACTORY, 0, 20001, 100, 100,
         CLASS_DIVE_BOMBER, {0, 0}, 30, {1, 100}},
        {"gun 64, fighter above 20000 ft: whole", 64, 24000, LOC_FACTORY, 0, 20001, 100, 100, CLASS_FIGHTER,
         {0, 0}, 30, {1, 100}},
    };
    for (const Case& c : cases) {
        Dev(c.device, DEV_FLAK, c.range, 10);
        Location& l = Site(c.type, c.device, 3);
        l.delay = c.delay;
        Script(c.script);
        EXPECT_EQ(FlakStrength(kSite, c.altitude, c.x, c.y, c.planeClass), c.strength) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
        std::memset(&gDevice[c.device], 0, sizeof(Device));
    }
}

// Ground troops' weapons (device 92, not a flak gun) add a tenth of their count below a reach of 2000 ft.
TEST_F(FlakRulesTest, TroopWeaponsAddATenthOfTheirCountBelowTwoThousandFeet) {
    struct Case {
        int32_t altitude;
        int32_t strength;
    };
    const Case cases[] = {{1999, 2}, {2000, 0}};
    for (const Case& c : cases) {
        Dev(92, DEV_GUN, 3000, 50);
        Site(LOC_TROOPS, 92, 25);
        Script({0, 0});
        EXPECT_EQ(FlakStrength(kSite, c.altitude, 100, 100, CLASS_LEVEL_BOMBER), c.strength) << c.altitude;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A site fires whole for its first k + 2 engagements in a tick (k: 1, 2, 3, 4 at 1, 2, 4, 8 minutes)
// while Random(100) >= its damage; otherwise at half strength. A site that fires is revealed.
TEST_F(FlakRulesTest, BusyOrDamagedSiteFiresAtHalfStrength) {
    struct Case {
        const char* name;
        int32_t timeStep;
        int16_t hitCountBefore;
        int16_t damage;
        std::vector<uint32_t> script;
        int32_t strength;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"third engagement at one minute", 1, 2, 0, {0, 0}, 30, {1, 100}},
        {"fourth engagement at one minute", 1, 3, 0, {0}, 15, {1}},
        {"fourth engagement at two minutes", 2, 3, 0, {0, 0}, 30, {1, 100}},
        {"fifth engagement at two minutes", 2, 4, 0, {0}, 15, {1}},
        {"fifth engagement at three minutes", 3, 4, 0, {0}, 15, {1}},
        {"fifth engagement at four minutes", 4, 4, 0, {0, 0}, 30, {1, 100}},
        {"sixth engagement at four minutes", 4, 5, 0, {0}, 15, {1}},
        {"sixth engagement at eight minutes", 8, 5, 0, {0, 0}, 30, {1, 100}},
        {"seventh engagement at eight minutes", 8, 6, 0, {0}, 15, {1}},
        {"damage draw at the damage", 1, 0, 30, {0, 30}, 30, {1, 100}},
        {"damage draw below the damage", 1, 0, 30, {0, 29}, 15, {1, 100}},
    };
    for (const Case& c : cases) {
        gTimeStep = c.timeStep;
        Dev(61, DEV_FLAK, 20000, 10);
        Location& l = Site(LOC_FACTORY, 61, 3);
        l.hitCount = c.hitCountBefore;
        l.damage = c.damage;
        gLocationPos[kSite].hidden = 1;
        Script(c.script);
        EXPECT_EQ(FlakStrength(kSite, 5000, 100, 100, CLASS_LEVEL_BOMBER), c.strength) << c.name;
        EXPECT_EQ(l.hitCount, c.hitCountBefore + 1) << c.name;
        EXPECT_EQ(gLocationPos[kSite].hidden, 0) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Cloud value: 0 below the zone's base, four times the cover inside the layer (up to base + cover x 100 ft),
// the cover above it.
TEST_F(FlakRulesTest, CloudValueByLayer) {
    struct Case {
        int32_t altitude;
        int32_t value;
    };
    // A cell of cover 10 on the point reads 10 + 43 + 43 = 96 there.
    const Case cases[] = {{2999, 0}, {3000, 4 * 96}, {6000, 4 * 96}, {6001, 96}};
    gZoneCloudBase[0] = 3000;
    gZoneCloudCover[0] = 30;
    CloudCellAt(0, 100, 100, 10);
    ASSERT_EQ(GetCloudCover(100, 100), 96);
    for (const Case& c : cases)
        EXPECT_EQ(CloudValueAt(100, 100, c.altitude, 0), c.value) << c.altitude;
}

// The flight's first tests draw detection >= RandomFrom1(2), then Random(a) < Random(b) (with
// Random(10000) < altitude: no fire) and Random(a) < Random(2b), a and b from the year's row.
TEST_F(FlakRulesTest, YearRowsOfFlakSkillAndEvasion) {
    struct Case {
        int32_t year;
        int16_t daylight;
        uint32_t a, b;
    };
    const Case cases[] = {
        {40, 100, 4, 8}, {41, 100, 6, 8}, {42, 100, 8, 8}, {43, 100, 16, 12}, {44, 100, 18, 12},
        {45, 100, 20, 12}, {40, 49, 2, 8}, {41, 49, 4, 8}, {42, 49, 7, 8}, {43, 49, 15, 12},
        {44, 49, 17, 12}, {45, 49, 19, 12}, {43, 50, 16, 12},
    };
    Type(1, CLASS_LEVEL_BOMBER);
    BasedUnit(1, 1, 0, 2600, 900, 900);
    for (const Case& c : cases) {
        gYear = c.year;
        gDaylight = c.daylight;
        Flight& f = Fly(1, 1, 100, 100);
        f.detection = 2;
        // No site in reach: the pass ends after the two tests.
        Script({1, 99, 0, 99, 0});
        FlakAttackUnit(1);
        const std::vector<uint32_t> expected = {2, c.a, c.b, c.a, 2 * c.b};
        EXPECT_EQ(Bounds(), expected) << c.year << " daylight " << c.daylight << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(FlakRulesTest, UndetectedOrHighFlightIsNotFiredAtAndAHighOneMayEscape) {
    struct Case {
        const char* name;
        uint8_t detection;
        int32_t altitude;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"radar plot, second draw", 1, 9999, {1}, {2}},
        {"radar plot, first draw", 1, 9999, {0, 99, 0, 99, 0}, {2, 4, 8, 4, 16}},
        {"undetected", 0, 9999, {0}, {2}},
        {"above 32000 ft", 2, 32001, {1}, {2}},
        // Random(a) < Random(b) and Random(10000) < the altitude: no fire.
        {"low draw escapes", 2, 9999, {1, 0, 1, 9998}, {2, 4, 8, 10000}},
        {"draw at the altitude fires on", 2, 9999, {1, 0, 1, 9999, 99, 0}, {2, 4, 8, 10000, 4, 16}},
        {"b doubles on Random(50000) below the altitude", 2, 9999, {1, 99, 0, 0, 1, 9998},
         {2, 4, 8, 4, 16, 50000}},
    };
    Type(1, CLASS_LEVEL_BOMBER);
    BasedUnit(1, 1, 0, 2600, 900, 900);
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100);
        f.detection = c.detection;
        f.altitude = static_cast<uint16_t>(c.altitude);
        Script(c.script);
        FlakAttackUnit(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// One pass by day against a single bomber at 10000 ft, speed 200, detection 2, 1940 (a 4, b 8), one
// site of 5 guns x 10: S = 50, evasion D = 10 x (0 + 0) + 200 + 10000 / 10 = 1200, m = 2, c = 8.
// A hit: RandomFrom1(4 x 8 x 50 + 1) > RandomFrom1(1201), Random(4) > Random(8); then RandomFrom1(10),
// heavy band on Random(200) < m + 6 or Random(500) > ordered altitude, medium band on Random(200) < m + 12
// or Random(1000) > ordered altitude and Random(100) < 50.
TEST_F(FlakRulesTest, ADayPassAgainstABomberByHitBand) {
    struct Case {
        const char* name;
        int32_t orderedAltitude;
        std::vector<uint32_t> tail; // draws after the RandomFrom1(10) of the hit
        int32_t damage;
        std::vector<uint32_t> tailBounds;
    };
    const Case cases[] = {
        {"heavy on Random(200) below m + 6", 10000, {7, 19}, 5 + 20, {200, 90}},
        {"medium on Random(200) below m + 12", 10000, {8, 0, 13, 9}, 5 + 10, {200, 500, 200, 30}},
        {"light when both band draws fail", 10000, {8, 0, 14, 0}, 5, {200, 500, 200, 1000}},
        {"heavy on Random(500) above a low ordered altitude", 400, {8, 401, 19}, 5 + 20, {200, 500, 90}},
        {"medium on Random(1000) above the ordered altitude and an even chance", 400, {8, 400, 14, 401, 49, 9},
         5 + 10, {200, 500, 200, 1000, 100, 30}},
        {"light when the even chance fails", 400, {8, 400, 14, 401, 50}, 5, {200, 500, 200, 1000, 100}},
    };
    Type(1, CLASS_LEVEL_BOMBER).durability = 200;
    BasedUnit(1, 1, 0, 2600, 900, 900);
    Dev(61, DEV_FLAK, 15000, 10);
    for (const Case& c : cases) {
        gGroup[1].morale = 50;
        gFlakDamaged = 0;
        Flight& f = Fly(1, 1, 100, 100);
        f.detection = 2;
        f.orderedAltitude = static_cast<uint16_t>(c.orderedAltitude);
        f.speed = 200;
        const int32_t p = f.firstPlane;
        Location& l = Site(LOC_FACTORY, 61, 5);
        std::vector<uint32_t> script = {1, 3, 0, 3, 0, 0, 0, 99, 1600, 0, 3, 0, 4};
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        script.push_back(0); // the sound
        Script(script);
        FlakAttackUnit(1);
        std::vector<uint32_t> expected = {2, 4, 8, 4, 16, 1, 100, 100, 1601, 1201, 4, 8, 10};
        expected.insert(expected.end(), c.tailBounds.begin(), c.tailBounds.end());
        const std::vector<uint32_t> got = Bounds();
        ASSERT_GE(got.size(), expected.size()) << c.name << ": " << Show(got);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected)
            << c.name << ": " << Show(got);
        EXPECT_EQ(gPlane[p].damage, c.damage) << c.name;
        EXPECT_EQ(gPlane[p].lastAttacker, -2) << c.name;
        EXPECT_EQ(gFlakDamaged, 1) << c.name;
        EXPECT_EQ(f.disruption, 1 + 10) << c.name;
        EXPECT_EQ(l.hitCount, 1) << c.name;
        EXPECT_EQ(gGroup[1].morale, 49) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The same pass at daylight 60 (still day) with a jamming screen of 3 and 10 guns x 10 (S = 100, m = 4),
// against two bombers: q = (100 - 60) / 2 = 20, D = 10 x (20 + 3) + 200 + 1000 = 1430. The first is hit
// (medium band: Random(200) 10 is not below m + 6 but 15 is below m + 12); the second is judged against
// trunc(0.9 x 100) = 90: RandomFrom1(4 x 8 x 90 + 1).
TEST_F(FlakRulesTest, EvasionReadsDarknessAndJammingAndAHitLowersTheStrength) {
    Type(1, CLASS_LEVEL_BOMBER).durability = 200;
    BasedUnit(1, 1, 0, 2600, 900, 900);
    Dev(61, DEV_FLAK, 15000, 10);
    gDaylight = 60;
    Flight& f = Fly(1, 1, 100, 100, 0, 2);
    f.detection = 2;
    f.speed = 200;
    f.jamLevelC = 3;
    const int32_t first = f.firstPlane;
    Site(LOC_FACTORY, 61, 10);
    Script({1, 3, 0, 3, 0, 0, 0, 99, 3200, 0, 3, 0, 0, 10, 0, 15, 0, 0, 0, 0});
    FlakAttackUnit(1);
    const std::vector<uint32_t> expected = {2,  4,   8,   4,   16,  1,  100,  100,  3201, 1431,
                                            4,  8,   10,  200, 500, 200, 30, 2881, 1431};
    const std::vector<uint32_t> got = Bounds();
    ASSERT_GE(got.size(), expected.size()) << Show(got);
    EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected)
        << Show(got);
    EXPECT_EQ(gPlane[first].damage, 2);
}

} // namespace

// Searchlights at night (daylight 40), 1940: a 2, b 8; one bomber at speed 200 over a site of 5 guns x 10
// (S = 50), detection 2: q = (100 - 40) / 2 = 30, D = 10 x 30 + 200 + altitude / 10. An unlit plane has
// c = coned + 1; a coning (Random(30cS + 1) > Random(D + 1), Random(a) > Random(b), coned below 4, the
// altitude above 5000 + Random(2000), Random(100) > W) adds 4 to coned and 6 to c for the flak test that
// follows, RandomFrom1(4cS + 1) against RandomFrom1(D + 1), here made to miss.
TEST_F(FlakRulesTest, SearchlightsConeAnUnlitBomberAtNight) {
    struct Case {
        const char* name;
        int32_t altitude;
        uint16_t conedBefore;
        std::vector<uint32_t> tail; // draws after the cloud draw
        uint16_t coned;
        int16_t disruption;
        std::vector<uint32_t> tailBounds;
    };
    const Case cases[] = {
        // D = 1500; coned: c = 1 + 6 = 7 for the hit test, RandomFrom1(1401).
        {"coned at 10000 ft", 10000, 0, {1500, 0, 1, 0, 1999, 99, 0, 0, 1500}, 4, 11,
         {1501, 1501, 2, 8, 2000, 100, 5, 1401, 1501}},
        {"the lit draw at the evasion draw", 10000, 0, {7, 7, 0, 1500}, 0, 1, {1501, 1501, 201, 1501}},
        {"searchlight skill at the evasion", 10000, 0, {1500, 0, 0, 0, 0, 1500}, 0, 1,
         {1501, 1501, 2, 8, 201, 1501}},
        // Already coned 4: c = 5, not coned again, RandomFrom1(4 x 5 x 50 + 1).
        {"coned 4 is not coned again", 10000, 4, {7500, 0, 1, 0, 0, 1500}, 4, 1, {7501, 1501, 2, 8, 1001, 1501}},
        {"coned 3 is coned again", 10000, 3, {6000, 0, 1, 0, 0, 99, 0, 0, 1500}, 7, 11,
         {6001, 1501, 2, 8, 2000, 100, 5, 2001, 1501}},
        // At 6000 ft D = 300 + 200 + 600 = 1100: coned while 5000 + Random(2000) is below the altitude.
        {"6000 ft above 5000 + 999", 6000, 0, {1500, 0, 1, 0, 999, 99, 0, 0, 1100}, 4, 11,
         {1501, 1101, 2, 8, 2000, 100, 5, 1401, 1101}},
        {"6000 ft at 5000 + 1000", 6000, 0, {1500, 0, 1, 0, 1000, 0, 1100}, 0, 1, {1501, 1101, 2, 8, 2000, 201, 1101}},
        // No cloud: W = 0, so the Random(100) must be above 0.
        {"the cloud draw at W", 10000, 0, {1500, 0, 1, 0, 0, 0, 0, 1500}, 0, 1,
         {1501, 1501, 2, 8, 2000, 100, 201, 1501}},
    };
    Type(1, CLASS_LEVEL_BOMBER).durability = 200;
    BasedUnit(1, 1, 0, 2600, 900, 900);
    Dev(61, DEV_FLAK, 15000, 10);
    gDaylight = 40;
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100);
        f.detection = 2;
        f.altitude = f.orderedAltitude = static_cast<uint16_t>(c.altitude);
        f.speed = 200;
        Plane& p = gPlane[f.firstPlane];
        p.coned = c.conedBefore;
        Site(LOC_FACTORY, 61, 5);
        std::vector<uint32_t> script = {1, 1, 0, 1, 0, 0, 0, 99};
        script.insert(script.end(), c.tail.begin(), c.tail.end());
        Script(script);
        FlakAttackUnit(1);
        std::vector<uint32_t> expected = {2, 2, 8, 2, 16, 1, 100, 100};
        expected.insert(expected.end(), c.tailBounds.begin(), c.tailBounds.end());
        const std::vector<uint32_t> got = Bounds();
        ASSERT_GE(got.size(), expected.size()) << c.name << ": " << Show(got);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(expected.size())), expected)
            << c.name << ": " << Show(got);
        EXPECT_EQ(p.coned, c.coned) << c.name;
        EXPECT_EQ(p.damage, 0) << c.name;
        EXPECT_EQ(f.disruption, c.disruption) << c.name;
        if (c.coned > c.conedBefore) {
            EXPECT_EQ(f.estAltitude, c.altitude) << c.name;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// Fighters evade on the type's speed (300) + altitude / 5: at 500 ft D = 400, doubled by day (daylight above
// 50) and quadrupled otherwise when Random(1000) is above the altitude. By day c = 8: RandomFrom1(1601)
// against RandomFrom1(D + 1), made to miss.
TEST_F(FlakRulesTest, FighterEvasionBySpeedAndAltitudeDoublesByDayAndQuadruplesOtherwise) {
    struct Case {
        const char* name;
        int16_t daylight;
        uint32_t lowDraw; // the Random(1000) against the altitude
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {"by day above the altitude: doubled", 100, 501, {2, 4, 8, 4, 16, 1, 100, 100, 1000, 1601, 801}},
        {"by day at the altitude: as it is", 100, 500, {2, 4, 8, 4, 16, 1, 100, 100, 1000, 1601, 401}},
        {"daylight 51: doubled", 51, 501, {2, 4, 8, 4, 16, 1, 100, 100, 1000, 1601, 801}},
        // Daylight 50 is not night (c = 8, day skill) but not above 50 either.
        {"daylight 50: quadrupled", 50, 501, {2, 4, 8, 4, 16, 1, 100, 100, 1000, 1601, 1601}},
        // At night c = 1: the searchlight draw Random(30 x 50 + 1) against Random(D + 1) first.
        {"at night: quadrupled", 40, 501, {2, 2, 8, 2, 16, 1, 100, 100, 1000, 1501, 1601, 201, 1601}},
    };
    Type(1, CLASS_FIGHTER, 200, 300).durability = 200;
    BasedUnit(1, 1, 0, 2600, 900, 900);
    Dev(61, DEV_FLAK, 15000, 10);
    for (const Case& c : cases) {
        gDaylight = c.daylight;
        Flight& f = Fly(1, 1, 100, 100);
        f.detection = 2;
        f.altitude = f.orderedAltitude = 500;
        Site(LOC_FACTORY, 61, 5);
        // Every later draw 0 or its bound's top: no coning, no hit.
        Script({1, 3, 0, 3, 0, 0, 0, 99, c.lowDraw, 0, 9999, 0, 9999});
        FlakAttackUnit(1);
        const std::vector<uint32_t> got = Bounds();
        ASSERT_GE(got.size(), c.bounds.size()) << c.name << ": " << Show(got);
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(c.bounds.size())), c.bounds)
            << c.name << ": " << Show(got);
        EXPECT_EQ(gPlane[f.firstPlane].damage, 0) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A defender flight is fired at by a site only when Random(10000) + 5000 is at most its altitude (6000).
TEST_F(FlakRulesTest, ADefenderFlightIsFiredAtOnlyWhenHighEnough) {
    struct Case {
        uint32_t draw;
        std::vector<uint32_t> bounds;
    };
    // Fired at: D = 200 + 600 = 800, c = 8, RandomFrom1(1601) against RandomFrom1(801).
    const Case cases[] = {{1000, {2, 4, 8, 4, 16, 10000, 1, 100, 100, 1601, 801}}, {1001, {2, 4, 8, 4, 16, 10000}}};
    Type(1, CLASS_LEVEL_BOMBER).durability = 200;
    BasedUnit(1, 1, 1, 2600, 900, 900);
    Dev(61, DEV_FLAK, 15000, 10);
    for (const Case& c : cases) {
        Flight& f = Fly(1, 1, 100, 100, 1);
        f.detection = 2;
        f.altitude = f.orderedAltitude = 6000;
        f.speed = 200;
        Site(LOC_FACTORY, 61, 5);
        Script({1, 3, 0, 3, 0, c.draw, 0, 0, 99, 0, 800});
        FlakAttackUnit(1);
        EXPECT_EQ(Bounds(), c.bounds) << c.draw << ": " << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }
}
