// The weights the scorers give one place, read from the last draw of the
// choice: with a single candidate the draw's bound is that candidate's weight.
// The chances inside a weight are fixed by scripted draws, and every bound a
// rule draws is checked in order.
#include <functional>
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/planning_handover.h"
#include "game/ai/target_scoring.h"
#include "game/data/game_random.h"
#include "game/screen_calls.h"

namespace {

class TargetWeightTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gLastDay = 90;
        gDay = 3;
        gCurrentHQ = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
        gPlannedRaid = -1;
        gRandom.ScriptDraws(nullptr, 0);
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        gCurrentHQ = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
        gAttackerTargetType = 0;
        AiTest::TearDown();
    }
    static Location& Target(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity = 10) {
        Location& l = Site(i, type, 1, x, y, -1);
        l.capacity = capacity;
        l.reportedCapacity = capacity;
        l.size = 150;
        return l;
    }
    static void Command(int32_t hq, int16_t x, int16_t y, uint8_t primary, int32_t range) {
        Location& l = HQ(hq, 0, x, y);
        l.maxTargetRange = range;
        l.maxTargetDamage = 65;
        l.mandatoryTargetType = -1;
        gHQDoctrine[hq].primaryTargetType = primary;
        gHQDoctrine[hq].maxCloudCover = 90;
        gCurrentHQ = static_cast<uint16_t>(hq);
    }
    // Runs a scoring call on the scripted draws; returns its choice and the bounds drawn.
    static int32_t Scored(const std::vector<uint32_t>& script, const std::function<int32_t()>& score,
                          std::vector<uint32_t>& bounds) {
        std::vector<uint32_t> s = script;
        s.resize(24, 0);
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
        const int32_t chosen = score();
        bounds.clear();
        for (int32_t i = 0; i < gRandom.logCount; ++i)
            bounds.push_back(gRandom.log[i].bound);
        gRandom.ScriptDraws(nullptr, 0);
        return chosen;
    }
    static std::string Show(const std::vector<uint32_t>& v) {
        std::string s;
        for (uint32_t b : v)
            s += std::to_string(b) + " ";
        return s;
    }
};

// The 1940/1941 weights, one defended place at (x, y) and no command; a
// zero-weight place leaves only its own rule's draws, and no target.
TEST_F(TargetWeightTest, EarlyTargetWeightsByClassAndTheirDamageDraws) {
    const struct Case {
        const char* name;
        int16_t year, lastDay, day;
        int16_t type, x, y, capacity;
        int16_t cls, region, kind;
        std::function<void(Location&)> change;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds; // the last one the weight, when a target is chosen
        bool chosen;
    } kCases[] = {
        // industry (class 3): 100 x capacity, 0 when damage > R(35) + 35
        {"a factory, 100 a unit of capacity", 40, 90, 3, 17, 300, 600, 10, 3, 1, 4, [](Location&) {}, {}, {35, 1000}, true},
        {"a factory at damage 35 against R(35) 0", 40, 90, 3, 17, 300, 600, 10, 3, 1, 4,
         [](Location& l) { l.damage = 35; }, {0}, {35, 1000}, true},
        {"a factory at damage 36 against R(35) 0", 40, 90, 3, 17, 300, 600, 10, 3, 1, 4,
         [](Location& l) { l.damage = 36; }, {0}, {35}, false},
        {"a factory at damage 64 against R(35) 34", 40, 90, 3, 17, 300, 600, 10, 3, 1, 4,
         [](Location& l) { l.damage = 64; }, {34}, {35, 1000}, true},
        {"type 19 quartered when the game is longer than 9 days", 40, 90, 3, 19, 300, 600, 10, 3, 1, 4,
         [](Location&) {}, {}, {35, 250}, true},
        {"type 19 whole in a 9-day game", 40, 9, 3, 19, 300, 600, 10, 3, 1, 4, [](Location&) {}, {}, {35, 1000}, true},
        {"aluminium quartered in a long 1940 game before day 40", 40, 90, 39, 7, 300, 600, 10, 3, 1, 4,
         [](Location&) {}, {}, {35, 250}, true},
        {"aluminium whole from day 40", 40, 90, 40, 7, 300, 600, 10, 3, 1, 4, [](Location&) {}, {}, {35, 1000}, true},
        {"aluminium whole in 1941", 41, 90, 3, 7, 300, 600, 10, 3, 1, 4, [](Location&) {}, {}, {35, 1000}, true},
        {"the priority type, 400 a unit", 40, 90, 3, 18, 300, 600, 10, 3, 1, 4, [](Location&) {}, {}, {35, 4000}, true},
        {"the priority type by day raid, x 10 again", 40, 90, 3, 18, 300, 600, 10, 3, 1, 2, [](Location&) {}, {},
         {35, 40000}, true},
        // radar attack
        {"a radar, 200 less its damage", 40, 90, 3, LOC_RADAR, 300, 620, 10, 1, 1, 4,
         [](Location& l) { l.commDamage = 20, l.damage = 10; }, {}, {170}, true},
        {"a radar at x 315", 40, 90, 3, LOC_RADAR, 315, 620, 10, 1, 1, 4, [](Location&) {}, {}, {200}, true},
        {"a radar at x 316", 40, 90, 3, LOC_RADAR, 316, 620, 10, 1, 1, 4, [](Location&) {}, {}, {}, false},
        {"a radar at y 580", 40, 90, 3, LOC_RADAR, 300, 580, 10, 1, 1, 2, [](Location&) {}, {}, {200}, true},
        {"a radar at y 579", 40, 90, 3, LOC_RADAR, 300, 579, 10, 1, 1, 2, [](Location&) {}, {}, {}, false},
        {"a radar at damage 59", 40, 90, 3, LOC_RADAR, 300, 620, 10, 1, 1, 4, [](Location& l) { l.damage = 59; }, {},
         {141}, true},
        {"a radar at damage 60", 40, 90, 3, LOC_RADAR, 300, 620, 10, 1, 1, 4, [](Location& l) { l.damage = 60; }, {},
         {}, false},
        {"a radar at x 300 for kind 3", 40, 90, 3, LOC_RADAR, 300, 600, 10, 1, 1, 3, [](Location&) {}, {}, {200}, true},
        {"a radar at x 299 for kind 3", 40, 90, 3, LOC_RADAR, 299, 600, 10, 1, 1, 3, [](Location&) {}, {}, {}, false},
        {"a radar at y 620 for kind 4", 40, 90, 3, LOC_RADAR, 300, 620, 10, 1, 1, 4, [](Location&) {}, {}, {200}, true},
        {"a radar at y 619 for kind 4", 40, 90, 3, LOC_RADAR, 300, 619, 10, 1, 1, 4, [](Location&) {}, {}, {}, false},
        // airfields (class 2)
        {"a sector airfield, (groups + 5) x 20 less service damage", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 600, 10, 2,
         1, 4, [](Location& l) { l.parent = 503, l.groupCount = 3, l.serviceDamage = 10; }, {}, {150}, true},
        {"an airfield of command 502", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 600, 10, 2, 1, 4,
         [](Location& l) { l.parent = 502, l.groupCount = 3, l.serviceDamage = 10; }, {}, {150}, true},
        {"an airfield of command 504", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 600, 10, 2, 1, 4,
         [](Location& l) { l.parent = 504, l.groupCount = 3, l.serviceDamage = 10; }, {}, {150}, true},
        {"an airfield of command 505, 5 a group", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 600, 10, 2, 1, 4,
         [](Location& l) { l.parent = 505, l.groupCount = 3, l.serviceDamage = 10; }, {}, {15}, true},
        {"an airfield of command 501, 5 a group", 40, 90, 3, LOC_SECONDARY_AIRFIELD, 300, 600, 10, 2, 1, 4,
         [](Location& l) { l.parent = 501, l.groupCount = 3; }, {}, {15}, true},
        {"1940, an airfield at y 499 by day, a twentieth", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 499, 10, 2, 2, 4,
         [](Location& l) { l.parent = 503, l.groupCount = 7, l.serviceDamage = 0; }, {}, {12}, true},
        {"1940, an airfield at y 500 by day", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 500, 10, 2, 2, 4,
         [](Location& l) { l.parent = 503, l.groupCount = 7; }, {}, {240}, true},
        {"1941, an airfield at y 499 whole", 41, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 499, 10, 2, 2, 4,
         [](Location& l) { l.parent = 503, l.groupCount = 7; }, {}, {240}, true},
        {"1940, an airfield at y 571 for kind 0, a twentieth", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 571, 10, 2, 1, 0,
         [](Location& l) { l.parent = 503, l.groupCount = 7; }, {}, {12}, true},
        {"1940, an airfield at y 570 for kind 0", 40, 90, 3, LOC_PRIMARY_AIRFIELD, 300, 570, 10, 2, 1, 0,
         [](Location& l) { l.parent = 503, l.groupCount = 7; }, {}, {240}, true},
        // ports
        {"a port, (100 - damage) x capacity", 40, 90, 3, LOC_PORT, 300, 600, 10, 4, 1, 4,
         [](Location& l) { l.damage = 30; }, {}, {700}, true},
        {"a port of capacity 2", 40, 90, 3, LOC_PORT, 300, 600, 2, 4, 1, 4, [](Location&) {}, {}, {200}, true},
        {"a port of capacity 1", 40, 90, 3, LOC_PORT, 300, 600, 1, 4, 1, 4, [](Location&) {}, {}, {}, false},
        // areas for rail raids
        {"an area, 100 a unit", 40, 90, 3, LOC_AREA, 300, 600, 10, 6, 1, 4, [](Location&) {}, {}, {30, 1000}, true},
        {"an area at rail damage 30 against R(30) 0", 40, 90, 3, LOC_AREA, 300, 600, 10, 6, 1, 4,
         [](Location& l) { l.railDamage = 30; }, {0}, {30, 1000}, true},
        {"an area at rail damage 31 against R(30) 0", 40, 90, 3, LOC_AREA, 300, 600, 10, 6, 1, 4,
         [](Location& l) { l.railDamage = 31; }, {0}, {30}, false},
        {"an area of capacity 1", 40, 90, 3, LOC_AREA, 300, 600, 1, 6, 1, 4, [](Location&) {}, {}, {}, false},
        // everything else
        {"oil storage, 100 a unit", 40, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 4, [](Location&) {}, {}, {35, 1000},
         true},
        {"oil storage at damage 36 against R(35) 0", 40, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 4,
         [](Location& l) { l.damage = 36; }, {0}, {35}, false},
        // short games
        {"1941 short game, x 5 south of y 580", 41, 8, 3, LOC_OIL_STORAGE, 300, 581, 10, 5, 1, 4, [](Location&) {}, {},
         {35, 5000}, true},
        {"1941 short game at y 580", 41, 8, 3, LOC_OIL_STORAGE, 300, 580, 10, 5, 1, 4, [](Location&) {}, {},
         {35, 1000}, true},
        {"1941 9-day game, no bonus", 41, 9, 3, LOC_OIL_STORAGE, 300, 581, 10, 5, 1, 4, [](Location&) {}, {},
         {35, 1000}, true},
        {"1940 short game, only airfields", 40, 8, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 4, [](Location&) {}, {},
         {35}, false},
        {"1940 short game, an airfield", 40, 8, 3, LOC_PRIMARY_AIRFIELD, 300, 600, 10, 2, 1, 4,
         [](Location& l) { l.parent = 503, l.groupCount = 3, l.serviceDamage = 10; }, {}, {150}, true},
        {"1940 one-day game, a secondary airfield is skipped", 40, 1, 3, LOC_SECONDARY_AIRFIELD, 300, 600, 10, 2, 1,
         4, [](Location& l) { l.parent = 503, l.groupCount = 3; }, {}, {}, false},
        // reconnaissance without a command
        {"a place never photographed, R(10) + 100 + age", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 1,
         [](Location& l) { l.reportedCapacity = 0, l.reconAge = 7; }, {}, {35, 10, 107}, true},
        {"a photographed place at age 31 against R(60) 0", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 1,
         [](Location& l) { l.reconAge = 31; }, {}, {35, 60, 10, 131}, true},
        {"a photographed place at age 30 keeps its capacity", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 1,
         [](Location& l) { l.reconAge = 30; }, {}, {35, 60, 10}, true},
        {"a place with unreported rail damage", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 10, 5, 1, 1,
         [](Location& l) { l.railDamage = 5, l.reconAge = 2; }, {0, 3}, {35, 10, 105}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        gDay = c.day;
        gAttackerTargetType = 18;
        Location& l = Target(30, c.type, c.x, c.y, c.capacity);
        c.change(l);
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets40(c.cls, c.region, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}

// Night area attacks weigh a town by its size.
TEST_F(TargetWeightTest, EarlyNightAreaWeightsBySizeMoonAndDamage) {
    const struct Case {
        const char* name;
        int16_t x, y, size, capacity, damage, railDamage, region;
        int16_t cloud, moon, dayOfMonth;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
    } kCases[] = {
        {"undamaged, doubled", 300, 600, 500, 5, 0, 0, 1, 0, 0, 12, {}, {25, 1000}},
        {"damaged 5 against R(40) 0, size", 300, 600, 500, 5, 5, 0, 1, 0, 0, 12, {0}, {40, 25, 500}},
        {"damaged 20 against R(40) 0", 300, 600, 500, 5, 20, 0, 1, 0, 0, 12, {0}, {40, 25, 500}},
        {"damaged 21 against R(40) 0, quartered", 300, 600, 500, 5, 21, 0, 1, 0, 0, 12, {0}, {40, 25, 125}},
        {"damaged 50 against R(40) 30", 300, 600, 500, 5, 50, 0, 1, 0, 0, 12, {30}, {40, 25, 500}},
        {"a big town under cloud 30, doubled", 300, 600, 1000, 5, 5, 0, 1, 30, 0, 12, {}, {25, 2000}},
        {"a big town under cloud 29", 300, 600, 1000, 5, 5, 0, 1, 29, 0, 12, {}, {40, 25, 1000}},
        {"size 999 under cloud 30", 300, 600, 999, 5, 5, 0, 1, 30, 0, 12, {}, {40, 25, 999}},
        {"rail damage 25 against R(25) 0", 300, 600, 500, 5, 0, 25, 1, 0, 0, 12, {}, {25, 1000}},
        {"rail damage 26 against R(25) 0, quartered", 300, 600, 500, 5, 0, 26, 1, 0, 0, 12, {}, {25, 250}},
        {"region 3 south of y 400 at moon 13, quartered", 300, 401, 500, 5, 0, 0, 3, 0, 13, 12, {}, {25, 250}},
        {"region 3 at y 400, moon 13", 300, 400, 500, 5, 0, 0, 3, 0, 13, 12, {}, {25, 1000}},
        {"region 3 south of y 400 at moon 12", 300, 401, 500, 5, 0, 0, 3, 0, 12, 12, {}, {25, 1000}},
        {"region 3 south of y 400 at moon 23", 300, 401, 500, 5, 0, 0, 3, 0, 23, 12, {}, {25, 250}},
        {"region 3 south of y 400 at moon 24", 300, 401, 500, 5, 0, 0, 3, 0, 24, 12, {}, {25, 1000}},
        {"region 3 south of y 300 on a day 1 modulo 3", 300, 301, 500, 5, 0, 0, 3, 0, 0, 13, {}, {25}},
        {"region 3 at y 300 on a day 1 modulo 3", 300, 300, 500, 5, 0, 0, 3, 0, 0, 13, {}, {25, 1000}},
        {"region 3 south of y 300 on a day 2 modulo 3", 300, 301, 500, 5, 0, 0, 3, 0, 0, 14, {}, {25, 1000}},
        {"size 199", 300, 600, 199, 5, 0, 0, 1, 0, 0, 12, {}, {25}},
        {"size 200 of capacity 2", 100, 600, 200, 2, 0, 0, 0, 0, 0, 12, {}, {25, 400}},
        {"size 200 of capacity 1 outside region 1", 100, 600, 200, 1, 0, 0, 0, 0, 0, 12, {}, {25}},
        {"size 200 of capacity 1 in region 1", 300, 600, 200, 1, 0, 0, 1, 0, 0, 12, {}, {25, 400}},
        {"size 300 of capacity 1 outside region 1", 100, 600, 300, 1, 0, 0, 0, 0, 0, 12, {}, {25, 600}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gZoneCloudCover[0] = c.cloud;
        gMoonPhase = c.moon;
        gDayOfMonth = c.dayOfMonth;
        Location& l = Target(31, LOC_AREA, c.x, c.y, c.capacity);
        l.size = c.size;
        l.damage = c.damage;
        l.railDamage = c.railDamage;
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets40(6, c.region, 5); }, bounds);
        EXPECT_EQ(chosen, c.bounds.size() > 1 || (c.bounds.size() == 1 && c.bounds[0] != 25) ? 31 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}

// With a command: the photograph weights, the intruder command's bonus and the range limit.
TEST_F(TargetWeightTest, EarlyCommandWeightsAndItsRangeLimitIncludesTheRange) {
    const struct Case {
        const char* name;
        int32_t hq;
        int16_t type, kind, cls, range;
        std::function<void(Location&)> change;
        std::vector<uint32_t> bounds;
        bool chosen;
    } kCases[] = {
        {"a photograph of a known place, R(10) + 10 + age", 2511, LOC_OIL_STORAGE, 1, 5, 200,
         [](Location& l) { l.reconAge = 40; }, {35, 60, 10, 50}, true},
        {"a photograph of an unknown place, 500", 2511, LOC_OIL_STORAGE, 1, 5, 200,
         [](Location& l) { l.reportedCapacity = 0; }, {35, 10, 500}, true},
        {"no photograph needed, the reported capacity", 2511, LOC_OIL_STORAGE, 1, 5, 200,
         [](Location& l) { l.reportedCapacity = 7; }, {35, 60, 7}, true},
        {"command 2514 against a primary airfield by kind 6, x 10", 2514, LOC_PRIMARY_AIRFIELD, 6, 2, 200,
         [](Location& l) { l.parent = 503, l.groupCount = 3, l.serviceDamage = 10; }, {1500}, true},
        {"command 2513 against a primary airfield by kind 6", 2513, LOC_PRIMARY_AIRFIELD, 6, 2, 200,
         [](Location& l) { l.parent = 503, l.groupCount = 3, l.serviceDamage = 10; }, {150}, true},
        {"command 2514 against a primary airfield by kind 4", 2514, LOC_PRIMARY_AIRFIELD, 4, 2, 200,
         [](Location& l) { l.parent = 503, l.groupCount = 3, l.serviceDamage = 10; }, {150}, true},
        {"a place 200 from the airfield, range 199", 2511, LOC_PORT, 4, 4, 199, [](Location&) {}, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 41;
        Command(c.hq, 300, 300, static_cast<uint8_t>(c.type), c.range);
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 400, static_cast<int16_t>(c.hq)); // 200 from the target
        Location& l = Target(30, c.type, 300, 600, 10);
        c.change(l);
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored({}, [&] { return ScoreTargets40(c.cls, 1, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
    SetUp();
    Command(2511, 300, 300, LOC_PORT, 200);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 400, 2511);
    Target(30, LOC_PORT, 300, 600, 10);
    std::vector<uint32_t> bounds;
    EXPECT_EQ(Scored({}, [] { return ScoreTargets40(4, 1, 4); }, bounds), 30) << "a place exactly at the range";
    EXPECT_EQ(Show(bounds), Show({1000}));
}

// The 1943/1944 choice: the best outright with chance P (15, 65 for class 11,
// 95 near the end), else a draw in proportion to weight.
TEST_F(TargetWeightTest, LateOutrightChoiceChances) {
    const struct Case {
        const char* name;
        int16_t cls, lastDay, day;
        uint32_t roll; // the outright draw R(99)
        bool outright;
    } kCases[] = {
        {"class 5, roll 14", 5, 90, 3, 14, true},
        {"class 5, roll 15", 5, 90, 3, 15, false},
        {"class 11, roll 64", 11, 90, 3, 64, true},
        {"class 11, roll 65", 11, 90, 3, 65, false},
        {"three days left, roll 15", 5, 90, 87, 15, false},
        {"two days left, roll 94", 5, 90, 88, 94, true},
        {"two days left, roll 95", 5, 90, 88, 95, false},
        {"class 11 with two days left, roll 94", 11, 90, 88, 94, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gScenarioId = 1;
        gLastDay = c.lastDay;
        gDay = c.day;
        gAttackerTargetType = LOC_OIL_STORAGE;
        Target(60, LOC_OIL_STORAGE, 600, 300, 10); // 1000
        Target(61, LOC_OIL_STORAGE, 610, 300, 11); // 1100, the best
        std::vector<uint32_t> bounds;
        // The proportional draw gets 0: the first candidate.
        const int32_t chosen = Scored({0, c.roll, 0}, [&] { return ScoreTargets43(c.cls, 1, 4); }, bounds);
        EXPECT_EQ(chosen, c.outright ? 61 : 60);
        EXPECT_EQ(Show(bounds), Show(c.outright ? std::vector<uint32_t>{400, 99} : std::vector<uint32_t>{400, 99, 2100}));
    }
}

// The 1943/1944 weights of one place, no command, the proportional draw taken (roll 98).
TEST_F(TargetWeightTest, LateTargetWeightsByClass) {
    const struct Case {
        const char* name;
        int16_t type, x, y, capacity;
        int16_t cls, region, kind;
        std::function<void(Location&)> change;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        bool chosen;
    } kCases[] = {
        {"oil storage, (100 - damage) x capacity", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.damage = 20; }, {0, 98}, {400, 99, 800}, true},
        {"a port, (100 - reported damage) x capacity", LOC_PORT, 600, 300, 10, 4, 1, 4,
         [](Location& l) { l.reportedDamage = 30, l.damage = 30; }, {0, 98}, {400, 99, 700}, true},
        {"a port of capacity 1", LOC_PORT, 600, 300, 1, 4, 1, 4, [](Location&) {}, {0, 98}, {400, 99}, false},
        {"a radar, 100 less its communications damage", LOC_RADAR, 600, 300, 10, 1, 1, 4,
         [](Location& l) { l.commDamage = 30; }, {0, 98}, {400, 99, 70}, true},
        {"an airfield with no fighters reported, 2", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10; }, {0, 98}, {400, 99, 2}, true},
        {"an airfield with 8 fighters reported", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 8; }, {0, 98}, {400, 99, 90},
         true},
        {"an airfield with 9 fighters, x 5000 a group", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 9, l.reconAge = 4; }, {0, 98},
         {400, 99, 1350000}, true},
        {"an airfield with 9 fighters seen 5 days ago", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 9, l.reconAge = 5; }, {0, 98},
         {400, 99, 90}, true},
        {"an airfield with 25 fighters", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 25; }, {0, 98},
         {400, 99, 1350000}, true},
        {"an airfield with 26 fighters, x 10000 a group", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 26; }, {0, 98},
         {400, 99, 2700000}, true},
        {"an airfield with 50 fighters", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 50; }, {0, 98},
         {400, 99, 2700000}, true},
        {"an airfield with 51 fighters, x 20000 a group", LOC_PRIMARY_AIRFIELD, 600, 300, 10, 2, 1, 4,
         [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 51; }, {0, 98},
         {400, 99, 5400000}, true},
        {"an area for a rail raid, 5000 a unit", LOC_AREA, 600, 300, 3, 6, 1, 4, [](Location&) {}, {0, 98},
         {400, 99, 15000}, true},
        {"an area with traffic 2000, 45000 a unit", LOC_AREA, 600, 300, 3, 6, 1, 4,
         [](Location& l) { l.railTraffic = 2000; }, {0, 98}, {400, 99, 135000}, true},
        {"an area with traffic 1999", LOC_AREA, 600, 300, 3, 6, 1, 4, [](Location& l) { l.railTraffic = 1999; },
         {0, 98}, {400, 99, 15000}, true},
        {"an area at rail damage 65, the limit", LOC_AREA, 600, 300, 3, 6, 1, 4,
         [](Location& l) { l.railDamage = 65; }, {0, 98}, {400, 99, 15000}, true},
        {"an area at rail damage 66", LOC_AREA, 600, 300, 3, 6, 1, 4, [](Location& l) { l.railDamage = 66; }, {0, 98},
         {400, 99}, false},
        {"an unbroken area by day raid, class 11, x 8", LOC_AREA, 600, 300, 3, 11, 1, 2, [](Location&) {},
         {50, 0, 98}, {99, 400, 99, 120000}, true},
        {"a broken area by day raid, class 11", LOC_AREA, 600, 300, 3, 11, 1, 2, [](Location& l) { l.railDamage = 1; },
         {50, 0, 98}, {99, 400, 99, 15000}, true},
        {"a night area, 200 a reported unit", LOC_AREA, 600, 300, 10, 6, 1, 5, [](Location& l) { l.size = 150; },
         {0, 98}, {400, 99, 2000}, true},
        {"a night area of capacity 1", LOC_AREA, 600, 300, 1, 6, 1, 5, [](Location&) {}, {0, 98}, {400, 99}, false},
        {"a night area of size 99", LOC_AREA, 600, 300, 10, 6, 1, 5, [](Location& l) { l.size = 99; }, {0, 98},
         {400, 99}, false},
        {"a night target of size 10 in a big place", LOC_AREA, 600, 300, 10, 6, 1, 5,
         [](Location& l) {
             l.size = 10;
             l.parent = 40;
             gLocation[40].size = 100;
         },
         {0, 98}, {400, 99, 2000}, true},
        {"a night target of size 9 in a big place", LOC_AREA, 600, 300, 10, 6, 1, 5,
         [](Location& l) {
             l.size = 9;
             l.parent = 40;
             gLocation[40].size = 100;
         },
         {0, 98}, {400, 99}, false},
        {"a night city of size 300 against R(400) 0, undamaged, x 3", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300; }, {0, 0, 98}, {400, 65, 99, 900}, true},
        {"a night city of size 299 against R(400) 0", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 299; }, {0, 0, 98}, {400, 99}, false},
        {"a night city of size 300 against R(400) 1", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300; }, {1, 0, 98}, {400, 99}, false},
        {"a night rail city, x 9", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300, l.railTraffic = 1000; }, {0, 0, 98}, {400, 65, 99, 2700}, true},
        {"a night city with traffic 999", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300, l.railTraffic = 999; }, {0, 0, 98}, {400, 65, 99, 900}, true},
        {"a night city at damage 25 against R(65) 0", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300, l.damage = 25; }, {0, 0, 98}, {400, 65, 99, 300}, true},
        {"a night city at damage 26 against R(65) 0", LOC_AREA, 600, 300, 10, 8, 1, 5,
         [](Location& l) { l.size = 300, l.damage = 26; }, {0, 0, 98}, {400, 65, 99}, false},
        {"a night city west of x 550", LOC_AREA, 549, 300, 10, 8, 1, 5, [](Location& l) { l.size = 300; },
         {0, 0, 98}, {400, 99}, false},
        // reconnaissance
        {"a place never photographed, R(10) + 100 + age", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 1,
         [](Location& l) { l.reportedCapacity = 0, l.reconAge = 7; }, {0, 0, 98}, {400, 10, 99, 107}, true},
        {"complete intelligence keeps its weight", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 1, [](Location&) {},
         {0, 0, 0, 98}, {400, 20, 30, 99, 1000}, true},
        {"a photograph 1 day old against R(30) 0", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 1,
         [](Location& l) { l.reconAge = 1; }, {0, 0, 0, 0, 98}, {400, 20, 30, 10, 99, 101}, true},
        {"reported damage 20 against R(20) 0", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 1,
         [](Location& l) { l.reportedDamage = 20; }, {0, 0, 0, 98}, {400, 20, 30, 99, 1000}, true},
        {"reported damage 21 against R(20) 0", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 1,
         [](Location& l) { l.reportedDamage = 21; }, {0, 0, 0, 98}, {400, 20, 10, 99, 100}, true},
        // small and doomed places
        {"capacity 1 in a 50-day game", LOC_OIL_STORAGE, 600, 300, 1, 5, 1, 4, [](Location&) { gLastDay = 50; }, {0, 98},
         {400, 99, 100}, true},
        {"capacity 1 in a 49-day game, 2 for a human", LOC_OIL_STORAGE, 600, 300, 1, 5, 1, 4,
         [](Location&) { gLastDay = 49; }, {0, 98}, {400, 99, 2}, true},
        {"capacity 3 in a 9-day game, 2 for a human", LOC_OIL_STORAGE, 600, 300, 3, 5, 1, 4,
         [](Location&) { gLastDay = 9, gDay = 1; }, {0, 98}, {400, 99, 2}, true},
        {"capacity 4 in a 9-day game", LOC_OIL_STORAGE, 600, 300, 4, 5, 1, 4, [](Location&) { gLastDay = 9, gDay = 1; },
         {0, 98}, {400, 99, 400}, true},
        {"capacity 3 in a 10-day game", LOC_OIL_STORAGE, 600, 300, 3, 5, 1, 4,
         [](Location&) { gLastDay = 10, gDay = 1; }, {0, 98}, {400, 99, 300}, true},
        {"capture timer 1", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4, [](Location& l) { l.captureTimer = 1; }, {0, 98},
         {400, 99, 1000}, true},
        {"capture timer 2", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4, [](Location& l) { l.captureTimer = 2; }, {0, 98},
         {400, 99, 2}, true},
        {"capture timer 9", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4, [](Location& l) { l.captureTimer = 9; }, {0, 98},
         {400, 99, 2}, true},
        {"capture timer 10", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4, [](Location& l) { l.captureTimer = 10; },
         {0, 98}, {400, 99, 1000}, true},
        // filters
        {"reported damage 65 less a fifth of age 5 passes", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.reportedDamage = 65, l.damage = 65, l.reconAge = 5; }, {0, 98}, {400, 99, 350}, true},
        {"reported damage 65 at age 4 is wrecked", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.reportedDamage = 65, l.damage = 65, l.reconAge = 4; }, {0, 98}, {400, 99}, false},
        {"reported 91 against real 65: overstated by 26, kept", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.reportedDamage = 91, l.damage = 65; }, {0, 98}, {400, 99, 350}, true},
        {"reported 90 against real 65: overstated by 25", LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.reportedDamage = 90, l.damage = 65; }, {0, 98}, {400, 99}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gScenarioId = 1;
        gAttackerTargetType = static_cast<uint16_t>(c.type);
        Location& l = Target(30, c.type, c.x, c.y, c.capacity);
        c.change(l);
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets43(c.cls, c.region, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}

// A command multiplies its primary type by 8.
TEST_F(TargetWeightTest, LateCommandPrimaryTypeCountsEightTimes) {
    gYear = 44;
    gScenarioId = 1;
    Command(2511, 600, 100, LOC_OIL_STORAGE, 500);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 600, 150, 2511);
    Target(30, LOC_OIL_STORAGE, 600, 300, 10);
    std::vector<uint32_t> bounds;
    EXPECT_EQ(Scored({0, 98}, [] { return ScoreTargets43(5, 1, 4); }, bounds), 30);
    EXPECT_EQ(Show(bounds), Show({400, 99, 8000}));
}


// The 1940/1941 filters and weights at the thresholds the table above leaves
// open: the game lengths that quarter type 19, admit a secondary airfield and
// let any industry answer a request; type 20's class; the reconnaissance
// damage limit of 300 and the overstated rail damage.
TEST_F(TargetWeightTest, EarlyFiltersAndWeightsAtTheGameLengthAndDamageLimits) {
    const struct Case {
        const char* name;
        int16_t year, lastDay, day;
        int16_t type, x, y;
        int16_t cls, kind;
        std::function<void(Location&)> change;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        bool chosen;
    } kCases[] = {
        {"type 19 quartered in a 10-day game", 40, 10, 3, 19, 300, 600, 3, 4, [](Location&) {}, {}, {35, 250}, true},
        {"1940 two-day game, a secondary airfield is scored", 40, 2, 1, LOC_SECONDARY_AIRFIELD, 300, 600, 2, 4,
         [](Location& l) { l.parent = 503, l.groupCount = 3; }, {}, {160}, true},
        {"1941 8-day game, a factory answers an oil request", 41, 8, 3, 17, 300, 580, 5, 4, [](Location&) {}, {},
         {35, 1000}, true},
        {"1941 9-day game, a factory does not", 41, 9, 3, 17, 300, 580, 5, 4, [](Location&) {}, {}, {}, false},
        {"type 20 answers a class 9 request", 41, 90, 3, 20, 300, 600, 9, 4, [](Location&) {}, {}, {35, 1000}, true},
        {"type 20 does not answer a class 8 request by day", 41, 90, 3, 20, 300, 600, 8, 4, [](Location&) {}, {}, {},
         false},
        {"reconnaissance of a place reported at damage 299", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 5, 1,
         [](Location& l) { l.reportedDamage = l.damage = 299; }, {}, {35, 10, 100}, true},
        {"reconnaissance of a place reported at damage 300", 41, 90, 3, LOC_OIL_STORAGE, 300, 600, 5, 1,
         [](Location& l) { l.reportedDamage = l.damage = 300; }, {}, {}, false},
        {"a rail area reported 26 above its rail damage is kept", 41, 90, 3, LOC_AREA, 300, 600, 6, 4,
         [](Location& l) { l.reportedRailDamage = 70, l.railDamage = 44; }, {29}, {30, 1000}, true},
        {"a rail area reported 25 above its rail damage is wrecked", 41, 90, 3, LOC_AREA, 300, 600, 6, 4,
         [](Location& l) { l.reportedRailDamage = 70, l.railDamage = 45; }, {29}, {}, false},
        {"a night city undamaged, doubled", 41, 90, 3, LOC_AREA, 300, 600, 8, 5, [](Location& l) { l.size = 300; }, {},
         {25, 600}, true},
        {"a night city at damage 1, R(40) + 20 drawn", 41, 90, 3, LOC_AREA, 300, 600, 8, 5,
         [](Location& l) { l.size = 300, l.damage = 1; }, {}, {40, 25, 300}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        gDay = c.day;
        gAttackerTargetType = 18;
        Location& l = Target(30, c.type, c.x, c.y, 10);
        c.change(l);
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets40(c.cls, 1, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}


// The 1943/1944 filters and weights at the thresholds the table above leaves
// open, no command, the proportional draw taken (roll 98): the east-only
// scenarios, the class of a railyard for a reconnaissance request, a port and
// a rail area of capacity 2, fighters seen 5 days ago, and the night rail
// raid west of the French front once it has advanced twice.
TEST_F(TargetWeightTest, LateFiltersAndWeightsAtTheirThresholds) {
    const struct Case {
        const char* name;
        uint16_t scenario, priority;
        int16_t type, x, y, capacity;
        int16_t cls, region, kind;
        std::function<void(Location&)> change;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        bool chosen;
    } kCases[] = {
        {"scenario 107, oil at x 549", 107, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 549, 300, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99}, false},
        {"scenario 107, oil at x 550", 107, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 550, 300, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99, 1000}, true},
        {"scenario 105, oil at x 549", 105, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 549, 300, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99, 1000}, true},
        {"reconnaissance for oil finds no railyard", 1, LOC_OIL_STORAGE, LOC_RAILYARD, 600, 300, 10, 5, 1, 1,
         [](Location&) {}, {0, 0, 0, 98}, {400, 99}, false},
        {"reconnaissance for oil finds a factory (class 3)", 1, LOC_OIL_STORAGE, 17, 600, 300, 10, 5, 1, 1,
         [](Location&) {}, {0, 0, 0, 98}, {400, 20, 30, 99, 1000}, true},
        {"a port of capacity 2", 1, LOC_PORT, LOC_PORT, 600, 300, 2, 4, 1, 4, [](Location&) {}, {0, 98},
         {400, 99, 200}, true},
        {"an airfield with 26 fighters seen 5 days ago", 1, LOC_PRIMARY_AIRFIELD, LOC_PRIMARY_AIRFIELD, 600, 300, 10,
         2, 1, 4, [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 26, l.reconAge = 5; },
         {0, 98}, {400, 99, 90}, true},
        {"an airfield with 51 fighters seen 5 days ago", 1, LOC_PRIMARY_AIRFIELD, LOC_PRIMARY_AIRFIELD, 600, 300, 10,
         2, 1, 4, [](Location& l) { l.groupCount = 3, l.serviceDamage = 10, l.reportedFighters = 51, l.reconAge = 5; },
         {0, 98}, {400, 99, 90}, true},
        {"a day rail area of capacity 2, 5000 a unit", 1, LOC_AREA, LOC_AREA, 600, 300, 2, 6, 1, 4, [](Location&) {},
         {0, 98}, {400, 99, 10000}, true},
        {"a night rail area at (499, 701), the French front advanced twice, x 5", 1, LOC_AREA, LOC_AREA, 499, 701, 10,
         6, 0, 5, [](Location&) { gFrontPhase[1] = 2; }, {0, 98}, {400, 99, 10000}, true},
        {"the same, the front advanced once", 1, LOC_AREA, LOC_AREA, 499, 701, 10, 6, 0, 5,
         [](Location&) { gFrontPhase[1] = 1; }, {0, 98}, {400, 99, 2000}, true},
        {"the same at y 700", 1, LOC_AREA, LOC_AREA, 499, 700, 10, 6, 0, 5, [](Location&) { gFrontPhase[1] = 2; },
         {0, 98}, {400, 99, 2000}, true},
        {"the same at x 500", 1, LOC_AREA, LOC_AREA, 500, 701, 10, 6, 0, 5, [](Location&) { gFrontPhase[1] = 2; },
         {0, 98}, {400, 99, 2000}, true},
        {"a night rail area of capacity 2", 1, LOC_AREA, LOC_AREA, 600, 300, 2, 6, 1, 5, [](Location&) {}, {0, 98},
         {400, 99, 400}, true},
        {"a night city of size 300 in region 4, undamaged, x 3", 1, LOC_AREA, LOC_AREA, 600, 600, 10, 8, 4, 5,
         [](Location& l) { l.size = 300; }, {0, 0, 98}, {400, 65, 99, 900}, true},
        {"a night city request for region 3 looks for rail areas of region 1", 1, LOC_AREA, LOC_AREA, 600, 300, 10, 8,
         3, 5, [](Location& l) { l.size = 300; }, {0, 98}, {400, 99, 2000}, true},
        {"oil of size 103 is skipped", 1, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.size = 103; }, {0, 98}, {400, 99}, false},
        {"oil of size 104", 1, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 600, 300, 10, 5, 1, 4,
         [](Location& l) { l.size = 104; }, {0, 98}, {400, 99, 1000}, true},
        {"region 6 is no region: nothing drawn", 1, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 600, 300, 10, 5, 6, 4,
         [](Location&) {}, {0, 98}, {}, false},
        {"a night rail area of size 100", 1, LOC_AREA, LOC_AREA, 600, 300, 10, 6, 1, 5,
         [](Location& l) { l.size = 100; }, {0, 98}, {400, 99, 2000}, true},
        {"scenario 101, oil at (1100, 1200)", 101, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 1100, 1200, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99, 1000}, true},
        {"scenario 101, oil at (1101, 1200)", 101, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 1101, 1200, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99}, false},
        {"scenario 101, oil at (875, 999)", 101, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 875, 999, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99, 1000}, true},
        {"scenario 101, oil at (876, 999)", 101, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 876, 999, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99}, false},
        {"scenario 101, oil at (876, 1000)", 101, LOC_OIL_STORAGE, LOC_OIL_STORAGE, 876, 1000, 10, 5, 1, 4,
         [](Location&) {}, {0, 98}, {400, 99, 1000}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gScenarioId = c.scenario;
        gFrontPhase[1] = 0;
        gAttackerTargetType = c.priority;
        Location& l = Target(30, c.type, c.x, c.y, c.capacity);
        c.change(l);
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets43(c.cls, c.region, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
        gFrontPhase[1] = 0;
    }
}


// The 1943/1944 rules of a command, one place of its primary type (x 8), an
// airfield of the command 50 to 400 from it: commands 2502, 2519 and 2536
// take only places east of x 699 or south of y 599; command 2520 nothing
// north of y 1100 before 1944; a radar for a radar attack weighs 100 less its
// communications damage, x 100 for a command whose primary type is the radar.
TEST_F(TargetWeightTest, LateCommandsPlacesAndTheRadarAttack) {
    const struct Case {
        const char* name;
        int32_t hq;
        int16_t year, primary, x, y, cls;
        std::vector<uint32_t> bounds;
        bool chosen;
    } kCases[] = {
        {"2502 at (699, 599)", 2502, 44, LOC_OIL_STORAGE, 699, 599, 5, {400, 99}, false},
        {"2502 at (700, 599)", 2502, 44, LOC_OIL_STORAGE, 700, 599, 5, {400, 99, 8000}, true},
        {"2502 at (699, 600)", 2502, 44, LOC_OIL_STORAGE, 699, 600, 5, {400, 99, 8000}, true},
        {"2519 at (699, 599)", 2519, 44, LOC_OIL_STORAGE, 699, 599, 5, {400, 99}, false},
        {"2536 at (699, 599)", 2536, 44, LOC_OIL_STORAGE, 699, 599, 5, {400, 99}, false},
        {"2503 at (699, 599)", 2503, 44, LOC_OIL_STORAGE, 699, 599, 5, {400, 99, 8000}, true},
        {"2520 in 1943 at y 1099", 2520, 43, LOC_OIL_STORAGE, 699, 1099, 5, {400, 99}, false},
        {"2520 in 1943 at y 1100", 2520, 43, LOC_OIL_STORAGE, 699, 1100, 5, {400, 99, 8000}, true},
        {"2520 in 1944 at y 1099", 2520, 44, LOC_OIL_STORAGE, 699, 1099, 5, {400, 99, 8000}, true},
        {"a radar for a command of radar attacks: 80 x 100 x 8", 2503, 44, LOC_RADAR, 699, 700, 1,
         {400, 99, 64000}, true},
        {"2501, class 11: nothing but areas and troops", 2501, 44, LOC_OIL_STORAGE, 699, 700, 11, {400, 99}, false},
        {"2503, class 11", 2503, 44, LOC_OIL_STORAGE, 699, 700, 11, {400, 99, 8000}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gScenarioId = 1;
        Command(c.hq, 600, 100, static_cast<uint8_t>(c.primary), 500);
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 650, 800, static_cast<int16_t>(c.hq));
        Location& l = Target(30, c.primary, c.x, c.y, 10);
        l.commDamage = 20;
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored({0, 98}, [&] { return ScoreTargets43(c.cls, 4, 4); }, bounds);
        EXPECT_EQ(chosen, c.chosen ? 30 : -1);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}


// The direct choices of a 1943/1944 day raid before any scoring, the
// computer attacking a campaign: commands 2501 and 2502 take the place round
// their centre half of the time (R(99) below 50); on days where the day's
// number and the date differ modulo 3, a command north of y 700 sends its
// airfield raids (class 2 or 11, also class 2 by low level) against the
// nearest night-fighter base. No attacker airfield is in range, so what falls
// through to the scoring finds nothing.
TEST_F(TargetWeightTest, LateDirectChoicesOfADayRaid) {
    const struct Case {
        const char* name;
        int32_t hq;
        uint8_t control;
        uint16_t scenario;
        int16_t day, hy, cls, kind;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        int32_t chosen;
    } kCases[] = {
        {"2501, R(99) 49: the place round its centre", 2501, 0, 1, 3, 900, 5, 2, {49}, {99}, 30},
        {"2501, R(99) 50", 2501, 0, 1, 3, 900, 5, 2, {50}, {99, 400, 99}, -1},
        {"2502, R(99) 0: the place round its own centre", 2502, 0, 1, 3, 900, 5, 2, {0}, {99}, 31},
        {"2503, R(99) 0", 2503, 0, 1, 3, 900, 5, 2, {0}, {99, 400, 99}, -1},
        {"2501 for a human attacker", 2501, 1, 1, 3, 900, 5, 2, {0}, {99, 400, 99}, -1},
        {"2501 in scenario 101", 2501, 0, 101, 3, 900, 5, 2, {0}, {99, 400, 99}, -1},
        {"2534 off the rhythm at y 699: the night-fighter base", 2534, 0, 1, 4, 699, 2, 2, {0}, {99}, 40},
        {"2534 off the rhythm at y 700", 2534, 0, 1, 4, 700, 2, 2, {0}, {99, 400, 99}, -1},
        {"2534 on the rhythm", 2534, 0, 1, 3, 699, 2, 2, {0}, {99, 400, 99}, -1},
        {"2534 off the rhythm for class 11", 2534, 0, 1, 4, 699, 11, 2, {0}, {99}, 40},
        {"2534 off the rhythm for class 5", 2534, 0, 1, 4, 699, 5, 2, {0}, {99, 400, 99}, -1},
        {"2534 off the rhythm, airfields by low level", 2534, 0, 1, 4, 699, 2, 3, {}, {}, 40},
        {"2534 off the rhythm, oil by low level", 2534, 0, 1, 4, 699, 5, 3, {}, {400, 99}, -1},
        {"2534 off the rhythm for a human attacker", 2534, 1, 1, 4, 699, 2, 2, {0}, {99, 400, 99}, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 44;
        gScenarioId = c.scenario;
        gControlMode = c.control;
        gDay = c.day;
        gDayOfMonth = 12;
        gFrontPhase[1] = 0;
        Command(c.hq, 400, c.hy, LOC_OIL_STORAGE, 300);
        Target(30, LOC_OIL_STORAGE, 365, 335, 10);   // 100 from command 2501's centre
        Target(31, LOC_OIL_STORAGE, 1060, 1260, 10); // 100 from command 2502's
        Site(40, LOC_PRIMARY_AIRFIELD, 1, 400, 500, -1);
        Type(7, CLASS_NIGHT_FIGHTER);
        Squadron(5, 7, 1, 40);
        RebuildLocationIndex();
        std::vector<uint32_t> bounds;
        const int32_t chosen = Scored(c.script, [&] { return ScoreTargets43(c.cls, 30, c.kind); }, bounds);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(Show(bounds), Show(c.bounds));
    }
}

} // namespace
