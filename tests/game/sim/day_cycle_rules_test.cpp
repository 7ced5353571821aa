// The overnight bookkeeping rules worked by hand: the oil and fuel demand bands by game, the
// countering of well-used navigation aids with its draws fixed, and which places the day's
// markers damage, by size, capacity, marker damage and rail point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/random.h"
#include "game/data/campaign_block.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/sim/day_cycle.h"
#include "tests/game/data/record_fixture.h"

namespace {

class DayCycleRulesTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gYear = 40;
    }
    void TearDown() override { gRandom.ScriptDraws(nullptr, 0); }
    static void Script(const std::vector<uint32_t>& draws) {
        gRandom.ScriptDraws(draws.data(), static_cast<int32_t>(draws.size()));
    }
};

TEST_F(DayCycleRulesTest, OilAndFuelDemandBandsByGame) {
    // Demands: oil 35,000 and fuel the same in the 1940/41 game, 600,000 and 300,000 in the
    // 1943/44 game. From demand + 1000 the stocks keep (sum - demand) x 100 / sum per cent; from
    // 1000 they keep 100,000 / sum per cent and the shortfall is demand - sum + 1000; below 1000
    // oil goes and fuel keeps 2 per cent. The result adds the oil shortfall when fuel is short.
    struct Case {
        int16_t year;
        int32_t oil, fuel;
        int32_t result, oilAfter, fuelAfter;
    };
    const Case cases[] = {
        {40, 1000, 40000, 0, 1000, 40000 * 12 / 100},
        {40, 999, 40000, 0, 0, 40000 * 12 / 100},
        {40, 1001, 1000, (35000 - 1001 + 1000) + 35000, 1001 * 99 / 100, 1000},
        {40, 40000, 999, 35000, 40000 * 12 / 100, 999 * 2 / 100},
        {40, 500, 999, 35000 + 35000, 0, 999 * 2 / 100},
        {43, 601000, 1000, 300000, 0, 1000},
        {43, 700000, 301000, 0, 700000 * 14 / 100, 301000 * 2 / 100},
        {43, 300000, 350000, 0, 0, 350000 * 14 / 100},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        Location& store = Place(70, LOC_OIL_STORAGE, 1, 300, 300);
        store.oil = c.oil;
        store.fuel = c.fuel;
        const std::string what = std::to_string(c.year) + " oil " + std::to_string(c.oil) + " fuel " +
                                 std::to_string(c.fuel);
        EXPECT_EQ(ConsumeOilAndFuel(), c.result) << what;
        EXPECT_EQ(store.oil, c.oilAfter) << what;
        EXPECT_EQ(store.fuel, c.fuelAfter) << what;
    }
}

TEST_F(DayCycleRulesTest, AWellUsedNavigationAidMayBeCounteredToHalf) {
    // A navigation aid above effectiveness 9 is noticed when a draw below 100 is below its use
    // count, then countered when a second is below its effectiveness: halved, its count cleared.
    struct Case {
        int16_t year, kind, effectiveness;
        int32_t uses;
        std::vector<uint32_t> draws;
        int32_t drawsTaken;
        int16_t after;
        int32_t usesAfter;
    };
    const Case cases[] = {
        {40, DEV_NAVIGATION, 10, 5, {4, 9}, 2, 5, 0},
        {41, DEV_NAVIGATION, 21, 5, {4, 20}, 2, 10, 0},
        {40, DEV_NAVIGATION, 10, 5, {5, 0}, 1, 10, 5},
        {40, DEV_NAVIGATION, 10, 5, {4, 10}, 2, 10, 5},
        {40, DEV_NAVIGATION, 9, 5, {0, 0}, 0, 9, 5},
        {40, DEV_NAVIGATION, 10, 0, {0, 0}, 0, 10, 0},
        {43, DEV_NAVIGATION, 10, 5, {0, 0}, 0, 10, 5},
        {40, DEV_JAMMING, 10, 5, {0, 0}, 0, 10, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        Dev(40, c.kind, 100, c.effectiveness);
        gDeviceUseCount[40] = c.uses;
        Script(c.draws);
        CounterNavigationAids();
        const std::string what = std::to_string(c.year) + " effectiveness " + std::to_string(c.effectiveness) +
                                 " draws " + std::to_string(c.draws[0]) + "," + std::to_string(c.draws[1]);
        EXPECT_EQ(gRandom.ScriptedTaken(), c.drawsTaken) << what;
        EXPECT_EQ(gDevice[40].effectiveness, c.after) << what;
        EXPECT_EQ(gDeviceUseCount[40], c.usesAfter) << what;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(DayCycleRulesTest, MarkersReachSmallPlacesUpTo100AndLargeOnesFrom200) {
    // An oil storage with one marker on its point. Up to size 100 each point of
    // destruction adds one damage on a draw below 500 under the size (draws 0: all hit, up to the
    // destruction) and the marker is spent; from 200 the damage is the markers over the area
    // (size / 100)^2 x 3.14, truncated; in between nothing happens.
    struct Case {
        int16_t size, capacity, destruction;
        int16_t damage;
        int16_t destructionLeft;
        int32_t draws;
    };
    const Case cases[] = {
        {100, 2, 20, 20, 0, 20},     {100, 1, 20, 0, 0, 0},       {101, 2, 600, 0, 600, 0},
        {199, 2, 600, 0, 600, 0},    {200, 2, 600, 600 / 12, 600, 0},
        {1000, 2, 3140, 3140 / 314, 3140, 0}, // area 10 x 10 x 3.14
    };
    for (const Case& c : cases) {
        SetUp();
        Location& store = Place(300, LOC_OIL_STORAGE, 1, 200, 200, c.size);
        store.capacity = c.capacity;
        gMarker[0].location = 300;
        gMarker[0].x = 200;
        gMarker[0].y = 200;
        gMarker[0].destruction = c.destruction;
        gMarkerCount = 1;
        Script(std::vector<uint32_t>(40, 0));
        ApplyMarkerDamage();
        const std::string what = "size " + std::to_string(c.size) + " capacity " + std::to_string(c.capacity);
        EXPECT_EQ(store.damage, c.damage) << what;
        EXPECT_EQ(gMarker[0].destruction, c.destructionLeft) << what;
        EXPECT_EQ(gRandom.ScriptedTaken(), c.draws) << what;
        if (c.draws > 0) {
            EXPECT_EQ(gRandom.log[0].bound, 500u) << what;
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

TEST_F(DayCycleRulesTest, ASmallPlaceTakesAPointOnADrawBelowItsSize) {
    // Size 60: a draw of 59 hits, 60 misses.
    Location& store = Place(300, LOC_OIL_STORAGE, 1, 200, 200, 60);
    store.capacity = 2;
    gMarker[0] = {};
    gMarker[0].location = 300;
    gMarker[0].x = 200;
    gMarker[0].y = 200;
    gMarker[0].destruction = 4;
    gMarkerCount = 1;
    Script({59, 60, 0, 499});
    ApplyMarkerDamage();
    EXPECT_EQ(store.damage, 2);
    EXPECT_EQ(gRandom.ScriptedTaken(), 4);
}

TEST_F(DayCycleRulesTest, ALargeAreaCountsHalfItsMarkersDamageAndItsRailPoint) {
    // Area of size 400 (area 50) and capacity 2: a marker on its point, destruction 450 and
    // damage 100, and one beside it with destruction 800: (450 + 50 + 800) / 50 = 26 per cent;
    // the rail point's 450 is held to 200 and halved.
    // A rail damage already above the point's half stays.
    struct Case {
        int16_t capacity, railBefore, railAfter;
    };
    const Case cases[] = {{2, 0, 100}, {1, 0, 0}, {2, 80, 100}, {2, 120, 120}};
    for (const Case& c : cases) {
        const int16_t capacity = c.capacity;
        SetUp();
        Location& area = Place(300, LOC_AREA, 1, 200, 200, 400);
        area.capacity = capacity;
        area.railDamage = c.railBefore;
        area.reportedDamage = 10;
        gMarker[0].location = 300;
        gMarker[0].x = 200;
        gMarker[0].y = 200;
        gMarker[0].destruction = 450;
        gMarker[0].damage = 100;
        gMarker[1].location = 300;
        gMarker[1].x = 210;
        gMarker[1].y = 200;
        gMarker[1].destruction = 800;
        gMarkerCount = 2;
        ApplyMarkerDamage();
        EXPECT_EQ(area.damage, 26) << capacity;
        EXPECT_EQ(area.reportedDamage, (10 + 26) / 2) << capacity;
        EXPECT_EQ(area.railDamage, c.railAfter) << capacity << " from " << c.railBefore;
    }
}

} // namespace

namespace {

// The idle skip from 04:30 (clock 270, a one-minute step): it waits while a raid starts within
// clock + step + 120 (391); otherwise it jumps the least start - clock - 105 over the raids, and only
// jumps of 15 minutes or more. Raids are read in slot order; the later of two starts one apart sets
// the jump only when it is the smaller.
TEST_F(DayCycleRulesTest, TheIdleSkipWaitsWithin120MinutesAndJumpsToTheEarliestStartLess105) {
    struct Case {
        const char* name;
        int16_t clock;
        std::vector<int16_t> starts; // raids 1, 2, ...
        int16_t clockAfter;
    };
    const Case cases[] = {
        {"a start at 391 waits", 270, {391}, 270},
        {"a start at 392 jumps 17", 270, {392}, 270 + 17},
        {"starts 480 then 479: the smaller", 270, {480, 479}, 270 + 104},
        {"starts 479 then 480: the first", 270, {479, 480}, 270 + 104},
        // No raid: the jump is to the end of the action day at 2160, but not one below 15 minutes.
        {"15 minutes before the day's end", 2145, {}, 2160},
        {"14 minutes before the day's end", 2146, {}, 2146},
    };
    for (const Case& c : cases) {
        SetUp();
        gTimeStep = 1;
        gClock = c.clock;
        gHour = static_cast<int16_t>(c.clock / 60 % 24);
        gMinute = static_cast<int16_t>(c.clock % 60);
        for (size_t k = 0; k < c.starts.size(); ++k) {
            gRaid[k + 1].leadGroup = 1;
            gRaid[k + 1].startMinute = c.starts[k];
        }
        SkipIdleTime();
        EXPECT_EQ(gClock, c.clockAfter) << c.name;
        EXPECT_EQ(gHour * 60 + gMinute, c.clockAfter % 1440) << c.name;
    }
}

} // namespace
