// The weather rules with their draws fixed: the monthly weights, the morning
// weather, the hourly drift, the cells a zone holds, where a new cell goes,
// how a thick cell thins, the wind's steps and the cover around a point.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/random.h"
#include "game/sim/weather.h"
#include "sim_fixture.h"

namespace {

class WeatherRulesTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        gDay = 1;
        gLastDay = 50;
        gMinute = 0;
    }
    void TearDown() override { gRandom.ScriptDraws(nullptr, 0); }
    static void Script(const std::vector<uint32_t>& draws) {
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    }
    // The bounds of the first n draws since the script began.
    static std::vector<uint32_t> Bounds(int32_t n) {
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < n && i < gRandom.logCount; ++i)
            out.push_back(gRandom.log[i].bound);
        return out;
    }
};

TEST_F(WeatherRulesTest, MonthlyWeightsOfTheMorningAndTheHour) {
    struct Case {
        int32_t month, daily, hourly;
    };
    const Case cases[] = {{1, 50, 50},  {2, 50, 50},  {3, 30, 30}, {4, 20, 10}, {5, 20, 10},  {6, 20, 10},
                          {7, 20, 10},  {8, 25, 10},  {9, 35, 30}, {10, 50, 50}, {11, 50, 50}, {12, 50, 50}};
    for (const Case& c : cases) {
        EXPECT_EQ(DailyWeatherWeight(c.month), c.daily) << "month " << c.month;
        EXPECT_EQ(HourlyWeatherWeight(c.month), c.hourly) << "month " << c.month;
    }
}

TEST_F(WeatherRulesTest, MorningWeatherByTheMonthsOdds) {
    // August: weight 25. Heavy below 12, medium below 25, else light; a low base when b < 25,
    // never over zones 3 and 4. Light cover draws below 20 over a zone already above 29.
    Game43();
    gMonth = 8;
    struct Case {
        int16_t day; // the last 9 days of a 50-day campaign cut heavy cover to a third
        int16_t cover[kCloudZones];
    };
    const Case cases[] = {
        {40, {99, 59, 30, 24, 44, 15}},
        {41, {99, 59, 30, 24, 44, 15}},
        {42, {33, 19, 10, 24, 14, 15}},
    };
    for (const Case& c : cases) {
        gDay = c.day;
        const int16_t old[kCloudZones] = {0, 0, 0, 30, 29, 0};
        for (int32_t z = 0; z < kCloudZones; ++z)
            gZoneCloudCover[z] = old[z];
        Script({7, 11, 49, 24, 4,     // zone 0: base 800, heavy 50 + 49, low base (4 + 1) x 100
                0, 12, 29, 25,        // zone 1: base 100, medium 30 + 29, b = 25 is no low base
                119, 24, 0, 0, 0,     // zone 2: base 12000, medium 30, low base 100
                59, 25, 19, 0,        // zone 3: base 6000, light 5 + 19 (old 30), never a low base
                1, 99, 39, 3,         // zone 4: base 200, light 5 + 39 (old 29), never a low base
                3, 25, 10, 24, 9});   // zone 5: base 400, light 15, low base (9 + 1) x 100
        MakeDailyWeather();
        const std::vector<uint32_t> bounds = {120, 100, 50, 200, 5,  120, 100, 30, 300, 120, 100, 30, 300, 5,
                                              120, 100, 20, 400, 120, 100, 40, 400, 120, 100, 40, 400, 10};
        EXPECT_EQ(Bounds(static_cast<int32_t>(bounds.size())), bounds) << "day " << c.day;
        const int32_t base[kCloudZones] = {500, 100, 100, 6000, 200, 1000};
        for (int32_t z = 0; z < kCloudZones; ++z) {
            EXPECT_EQ(gZoneCloudCover[z], c.cover[z]) << "day " << c.day << " zone " << z;
            EXPECT_EQ(gZoneCloudBase[z], base[z]) << "day " << c.day << " zone " << z;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(WeatherRulesTest, HourlyDriftStepsTheCoverByItsFourChances) {
    // August: weight 10. +1 below 10, -1 above 10, +1 above c, -1 below c, then
    // a draw below 3 up and one down while 3 < c < 97.
    Game43();
    gMonth = 8;
    const int16_t start[kCloudZones] = {50, 50, 3, 96, 4, 97};
    for (int32_t z = 0; z < kCloudZones; ++z)
        gZoneCloudCover[z] = start[z];
    Script({9, 11, 51, 50, 2, 0,  // 50: +1 -1 +1 -1, +2 -0
            10, 10, 50, 50, 0, 2, // 50: no step at the thresholds, +0 -2
            0, 99, 2, 3,          // 3: +1 -1, no further steps, no spread at 3
            99, 10, 99, 99,       // 96: +1 at 99 > 96, no spread at 97
            50, 50, 3, 2,         // 4: -1 to 3, then -1 for 2 < 3
            0, 10, 0, 97});       // 97: +1, -1 for 97 < 98, no spread at 97
    UpdateWeather();
    const int16_t expected[kCloudZones] = {52, 48, 3, 97, 2, 97};
    for (int32_t z = 0; z < kCloudZones; ++z)
        EXPECT_EQ(gZoneCloudCover[z], expected[z]) << "zone " << z;
    const std::vector<uint32_t> bounds = {100, 100, 100, 100, 3, 3, 100, 100, 100, 100, 3, 3, 100, 100,
                                          100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    EXPECT_EQ(gRandom.logCount, static_cast<int32_t>(bounds.size()));
    EXPECT_EQ(Bounds(static_cast<int32_t>(bounds.size())), bounds);
}

TEST_F(WeatherRulesTest, EachZoneHoldsItsCoverTimesItsCellFactor) {
    Game43();
    for (int32_t z = 0; z < kCloudZones; ++z)
        gZoneCloudCover[z] = 10;
    UpdateClouds(1);
    const uint32_t expected[kCloudZones] = {30, 30, 60, 60, 60, 150};
    for (int32_t z = 0; z < kCloudZones; ++z)
        EXPECT_EQ(gZoneCloudCount[z], expected[z]) << "zone " << z;
}

TEST_F(WeatherRulesTest, NewCellTakesItsPuffsCoverAndPlaceFromItsZone) {
    // p := a draw below cover + 10, 10 when a draw below 40 exceeds the cover, at most 39;
    // the cell's cover is the zone's / 3 + 33; a point of the zone's rectangle.
    Game43();
    struct Case {
        int32_t zone;
        int16_t zoneCover;
        uint32_t pDraw, chance;
        uint32_t p, width, height;
        int32_t x0, y0; // the rectangle's corner
        int16_t cover;
    };
    const Case cases[] = {
        {0, 20, 25, 20, 25, 499, 599, 1, 1, 39},       {1, 20, 25, 21, 10, 600, 489, 500, 1, 39},
        {2, 50, 59, 39, 39, 800, 449, 1100, 1, 49},    {3, 0, 9, 0, 9, 499, 1200, 1, 600, 33},
        {4, 0, 9, 1, 10, 600, 1310, 500, 490, 33},     {5, 90, 99, 39, 39, 800, 1350, 1100, 450, 63},
    };
    for (const Case& c : cases) {
        SetUp();
        Game43();
        gZoneCloudCover[c.zone] = c.zoneCover;
        Script({c.pDraw, c.chance, 100, 200, 0, 1, 2, 3, 4, 5, 99});
        AddCloudCell(c.zone, 1);
        const CloudCell& cell = gCloudCell[c.zone][0];
        const std::vector<uint32_t> bounds = {static_cast<uint32_t>(c.zoneCover + 10), 40, c.width, c.height,
                                              c.p, c.p, c.p, c.p, c.p, c.p, c.p};
        EXPECT_EQ(gRandom.logCount, 11) << "zone " << c.zone;
        EXPECT_EQ(Bounds(11), bounds) << "zone " << c.zone;
        EXPECT_EQ(cell.cover, c.cover) << "zone " << c.zone;
        EXPECT_EQ(cell.x, c.x0 + 100) << "zone " << c.zone;
        EXPECT_EQ(cell.y, c.y0 + 200) << "zone " << c.zone;
        EXPECT_EQ(cell.puffs[6], c.p - 1) << "zone " << c.zone;
        EXPECT_EQ(gZoneCloudCount[c.zone], 1u);
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(WeatherRulesTest, CellsAddedByDayEnterFromTheWindwardEdge) {
    // Zones 1 and 2 enter from the top; the others from the top or the left by even chance:
    // the edge coordinate a draw below step + 10, the other one 0.95 of its place.
    Game43();
    gCloudStep = 4;
    struct Case {
        int32_t zone;
        std::vector<uint32_t> draws; // after the two p draws, the position and the puffs
        int32_t x, y, draws_taken;
        uint32_t edgeBound;
    };
    const Case cases[] = {
        {1, {100, 200, 0, 0, 0, 0, 0, 0, 0, 7}, 570, 7, 12, 14},        // x 600 x 0.95
        {2, {100, 200, 0, 0, 0, 0, 0, 0, 0, 13}, 1140, 13, 12, 14},      // x 1200 x 0.95
        {0, {100, 200, 0, 0, 0, 0, 0, 0, 0, 1, 5}, 5, 190, 13, 14},      // from the left: y 201 x 0.95
    };
    for (const Case& c : cases) {
        gCloudCell[c.zone][0] = {};
        gZoneCloudCount[c.zone] = 0;
        gZoneCloudCover[c.zone] = 20;
        std::vector<uint32_t> draws = {5, 0};
        draws.insert(draws.end(), c.draws.begin(), c.draws.end());
        Script(draws);
        AddCloudCell(c.zone, 0);
        const CloudCell& cell = gCloudCell[c.zone][0];
        EXPECT_EQ(cell.x, c.x) << "zone " << c.zone;
        EXPECT_EQ(cell.y, c.y) << "zone " << c.zone;
        ASSERT_EQ(gRandom.logCount, c.draws_taken) << "zone " << c.zone;
        EXPECT_EQ(gRandom.log[c.draws_taken - 1].bound, c.edgeBound) << "zone " << c.zone;
        gRandom.ScriptDraws(nullptr, 0);
    }
    // Zone 0 with the other coin enters from the top.
    gCloudCell[0][0] = {};
    Script({5, 0, 100, 200, 0, 0, 0, 0, 0, 0, 0, 0, 9});
    AddCloudCell(0, 0);
    EXPECT_EQ(gCloudCell[0][0].y, 9);
    EXPECT_EQ(gCloudCell[0][0].x, 95); // 101 x 0.95
}

TEST_F(WeatherRulesTest, MorningCellsClusterInThreesAroundALeadBeyond100) {
    Game43();
    gZoneCloudCover[0] = 20;
    struct Case {
        int32_t leadX, leadY;
        bool clusters;
    };
    const Case cases[] = {{300, 300, true}, {101, 101, true}, {100, 300, false}, {300, 100, false}};
    for (const Case& c : cases) {
        for (int32_t slot : {1, 2}) {
            std::memset(gCloudCell, 0, sizeof gCloudCell);
            gZoneCloudCount[0] = 0;
            Cell(0, 0, c.leadX, c.leadY, 40);
            if (slot == 2) Cell(0, 1, 50, 50, 40);
            Script({5, 0, 100, 200, 0, 0, 0, 0, 0, 0, 0, 20, 1});
            AddCloudCell(0, 1);
            const CloudCell& cell = gCloudCell[0][slot];
            const std::string what = std::to_string(c.leadX) + "," + std::to_string(c.leadY) + " slot " +
                                     std::to_string(slot);
            if (c.clusters) {
                ASSERT_EQ(gRandom.logCount, 13) << what;
                EXPECT_EQ(gRandom.log[11].bound, 60u) << what;
                EXPECT_EQ(gRandom.log[12].bound, 2u) << what;
                EXPECT_EQ(cell.y, slot == 1 ? c.leadY + 20 : c.leadY - 20) << what;
                EXPECT_TRUE(cell.x == c.leadX + 40 || cell.x == c.leadX - 40) << what << " x " << cell.x;
            } else {
                EXPECT_EQ(gRandom.logCount, 11) << what;
                EXPECT_EQ(cell.x, 101) << what;
                EXPECT_EQ(cell.y, 201) << what;
            }
            gRandom.ScriptDraws(nullptr, 0);
        }
    }
}

TEST_F(WeatherRulesTest, ThickCellThinsAboveNineteenPlusADrawBelowTen) {
    // Ten tries at most; a thinned cell gets cover n + 5 for n of 1..10 and puffs below n,
    // and another try follows on a draw below 25 of 100.
    struct Case {
        const char* what;
        std::vector<uint32_t> draws;
        int16_t cover2, cover3;
        int32_t taken;
        std::vector<uint32_t> bounds; // of the first draws
    };
    const Case cases[] = {
        {"thins at 24 < 25, then stops", {2, 5, 3, 3, 3, 3, 3, 3, 3, 3, 25}, 9, 30, 11,
         {5, 10, 10, 4, 4, 4, 4, 4, 4, 4, 100}},
        {"25 is not above 19 + 6", {2, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 25, 30, 11, {5, 10, 5, 5, 5}},
        {"a draw below 25 tries again",
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 3, 9, 9, 9, 9, 9, 9, 9, 9, 9, 25},
         6,
         15,
         22,
         {5, 10, 10, 1, 1, 1, 1, 1, 1, 1, 100, 5, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        gZoneCloudCount[0] = 0;
        Cell(0, 2, 100, 100, 25);
        Cell(0, 3, 100, 100, 30);
        Cell(0, 4, 100, 100, 10); // slots 0 and 1 free: a try there draws once
        Script(c.draws);
        ThinCloudCell(0);
        EXPECT_EQ(gCloudCell[0][2].cover, c.cover2) << c.what;
        EXPECT_EQ(gCloudCell[0][3].cover, c.cover3) << c.what;
        EXPECT_EQ(gRandom.logCount, c.taken) << c.what;
        EXPECT_EQ(Bounds(static_cast<int32_t>(c.bounds.size())), c.bounds) << c.what;
        gRandom.ScriptDraws(nullptr, 0);
    }
    // The last case's thinned cells: puffs below their sizes.
    EXPECT_EQ(gCloudCell[0][3].puffs[0], 9);
    EXPECT_EQ(gCloudCell[0][2].puffs[0], 0);
}

TEST_F(WeatherRulesTest, WindStepsByQuarters) {
    // Below 25 both axes move, to 50 x alone, to 75 y alone, else the cell stays.
    struct Case {
        uint32_t r;
        int32_t x, y;
    };
    const Case cases[] = {{0, 108, 108},  {24, 108, 108}, {25, 108, 100}, {49, 108, 100},
                          {50, 100, 108}, {74, 100, 108}, {75, 100, 100}, {99, 100, 100}};
    gZoneCloudCover[0] = 40;
    for (const Case& c : cases) {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        Cell(0, 0, 100, 100, 40);
        std::vector<uint32_t> draws = {c.r};
        draws.resize(1 + 21, 1); // every puff passes its three one-in-seven chances
        Script(draws);
        DriftClouds(8);
        EXPECT_EQ(gCloudCell[0][0].x, c.x) << "r " << c.r;
        EXPECT_EQ(gCloudCell[0][0].y, c.y) << "r " << c.r;
        EXPECT_EQ(gRandom.logCount, 22) << "r " << c.r;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(WeatherRulesTest, APuffInItsOwnZoneTakesANewLastDigitOnOneInSeven) {
    gZoneCloudCover[0] = 40;
    CloudCell& c = Cell(0, 0, 100, 100, 40);
    c.puffs[0] = 25;
    c.puffs[1] = 25;
    std::vector<uint32_t> draws = {99, 0, 8}; // puff 0: its chance, then a digit below 9
    draws.resize(3 + 18, 1);
    Script(draws);
    DriftClouds(8);
    EXPECT_EQ(gCloudCell[0][0].puffs[0], 28);
    EXPECT_EQ(gCloudCell[0][0].puffs[1], 25);
    EXPECT_EQ(gRandom.log[1].bound, 7u);
    EXPECT_EQ(gRandom.log[2].bound, 9u);
    EXPECT_EQ(gRandom.log[3].bound, 7u);
    EXPECT_EQ(gRandom.logCount, 21);
}

TEST_F(WeatherRulesTest, ACellAtTheEdgeWrapsByThreeQuartersOfTheStep) {
    struct Case {
        int32_t step, x, y, toX, toY;
    };
    // Half field 512 x 384. 20 x 0.75 = 15, 8 x 0.75 = 6, 5 x 0.75 = 3.
    const Case cases[] = {{20, 600, 100, 103, 115}, {8, 100, 380, 106, 2}, {5, 510, 383, 1, 2}};
    gZoneCloudCover[0] = 40;
    for (const Case& c : cases) {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        Cell(0, 0, c.x, c.y, 40);
        Script({99});
        DriftClouds(c.step);
        EXPECT_EQ(gCloudCell[0][0].x, c.toX) << c.step << " from " << c.x << "," << c.y;
        EXPECT_EQ(gCloudCell[0][0].y, c.toY) << c.step << " from " << c.x << "," << c.y;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(WeatherRulesTest, CoverOfOneCellStepsAtTwentyOneEighteenAndTwelve) {
    // A cell of cover 10: within 21 adds 10, within 18 adds 43 more, within 12 another 43.
    Cell(0, 0, 200, 200, 10);
    struct Case {
        int32_t dx, expected;
    };
    const Case cases[] = {{0, 96}, {11, 96}, {12, 53}, {17, 53}, {18, 10}, {20, 10}, {21, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetCloudCover(200 + c.dx, 200), c.expected) << "at " << c.dx;
        EXPECT_EQ(GetCloudCover(200, 200 - c.dx), c.expected) << "at " << c.dx;
    }
}

TEST_F(WeatherRulesTest, AWrappingCellVanishesInClearerAir) {
    // A cell of zone 0's table standing in zone 4 wraps into zone 3. It goes when its old
    // zone is cloudier than the new one and a draw below twice the old cover exceeds the new
    // cover; else the same against zone 0's cover.
    Game43();
    struct Case {
        int16_t old, here, table;
        std::vector<uint32_t> draws;
        std::vector<uint32_t> bounds;
        bool gone;
    };
    const Case cases[] = {
        {50, 20, 0, {99, 21}, {100, 100}, true},       {50, 20, 0, {99, 20}, {100, 100}, false},
        {20, 20, 40, {99, 21}, {100, 80}, true},       {20, 20, 40, {99, 20}, {100, 80}, false},
        {50, 20, 40, {99, 20, 21}, {100, 100, 80}, true}, {20, 50, 40, {99}, {100}, false},
        {20, 50, 90, {99, 51}, {100, 180}, true},      {20, 50, 90, {99, 50}, {100, 180}, false},
        {50, 50, 90, {99, 51}, {100, 180}, true},
    };
    for (const Case& c : cases) {
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        CloudCell& cell = Cell(0, 0, 520, 1000, 40);
        cell.zone = 4;
        gZoneCloudCover[4] = c.old;
        gZoneCloudCover[3] = c.here;
        gZoneCloudCover[0] = c.table;
        Script(c.draws);
        DriftClouds(4);
        const std::string what = std::to_string(c.old) + "," + std::to_string(c.here) + "," + std::to_string(c.table);
        EXPECT_EQ(gCloudCell[0][0].zone, 3) << what;
        EXPECT_EQ(gCloudCell[0][0].x, 11) << what;
        EXPECT_EQ(gCloudCell[0][0].y, 619) << what;
        EXPECT_EQ(gCloudCell[0][0].imageId, c.gone ? 0 : kCloudImageId) << what;
        EXPECT_EQ(gRandom.logCount, static_cast<int32_t>(c.bounds.size())) << what;
        EXPECT_EQ(Bounds(static_cast<int32_t>(c.bounds.size())), c.bounds) << what;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
