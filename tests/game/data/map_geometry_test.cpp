#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/data/game_random.h"
#include "record_fixture.h"

namespace {

using MapGeometryTest = RecordTest;

TEST_F(MapGeometryTest, GameDrawsAreTheGeneratorsOwnOneOutputEach) {
    RandomGenerator twin;
    CloneGameRandom(twin);
    // Bounds 0 and 1 give 0 yet still consume an output; a "negative" bound is read unsigned.
    const uint32_t bounds[] = {0, 1, 2, 7, 100, 0xFFFFFFFFu, 0x80000000u, 99, 0, 3};
    for (uint32_t n : bounds) {
        const int32_t expected = static_cast<int32_t>(twin.RandomBelow(n));
        EXPECT_EQ(Random(n), expected) << n;
    }
    for (uint32_t n : bounds) {
        const int32_t expected = static_cast<int32_t>(twin.RandomBelow(n)) + 1;
        EXPECT_EQ(RandomFrom1(n), expected) << n;
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(Random(1), 0);
        EXPECT_EQ(RandomFrom1(1), 1);
        EXPECT_EQ(RandomFrom1(0), 1);
    }
}

TEST_F(MapGeometryTest, MapDistanceRoundsAndMarksUnsetPoints) {
    struct Case {
        int32_t x1, y1, x2, y2, expected;
    } cases[] = {
        {0, 5, 10, 10, 99999}, {5, 0, 10, 10, 99999}, {5, 5, -1, 10, 99999},
        {5, 5, 10, 0, 99999},  {1, 1, 4, 5, 5},       {1, 1, 2, 2, 1},
        {1, 1, 1, 1, 0},       {1, 1, 3, 3, 3},       {10, 10, 1, 1, 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapDistance(c.x1, c.y1, c.x2, c.y2), c.expected);
    EXPECT_EQ(MapDistanceRaw(0, 0, 3, 4), 5);
    EXPECT_EQ(MapDistanceRaw(-3, 0, 0, 4), 5);
}

TEST_F(MapGeometryTest, WeatherZonesTakeTheFirstRectangleAndOnlyOnThe43Data) {
    EXPECT_EQ(GetWeatherZone(1200, 1000), 0); // 1940/41 data: one zone
    gDataSet43 = 1;
    struct Case {
        int32_t x, y, zone;
    } cases[] = {
        {500, 490, 0}, {500, 700, 3},   {2000, 100, 6},  {1, 1, 0},     {501, 1, 1},
        {1100, 1, 1},  {1101, 1, 2},    {1, 601, 3},     {700, 491, 4}, {1200, 1000, 5},
        {0, 100, 6},   {1900, 1800, 5}, {1901, 1800, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetWeatherZone(c.x, c.y), c.zone) << c.x << "," << c.y;
    // Every edge and its neighbours, within the map's coordinates and far beyond them, against the
    // first of the rectangles holding the point.
    struct Rect {
        int32_t x0, y0, x1, y1;
    } zones[] = {{1, 1, 500, 600},    {500, 1, 1100, 490},    {1100, 1, 1900, 450},
                 {1, 600, 500, 1800}, {500, 490, 1100, 1800}, {1100, 450, 1900, 1800}};
    auto firstHolding = [&](int32_t x, int32_t y) {
        for (int32_t z = 0; z < 6; ++z)
            if (x >= zones[z].x0 && x <= zones[z].x1 && y >= zones[z].y0 && y <= zones[z].y1) return z;
        return 6;
    };
    std::vector<int32_t> xs = {-70000, -1, 2047, 2048, 5000, 70000}, ys = xs;
    for (const Rect& r : zones)
        for (int32_t d = -1; d <= 1; ++d) {
            xs.insert(xs.end(), {r.x0 + d, r.x1 + d});
            ys.insert(ys.end(), {r.y0 + d, r.y1 + d});
        }
    for (const int32_t x : xs)
        for (const int32_t y : ys)
            ASSERT_EQ(GetWeatherZone(x, y), firstHolding(x, y)) << x << "," << y;
}

TEST_F(MapGeometryTest, RouteLengthRunsTheWholeRouteAndEndsAtTheShuttlePoint) {
    Raid& r = gRaid[5];
    // A straight line along y = 10: every leg 10 long.
    r.formUpX = 10, r.inbound1X = 20, r.inbound2X = 30, r.inbound3X = 40, r.initialX = 50, r.targetX = 60;
    r.exitX = 70, r.outbound1X = 80, r.outbound2X = 90, r.outbound3X = 100;
    r.formUpY = r.inbound1Y = r.inbound2Y = r.inbound3Y = r.initialY = r.targetY = 10;
    r.exitY = r.outbound1Y = r.outbound2Y = r.outbound3Y = 10;
    EXPECT_EQ(RaidRouteLength(5), 90 + 90); // and back to the form-up point
    r.shuttleBase = 7;
    r.shuttleX = 110, r.shuttleY = 10;
    EXPECT_EQ(RaidRouteLength(5), 100);
    r.inbound2X = -1; // an unset way-point costs two unset legs
    EXPECT_EQ(RaidRouteLength(5), 100 - 20 + 2 * 99999);
}

TEST_F(MapGeometryTest, OverTargetTimeWrapsPastMidnight) {
    // Cruise 120 mph: 200 hundredths of a mile per minute, so 150 miles take 75 minutes.
    Type(206, CLASS_FIGHTER, 120);
    Raid& r = gRaid[3];
    r.formUpX = 10, r.formUpY = 10;
    r.inbound1X = r.inbound2X = r.inbound3X = r.initialX = 10;
    r.inbound1Y = r.inbound2Y = r.inbound3Y = r.initialY = 10;
    r.targetX = 160, r.targetY = 10;
    r.startHour = 23, r.startMinuteOfHour = 50;
    uint16_t h = 99, m = 99;
    CalcOverTargetTime(3, &h, &m);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(m, 5);
    r.startHour = 12, r.startMinuteOfHour = 0;
    CalcOverTargetTime(3, &h, &m);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 15);
    r.inbound2X = -1; // an unset point makes the flight impossibly long: one hour is assumed
    r.startHour = 10;
    CalcOverTargetTime(3, &h, &m);
    EXPECT_EQ(h, 11);
    EXPECT_EQ(m, 0);
}

// The lead unit's type sets the pace, whatever type the lead flight's slot
// still holds from before the raid was scheduled.
TEST_F(MapGeometryTest, OverTargetTimeFollowsTheLeadUnitsType) {
    Type(206, CLASS_FIGHTER, 120); // 150 miles in 75 minutes
    Type(12, CLASS_FIGHTER, 60);   // 150 miles in 150 minutes
    Raid& r = gRaid[3];
    r.formUpX = r.inbound1X = r.inbound2X = r.inbound3X = r.initialX = 10;
    r.formUpY = r.inbound1Y = r.inbound2Y = r.inbound3Y = r.initialY = 10;
    r.targetX = 160, r.targetY = 10;
    r.startHour = 12, r.startMinuteOfHour = 0;
    gFlight[3].planeType = 206;
    gGroup[5].planeType = 12;
    r.leadGroup = 5;
    uint16_t h = 99, m = 99;
    CalcOverTargetTime(3, &h, &m);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(m, 30);
    r.leadGroup = 0; // no lead yet: the flight slot's type
    CalcOverTargetTime(3, &h, &m);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(m, 15);
    gFlight[3].planeType = 0;
    gGroup[5].planeType = 0;
}

TEST_F(MapGeometryTest, AssemblyTakesTheLongestGroupAndTheFightersDelay) {
    Type(10, CLASS_LEVEL_BOMBER, 150); // 200 hundredths per minute
    Type(11, CLASS_FIGHTER, 120);      // 200 hundredths per minute
    Place(100, LOC_PRIMARY_AIRFIELD, 0, 110, 10);
    Place(101, LOC_PRIMARY_AIRFIELD, 0, 210, 10);
    Raid& r = gRaid[4];
    r.leadGroup = 1;
    r.formUpX = 10, r.formUpY = 10;
    Unit(1, 10, 0, NAT_BRITISH, 100); // lead, 100 miles out
    Group& escort = Unit(2, 11, 0, NAT_BRITISH, 101);
    escort.raid[1] = 4; // second slot: its delay is the slot-1 one
    escort.raidDelay[0] = 50;
    escort.raidDelay[1] = 12;
    Group& other = Unit(3, 11, 0, NAT_BRITISH, 101);
    other.raid[0] = 9; // another raid
    other.raidDelay[0] = 99;
    EXPECT_EQ(CalcRaidAssembly(4), 100);
    EXPECT_EQ(r.formUpTime, 100);
    EXPECT_EQ(r.maxFighterDelay, 12);
}

TEST_F(MapGeometryTest, NearestAttackerAirfieldTiesGoToTheSmallerIndex) {
    Place(30, LOC_PRIMARY_AIRFIELD, 0, 110, 100);
    Place(20, LOC_SECONDARY_AIRFIELD, 0, 90, 100);
    Place(10, LOC_PRIMARY_AIRFIELD, 1, 100, 101);           // defender
    Place(11, LOC_PRIMARY_AIRFIELD, 0, 100, 99).delay = -1; // not yet active (read unsigned)
    Place(12, LOC_AREA, 0, 100, 100);
    EXPECT_EQ(FindNearestAirfield(100, 100), 20);
    EXPECT_EQ(FindNearestAttackerAirfield(100, 100, 501), 20);
    gMapBounds = {0, 0, 100, 200}; // 20 stays inside, 30 is out
    Place(20, LOC_SECONDARY_AIRFIELD, 0, 100, 100).delay = 0;
    gLocation[20].x = 100; // right edge is exclusive
    EXPECT_EQ(FindNearestAirfield(100, 100), -1);
    gMapBounds = {};
    EXPECT_EQ(FindNearestAirfield(100, 100), 20);
}

TEST_F(MapGeometryTest, NearestAirfieldFrom43WeighsTheAlpsAndTheWeather) {
    gYear = 43;
    gDataSet43 = 1;
    Place(40, LOC_PRIMARY_AIRFIELD, 0, 550, 1000);  // zone 4, south of the Alps
    Place(41, LOC_PRIMARY_AIRFIELD, 0, 1500, 1700); // zone 5
    // From (1200, 1000): 40 counts 650 x 1.5 x 1.2 = 1170, 41 counts 761 in its own zone.
    EXPECT_EQ(FindNearestAirfield(1200, 1000), 41);
    // From (700, 1000), in 40's own zone: 150 x 1.5 = 225 against 41's 1081 x 1.2.
    EXPECT_EQ(FindNearestAirfield(700, 1000), 40);
    // Only nearer than 9999 counts.
    gLocation[41].x = 1900;
    EXPECT_EQ(FindNearestAttackerAirfield(1200, 1000, -1), 40);
}

TEST_F(MapGeometryTest, TheNearestAirfieldAmongTheGatheredListIsTheScansChoice) {
    Place(70, LOC_PRIMARY_AIRFIELD, 0, 550, 1000);
    Place(71, LOC_SECONDARY_AIRFIELD, 0, 1500, 1700);
    Place(72, LOC_PRIMARY_AIRFIELD, 0, 650, 1000); // ties with 70 from (600, 1000)
    Place(73, LOC_PRIMARY_AIRFIELD, 0, 600, 1010).delay = 2;
    Place(74, LOC_PRIMARY_AIRFIELD, 1, 600, 1001);
    Place(75, LOC_PRIMARY_AIRFIELD, 0, 20000, 20000); // never nearer than 9999
    const int32_t points[][2] = {{600, 1000}, {1200, 1000}, {700, 1000}, {1, 1}, {1500, 1690}, {599, 1000}};
    for (const int32_t year : {40, 43}) {
        gYear = static_cast<int16_t>(year);
        const std::vector<int16_t> fields = UsableAttackerAirfields();
        EXPECT_EQ(fields, (std::vector<int16_t>{70, 71, 72, 75}));
        for (const auto& p : points)
            EXPECT_EQ(FindNearestAirfieldAmong(fields, p[0], p[1]), FindNearestAirfield(p[0], p[1]))
                << year << ": " << p[0] << "," << p[1];
    }
    EXPECT_EQ(FindNearestAirfieldAmong({}, 600, 1000), -1);
}

TEST_F(MapGeometryTest, SectorAirfieldsAreThoseOfTheFourGroupsUnlessOn43Data) {
    Place(50, LOC_PRIMARY_AIRFIELD, 1, 100, 100).parent = 501;
    Place(51, LOC_PRIMARY_AIRFIELD, 1, 200, 100).parent = 503;
    Place(52, LOC_SECONDARY_AIRFIELD, 1, 100, 101).parent = 503;
    EXPECT_EQ(FindNearestSectorAirfield(100, 100), 51);
    gDataSet43 = 1;
    EXPECT_EQ(FindNearestSectorAirfield(100, 100), 50);
}

// The nearest usable attacker airfield from a scan of every slot; the first of equal distances.
int16_t NearestAttackerFieldByScan(int32_t x, int32_t y) {
    int32_t best = 9999;
    int16_t found = -1;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        const bool field = l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
        if (!field || l.side != 0 || l.delay != 0 || !InMapBounds(l.x, l.y)) continue;
        const int32_t d = MapDistance(l.x, l.y, x, y);
        if (d < best) {
            best = d;
            found = static_cast<int16_t>(i);
        }
    }
    return found;
}

TEST_F(MapGeometryTest, NearestAirfieldFollowsEveryChangeOfThePlaces) {
    const int16_t types[] = {LOC_PRIMARY_AIRFIELD, LOC_FACTORY, LOC_SECONDARY_AIRFIELD, LOC_AREA};
    for (int32_t i = 1; i <= 80; ++i)
        Place(i, types[i % 4], static_cast<int16_t>(i % 3 == 0 ? 1 : 0),
              static_cast<int16_t>(40 + (i * 37) % 700), static_cast<int16_t>(40 + (i * 53) % 900));
    // Two fields at one distance from (400, 400): the lower slot wins.
    Place(81, LOC_PRIMARY_AIRFIELD, 0, 410, 400);
    Place(82, LOC_SECONDARY_AIRFIELD, 0, 390, 400);
    auto expectSame = [](const char* step) {
        for (int32_t y = 20; y < 1000; y += 70)
            for (int32_t x = 20; x < 800; x += 60)
                ASSERT_EQ(FindNearestAttackerAirfield(x, y, 0), NearestAttackerFieldByScan(x, y))
                    << step << " " << x << "," << y;
        ASSERT_EQ(FindNearestAttackerAirfield(400, 400, 0), NearestAttackerFieldByScan(400, 400)) << step;
    };
    expectSame("built");
    EXPECT_EQ(FindNearestAttackerAirfield(400, 400, 0), 81);
    // Damage is read from the places themselves; type and side changes forget the layout.
    gLocation[81].delay = 4;
    expectSame("damaged");
    EXPECT_EQ(FindNearestAttackerAirfield(400, 400, 0), 82);
    gLocation[82].type = LOC_FACTORY;
    gLocation[1].type = LOC_SECONDARY_AIRFIELD;
    gLocation[6].side = 1;
    ForgetLocationLayout();
    expectSame("retyped and captured");
    // A field made in a slot above every other.
    Place(300, LOC_PRIMARY_AIRFIELD, 0, 401, 401);
    ForgetLocationLayout();
    expectSame("added");
    EXPECT_EQ(FindNearestAttackerAirfield(400, 400, 0), 300);
}

// A second field a rounding step nearer than the first, or level with it, for every pair of small
// offsets: the search passes over fields by their sums of squares, so the edges of each rounded
// distance decide.
TEST_F(MapGeometryTest, NearestAirfieldAcrossTheRoundingOfSmallDistances) {
    for (int32_t a = 0; a < 36; ++a)
        for (int32_t b = 0; b < 36; ++b) {
            SetUp();
            Place(5, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(400 + a % 6),
                  static_cast<int16_t>(400 + a / 6));
            Place(9, LOC_SECONDARY_AIRFIELD, 0, static_cast<int16_t>(400 - b % 6),
                  static_cast<int16_t>(400 - b / 6));
            ForgetLocationLayout();
            ASSERT_EQ(FindNearestAttackerAirfield(400, 400, 0), NearestAttackerFieldByScan(400, 400))
                << a << " " << b;
        }
}

TEST_F(MapGeometryTest, AirspaceBelongsToTheSideWhoseAirfieldsAreClose) {
    // No airfield anywhere: the attacker's.
    EXPECT_TRUE(IsAttackerAirspace(600, 600));
    Place(60, LOC_PRIMARY_AIRFIELD, 1, 600, 650); // defender, 50 away
    Place(61, LOC_PRIMARY_AIRFIELD, 0, 600, 520); // attacker, 80 away
    RebuildLocationIndex();
    EXPECT_TRUE(IsAttackerAirspace(600, 600)); // 80 < 2 x 50
    gLocation[61].y = 400;                     // 200 away and outside the window
    gLocationPos[61].y = 400;
    EXPECT_FALSE(IsAttackerAirspace(600, 600));
    gLocation[60].delay = 3; // an inactive field does not count
    EXPECT_TRUE(IsAttackerAirspace(600, 600));
    EXPECT_TRUE(IsAttackerAirspaceOrOffMap(1, 600));
    gLocation[60].delay = 0;
    EXPECT_FALSE(IsAttackerAirspaceOrOffMap(600, 600));
}

// The airspace test from a scan of the whole table, for comparison with the indexed one (the
// 1940/41 rules: no fixed regions).
bool AttackerAirspaceByScan(int32_t x, int32_t y) {
    const int32_t w = y < 500 ? 150 : 100;
    int32_t own = 9999, enemy = 9999;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        const bool field = l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
        if (!field || l.delay != 0 || l.x < x - w || l.x > x + w) continue;
        const int32_t dy = gLocationPos[i].y - y;
        if (dy >= w || -dy >= w) continue;
        const int32_t d = MapDistance(l.x, l.y, x, y);
        if (l.side == 0) own = std::min(own, d);
        if (l.side == 1) enemy = std::min(enemy, d);
    }
    return own < 2 * enemy;
}

// Run with and without the grid of an airspace scope, opened anew for each look as the passes do: the
// places change between the looks.
class AirspaceChangesTest : public MapGeometryTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AirspaceChangesTest, AirspaceFollowsEveryChangeOfThePlaces) {
    // A mixed layout: airfields of both sides among other places, several on one column.
    const int16_t types[] = {LOC_PRIMARY_AIRFIELD, LOC_FACTORY, LOC_SECONDARY_AIRFIELD, LOC_AREA, LOC_RADAR};
    for (int32_t i = 1; i <= 120; ++i) {
        const auto x = static_cast<int16_t>(40 + (i * 37) % 700);
        const auto y = static_cast<int16_t>(40 + (i * 53) % 900);
        Place(i, types[i % 5], static_cast<int16_t>(i % 3 == 0 ? 0 : 1), x, y);
    }
    RebuildLocationIndex();
    std::optional<AirspaceScope> scope;
    auto reopen = [&] {
        scope.reset();
        if (GetParam()) scope.emplace();
    };
    auto expectSameEverywhere = [&](const char* step) {
        reopen();
        for (int32_t y = 20; y < 1000; y += 45)
            for (int32_t x = 20; x < 800; x += 35)
                ASSERT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y))
                    << step << " " << x << "," << y;
    };
    expectSameEverywhere("built");
    // A new attacker field written into the table and put into the index by itself.
    Location& made = gLocation[200];
    made.type = LOC_PRIMARY_AIRFIELD;
    made.side = 0;
    made.x = gLocationPos[200].x = 400;
    made.y = gLocationPos[200].y = 450;
    gLocationCount = 201;
    InsertLocationIndex(200);
    expectSameEverywhere("inserted");
    // Damage, capture and repair are read from the places themselves.
    for (int32_t i = 5; i <= 120; i += 10)
        gLocation[i].delay = 2;
    gLocation[30].side = 1;
    gLocation[200].side = 1;
    expectSameEverywhere("damaged and captured");
    for (int32_t i = 5; i <= 120; i += 20)
        gLocation[i].delay = 0;
    expectSameEverywhere("repaired");
    // A field that becomes a factory, and fields moved with the index rebuilt.
    gLocation[10].type = LOC_FACTORY;
    ForgetLocationLayout();
    expectSameEverywhere("retyped");
    gLocation[12].x = gLocationPos[12].x = 700;
    gLocation[15].x = gLocationPos[15].x = 41;
    RebuildLocationIndex();
    expectSameEverywhere("moved");
    // Fields shown away from where they lie: found by where they are shown, measured from where they lie.
    for (const auto& [i, shift] : {std::pair{40, -130}, {60, 90}}) {
        ASSERT_EQ(gLocation[i].delay, 0);
        gLocationPos[i].y = static_cast<int16_t>(gLocation[i].y + shift);
    }
    // One lying far outside the blocks of a point it is shown beside.
    Place(250, LOC_PRIMARY_AIRFIELD, 1, 1500, 100);
    gLocationPos[250].y = 420;
    InsertLocationIndex(250);
    ForgetLocationLayout();
    reopen();
    EXPECT_FALSE(IsAttackerAirspace(1500, 440));
    expectSameEverywhere("shown elsewhere");
    for (const int32_t i : {40, 60})
        for (int32_t y = gLocationPos[i].y - 100; y <= gLocationPos[i].y + 100; y += 10)
            for (int32_t x = gLocation[i].x - 100; x <= gLocation[i].x + 100; x += 10)
                ASSERT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y))
                    << "shown " << x << "," << y;
    // A cluster of fields of both sides, so that near ones decide most points before the far blocks.
    for (int32_t i = 121; i <= 180; ++i)
        Place(i, LOC_PRIMARY_AIRFIELD, static_cast<int16_t>(i % 2), static_cast<int16_t>(300 + (i * 7) % 90),
              static_cast<int16_t>(420 + (i * 11) % 120));
    RebuildLocationIndex();
    reopen();
    for (int32_t y = 380; y < 600; y += 7)
        for (int32_t x = 260; x < 430; x += 5)
            ASSERT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y)) << "cluster " << x << "," << y;
    // Beyond the map's blocks and off it: the edge blocks hold them.
    gLocation[20].x = gLocationPos[20].x = 2300;
    gLocation[20].y = gLocationPos[20].y = 2200;
    gLocation[25].y = gLocationPos[25].y = -30;
    RebuildLocationIndex();
    ForgetLocationLayout();
    reopen();
    for (const auto& [x, y] : {std::pair{2250, 2150}, {2190, 2100}, {30, 1}, {100, 60}, {0, 100}, {100, 0}})
        EXPECT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(GridOrIndex, AirspaceChangesTest, ::testing::Bool(), [](const auto& p) {
    return std::string(p.param ? "WithScopeGrid" : "WithoutScope");
});

TEST_F(MapGeometryTest, AirspaceGridKeptBetweenScopesFollowsFieldsMovedMeanwhile) {
    // Fields of both sides close together, so that a field moved a few blocks decides many points.
    for (int32_t i = 1; i <= 60; ++i)
        Place(i, i % 4 == 0 ? LOC_SECONDARY_AIRFIELD : LOC_PRIMARY_AIRFIELD, static_cast<int16_t>(i % 2),
              static_cast<int16_t>(200 + (i * 29) % 300), static_cast<int16_t>(200 + (i * 41) % 300));
    RebuildLocationIndex();
    auto expectSameEverywhere = [](const char* step) {
        const AirspaceScope scope;
        for (int32_t y = 60; y < 640; y += 9)
            for (int32_t x = 60; x < 640; x += 11)
                ASSERT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y))
                    << step << " " << x << "," << y;
    };
    expectSameEverywhere("first scope");
    // Moved along y only (the x order holds) with the layout stamp left as it was, between two scopes.
    for (const auto& [i, y] : {std::pair{7, 560}, {8, 90}, {21, 330}}) {
        gLocation[i].y = static_cast<int16_t>(y);
        gLocationPos[i].y = static_cast<int16_t>(y);
    }
    expectSameEverywhere("moved");
    // Shown away from where it lies, again with no stamp change.
    gLocationPos[30].y = static_cast<int16_t>(gLocation[30].y + 70);
    expectSameEverywhere("shown elsewhere");
    gLocationPos[30].y = gLocation[30].y;
    expectSameEverywhere("shown back");
}

TEST_F(MapGeometryTest, AirspaceAnswersKeptBetweenScopesFollowDamageCaptureRetypingAndTheYear) {
    for (int32_t i = 1; i <= 40; ++i)
        Place(i, LOC_PRIMARY_AIRFIELD, static_cast<int16_t>(i % 2),
              static_cast<int16_t>(420 + (i * 13) % 120), static_cast<int16_t>(760 + (i * 29) % 500));
    RebuildLocationIndex();
    // Each point asked twice a scope: the second answer is the kept one.
    auto expectSameEverywhere = [](const char* step) {
        const AirspaceScope scope;
        for (int32_t pass = 0; pass < 2; ++pass)
            for (int32_t y = 700; y < 1320; y += 13)
                for (int32_t x = 380; x < 580; x += 9)
                    ASSERT_EQ(IsAttackerAirspace(x, y), AttackerAirspaceByScan(x, y))
                        << step << " " << x << "," << y << " pass " << pass;
    };
    struct Change {
        const char* what;
        void (*apply)();
    };
    const Change changes[] = {
        {"first scope", [] {}},
        {"damaged",
         [] {
             for (int32_t i = 1; i <= 40; i += 3)
                 gLocation[i].delay = 1;
         }},
        {"captured",
         [] {
             for (int32_t i = 2; i <= 40; i += 5)
                 gLocation[i].side = static_cast<int16_t>(1 - gLocation[i].side);
         }},
        {"repaired",
         [] {
             for (int32_t i = 1; i <= 40; i += 6)
                 gLocation[i].delay = 0;
         }},
        {"retyped", [] { gLocation[7].type = LOC_SECONDARY_AIRFIELD; }},
        {"no longer a field", [] { gLocation[8].type = LOC_FACTORY; }},
    };
    for (const Change& c : changes) {
        c.apply();
        expectSameEverywhere(c.what);
    }
    // From 1943 the window is wider: an attacker field 120 cells off decides a point it did not.
    std::memset(gLocation, 0, sizeof gLocation);
    std::memset(gLocationPos, 0, sizeof gLocationPos);
    Place(1, LOC_PRIMARY_AIRFIELD, 1, 450, 780);
    RebuildLocationIndex();
    ForgetLocationLayout();
    gFrontPhase[1] = 2;
    for (const auto& [year, attacker] : {std::pair{40, true}, {43, false}, {40, true}}) {
        gYear = static_cast<int16_t>(year);
        const AirspaceScope scope;
        EXPECT_EQ(IsAttackerAirspace(450, 900), attacker) << year;
        EXPECT_EQ(IsAttackerAirspace(450, 900), attacker) << year << " kept";
    }
}

TEST_F(MapGeometryTest, From43FixedRegionsAnswerFirst) {
    gYear = 43;
    Place(62, LOC_PRIMARY_AIRFIELD, 1, 300, 200); // defender field right at the point
    RebuildLocationIndex();
    EXPECT_TRUE(IsAttackerAirspace(300, 200));
    EXPECT_FALSE(IsAttackerAirspace(600, 700));
    EXPECT_FALSE(IsAttackerAirspace(1200, 1400));
    gFrontPhase[1] = 1;
    EXPECT_FALSE(IsAttackerAirspace(200, 500)); // front 1 not yet past phase 2
    gFrontPhase[1] = 2;
    EXPECT_TRUE(IsAttackerAirspace(200, 500)); // no airfield near
    EXPECT_TRUE(IsAttackerAirspace(800, 1400));
}

TEST_F(MapGeometryTest, NearestRaidCountsOnlyLargeLaunchedRaidsOnTheMap) {
    EXPECT_EQ(DistanceToNearestRaid(100, 100), 9999);
    for (int r : {1, 2, 3}) {
        gRaid[r].leadGroup = 1;
        gRaid[r].planesLaunched = 40;
        gFlight[r].planeCount = 5;
        gFlightPos[r] = {100 + 10 * r, 100, 0, 0, 0};
    }
    gRaid[1].planesLaunched = 39;
    gFlightPos[2].x = 0;
    EXPECT_EQ(DistanceToNearestRaid(100, 100), 30);
    std::vector<int16_t> slots;
    GatherNearRaidSlots(slots);
    EXPECT_EQ(slots, std::vector<int16_t>{3});
    EXPECT_EQ(DistanceToNearestRaidOf(slots, 100, 100), 30);
    EXPECT_EQ(DistanceToNearestRaidOf(slots, 0, 100), 9999) << "off the map";
    gRaid[1].planesLaunched = 40;
    GatherNearRaidSlots(slots);
    EXPECT_EQ(slots, (std::vector<int16_t>{1, 3}));
    EXPECT_EQ(DistanceToNearestRaidOf(slots, 100, 100), 10);
}

} // namespace
