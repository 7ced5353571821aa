// A bombing run's aim value (table index by altitude, nationality, the
// reductions by smoke, skill, disruption and morale, night factors) and a
// load's fall bomb by bomb, worked out by hand with the draws fixed.
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/game_random.h"
#include "game/data/markers.h"
#include "game/sim/air/bombing.h"
#include "game/sim/air/ground_damage.h"
#include "target_fixture.h"

namespace {

class BombRunRulesTest : public TargetTest {
  protected:
    static constexpr int32_t kTarget = 400;
    void SetUp() override {
        TargetTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        before_.CopyStateFrom(gRandom);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        // The generator as the test found it: the draws a rule's tail took leave no mark on other tests.
        gRandom.CopyStateFrom(before_);
        gDaylight = 100;
        gGameSelect = 0;
    }
    RandomGenerator before_;

    static void Script(const std::vector<uint32_t>& results) {
        gRandom.ScriptDraws(results.data(), static_cast<int32_t>(results.size()));
    }
    static std::vector<uint32_t> Bounds(size_t most = 1000) {
        std::vector<uint32_t> v;
        for (int32_t i = 0; i < gRandom.logCount && v.size() < most; ++i)
            v.push_back(gRandom.log[i].bound);
        return v;
    }
    static std::string Show(const std::vector<uint32_t>& v) {
        std::string s;
        for (uint32_t b : v)
            s += std::to_string(b) + " ";
        return s;
    }
};

// One level bomber (pilot skill 50, flight skill 50) of raid 1 over its factory target by day. Index
// i = altitude / 1000, + 1 when Random(1000) < altitude mod 1000, x 0.67 for an American level bomber, at
// most 49; V = the game's table[i]; V / 10 by day when Random(10000) < hit points, when Random(125) > skill
// (+ 10 with a reported capacity), by day when Random(100) < disruption, and V / 100 by day when
// Random(20) < disruption and RandomFrom1(40) > RandomFrom1(morale + 1); at least 100. At night each plane
// takes V x 10 when Random(100) < its pilot's skill and V / 10 when Random(50) > daylight + 5. The plane's
// load then falls against Random(V + 1).
TEST_F(BombRunRulesTest, TheAimValue) {
    struct Case {
        const char* name;
        int32_t game;
        uint16_t altitude;
        uint8_t nationality;
        int16_t hitPoints, reportedCapacity, daylight;
        uint8_t disruption;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds; // up to the load's Random(V + 1)
    };
    // Day draws: Random(2) sound, Random(1000), Random(10000), Random(125), Random(100), Random(100) cloud,
    // Random(20) [, RandomFrom1(40), RandomFrom1(morale + 1)]; then Random(5) sound, Random(10000), Random(V + 1).
    const Case cases[] = {
        {"20500 ft, the odd 500 feet count", 0, 20500, NAT_GERMAN, 0, 0, 100, 0, {0, 499, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 1701}},
        {"20500 ft, they do not", 0, 20500, NAT_GERMAN, 0, 0, 100, 0, {0, 500, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"the 1943/44 table", 1, 20500, NAT_GERMAN, 0, 0, 100, 0, {0, 499, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 3501}},
        // 30000 ft: i = trunc(0.67 x 30) = 20: 2000, and 4000 in the 1943/44 game.
        {"an American at 30000 ft", 0, 30000, NAT_AMERICAN, 0, 0, 100, 0, {0, 0, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"an American at 30000 ft, 1943/44", 1, 30000, NAT_AMERICAN, 0, 0, 100, 0, {0, 0, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 4001}},
        {"at most index 49", 0, 60000, NAT_GERMAN, 0, 0, 100, 0, {0, 0, 0, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 101}},
        {"smoke", 0, 20500, NAT_GERMAN, 500, 0, 100, 0, {0, 500, 499, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 201}},
        {"smoke at the draw", 0, 20500, NAT_GERMAN, 500, 0, 100, 0, {0, 500, 500, 50, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"Random(125) above the skill", 0, 20500, NAT_GERMAN, 0, 0, 100, 0, {0, 500, 0, 51, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 201}},
        {"a reported capacity adds 10 to the skill", 0, 20500, NAT_GERMAN, 0, 1, 100, 0,
         {0, 500, 0, 60, 0, 0, 0, 0, 0}, {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"both: at least 100", 0, 20500, NAT_GERMAN, 500, 0, 100, 0, {0, 500, 0, 51, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 101}},
        {"disruption", 0, 20500, NAT_GERMAN, 0, 0, 100, 10, {0, 500, 0, 50, 9, 0, 10, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 201}},
        // Random(20) 9 below 10: RandomFrom1(40) 40 above RandomFrom1(51) 39.
        {"disruption and morale", 0, 20500, NAT_GERMAN, 0, 0, 100, 10, {0, 500, 0, 50, 10, 0, 9, 39, 38, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 40, 51, 5, 10000, 101}},
        {"morale holds", 0, 20500, NAT_GERMAN, 0, 0, 100, 10, {0, 500, 0, 50, 10, 0, 9, 38, 38, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 40, 51, 5, 10000, 2001}},
        // Night: no smoke or disruption draws; Random(100), Random(50) for the plane.
        {"night, a skilled pilot", 0, 20500, NAT_GERMAN, 500, 0, 0, 10, {0, 499, 50, 0, 49, 5, 0, 0, 0},
         {2, 1000, 125, 100, 100, 50, 5, 10000, 17001}},
        {"night, too dark", 0, 20500, NAT_GERMAN, 500, 0, 0, 10, {0, 499, 50, 0, 50, 6, 0, 0, 0},
         {2, 1000, 125, 100, 100, 50, 5, 10000, 171}},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gGameSelect = c.game;
        gDaylight = c.daylight;
        Location& t = Place(kTarget, LOC_FACTORY, 1, 300, 300, 50);
        t.hitPoints = c.hitPoints;
        t.reportedCapacity = c.reportedCapacity;
        RebuildLocationIndex();
        Raid& r = RaidOf(1, kBombers, 300, 300, kTarget);
        r.night = c.daylight < 50 ? 1 : 0;
        gGroup[kBombers].nationality = c.nationality;
        gGroup[kBombers].morale = 50;
        Flight& f = Fly(1, kBombers, 300, 300, 0, 1);
        f.raid = 1;
        f.altitude = c.altitude;
        f.bestSkill = 50;
        f.disruption = c.disruption;
        Arm(1, kGpBomb, 1);
        Script(c.script);
        BombTarget(1);
        EXPECT_EQ(Bounds(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds(c.bounds.size() + 4));
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The load misses when Random(10000) > Random(V + 1) and falls within a cell of the target. On the target
// each bomb strikes when Random(w) < Random(accuracy + V / 25) and Random(100) < Z (100 for an area);
// w starts at 1000, doubles with a strike and falls to trunc(0.995 w) with a miss.
TEST_F(BombRunRulesTest, ALoadFallsBombByBomb) {
    // An area target with rail damage 100 (a strike there ends after its first draws) and a marker at its
    // point that takes no more marks (damage 100); three GP bombs of accuracy 400; V 5000 (u 200).
    struct Case {
        const char* name;
        std::vector<uint32_t> script;
        int32_t hitPoints;
        std::vector<uint32_t> bounds;
    };
    // A strike's own draws: DamageTarget's Random(250), RandomFrom1(51), Random(8), Random(101), Random(45)
    // (v = (1 + 250) / 50 + 0 = 5), then the hit points' Random(5000).
    const std::vector<uint32_t> strike = {0, 0, 0, 100, 0, 4999};
    const std::vector<uint32_t> strikeBounds = {250, 51, 8, 101, 45, 5000};
    auto join = [](std::initializer_list<std::vector<uint32_t>> parts) {
        std::vector<uint32_t> v;
        for (const auto& p : parts)
            v.insert(v.end(), p.begin(), p.end());
        return v;
    };
    const Case cases[] = {
        {"three misses: w 1000, 995, 990", {5000, 5000, 0, 200, 600, 599, 995, 599, 989, 599}, 0,
         {10000, 5001, 100, 1000, 1000, 600, 995, 600, 990, 600}},
        {"two strikes and a miss: w 1000, 2000, 4000",
         join({{5000, 5000, 0, 200, 0, 1, 99}, strike, {0, 1, 99}, strike, {599, 599}}), 200,
         join({{10000, 5001, 100, 1000, 1000, 600, 100}, strikeBounds, {2000, 600, 100}, strikeBounds, {4000, 600}})},
        {"a miss then a strike: 995 doubles to 1990",
         join({{5000, 5000, 0, 200, 599, 599, 0, 1, 99}, strike, {0, 0}}), 100,
         join({{10000, 5001, 100, 1000, 1000, 600, 995, 600, 100}, strikeBounds, {1990, 600}})},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Location& t = Place(kTarget, LOC_AREA, 1, 300, 300, 50);
        t.railDamage = 100;
        RebuildLocationIndex();
        const int16_t m = FindOrAddMarker(300, 300);
        ASSERT_GE(m, 0);
        gMarker[m].damage = 100;
        ASSERT_EQ(gMarker[m].location, kTarget);
        Flight& f = Fly(1, kBombers, 300, 300, 0, 1);
        Arm(1, kGpBomb, 3);
        gFlakSuppression = 0; // a run's own flag: no strike on the guns
        Script(c.script);
        EXPECT_EQ(BombHit(f.firstPlane, 5000, kTarget), kTarget) << c.name;
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(t.hitPoints, c.hitPoints) << c.name; // 500 / 5 per direct hit
        EXPECT_EQ(t.railDamage, 100) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }

    // A factory of size 5 (Z 5): a bomb within its aim misses on Random(100) 5.
    {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Place(kTarget, LOC_FACTORY, 1, 300, 300, 5);
        RebuildLocationIndex();
        const int16_t m = FindOrAddMarker(300, 300);
        ASSERT_GE(m, 0);
        gMarker[m].damage = 100;
        Flight& f = Fly(1, kBombers, 300, 300, 0, 1);
        Arm(1, kGpBomb, 3);
        gFlakSuppression = 0;
        Script({5000, 5000, 0, 200, 0, 1, 5, 0, 1, 5, 0, 1, 5});
        BombHit(f.firstPlane, 5000, kTarget);
        EXPECT_EQ(Bounds(), (std::vector<uint32_t>{10000, 5001, 100, 1000, 1000, 600, 100, 995, 600, 100, 990, 600,
                                                   100}))
            << Show(Bounds());
        gRandom.ScriptDraws(nullptr, 0);
    }

    // Random(10000) above Random(V + 1): the load falls beside the target, at (299 + Random(3), ...).
    ClearTestRecordTables();
    TargetTest::SetUp();
    Place(kTarget, LOC_AREA, 1, 300, 300, 50);
    RebuildLocationIndex();
    Flight& f = Fly(1, kBombers, 300, 300, 0, 1);
    Arm(1, kGpBomb, 3);
    Script({5001, 5000, 2, 0, 99});
    BombHit(f.firstPlane, 5000, kTarget);
    EXPECT_EQ(Bounds(4), (std::vector<uint32_t>{10000, 5001, 3, 3}));
    bool beside = false;
    for (uint32_t i = 0; i < gMarkerCount; ++i)
        beside = beside || (gMarker[i].x == 301 && gMarker[i].y == 299);
    EXPECT_TRUE(beside);
}

// By day a diving class (fighter, fighter-bomber, dive bomber) at 4999 ft or below aims each plane with
// table[i] itself (4000 ft: 37000), / 5 when Random(10000) < hit points, / 5 when Random(100) > the pilot's
// skill (50), / 5 when Random(100) < the cloud, / 10 when Random(100) > the daylight, / 10 for a fighter
// against a target other than troops, an area or a primary airfield.
TEST_F(BombRunRulesTest, ADivingPlanesAim) {
    struct Case {
        const char* name;
        int32_t unit;
        int16_t targetType, hitPoints, daylight;
        std::vector<uint32_t> plane; // the plane's four draws
        uint32_t bound;
    };
    const Case cases[] = {
        {"a dive bomber", kDivers, LOC_FACTORY, 0, 100, {0, 50, 0, 0}, 37001},
        {"smoke", kDivers, LOC_FACTORY, 500, 100, {499, 50, 0, 0}, 7401},
        {"smoke at the draw", kDivers, LOC_FACTORY, 500, 100, {500, 50, 0, 0}, 37001},
        {"above the skill", kDivers, LOC_FACTORY, 0, 100, {0, 51, 0, 0}, 7401},
        {"above the daylight", kDivers, LOC_FACTORY, 0, 60, {0, 50, 0, 61}, 3701},
        {"at the daylight", kDivers, LOC_FACTORY, 0, 60, {0, 50, 0, 60}, 37001},
        {"a fighter on a factory", kFighters, LOC_FACTORY, 0, 100, {0, 50, 0, 0}, 3701},
        {"a fighter on an area", kFighters, LOC_AREA, 0, 100, {0, 50, 0, 0}, 37001},
        {"a fighter on an airfield", kFighters, LOC_PRIMARY_AIRFIELD, 0, 100, {0, 50, 0, 0}, 37001},
        {"a fighter on troops", kFighters, LOC_TROOPS, 0, 100, {0, 50, 0, 0}, 37001},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gDaylight = c.daylight;
        Location& t = Place(kTarget, c.targetType, 1, 300, 300, 50);
        t.hitPoints = c.hitPoints;
        RebuildLocationIndex();
        RaidOf(1, c.unit, 300, 300, kTarget);
        Flight& f = Fly(1, c.unit, 300, 300, 0, 1);
        f.raid = 1;
        f.altitude = 4000;
        f.bestSkill = 50;
        Arm(1, kGpBomb, 1);
        // The run's draws: sound, index, smoke, skill, disruption, cloud, Random(20); then the plane's.
        std::vector<uint32_t> script = {0, 0, 9999, 0, 99, 99, 19};
        script.insert(script.end(), c.plane.begin(), c.plane.end());
        script.insert(script.end(), {0, 0, 0});
        Script(script);
        BombTarget(1);
        const std::vector<uint32_t> bounds = {2, 1000, 10000, 125, 100, 100, 20, 10000, 100, 100, 100, 5, 10000, c.bound};
        EXPECT_EQ(Bounds(bounds.size()), bounds) << c.name << ": " << Show(Bounds(bounds.size() + 2));
        EXPECT_EQ(f.altitude, 4000) << c.name; // no dive from 4999 ft or below
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// The guns of the target are the aim of the third diving plane and of every fourth after it: the run's
// flag is left as its last diving plane set it.
TEST_F(BombRunRulesTest, TheThirdDivingPlaneAndEveryFourthAfterItGoForTheGuns) {
    for (const int32_t planes : {2, 3, 4, 6, 7, 8}) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Place(kTarget, LOC_FACTORY, 1, 300, 300, 50);
        RebuildLocationIndex();
        RaidOf(1, kDivers, 300, 300, kTarget);
        Flight& f = Fly(1, kDivers, 300, 300, 0, planes);
        f.raid = 1;
        f.altitude = 4000;
        Arm(1, kGpBomb, 1);
        gFlakSuppression = 0;
        BombTarget(1);
        EXPECT_EQ(gFlakSuppression, planes == 3 || planes == 7 ? 1 : 0) << planes << " planes";
    }
    gFlakSuppression = 0;
}

// A dive: a fighter, fighter-bomber or dive bomber above 4999 ft dives to 1000 ft (its sound row drawn
// by Random(4), else Random(2)). A dive bomber from above 9999 ft aims at 90,000; from 5000 to 9999 ft
// at 81,000 when Random(10000) is not above its altitude, else at 54,270; a fighter from above 4999 ft
// at 54,270; from 4999 ft or below each aims at the table's value for its altitude (4: 37,000).
TEST_F(BombRunRulesTest, ADiveFromItsAltitude) {
    struct Case {
        const char* name;
        int32_t unit;
        uint16_t altitude;
        std::vector<uint32_t> dive; // the dive bomber's Random(10000), when drawn
        uint16_t after;
        uint32_t bound;
    };
    const Case cases[] = {
        {"a dive bomber from 10,000 ft", kDivers, 10000, {}, 1000, 90001},
        {"a dive bomber from 9,999 ft, Random(10000) 9999", kDivers, 9999, {9999}, 1000, 81001},
        {"a dive bomber from 5,000 ft, Random(10000) 5000", kDivers, 5000, {5000}, 1000, 81001},
        {"a dive bomber from 5,000 ft, Random(10000) 5001", kDivers, 5000, {5001}, 1000, 54271},
        {"a fighter from 10,000 ft", kFighters, 10000, {}, 1000, 54271},
        {"a fighter from 5,000 ft", kFighters, 5000, {}, 1000, 54271},
        {"a dive bomber at 4,999 ft does not dive", kDivers, 4999, {}, 4999, 37001},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        Place(kTarget, LOC_AREA, 1, 300, 300, 50);
        RebuildLocationIndex();
        RaidOf(1, c.unit, 300, 300, kTarget);
        Flight& f = Fly(1, c.unit, 300, 300, 0, 1);
        f.raid = 1;
        f.altitude = c.altitude;
        f.orderedAltitude = c.altitude;
        f.bestSkill = 50;
        Arm(1, kGpBomb, 1);
        const bool dives = c.altitude > 4999;
        // The run's draws: sound, (after a dive the flak's first test at the new altitude, RandomFrom1(2)
        // against the flight's detection 0), index (999: no step up), smoke, skill, disruption, cloud,
        // Random(20); then the plane's.
        std::vector<uint32_t> script = {0, 999, 9999, 0, 99, 99, 19};
        if (dives) script.insert(script.begin() + 1, 0);
        script.insert(script.end(), c.dive.begin(), c.dive.end());
        script.insert(script.end(), {0, 50, 0, 0, 0, 0, 0});
        Script(script);
        BombTarget(1);
        std::vector<uint32_t> bounds = {dives ? 4u : 2u, 1000, 10000, 125, 100, 100, 20};
        if (dives) bounds.insert(bounds.begin() + 1, 2);
        if (!c.dive.empty()) bounds.push_back(10000);
        bounds.insert(bounds.end(), {10000, 100, 100, 100, 5, 10000, c.bound});
        EXPECT_EQ(Bounds(bounds.size()), bounds) << c.name << ": " << Show(Bounds(bounds.size() + 2));
        EXPECT_EQ(f.altitude, c.after) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A level bomber at 20,000 ft (table value 2000) over its factory: daylight 50 is still day for the
// run (smoke, disruption and Random(20) draws; no night factors for the plane); at 49 the run has
// none of those and the plane draws Random(100) < its skill (49: x 10) and Random(50) > daylight + 5.
// A reported capacity adds 10 to a flight skill below 100 only: 100 stays 100 against Random(125).
TEST_F(BombRunRulesTest, DaylightFiftyIsDayAndTheSkillBonusStopsAtAHundred) {
    struct Case {
        const char* name;
        int16_t daylight, reportedCapacity;
        uint16_t skill;
        std::vector<uint32_t> script, bounds;
    };
    const Case cases[] = {
        {"daylight 50", 50, 0, 50, {0, 0, 0, 50, 0, 0, 0, 0, 0}, {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"daylight 49", 49, 0, 50, {0, 0, 50, 0, 49, 0, 0, 0, 0}, {2, 1000, 125, 100, 100, 50, 5, 10000, 20001}},
        {"skill 50 and a report: 60 below Random(125) 61", 100, 1, 50, {0, 0, 0, 61, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 201}},
        {"skill 99 and a report: 109 holds Random(125) 101", 100, 1, 99, {0, 0, 0, 101, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 2001}},
        {"skill 100 and a report: 100 does not", 100, 1, 100, {0, 0, 0, 101, 0, 0, 0, 0, 0},
         {2, 1000, 10000, 125, 100, 100, 20, 5, 10000, 201}},
    };
    for (const Case& c : cases) {
        ClearTestRecordTables();
        TargetTest::SetUp();
        gDaylight = c.daylight;
        Location& t = Place(kTarget, LOC_FACTORY, 1, 300, 300, 50);
        t.reportedCapacity = c.reportedCapacity;
        RebuildLocationIndex();
        RaidOf(1, kBombers, 300, 300, kTarget);
        gGroup[kBombers].morale = 50;
        Flight& f = Fly(1, kBombers, 300, 300, 0, 1);
        f.raid = 1;
        f.altitude = 20000;
        f.bestSkill = c.skill;
        Arm(1, kGpBomb, 1);
        Script(c.script);
        BombTarget(1);
        EXPECT_EQ(Bounds(c.bounds.size()), c.bounds) << c.name << ": " << Show(Bounds(c.bounds.size() + 4));
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
