// The thresholds of factory dispersal and growth and the headquarters of
// arriving groups, each at and either side of its value: which damaged
// factories give up machines or capacity, the delay of the new site, the
// shadow site's type by machine, the growth rolls and counters, and the
// command an arriving group falls back to by nationality.
#include <string>
#include <vector>

#include "ai_fixture.h"
#include "game/ai/factory_moves.h"
#include "game/ai/new_groups.h"
#include "game/data/game_random.h"

namespace {

constexpr int16_t kAircraftFactory = 17, kEngineFactory = 18, kAvionicsFactory = 19, kShadowSite = 20,
                  kBallBearings = 13;

class FactoryRuleTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gRandom.ScriptDraws(nullptr, 0);
        gScenarioId = 1;
        gLastDay = 90;
        gDay = 10;
        for (int32_t d : {101, 120, 121, 140, 141, 160})
            Dev(d, DEV_FACTORY_MACHINE, 1).penetration = 50;
    }
    void TearDown() override {
        gRandom.ScriptDraws(nullptr, 0);
        AiTest::TearDown();
    }
    static Location& Factory(int32_t i, int16_t type, int16_t x, int16_t y, int16_t device, uint8_t machines,
                             int16_t capacity, int16_t damage) {
        Location& l = Site(i, type, 1, x, y, -1);
        l.deviceSlot[0] = static_cast<uint16_t>(device);
        l.deviceCount[0] = machines;
        l.capacity = capacity;
        l.damage = damage;
        return l;
    }
    static void Script(const std::vector<uint32_t>& draws) {
        static std::vector<uint32_t> s;
        s.assign(draws.size() + 16, 0);
        for (size_t i = 0; i < draws.size(); ++i)
            s[i] = draws[i];
        gRandom.ScriptDraws(s.data(), static_cast<int32_t>(s.size()));
    }
};

// Which damaged factories move machines: damage above 59; map y below 725;
// from 1943 map x above 525; a 1940/41 avionics factory only after day 7;
// nothing in a scenario (id above 99) of fewer than 30 days. The new site
// waits damage / 10 + 7 days (1940/41) or damage / 10 + 30 (1943/44).
TEST_F(FactoryRuleTest, WhichDamagedFactoriesMoveAMachine) {
    const struct Case {
        const char* name;
        int16_t year, type, x, y, damage, day, scenario, lastDay;
        bool moves;
        int16_t delay;
    } kCases[] = {
        {"1940, damage 60", 40, kAircraftFactory, 100, 300, 60, 10, 1, 90, true, 13},
        {"1940, damage 59", 40, kAircraftFactory, 100, 300, 59, 10, 1, 90, false, 0},
        {"1940, damage 99", 40, kEngineFactory, 100, 300, 99, 10, 1, 90, true, 16},
        {"1940, y 724", 40, kAircraftFactory, 100, 724, 60, 10, 1, 90, true, 13},
        {"1940, y 725", 40, kAircraftFactory, 100, 725, 60, 10, 1, 90, false, 0},
        {"1940 avionics on day 8", 40, kAvionicsFactory, 100, 300, 60, 8, 1, 90, true, 13},
        {"1940 avionics on day 7", 40, kAvionicsFactory, 100, 300, 60, 7, 1, 90, false, 0},
        {"1943, x 526", 43, kAircraftFactory, 526, 300, 60, 10, 1, 90, true, 36},
        {"1943, x 525", 43, kAircraftFactory, 525, 300, 60, 10, 1, 90, false, 0},
        {"1943, damage 89", 43, kAircraftFactory, 600, 300, 89, 10, 1, 90, true, 38},
        {"1943, damage 59", 43, kAircraftFactory, 600, 300, 59, 10, 1, 90, false, 0},
        {"1943 avionics on day 1", 43, kAvionicsFactory, 600, 300, 60, 1, 1, 90, true, 36},
        {"1943, y 725", 43, kEngineFactory, 600, 725, 60, 10, 1, 90, false, 0},
        {"scenario 100 of 29 days", 40, kAircraftFactory, 100, 300, 60, 10, 100, 29, false, 0},
        {"scenario 100 of 30 days", 40, kAircraftFactory, 100, 300, 60, 10, 100, 30, true, 13},
        {"scenario 99 of 29 days", 40, kAircraftFactory, 100, 300, 60, 10, 99, 29, true, 13},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        gDay = c.day;
        gScenarioId = c.scenario;
        gLastDay = c.lastDay;
        const int16_t device = c.type == kAircraftFactory ? 101 : c.type == kEngineFactory ? 121 : 141;
        Location& l = Factory(10, c.type, c.x, c.y, device, 4, 4, c.damage);
        // A 1940/41 shadow site, and a dormant site of the same type for 1943/44.
        Location& site = c.year < 43 ? Site(20, kShadowSite, 1, 300, 300, -1) : Site(20, c.type, 1, 600, 300, -1);
        if (c.year >= 43) site.delay = 9001;
        MoveFactory();
        EXPECT_EQ(l.deviceCount[0], c.moves ? 3 : 4);
        EXPECT_EQ(site.deviceCount[0], c.moves ? 1 : 0);
        if (c.moves) {
            EXPECT_EQ(site.delay, c.delay);
            EXPECT_EQ(site.type, c.type);
            EXPECT_EQ(l.capacity, 3);
        }
    }
}

// A 1940/41 shadow site (type 20) takes a machine while its capacity is
// below 2, its y below 590 and it is undamaged, and becomes the factory type
// of the machine's band: 101-120 aircraft, 121-140 engines, 141-160 avionics.
TEST_F(FactoryRuleTest, ShadowSitesAndTheirTypeByMachine) {
    const struct Case {
        const char* name;
        int16_t device, siteY, siteCapacity, siteDamage;
        bool moves;
        int16_t siteType;
    } kCases[] = {
        {"device 101", 101, 300, 0, 0, true, kAircraftFactory},
        {"device 120", 120, 300, 0, 0, true, kAircraftFactory},
        {"device 121", 121, 300, 0, 0, true, kEngineFactory},
        {"device 140", 140, 300, 0, 0, true, kEngineFactory},
        {"device 141", 141, 300, 0, 0, true, kAvionicsFactory},
        {"device 160", 160, 300, 0, 0, true, kAvionicsFactory},
        {"a site at y 589", 101, 589, 0, 0, true, kAircraftFactory},
        {"a site at y 590", 101, 590, 0, 0, false, kShadowSite},
        {"a site of capacity 1", 101, 300, 1, 0, true, kAircraftFactory},
        {"a site of capacity 2", 101, 300, 2, 0, false, kShadowSite},
        {"a damaged site", 101, 300, 0, 1, false, kShadowSite},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Location& l = Factory(10, kAircraftFactory, 100, 300, c.device, 4, 4, 80);
        Location& site = Site(20, kShadowSite, 1, 300, c.siteY, -1);
        site.capacity = c.siteCapacity;
        site.damage = c.siteDamage;
        MoveFactory();
        EXPECT_EQ(l.deviceCount[0], c.moves ? 3 : 4);
        EXPECT_EQ(site.type, c.siteType);
        if (c.moves) {
            EXPECT_EQ(site.deviceSlot[0], c.device);
            EXPECT_EQ(site.deviceCount[0], 1);
            EXPECT_EQ(site.capacity, 1);
        }
    }
}

// A ball-bearing plant with damage above 59 and capacity above 4 hands two
// points to a dormant site (delay above 9000) that wakes as a plant of
// capacity 2 after damage / 10 + 7 days.
TEST_F(FactoryRuleTest, BallBearingDispersalThresholds) {
    const struct Case {
        const char* name;
        int16_t damage, capacity, siteDelay;
        bool disperses;
    } kCases[] = {
        {"damage 60, capacity 5", 60, 5, 9001, true},
        {"damage 59, capacity 5", 59, 5, 9001, false},
        {"damage 60, capacity 4", 60, 4, 9001, false},
        {"damage 95, capacity 8", 95, 8, 9001, true},
        {"a site of delay 9000", 60, 5, 9000, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        Location& l = Factory(10, kBallBearings, 600, 300, 0, 0, c.capacity, c.damage);
        Location& site = Site(20, kBallBearings, 1, 700, 300, -1);
        site.delay = c.siteDelay;
        MoveFactory();
        EXPECT_EQ(l.capacity, c.disperses ? c.capacity - 2 : c.capacity);
        if (c.disperses) {
            EXPECT_EQ(site.capacity, 2);
            EXPECT_EQ(site.delay, c.damage / 10 + 7);
        } else {
            EXPECT_EQ(site.delay, c.siteDelay);
        }
    }
}

// A producing machine slot of a working factory (no delay, damage below 50)
// gains a growth point when RandomFrom1(B + 5) beats its machines,
// RandomFrom1(B + 10) the capacity, RandomFrom1(B + 100) the damage, and a
// last RandomFrom1(B + 100) stays below the machine's growth chance (50);
// past 99 points it gains a machine. B is 5 from 1944. The draws here are
// the generator's results before the + 1.
TEST_F(FactoryRuleTest, FactoryGrowthRolls) {
    const struct Case {
        const char* name;
        uint8_t machines;
        int16_t capacity, damage, delay;
        uint8_t counter;
        std::vector<uint32_t> draws;
        bool grows;
    } kCases[] = {
        {"all four rolls pass", 2, 3, 10, 0, 99, {2, 3, 10, 48}, true},
        {"3 against 2 machines: 2 fails", 2, 3, 10, 0, 99, {1, 3, 10, 47}, false},
        {"4 against capacity 3: 3 fails", 2, 3, 10, 0, 99, {2, 2, 10, 47}, false},
        {"11 against damage 10: 10 fails", 2, 3, 10, 0, 99, {2, 3, 9, 47}, false},
        {"49 below the chance 50: 50 fails", 2, 3, 10, 0, 99, {2, 3, 10, 49}, false},
        {"a counter at 98 reaches only 99", 2, 3, 10, 0, 98, {2, 3, 10, 47}, false},
        {"damage 49 still grows", 2, 3, 49, 0, 99, {2, 3, 49, 47}, true},
        {"damage 50 stops growth", 2, 3, 50, 0, 99, {2, 3, 99, 47}, false},
        {"a factory not yet active", 2, 3, 10, 1, 99, {2, 3, 10, 47}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = 43;
        Location& l = Factory(10, kAircraftFactory, 600, 300, 101, c.machines, c.capacity, c.damage);
        l.delay = c.delay;
        l.moveCount = c.counter;
        Script(c.draws);
        GrowFactories();
        EXPECT_EQ(l.deviceCount[0], c.grows ? c.machines + 1 : c.machines);
        EXPECT_EQ(l.capacity, c.grows ? c.capacity + 1 : c.capacity);
        if (c.grows) {
            EXPECT_EQ(l.moveCount, 0);
        }
    }
    // The bounds of the four rolls, 1943 and 1944.
    for (const int16_t year : {43, 44}) {
        SCOPED_TRACE(year);
        SetUp();
        gYear = year;
        Factory(10, kAircraftFactory, 600, 300, 101, 1, 0, 0);
        Script({4, 14, 104, 0});
        GrowFactories();
        const uint32_t b = year >= 44 ? 5 : 0;
        ASSERT_EQ(gRandom.logCount, 4);
        EXPECT_EQ(gRandom.log[0].bound, b + 5);
        EXPECT_EQ(gRandom.log[1].bound, b + 10);
        EXPECT_EQ(gRandom.log[2].bound, b + 100);
        EXPECT_EQ(gRandom.log[3].bound, b + 100);
    }
    // Before 1943 nothing grows.
    SetUp();
    gYear = 42;
    Location& l = Factory(10, kAircraftFactory, 600, 300, 101, 2, 3, 0);
    l.moveCount = 99;
    Script({4, 9, 99, 0});
    GrowFactories();
    EXPECT_EQ(l.deviceCount[0], 2);
    EXPECT_EQ(gRandom.ScriptedTaken(), 0);
}

// Small plants of types 7, 9-16, 21, 22 and 26 with capacity below 3, no
// delay and damage below 25 count a point a day and gain capacity when the
// count exceeds Random(100) + 100 x capacity - B (B 5 from 1944).
TEST_F(FactoryRuleTest, SmallPlantCapacityGrowth) {
    const struct Case {
        const char* name;
        int16_t year, type, capacity, damage;
        uint8_t counter;
        uint32_t draw;
        bool grows;
        uint8_t counterAfter;
    } kCases[] = {
        {"101 against 0 + 100", 43, 7, 1, 0, 100, 0, true, 0},
        {"101 against 1 + 100", 43, 7, 1, 0, 100, 1, false, 101},
        {"capacity 2: 201 against 0 + 200", 43, 9, 2, 0, 200, 0, true, 0},
        {"capacity 2: 200 against 0 + 200", 43, 9, 2, 0, 199, 0, false, 200},
        {"1944: 96 against 0 + 100 - 5", 44, 7, 1, 0, 95, 0, true, 0},
        {"1944: 95 against 0 + 100 - 5", 44, 7, 1, 0, 94, 0, false, 95},
        {"capacity 3 stops", 43, 7, 3, 0, 250, 0, false, 250},
        {"damage 24 counts", 43, 16, 1, 24, 10, 0, false, 11},
        {"damage 25 stops", 43, 16, 1, 25, 10, 0, false, 10},
        {"type 21 counts", 43, 21, 1, 0, 10, 0, false, 11},
        {"type 22 counts", 43, 22, 1, 0, 10, 0, false, 11},
        {"type 26 counts", 43, 26, 1, 0, 10, 0, false, 11},
        {"type 8 does not", 43, 8, 1, 0, 10, 0, false, 10},
        {"type 23 does not", 43, 23, 1, 0, 10, 0, false, 10},
        {"type 27 does not", 43, 27, 1, 0, 10, 0, false, 10},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        Location& l = Factory(10, c.type, 600, 300, 0, 0, c.capacity, c.damage);
        l.moveCount = c.counter;
        Script({c.draw});
        GrowFactories();
        EXPECT_EQ(l.capacity, c.grows ? c.capacity + 1 : c.capacity);
        EXPECT_EQ(l.moveCount, c.counterAfter);
    }
}

// The command an arriving group falls back to when its own headquarters
// field names no headquarters, by nationality.
TEST_F(FactoryRuleTest, NewGroupHeadquartersByNationality) {
    // German, Italian, Rumanian, Hungarian, Co Axis, British, Canadian, Polish,
    // Czech, French, American, Australian, New Zealand, Dutch, Norway.
    const int16_t k40[] = {2501, 2501, 2501, 2501, 2501, 503, 503, 504, 504, 504, 503, 503, 504, 504, 504};
    gYear = 40;
    for (int32_t n = 0; n < 15; ++n)
        EXPECT_EQ(NewGroupHQ(n), k40[n]) << "1940, nationality " << n;
    const int16_t k43[] = {508, 502, 507, 504, 508};
    gYear = 43;
    for (int32_t n = 0; n < kNationalityCount; ++n) {
        const int16_t want = n < 5 ? k43[n] : n == NAT_AMERICAN ? 2536 : 2519;
        EXPECT_EQ(NewGroupHQ(n), want) << "1943, nationality " << n;
    }
}


// An arriving group is placed once its arrival delay is below 2; a delay of 2 waits for another day.
TEST_F(FactoryRuleTest, ArrivingGroupsArePlacedFromADelayBelowTwo) {
    const struct Case {
        int16_t delay;
        bool placed;
    } kCases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.delay);
        SetUp();
        Type(1, CLASS_FIGHTER);
        HQ(503, 1, 300, 600);
        Site(100, LOC_PRIMARY_AIRFIELD, 1, 300, 610, 503);
        Group& g = Unit(10, 1, 1, NAT_BRITISH, 0);
        g.hq = 503;
        g.arrivalDelay = c.delay;
        AddNewGroups();
        EXPECT_EQ(g.base, c.placed ? 100 : 0);
        EXPECT_EQ(g.arrivalDelay, c.placed ? 0 : c.delay);
        gLocation[100].groupCount = 0;
    }
}

// In a 1940/41 game a ball-bearing plant may also disperse to a plain,
// undamaged factory north of map y 590; from 1943 only to a dormant site.
TEST_F(FactoryRuleTest, A1940BallBearingPlantDispersesToAPlainFactoryNorthOf590) {
    const struct Case {
        const char* name;
        int16_t year, siteY, siteDamage;
        bool disperses;
    } kCases[] = {
        {"1940, y 589", 40, 589, 0, true},
        {"1940, y 590", 40, 590, 0, false},
        {"1940, y 589, damage 1", 40, 589, 1, false},
        {"1943, y 589", 43, 589, 0, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gYear = c.year;
        Location& l = Factory(10, kBallBearings, 600, 300, 0, 0, 5, 60);
        Location& site = Site(20, LOC_FACTORY, 1, 700, c.siteY, -1);
        site.damage = c.siteDamage;
        MoveFactory();
        EXPECT_EQ(l.capacity, c.disperses ? 3 : 5);
        EXPECT_EQ(site.type, c.disperses ? kBallBearings : static_cast<int16_t>(LOC_FACTORY));
    }
}

// Where an arriving group's search for an airfield under its headquarters
// starts, every draw 0 (the search then steps one place at a time): the
// defender's groups (nationality 5 and above before 1943, below 5 from 1943)
// from 0 up to 500, the attacker's from 2500 up to 6000. Airfields under the
// headquarters lie at 100, 2500 and 3000.
TEST_F(FactoryRuleTest, AnArrivingGroupSearchesItsSidesRangeOfPlaces) {
    const struct Case {
        int16_t year;
        uint8_t nationality;
        int16_t base;
    } kCases[] = {{43, 4, 100}, {43, 5, 2500}, {40, 5, 100}, {40, 4, 2500}};
    for (const Case& c : kCases) {
        SCOPED_TRACE("19" + std::to_string(c.year) + ", nationality " + std::to_string(c.nationality));
        SetUp();
        gYear = c.year;
        Type(1, CLASS_FIGHTER);
        HQ(503, 1, 300, 600);
        for (int32_t f : {100, 2500, 3000})
            Site(f, LOC_PRIMARY_AIRFIELD, 1, 300, 610, 503);
        Group& g = Unit(10, 1, 1, c.nationality, 0);
        g.hq = 503;
        Script(std::vector<uint32_t>(4000, 0));
        AddNewGroups();
        EXPECT_EQ(g.base, c.base);
    }
}

// In the first two rounds of the search an airfield may hold at most 2
// groups (n / 2 + 2 with n 0 or 1): one with 3 is passed over for one with 2
// further on; alone, it is taken in the third round. Each step of the first
// six rounds draws once: 1 + 500 + 500 + 100 draws.
TEST_F(FactoryRuleTest, AnAirfieldWithThreeGroupsWaitsForTheThirdRound) {
    for (bool second : {true, false}) {
        SCOPED_TRACE(second ? "a field with 2 at 200" : "the field with 3 alone");
        SetUp();
        gYear = 43;
        Type(1, CLASS_FIGHTER);
        HQ(503, 1, 300, 600);
        Site(100, LOC_PRIMARY_AIRFIELD, 1, 300, 610, 503).groupCount = 3;
        if (second) Site(200, LOC_PRIMARY_AIRFIELD, 1, 300, 620, 503).groupCount = 2;
        Group& g = Unit(10, 1, 1, 4, 0);
        g.hq = 503;
        Script(std::vector<uint32_t>(4000, 0));
        AddNewGroups();
        EXPECT_EQ(g.base, second ? 200 : 100);
        if (!second) {
            EXPECT_EQ(gRandom.ScriptedTaken(), 1101);
        }
    }
}

// From 1943 a defender's search turns to headquarters 508 once it has gone
// round more than three times: with no airfield under 503 and one under 508
// at 100, the group is placed there after 1 + 4 x 500 + 100 draws.
TEST_F(FactoryRuleTest, A1943DefenderSearchTurnsTo508AfterThreeRounds) {
    gYear = 43;
    Type(1, CLASS_FIGHTER);
    HQ(503, 1, 300, 600);
    HQ(508, 1, 300, 300);
    Site(100, LOC_PRIMARY_AIRFIELD, 1, 300, 310, 508);
    Group& g = Unit(10, 1, 1, 4, 0);
    g.hq = 503;
    Script(std::vector<uint32_t>(4000, 0));
    AddNewGroups();
    EXPECT_EQ(g.base, 100);
    EXPECT_EQ(gRandom.ScriptedTaken(), 2101);
}

// Before 1943 a defender's search turns to headquarters 504 once it has gone
// round more than nine times. Only the first six rounds draw (a step of
// RandomFrom1(5) in the first two, RandomFrom1(3) in the next four, then 1),
// so with the only airfield under 504 at 100 the group is placed there
// after 1 + 6 x 500 draws.
TEST_F(FactoryRuleTest, A1940DefenderSearchTurnsTo504AfterNineRounds) {
    gYear = 40;
    Type(1, CLASS_FIGHTER);
    HQ(503, 1, 300, 600);
    HQ(504, 1, 200, 600);
    Site(100, LOC_PRIMARY_AIRFIELD, 1, 200, 610, 504);
    Group& g = Unit(10, 1, 1, NAT_BRITISH, 0);
    g.hq = 503;
    Script(std::vector<uint32_t>(4000, 0));
    AddNewGroups();
    EXPECT_EQ(g.base, 100);
    EXPECT_EQ(gRandom.ScriptedTaken(), 3001);
}

// The defender's search stops short of place 500: with the only airfield
// there, it goes round until its tries run out (3001 draws) and then takes
// the first airfield under the headquarters, that one.
TEST_F(FactoryRuleTest, A1940DefenderSearchNeverReachesPlace500) {
    gYear = 40;
    Type(1, CLASS_FIGHTER);
    HQ(504, 1, 200, 600);
    Site(500, LOC_PRIMARY_AIRFIELD, 1, 200, 610, 504);
    Group& g = Unit(10, 1, 1, NAT_BRITISH, 0);
    g.hq = 504;
    Script(std::vector<uint32_t>(4000, 0));
    AddNewGroups();
    EXPECT_EQ(g.base, 500);
    EXPECT_EQ(gRandom.ScriptedTaken(), 3001);
}

// After 19,999 tries (every draw 0, the cursor one place further each try,
// going back 500 at place 500) the search ends at place 19999 mod 500 = 499,
// and the airfield there is taken whatever it holds; only when it is not
// under the headquarters does the first airfield under it (10) serve. Both
// hold 200 groups, too many for any round of the search itself.
TEST_F(FactoryRuleTest, WhenTheTriesRunOutTheAirfieldAtTheCursorIsTaken) {
    for (int16_t parent : {504, 503}) {
        SCOPED_TRACE("place 499 under " + std::to_string(parent));
        SetUp();
        gYear = 40;
        Type(1, CLASS_FIGHTER);
        HQ(503, 1, 300, 600);
        HQ(504, 1, 200, 600);
        Site(10, LOC_PRIMARY_AIRFIELD, 1, 200, 610, 504).groupCount = 200;
        Site(499, LOC_PRIMARY_AIRFIELD, 1, 200, 620, parent).groupCount = 200;
        Group& g = Unit(20, 1, 1, NAT_BRITISH, 0);
        g.hq = 504;
        Script(std::vector<uint32_t>(4000, 0));
        AddNewGroups();
        EXPECT_EQ(g.base, parent == 504 ? 499 : 10);
    }
}

} // namespace

