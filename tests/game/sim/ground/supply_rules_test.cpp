// The supply route worked by hand: the cost ceiling of the first hop and of the later ones, a
// rail area's and a road junction's cost, what a stop adds to the total, which stops lie to the
// rear of a western or an Italian division in the strict and the relaxed search, the progress a
// strict hop needs, the cost's limits, and the daily supply step. A western stop from x 600 on,
// an Italian one at y 774 or north of it, is out of the front zone and ends the route; a route
// with no hop from a place inside the zone is cut off at 1250. The kind-1 divisions' cost is a
// tenth of the route's total.
#include <gtest/gtest.h>

#include <string>

#include "engine/random.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/sim/ground/divisions.h"
#include "ground_fixture.h"

namespace {

constexpr int16_t kItaly = 495;
constexpr int16_t kWest = 496;

class SupplyRulesTest : public GroundTest {
  protected:
    // A kind-1 division (factor 10: the cost is a tenth of the total) at (x, 400).
    static int32_t WesternDivision(int16_t x) {
        const int32_t d = Division(1, 2, x, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].captureTimer = 0;
        gLocation[d].groundLink = 0;
        return d;
    }
    static Location& Junction(int32_t i, int16_t x) {
        Location& l = Place(i, LOC_AREA, x, 400);
        l.size = kRoadJunctionSize;
        return l;
    }
};

TEST_F(SupplyRulesTest, TheFirstHopCostsBelowSeventyFivePlusTheStopsBonus) {
    // Rail area: cost (rail damage + 100) / 100 x (22 - capacity) x miles / 20, bonus
    // 2 x capacity + 2; taken while the cost is below 75 + bonus. The stop adds its cost to
    // the total of 100, x (rail damage + 50) x 2 / 100 when damaged and x (12 - capacity) / 10
    // above capacity 2. The division stands at x 560, the stop east of it.
    struct Case {
        int16_t capacity, railDamage, miles;
        int32_t cost;
    };
    const Case cases[] = {
        {2, 0, 80, 18},    // 80 < 81: (100 + 80) / 10
        {2, 0, 81, 125},   // 81 not below 81: cut off
        {3, 0, 87, 17},    // 19 x 87 / 20 = 82 < 83; 82 x 9 / 10 = 73
        {3, 0, 88, 125},   // 83 not below 83
        {5, 0, 102, 16},   // 17 x 102 / 20 = 86 < 87; 86 x 7 / 10 = 60
        {5, 0, 103, 125},  // 87 not below 87
        {10, 0, 161, 11},  // 12 x 161 / 20 = 96 < 97; 96 x 2 / 10 = 19
        {10, 0, 162, 125}, // 97 not below 97
        {2, 100, 40, 34},  // 2 x 20 x 40 / 20 = 80 < 81; 80 x 150 x 2 / 100 = 240
        {2, 100, 41, 125}, // 82
        {2, 50, 80, 26},   // 150 / 100 = 1: 80; 80 x 100 x 2 / 100 = 160
        {2, 99, 80, 33},   // 80 x 149 x 2 / 100 = 238
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = WesternDivision(560);
        RailArea(10, static_cast<int16_t>(560 + c.miles), 400, c.capacity).railDamage = c.railDamage;
        const std::string what = "capacity " + std::to_string(c.capacity) + " rail damage " +
                                 std::to_string(c.railDamage) + " miles " + std::to_string(c.miles);
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << what;
    }
}

TEST_F(SupplyRulesTest, ARoadJunctionCostsHalfAsMuchAgainAsItsMilesWithoutABonus) {
    // Cost miles x 3 / 2 against 75 with no bonus: 49 miles cost 73, 50 cost 75.
    for (const int16_t miles : {int16_t{49}, int16_t{50}}) {
        Reset();
        const int32_t d = WesternDivision(560);
        Junction(10, static_cast<int16_t>(560 + miles));
        EXPECT_EQ(TraceSupplyRoute(d), miles == 49 ? 17 : 125) << miles;
    }
}

TEST_F(SupplyRulesTest, TheLaterHopsCostBelowOneHundredAndFiftyPlusTheStopsBonus) {
    // A first stop of capacity 2 70 miles east, inside the front zone, then a second stop out
    // of it: a rail area of capacity 2 (below 150 + 6) or a road junction (miles x 3 / 2
    // below 150).
    struct Case {
        bool junction;
        int16_t miles;
        int32_t cost;
    };
    const Case cases[] = {
        {false, 155, 32},  // (100 + 70 + 155) / 10
        {false, 156, 125}, // 156 not below 156: cut off at the first stop
        {true, 99, 31},    // (100 + 70 + 148) / 10
        {true, 100, 125},  // 150 not below 150
    };
    for (const Case& c : cases) {
        Reset();
        const int16_t x = c.junction ? 450 : 400;
        const int32_t d = WesternDivision(x);
        RailArea(10, static_cast<int16_t>(x + 70), 400, 2);
        const auto far = static_cast<int16_t>(x + 70 + c.miles);
        if (c.junction)
            Junction(11, far);
        else
            RailArea(11, far, 400, 2);
        const std::string what =
            std::string(c.junction ? "junction" : "rail area") + " at " + std::to_string(c.miles) + " miles";
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << what;
    }
}

TEST_F(SupplyRulesTest, AStopNeedsRailRoomBelowAThousandTrafficACapacity) {
    // A capacity-2 area 80 miles east: a stop while its traffic is below 2000.
    for (const int16_t traffic : {int16_t{1999}, int16_t{2000}}) {
        Reset();
        const int32_t d = WesternDivision(560);
        RailArea(10, 640, 400, 2).railTraffic = traffic;
        EXPECT_EQ(TraceSupplyRoute(d), traffic == 1999 ? 18 : 125) << traffic;
    }
}

TEST_F(SupplyRulesTest, TheWesternStrictSearchWantsAStopMoreThanTenMilesEast) {
    // From x 590 a stop at 601 is taken first (11 miles), one at 600 only when the search is
    // relaxed, and then the stop at 630 (40 miles, strict) is found before it.
    for (const int16_t x : {int16_t{601}, int16_t{600}}) {
        Reset();
        const int32_t d = WesternDivision(590);
        RailArea(10, x, 400, 2);
        RailArea(11, 630, 400, 2);
        EXPECT_EQ(TraceSupplyRoute(d), x == 601 ? 11 : 14) << x;
    }
}

TEST_F(SupplyRulesTest, AWesternStopLiesLessThan99MilesSouthOfTheDivision) {
    // From (560, 400) a capacity-10 area at (620, y): 115 or 116 miles cost 69 < 97, and add
    // 69 x 2 / 10 = 13. At y 499 it lies too far south to be a stop.
    for (const int16_t y : {int16_t{498}, int16_t{499}}) {
        Reset();
        const int32_t d = WesternDivision(560);
        RailArea(10, 620, y, 10);
        EXPECT_EQ(TraceSupplyRoute(d), y == 498 ? 11 : 125) << y;
    }
}

TEST_F(SupplyRulesTest, ItalianStopsLieNorthAndWestOrAreLarge) {
    // A division at (500, 800), in the Italian front zone (south of 774); a stop north of 775
    // ends the route. The strict search takes a stop north of it that is large (capacity above
    // 3) or west of x + 20 (x - 20 for a stop at y 749 or north); the relaxed one a stop west
    // of it and less than 20 south.
    struct Case {
        int16_t x, y, capacity;
        int32_t cost;
    };
    const Case cases[] = {
        {519, 750, 2, 15},  // 53 miles, strict: (100 + 53) / 10
        {520, 750, 2, 125}, // neither search
        {530, 750, 4, 14},  // 58 miles: 18 x 58 / 20 = 52, 52 x 8 / 10 = 41
        {530, 750, 3, 125}, // not large: neither search
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = Division(1, 2, 500, 800, kItaly);
        gLocation[d].deviceCount[3] = 0;
        RailArea(10, c.x, c.y, c.capacity);
        const std::string what =
            std::to_string(c.x) + "," + std::to_string(c.y) + " capacity " + std::to_string(c.capacity);
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << what;
    }
    // The relaxed search: a first stop at (450, 819), 53 miles, south of the division; a second
    // at (440, 700), 119 miles on and out of the zone, which only the relaxed search takes
    // from the first: (100 + 53 + 119) / 10. At y 820 the first is no stop: cut off.
    for (const int16_t y : {int16_t{819}, int16_t{820}}) {
        Reset();
        const int32_t d = Division(1, 2, 500, 800, kItaly);
        gLocation[d].deviceCount[3] = 0;
        RailArea(10, 450, y, 2);
        RailArea(11, 440, 700, 2);
        EXPECT_EQ(TraceSupplyRoute(d), y == 819 ? 27 : 125) << y;
    }
    // The relaxed search wants the second stop west of the first: at x 450 it is none.
    Reset();
    const int32_t d = Division(1, 2, 500, 800, kItaly);
    gLocation[d].deviceCount[3] = 0;
    RailArea(10, 450, 819, 2);
    RailArea(11, 450, 700, 2);
    EXPECT_EQ(TraceSupplyRoute(d), 125);
}

TEST_F(SupplyRulesTest, AboveSeventyFiveADivisionUnderCaptureMustFallBack) {
    // Two stops of capacity 2 with rail damage 100, the second at x 600: the first 40 miles
    // on costs 2 x 40 = 80, x 150 x 2 / 100 = 240; the second, m miles on, 2 x m, x 3.
    // (100 + 240 + 426) / 10 = 76 for 71 miles, (100 + 240 + 414) / 10 = 75 for 69.
    for (const int16_t m : {int16_t{71}, int16_t{69}}) {
        Reset();
        const auto x = static_cast<int16_t>(600 - 40 - m);
        const int32_t d = WesternDivision(x);
        gLocation[d].captureTimer = 1;
        RailArea(10, static_cast<int16_t>(x + 40), 400, 2).railDamage = 100;
        RailArea(11, 600, 400, 2).railDamage = 100;
        EXPECT_EQ(TraceSupplyRoute(d), m == 71 ? 76 : 75) << m;
        EXPECT_EQ(gLocation[d].groundLink, m == 71 ? -2 : 0) << m;
    }
}

TEST_F(SupplyRulesTest, TheCostIsHeldToTwoHundred) {
    // Seven wrecked stops east of x 100: 240 for the first, 2 x 77 x 3 = 462 for each of the
    // six more: (100 + 240 + 6 x 462) / 10 = 311, held to 200.
    const int32_t d = WesternDivision(100);
    for (int32_t k = 0; k < 7; ++k)
        RailArea(10 + k, static_cast<int16_t>(140 + 77 * k), 400, 2).railDamage = 100;
    EXPECT_EQ(TraceSupplyRoute(d), 200);
}

TEST_F(SupplyRulesTest, TheDailySupplyScalesByAtLeastHalfAndLeavesATenthOfTheCost) {
    // Out of the front zone the route costs 10: s = 10 + shortfall / 15000; the disruption is
    // scaled by s held to 50..125 in a hundred, then raised to s / 10.
    struct Case {
        int32_t shortfall;
        int16_t damage, expected;
    };
    const Case cases[] = {
        {0, 100, 50},         // x 50 / 100
        {0, 1, 1},            // 0, raised to 10 / 10
        {15000 * 120, 9, 13}, // s 130: 9 x 125 / 100 = 11, raised to 13
    };
    for (const Case& c : cases) {
        Reset();
        gFuelShortfall = c.shortfall;
        const int32_t d = Division(1, 2, 650, 400, kWest);
        gLocation[d].deviceCount[3] = 0;
        gLocation[d].damage = c.damage;
        const uint32_t draw = 49;
        gRandom.ScriptDraws(&draw, 1);
        DivisionSupply();
        gRandom.ScriptDraws(nullptr, 0);
        EXPECT_EQ(gLocation[d].damage, c.expected) << "shortfall " << c.shortfall << " damage " << c.damage;
    }
}

TEST_F(SupplyRulesTest, TheStrictSearchWantsProgressOfMoreThanHalfTheCost) {
    // From (580, 400) a stop A at x 600 against a capacity-2 stop B at (650, 400) (70 miles,
    // progress 70): north of y 650 the progress is the miles east, and a large stop (capacity
    // above 3) needs none. A road junction's progress counts half as much again, as its cost.
    struct Case {
        const char* what;
        int16_t y, capacity;
        bool junction;
        int32_t cost;
    };
    const Case cases[] = {
        {"39 miles, progress 20", 433, 2, false, 13}, // A: (100 + 39) / 10
        {"40 miles, progress 20", 435, 2, false, 17}, // B: (100 + 70) / 10
        {"54 miles, progress 20", 450, 2, false, 17},
        {"54 miles, capacity 4", 450, 4, false, 13},   // 18 x 54 / 20 = 48, 48 x 8 / 10 = 38
        {"a junction 40 miles off", 435, 0, true, 17}, // 30 not above 60 / 2
    };
    for (const Case& c : cases) {
        Reset();
        const int32_t d = WesternDivision(580);
        if (c.junction)
            Junction(10, 600).y = c.y;
        else
            RailArea(10, 600, c.y, c.capacity);
        gLocationPos[10].y = c.y;
        RailArea(11, 650, 400, 2);
        EXPECT_EQ(TraceSupplyRoute(d), c.cost) << c.what;
    }
    // From y 650 on the progress is the miles north: from (588, 650), A 40 miles east has none
    // and B at (600, 590), 61 miles off, 60: (100 + 61) / 10.
    Reset();
    const int32_t d = Division(1, 2, 588, 650, kWest);
    gLocation[d].deviceCount[3] = 0;
    RailArea(10, 628, 650, 2);
    RailArea(11, 600, 590, 2);
    EXPECT_EQ(TraceSupplyRoute(d), 16);
}

TEST_F(SupplyRulesTest, SouthOfY650TheStrictSearchAlsoTakesAStopToTheNorth) {
    // From (595, y) a stop A 31 miles north-north-east at x 600 (not 10 miles east) against B
    // at (640, y - 51), 68 miles off: south of 650 the strict search takes A, (100 + 31) / 10;
    // at 650 only B, (100 + 68) / 10.
    for (const int16_t y : {int16_t{651}, int16_t{650}}) {
        Reset();
        const int32_t d = Division(1, 2, 595, y, kWest);
        gLocation[d].deviceCount[3] = 0;
        RailArea(10, 600, static_cast<int16_t>(y - 31), 2);
        RailArea(11, 640, static_cast<int16_t>(y - 51), 2);
        EXPECT_EQ(TraceSupplyRoute(d), y == 651 ? 13 : 16) << y;
    }
}

TEST_F(SupplyRulesTest, AnItalianStopLiesStrictlyNorthOfTheDivision) {
    // From (500, 800) a large stop A (capacity 4) 10 miles east, then B at (505, 700), which
    // the relaxed search takes from A: A at y 799 costs 18 x 10 / 20 = 9, x 8 / 10 = 7, and B
    // 99 more: (100 + 7 + 99) / 10. At y 800 A is no stop for either search: cut off.
    for (const int16_t y : {int16_t{799}, int16_t{800}}) {
        Reset();
        const int32_t d = Division(1, 2, 500, 800, kItaly);
        gLocation[d].deviceCount[3] = 0;
        RailArea(10, 510, y, 4);
        RailArea(11, 505, 700, 2);
        EXPECT_EQ(TraceSupplyRoute(d), y == 799 ? 20 : 125) << y;
    }
}

} // namespace
