// The ground war's rules with their draws fixed: the theatres' monthly fighting,
// the Allied pressure on a division, its supply cost and the daily supply step,
// march wear by kind, hits against the dug-in, and the reach of advances and
// falls back by kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/sim/ground/divisions.h"
#include "ground_fixture.h"

namespace {

constexpr int16_t kItaly = 495;
constexpr int16_t kWest = 496;

class GroundRulesTest : public GroundTest {
  protected:
    void SetUp() override {
        GroundTest::SetUp();
        gFrontPhase[kItalianFront] = 0;
        gFrontPhase[kWesternFront] = 1;
        gFrontDelay[kItalianFront] = 0;
        gFrontDelay[kWesternFront] = 0;
        gFuelShortfall = 0;
    }
    void TearDown() override { gRandom.ScriptDraws(nullptr, 0); }
    static void Script(const std::vector<uint32_t>& draws) {
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    }
    // A kind-1 division on a quiet front line (place 20), not dug in.
    static int32_t OnQuietLine(int32_t x, int32_t y, int16_t command) {
        Location& line = Place(20, LOC_AREA, static_cast<int16_t>(x - 2), static_cast<int16_t>(y - 2));
        line.size = kFrontLineSize;
        const int32_t d = Division(1, 2, x, y, command);
        gLocation[d].groundLink = static_cast<int16_t>(20 + 6000);
        gLocation[d].deviceCount[3] = 0;
        return d;
    }
};

TEST_F(GroundRulesTest, TheatresSeeFightingByTheMonthsChance) {
    // A draw below the month's chance engages and harasses the west: a division on a quiet
    // line then takes 2 + a draw below 6.
    const int32_t chance[12] = {50, 50, 50, 25, 2, 2, 2, 2, 2, 25, 50, 50};
    for (int32_t month = 1; month <= 12; ++month) {
        for (const bool engaged : {true, false}) {
            Reset();
            SetUp();
            gMonth = static_cast<int16_t>(month);
            const int32_t d = OnQuietLine(300, 400, kWest);
            const uint32_t west = static_cast<uint32_t>(chance[month - 1] - (engaged ? 1 : 0));
            Script({west, 99, 3});
            AlliedAssaults();
            EXPECT_EQ(gLocation[d].damage, engaged ? 5 : 0) << "month " << month << " draw " << west;
            EXPECT_EQ(gRandom.logCount, engaged ? 3 : 2) << "month " << month;
            if (engaged) { EXPECT_EQ(gRandom.log[2].bound, 6u) << "month " << month; }
            gRandom.ScriptDraws(nullptr, 0);
        }
    }
}

TEST_F(GroundRulesTest, AQuietLineIsAttackedOnceDisruptionPassesItsLimit) {
    // Limit (a + n + 2) x 5: a = 2 in June while the west is in its first phase, n = dug-in + 1.
    struct Case {
        int16_t month, phase;
        uint8_t dugIn;
        int16_t damage;
        bool attacked;
    };
    const Case cases[] = {
        {9, 1, 0, 20, false}, {9, 1, 0, 21, true},  {6, 1, 0, 25, false}, {6, 1, 0, 26, true},
        {6, 2, 0, 21, true},  {9, 1, 2, 30, false}, {9, 1, 2, 31, true},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gMonth = c.month;
        gFrontPhase[kWesternFront] = c.phase;
        const int32_t d = OnQuietLine(300, 400, kWest);
        gLocation[d].deviceCount[3] = c.dugIn;
        gLocation[d].damage = c.damage;
        // Not engaged; the attack is neither repulsed nor breaks the division.
        Script({99, 99, 0, 2999, 0, 0, 0, 0});
        AlliedAssaults();
        const std::string what = "month " + std::to_string(c.month) + " phase " + std::to_string(c.phase) +
                                 " dug in " + std::to_string(c.dugIn) + " damage " + std::to_string(c.damage);
        ASSERT_EQ(gRandom.logCount, c.attacked ? 8 : 2) << what;
        if (c.attacked) {
            EXPECT_EQ(gRandom.log[2].bound, 10u) << what;
            EXPECT_EQ(gRandom.log[3].bound, 3000u) << what;
            EXPECT_EQ(gRandom.log[5].bound, static_cast<uint32_t>(c.damage + 1 + 80)) << what;
            EXPECT_EQ(gRandom.log[7].bound, 5u) << what;
        } else {
            EXPECT_EQ(gLocation[d].damage, c.damage) << what;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, ARepulsedAttackDelaysTheDivisionsFront) {
    struct Case {
        uint32_t sixty; // RandomFrom1(60) is this + 1, against disruption 22
        bool repulsed;
    };
    const Case cases[] = {{59, true}, {22, true}, {21, false}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gMonth = 9;
        const int32_t d = OnQuietLine(300, 400, kWest);
        gLocation[d].damage = 21;
        gFrontDelay[kWesternFront] = 3;
        // Hit of 1 (to 22), the assault 0 under the defence, the division's chance, its hit.
        Script({99, 99, 0, 0, 5000, c.sixty, 0, 0, 0});
        AlliedAssaults();
        EXPECT_EQ(gRandom.log[5].bound, 60u);
        if (c.repulsed) {
            EXPECT_EQ(gFrontDelay[kWesternFront], 4) << c.sixty;
            EXPECT_EQ(gLocation[d].damage, 27) << c.sixty; // and 5 + a draw below 10
            EXPECT_EQ(gRandom.log[6].bound, 10u);
        } else {
            EXPECT_EQ(gFrontDelay[kWesternFront], 3) << c.sixty;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, ABrokenDivisionShortensItsFrontsDelay) {
    // The front's delay falls by one; in 1944 after April (Italy) or July (west), still above 3
    // in the front's first phase, it is halved.
    struct Case {
        int16_t command, year, month, phase, delay, expected;
    };
    const Case cases[] = {
        {kWest, 44, 8, 1, 9, 4},  {kWest, 44, 7, 1, 9, 8},  {kWest, 44, 8, 2, 9, 8},  {kWest, 44, 8, 1, 4, 3},
        {kWest, 44, 8, 1, 5, 2},  {kWest, 43, 12, 1, 9, 8}, {kWest, 44, 8, 1, 0, 0},  {kItaly, 44, 5, 1, 9, 4},
        {kItaly, 44, 4, 1, 9, 8}, {kItaly, 44, 5, 2, 9, 8}, {kItaly, 44, 5, 1, 0, 0},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        const int16_t front = c.command == kItaly ? kItalianFront : kWesternFront;
        gFrontPhase[front] = c.phase;
        gFrontDelay[front] = c.delay;
        const int32_t d = OnQuietLine(700, 800, c.command);
        gLocation[d].damage = 40;
        Script({99, 99, 0, 2999, 0, 999, 0, 0, 0, 0});
        AlliedAssaults();
        const std::string what = std::to_string(c.command) + " " + std::to_string(c.month) + "/" +
                                 std::to_string(c.year) + " phase " + std::to_string(c.phase);
        EXPECT_EQ(gFrontDelay[front], c.expected) << what << " delay " << c.delay;
        ASSERT_EQ(gRandom.logCount, 10) << what;
        EXPECT_EQ(gRandom.log[7].bound, 30u) << what;  // the hit, 20 + a draw below 30
        EXPECT_EQ(gRandom.log[8].bound, 200u) << what; // routed below 200 + a draw below 200
        EXPECT_EQ(gRandom.log[9].bound, 5u) << what;   // the battle sound
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, ABrokenDivisionBelowItsRoutingStrengthIsRouted) {
    for (const bool weak : {true, false}) {
        Reset();
        SetUp();
        gMonth = 9;
        const int32_t d = OnQuietLine(300, 400, kWest);
        gLocation[d].damage = 40;
        if (weak) { // raw strength 100: a capacity below 200 whatever the draw
            gLocation[d].deviceCount[0] = 10;
            gLocation[d].deviceCount[1] = 0;
            gLocation[d].deviceCount[2] = 0;
        }
        Script({99, 99, 0, 2999, 0, 999, 0, 0, weak ? 0u : 199u, 0});
        AlliedAssaults();
        EXPECT_EQ(gLocation[d].captureTimer, weak ? 999 : 0) << weak;
        EXPECT_EQ(gLocation[d].groundLink, weak ? -2 : 20 + 6000) << weak;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, ADivisionAboutToBeOverrunHoldsOrFalls) {
    // Under a capture timer of 1 to 3: holding needs a draw below 5000 under one below
    // capacity x n + 1 and the division east of 500 or north of 525; else a draw below 50
    // over one below capacity x n + 1 overruns it.
    struct Case {
        int16_t x, y, timer;
        std::vector<uint32_t> draws;
        std::vector<uint32_t> bounds; // 0: the strength bound, not checked
        int16_t timerAfter;
    };
    const Case cases[] = {
        {300, 400, 2, {99, 99, 0, 9999, 0}, {100, 100, 5000, 0, 10}, 3},
        {501, 600, 1, {99, 99, 0, 9999, 0}, {100, 100, 5000, 0, 10}, 2},
        {500, 525, 3, {99, 99, 0, 9999, 49, 0, 0}, {100, 100, 5000, 0, 50, 0, 30}, 3},
        {300, 400, 4, {99, 99}, {100, 100}, 4},
        {300, 400, 2, {99, 99, 4999, 0, 0, 0}, {100, 100, 5000, 0, 50, 0}, 2},
    };
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gMonth = 9;
        const int32_t d = Division(1, 2, c.x, c.y, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].captureTimer = c.timer;
        Script(c.draws);
        AlliedAssaults();
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y) + " timer " +
                                 std::to_string(c.timer);
        ASSERT_EQ(gRandom.logCount, static_cast<int32_t>(c.bounds.size())) << what;
        for (size_t k = 0; k < c.bounds.size(); ++k)
            if (c.bounds[k] != 0) { EXPECT_EQ(gRandom.log[k].bound, c.bounds[k]) << what << " draw " << k; }
        EXPECT_EQ(gLocation[d].captureTimer, c.timerAfter) << what;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, ACapturedPlaceInTheFarCornerEngagesOnlyByChance) {
    // West of 200 and south of 380 a place under capture engages its theatre on a draw below
    // 2000 under its capacity.
    struct Case {
        int16_t x, y;
        uint32_t draw;
        bool engaged;
    };
    const Case cases[] = {{100, 300, 49, true}, {100, 300, 50, false}, {201, 300, 1999, true},
                          {100, 381, 1999, true}};
    for (const Case& c : cases) {
        Reset();
        SetUp();
        gMonth = 9;
        Location& p = Place(30, LOC_FACTORY, c.x, c.y);
        p.captureTimer = 5;
        p.capacity = 50;
        const int32_t d = OnQuietLine(300, 400, kWest);
        const bool corner = c.x <= 200 && c.y <= 380;
        std::vector<uint32_t> draws;
        if (corner) draws.push_back(c.draw);
        // Engaged but not harassed leaves a quiet line alone; otherwise disruption 0 is no attack.
        draws.insert(draws.end(), {99, 99});
        Script(draws);
        AlliedAssaults();
        const std::string what = std::to_string(c.x) + "," + std::to_string(c.y);
        ASSERT_EQ(gRandom.logCount, corner ? 3 : 2) << what;
        if (corner) { EXPECT_EQ(gRandom.log[0].bound, 2000u) << what; }
        gRandom.ScriptDraws(nullptr, 0);
        // Engagement shows as a division with disruption above its limit left alone; else the
        // attack takes its six draws, neither repulsed nor breaking the division.
        gLocation[d].damage = 40;
        draws.insert(draws.end(), {0, 2999, 0, 0, 0, 0});
        Script(draws);
        AlliedAssaults();
        EXPECT_EQ(gRandom.logCount, c.engaged ? (corner ? 3 : 2) : (corner ? 3 : 2) + 6) << what;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, SupplyCostByKindWithAndWithoutARoute) {
    // No stop at all: out of the front zone the total stays 100, inside it is cut off at 1250;
    // the kind's factor x total / 100, less a twentieth per dug-in level; above 75 under
    // capture the division must fall back.
    struct Case {
        int32_t kind, x;
        uint8_t dugIn;
        int16_t timer;
        int32_t cost;
        int16_t link;
    };
    const Case cases[] = {
        {1, 650, 0, 0, 10, 0},   {2, 650, 0, 0, 10, 0},   {3, 650, 0, 0, 9, 0},   {4, 650, 0, 0, 8, 0},
        {5, 650, 0, 0, 7, 0},    {1, 600, 0, 0, 10, 0},   {1, 599, 0, 0, 125, 0}, {3, 300, 0, 0, 112, 0},
        {4, 300, 0, 0, 100, 0},  {5, 300, 0, 0, 87, 0},   {1, 300, 4, 0, 100, 0}, {1, 300, 8, 1, 75, 0},
        {1, 300, 7, 1, 81, -2},  {4, 650, 0, 1, 8, 0},
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Division(c.kind, 2, c.x, 400, kWest);
        gLocation[d].deviceCount[3] = c.dugIn;
        gLocation[d].captureTimer = c.timer;
        gLocation[d].groundLink = 0;
        const std::string what = "kind " + std::to_string(c.kind) + " at " + std::to_string(c.x) +
                                 " dug in " + std::to_string(c.dugIn);
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << what;
        EXPECT_EQ(gLocation[d].groundLink, c.link) << what;
    }
    // The Italian front zone is south of 774.
    Reset();
    const int32_t south = Division(1, 2, 700, 775, kItaly);
    gLocation[south].deviceCount[3] = 0;
    EXPECT_EQ(TraceSupplyRoute(south), 125);
    const int32_t north = Division(1, 2, 700, 774, kItaly);
    gLocation[north].deviceCount[3] = 0;
    EXPECT_EQ(TraceSupplyRoute(north), 10);
}

TEST_F(GroundRulesTest, DailySupplyScalesDisruptionByTheCost) {
    // s = the route's cost + shortfall / 15000; disruption x (s held to 50..125) / 100,
    // 95 from 96 up, at least s / 10. A division out of the front zone costs 10.
    struct Case {
        int32_t shortfall;
        int16_t damage, expected;
    };
    const Case cases[] = {
        {0, 40, 20},          {15000 * 29, 40, 20}, {15000 * 50 - 1, 40, 23}, {15000 * 50, 40, 24},
        {15000 * 115, 40, 50}, {15000 * 120, 40, 50}, {15000 * 120, 77, 95},   {15000 * 120, 76, 95},
        {15000 * 120, 75, 93}, {15000 * 120, 0, 13},  {15000 * 40, 10, 5},
    };
    for (const Case& c : cases) {
        Reset();
        gFuelShortfall = c.shortfall;
        const int32_t d = Division(1, 2, 650, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].damage = c.damage;
        Script({49});
        DivisionSupply();
        EXPECT_EQ(gLocation[d].damage, c.expected) << "shortfall " << c.shortfall << " damage " << c.damage;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, DailySupplyRefillsWhenTheCostIsBelowFiftyPlusADraw) {
    // Cost 10 + 50 = 60 against 50 + a draw below 50.
    struct Case {
        uint32_t draw;
        bool refilled;
    };
    const Case cases[] = {{10, false}, {11, true}, {49, true}};
    for (const Case& c : cases) {
        Reset();
        gFuelShortfall = 15000 * 50;
        const int32_t d = Division(1, 2, 650, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        Script({c.draw, 0, 0, 0, 0, 0, 0, 0, 0});
        DivisionSupply();
        EXPECT_EQ(gRandom.log[0].bound, 50u);
        EXPECT_EQ(gRandom.logCount, c.refilled ? 9 : 1) << c.draw;
        if (c.refilled) { EXPECT_EQ(gRandom.log[1].bound, 61u) << "the refill's draws below s + 1"; }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(GroundRulesTest, DailySupplyClearsRailTrafficUnlessTheLineIsWrecked) {
    struct Case {
        int16_t type, capacity, railDamage, traffic;
        int32_t slot;
        int16_t expected;
    };
    // Day 5 is odd: odd slots only.
    const Case cases[] = {
        {LOC_AREA, 2, 99, 500, 41, 0},   {LOC_AREA, 2, 100, 500, 41, 500}, {LOC_AREA, 2, 200, 500, 43, 1000},
        {LOC_AREA, 1, 0, 500, 45, 500},  {LOC_PORT, 1, 0, 500, 47, 0},     {LOC_AREA, 2, 0, 500, 42, 500},
    };
    for (const Case& c : cases) {
        Reset();
        Location& l = Place(c.slot, c.type, 300, 300);
        l.capacity = c.capacity;
        l.railDamage = c.railDamage;
        l.railTraffic = c.traffic;
        DivisionSupply();
        EXPECT_EQ(gLocation[c.slot].railTraffic, c.expected) << "slot " << c.slot << " rail damage " << c.railDamage;
    }
}

TEST_F(GroundRulesTest, MarchWearByKindAndDisruption) {
    // r = (200 - disruption) x resistance / 200 (25, 25, 20, 15, 10 for kinds 1, 2, 3, 4, 5);
    // loss = miles - r, at most 50, else 1; under capture each count falls to
    // (b - loss) x count / b, b 150 for device 90, 100 for 91, 200 for 92; disruption
    // rises by the loss, held to 100 and to at least half the miles.
    struct Case {
        int32_t kind;
        int16_t damage;
        int32_t miles, loss;
        int16_t damageAfter;
    };
    const Case cases[] = {
        {1, 0, 30, 5, 15},   {2, 0, 30, 5, 15},    {3, 0, 30, 10, 15},  {4, 0, 40, 25, 25}, {5, 0, 40, 30, 30},
        {1, 100, 30, 18, 100}, {1, 40, 30, 10, 50}, {1, 0, 27, 2, 13},  {1, 0, 100, 50, 50}, {3, 0, 22, 2, 11},
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Division(c.kind, 2, 300, 400, kWest);
        Location& l = gLocation[d];
        l.captureTimer = 2;
        l.damage = c.damage;
        l.deviceCount[0] = 150;
        l.deviceCount[1] = 100;
        l.deviceCount[2] = 200;
        l.deviceCount[3] = 3;
        DivisionWear(d, c.miles);
        const std::string what = "kind " + std::to_string(c.kind) + " damage " + std::to_string(c.damage) +
                                 " miles " + std::to_string(c.miles);
        EXPECT_EQ(l.deviceCount[0], 150 - c.loss) << what;
        EXPECT_EQ(l.deviceCount[1], 100 - c.loss) << what;
        EXPECT_EQ(l.deviceCount[2], 200 - c.loss) << what;
        EXPECT_EQ(l.deviceCount[3], 0) << what;
        EXPECT_EQ(l.damage, c.damageAfter) << what;
    }
    // A loss of 1 (miles at or one above r) only clears the dug-in level.
    struct Short {
        int32_t miles;
        int16_t damage; // 1, raised to half the miles
    };
    for (const Short s : {Short{25, 12}, Short{26, 13}}) {
        const int32_t miles = s.miles;
        Reset();
        const int32_t d = Division(1, 2, 300, 400, kWest);
        gLocation[d].captureTimer = 2;
        gLocation[d].deviceCount[0] = 150;
        DivisionWear(d, miles);
        EXPECT_EQ(gLocation[d].deviceCount[0], 150) << miles;
        EXPECT_EQ(gLocation[d].deviceCount[3], 0) << miles;
        EXPECT_EQ(gLocation[d].damage, s.damage) << miles;
    }
}

TEST_F(GroundRulesTest, HitsAboveFourteenPointsWearTheDugInLessFast) {
    // p = points / (dug-in + 1), at least 1; device 93 keeps (b - p) x count / b with b 200
    // above 14 points, 150 otherwise; 90 with b 100, 91 with b 150.
    struct Case {
        int32_t points, p;
        uint8_t dugInAfter;
    };
    const Case cases[] = {{15 * 41, 15, 37}, {14 * 41, 14, 36}, {16 * 41 - 1, 15, 37}};
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Division(1, 2, 300, 400, kWest);
        Location& l = gLocation[d];
        l.deviceCount[0] = 100;
        l.deviceCount[1] = 150;
        l.deviceCount[3] = 40;
        l.damage = 0;
        DivisionHit(d, c.points);
        EXPECT_EQ(l.deviceCount[3], c.dugInAfter) << c.points;
        EXPECT_EQ(l.deviceCount[0], 100 - c.p) << c.points;
        EXPECT_EQ(l.deviceCount[1], 150 - c.p) << c.points;
        EXPECT_EQ(l.damage, c.p) << c.points;
    }
}

TEST_F(GroundRulesTest, AdvanceReachByKindLessHalfTheDisruption) {
    // A place under capture (timer above 2, link -2) in the west at d miles is taken while
    // d < range - disruption / 2: 60, 60, 50, 40, 30 by kind.
    struct Case {
        int32_t kind;
        int16_t damage;
        int16_t miles;
        bool moves;
    };
    const Case cases[] = {
        {1, 0, 59, true},  {1, 0, 60, false}, {2, 0, 59, true},  {3, 0, 49, true},   {3, 0, 50, false},
        {4, 0, 39, true},  {4, 0, 40, false}, {5, 0, 29, true},  {5, 0, 30, false},  {1, 10, 54, true},
        {1, 10, 55, false}, {1, 11, 55, false},
    };
    for (const Case& c : cases) {
        Reset();
        gFrontPhase[kWesternFront] = 2; // kind 5 moves from the second phase on
        const int32_t d = Division(c.kind, 3, 300, 400, kWest);
        gLocation[d].damage = c.damage;
        Location& t = Place(40, LOC_FACTORY, static_cast<int16_t>(300 + c.miles), 400);
        t.captureTimer = 5;
        t.groundLink = -2;
        ASSERT_GT(gLocation[d].size, 99);
        AdvanceDivisions();
        const std::string what = "kind " + std::to_string(c.kind) + " damage " + std::to_string(c.damage) +
                                 " miles " + std::to_string(c.miles);
        EXPECT_EQ(gLocation[d].x, c.moves ? 300 + c.miles + 2 : 300) << what;
    }
}

TEST_F(GroundRulesTest, FallBackRangeByKind) {
    // A routed or threatened division (timer 1-4, link -2) falls back to a place whose capture
    // timer is above its own, at a weight below 100, 100, 80, 60, 40 by kind.
    struct Case {
        int32_t kind;
        int16_t miles;
        bool moves;
    };
    const Case cases[] = {{1, 99, true}, {1, 100, false}, {2, 99, true}, {3, 79, true}, {3, 80, false},
                          {4, 59, true}, {4, 60, false},  {5, 39, true}, {5, 40, false}};
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Division(c.kind, 3, 300, 400, kWest);
        gLocation[d].captureTimer = 2;
        gLocation[d].groundLink = -2;
        Location& t = Place(40, LOC_FACTORY, static_cast<int16_t>(300 + c.miles), 400);
        t.captureTimer = 5;
        t.groundLink = -2;
        RetreatDivisions();
        const std::string what = "kind " + std::to_string(c.kind) + " miles " + std::to_string(c.miles);
        EXPECT_EQ(gLocation[d].x, c.moves ? 300 + c.miles + 2 : 300) << what;
    }
}

} // namespace
