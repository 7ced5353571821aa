// When a flight divides off stragglers, and how stream flights split: the
// damage and fuel thresholds, the altitude spread, the groups of three, the
// stream gates and spacings, each worked out by hand.
#include <vector>

#include "game/sim/air/splitting.h"
#include "scripted_rules_fixture.h"

namespace {

class SplittingRulesTest : public ScriptedRulesTest {
  protected:
    static constexpr int32_t kUnit = 1;
    // Cleared tables with unit 1 of the type (durability 40, base fuel 120), by day.
    static void World(int32_t type) {
        ClearTestRecordTables();
        gDaylight = 100;
        Type(type, CLASS_LEVEL_BOMBER).durability = 40;
        BasedUnit(kUnit, static_cast<int16_t>(type), 0, 2600, 900, 900);
    }
    static int32_t FlightsOfRaid(int32_t raid, std::vector<int32_t>* delays) {
        int32_t n = 0;
        for (int32_t i = 1; i < kFlightSlots; ++i) {
            if (gFlight[i].raid != raid || gFlight[i].planeCount < 1) continue;
            ++n;
            if (delays != nullptr && gFlight[i].moveDelay > 0) delays->push_back(gFlight[i].moveDelay);
        }
        return n;
    }
};

// A flight divides when some but not all of its planes are badly damaged (damage x 4 against the
// durability 40), at night when a plane of several has more than 2 damage, or when some but not all
// are below half the type's fuel (fuel x 2 against 120).
TEST_F(SplittingRulesTest, AFlightDividesOnDamageOrFuelThresholds) {
    struct Case {
        const char* name;
        int16_t daylight;
        uint8_t damageA, damageB;
        uint32_t fuelA, fuelB;
        int32_t planesLeft;
    };
    const Case cases[] = {
        {"one plane at a quarter of the durability", 100, 9, 10, 120, 120, 1},
        {"both just below a quarter", 100, 9, 9, 120, 120, 2},
        {"both at a quarter", 100, 10, 10, 120, 120, 2},
        {"night: damage 3", 49, 0, 3, 120, 120, 1},
        {"night: damage 2", 49, 0, 2, 120, 120, 2},
        {"daylight 50: damage 3 is day", 50, 0, 3, 120, 120, 2},
        {"one plane just below half fuel", 100, 0, 0, 59, 60, 1},
        {"both at half fuel", 100, 0, 0, 60, 60, 2},
        {"both below half fuel", 100, 0, 0, 59, 59, 2},
    };
    for (const Case& c : cases) {
        World(1);
        gDaylight = c.daylight;
        Flight& f = Fly(201, kUnit, 100, 100, 0, 2);
        const int32_t a = f.firstPlane, b = gPlane[a].nextPlane;
        gPlane[a].damage = c.damageA;
        gPlane[b].damage = c.damageB;
        gPlane[a].fuel = c.fuelA;
        gPlane[b].fuel = c.fuelB;
        DivideFlightCheck();
        EXPECT_EQ(gFlight[201].planeCount, c.planesLeft) << c.name;
    }
}

// Dividing takes the badly damaged planes, and the ones below half fuel only while the flight counts
// no damaged planes; it then clears the damaged count when above 0, else the low-fuel count.
TEST_F(SplittingRulesTest, DividingTakesLowFuelPlanesOnlyWithoutDamagedCount) {
    struct Case {
        const char* name;
        int16_t damagedCount;
        uint32_t fuelA;
        uint8_t damageB;
        int32_t planesLeft;
        int16_t damagedAfter, lowFuelAfter;
    };
    const Case cases[] = {
        {"low fuel, no damaged count", 0, 59, 0, 2, 0, 0},
        {"low fuel, one damaged counted", 1, 59, 0, 3, 0, 4},
        {"fuel at half stays", 0, 60, 0, 3, 0, 0},
        {"damaged goes whatever the count", 1, 120, 10, 2, 0, 4},
        {"damage 9 stays", 1, 120, 9, 3, 0, 4},
    };
    for (const Case& c : cases) {
        World(1);
        Flight& f = Fly(201, kUnit, 100, 100, 0, 3);
        f.damagedCount = c.damagedCount;
        f.lowFuelCount = 4;
        const int32_t a = f.firstPlane, b = gPlane[a].nextPlane;
        gPlane[a].fuel = c.fuelA;
        gPlane[b].damage = c.damageB;
        DivideFlight(201);
        EXPECT_EQ(gFlight[201].planeCount, c.planesLeft) << c.name;
        EXPECT_EQ(gFlight[201].damagedCount, c.damagedAfter) << c.name;
        EXPECT_EQ(gFlight[201].lowFuelCount, c.lowFuelAfter) << c.name;
    }
}

// A stream flight at 10000..24999 ft gives the split-off flight its altitude + 1000 x Random(7) - 3000;
// other altitudes pass on as they are. Only planes above half the base fuel (60 of 120) are taken.
TEST_F(SplittingRulesTest, AStreamSplitSpreadsTheAltitudeWithinTheBand) {
    struct Case {
        int32_t altitude;
        std::vector<uint32_t> script;
        int32_t newAltitude;
        std::vector<uint32_t> bounds;
    };
    const Case cases[] = {
        {9999, {0}, 9999, {}},       {10000, {0}, 7000, {7}},  {10000, {6}, 13000, {7}},
        {24999, {3}, 24999, {7}},    {25000, {0}, 25000, {}},
    };
    for (const Case& c : cases) {
        World(1);
        Flight& f = Fly(201, kUnit, 100, 100, 0, 3);
        f.altitude = f.orderedAltitude = static_cast<uint16_t>(c.altitude);
        Script(c.script);
        const int32_t j = SplitStreamFlight(201);
        ASSERT_GT(j, 0) << c.altitude;
        EXPECT_EQ(gFlight[j].altitude, c.newAltitude) << c.altitude;
        EXPECT_EQ(gFlight[j].orderedAltitude, c.newAltitude) << c.altitude;
        const std::vector<uint32_t> got = Bounds();
        EXPECT_EQ(std::vector<uint32_t>(got.begin(), got.begin() + static_cast<long>(std::min(got.size(), c.bounds.size()))),
                  c.bounds)
            << c.altitude << ": " << Show(got);
        if (c.bounds.empty()) {
            EXPECT_TRUE(got.empty() || got[0] != 7u) << c.altitude << ": " << Show(got);
        }
        gRandom.ScriptDraws(nullptr, 0);
    }
}

// A stream split takes up to three planes of types 231 and 232 and one of any other type, never the
// flight's last plane, and only planes above half the base fuel.
TEST_F(SplittingRulesTest, TypesOf231And232SplitInThreesOthersOneByOne) {
    struct Case {
        int32_t type;
        int32_t planes;
        uint32_t fuelOfFirst;
        int32_t moved;
    };
    const Case cases[] = {
        {231, 5, 120, 3}, {232, 5, 120, 3}, {230, 5, 120, 1}, {233, 5, 120, 1},
        {231, 3, 120, 2}, // the last plane stays
        {231, 5, 60, 3},  // a plane at half fuel stays, the next three go
        {1, 2, 60, 1},    // the plane at half fuel stays, the full one goes
    };
    for (const Case& c : cases) {
        World(c.type);
        Flight& f = Fly(201, kUnit, 100, 100, 0, c.planes);
        f.altitude = 5000;
        gPlane[f.firstPlane].fuel = c.fuelOfFirst;
        const int32_t j = SplitStreamFlight(201);
        ASSERT_GT(j, 0) << c.type << " " << c.planes;
        EXPECT_EQ(gFlight[j].planeCount, c.moved) << c.type << " " << c.planes << " " << c.fuelOfFirst;
        EXPECT_EQ(gFlight[201].planeCount, c.planes - c.moved) << c.type << " " << c.planes;
        if (c.fuelOfFirst == 60) {
            EXPECT_EQ(gPlane[gFlight[201].firstPlane].fuel, 60u) << "the plane at half fuel stays";
        }
    }
}

// Streams only in the 1943/44 game, for the attacker, for raids starting at 19:00 (minute 1140) or later.
// Intruders split one plane a flight every 6 minutes at 200 mph (105600 ft), every 3 (52800 ft) above
// 11 planes; heavy bombers (231, 232) on bombing and pathfinders (when the raid launched no more planes
// than the flight holds) split while more than 4 planes are left, 2 minutes (35200 ft) apart.
TEST_F(SplittingRulesTest, StreamGatesAndSpacings) {
    struct Case {
        const char* name;
        int32_t game;
        int16_t side;
        int16_t startMinute;
        int32_t type;
        uint16_t mission;
        int32_t planes;
        int16_t launched;
        bool pathfinderRule; // StreamPathfinders, else StreamIntruders
        std::vector<int32_t> delays;
    };
    const Case cases[] = {
        {"intruders, 3 planes", 1, 0, 1140, 1, MISSION_NIGHT_INTRUDER, 3, 0, false, {105600, 211200}},
        {"radio-war planes, 2", 1, 0, 1200, 1, MISSION_ELECTRONIC_WARFARE, 2, 0, false, {105600}},
        {"intruders, 12 planes: 3 minutes", 1, 0, 1140, 1, MISSION_NIGHT_INTRUDER, 12, 0, false,
         {52800, 105600, 158400, 211200, 264000, 316800, 369600, 422400, 475200, 528000, 580800}},
        {"intruders, 11 planes: 6 minutes", 1, 0, 1140, 1, MISSION_NIGHT_INTRUDER, 11, 0, false,
         {105600, 211200, 316800, 422400, 528000, 633600, 739200, 844800, 950400, 1056000}},
        {"a raid starting at 18:59", 1, 0, 1139, 1, MISSION_NIGHT_INTRUDER, 3, 0, false, {}},
        {"the 1940/41 game", 0, 0, 1140, 1, MISSION_NIGHT_INTRUDER, 3, 0, false, {}},
        {"a defender flight", 1, 1, 1140, 1, MISSION_NIGHT_INTRUDER, 3, 0, false, {}},
        {"one intruder", 1, 0, 1140, 1, MISSION_NIGHT_INTRUDER, 1, 0, false, {}},
        {"heavy bombers, 5 planes", 1, 0, 1140, 231, MISSION_BOMBING, 5, 20, true, {35200}},
        {"heavy bombers, 8 planes", 1, 0, 1140, 232, MISSION_BOMBING, 8, 20, true, {35200, 70400}},
        {"heavy bombers, 4 planes", 1, 0, 1140, 231, MISSION_BOMBING, 4, 20, true, {}},
        {"other bombers", 1, 0, 1140, 1, MISSION_BOMBING, 8, 20, true, {}},
        {"pathfinders, the raid's only planes", 1, 0, 1140, 1, MISSION_PATHFINDER, 6, 6, true, {35200, 70400}},
        {"pathfinders of a larger raid", 1, 0, 1140, 1, MISSION_PATHFINDER, 6, 7, true, {}},
    };
    for (const Case& c : cases) {
        World(c.type);
        gGameSelect = c.game;
        gRaid[5].startMinute = c.startMinute;
        gRaid[5].planesLaunched = c.launched;
        Flight& f = Fly(201, kUnit, 100, 100, c.side, c.planes, c.mission);
        f.raid = 5;
        f.altitude = 5000;
        if (c.pathfinderRule)
            StreamPathfinders(201);
        else
            StreamIntruders(201);
        std::vector<int32_t> delays;
        FlightsOfRaid(5, &delays);
        EXPECT_EQ(delays, c.delays) << c.name;
    }
}

// A defender's night fighters following a raid (move mode 2, side 1, 4 planes or more, daylight 50 or less,
// behind a leader of a night raid or on side 1) send planes against the nearest flight of that raid they
// have identified whose interceptor count is below a fresh RandomFrom1(6).
TEST_F(SplittingRulesTest, NightFightersSpreadOverTheRaidsFlights) {
    struct Case {
        const char* name;
        int16_t daylight;
        int32_t planes;
        int32_t moveMode;
        int16_t side;
        bool nightRaid;
        int16_t leaderSide;
        uint16_t link;
        uint8_t idLevel;
        std::vector<uint32_t> script;
        std::vector<uint32_t> bounds;
        uint16_t linkAfter;
    };
    // The leader 201 (6 planes already against it) and flight 202 of raid 5 are the candidates, in order.
    const Case cases[] = {
        // Two planes go at night (a second pass finds 202 at 4 against RandomFrom1(6) 1), three at
        // daylight 50, which leaves one.
        {"spreads: RandomFrom1(6) 3 above 2", 49, 4, 2, 1, true, 0, 2, 1, {5, 2, 5, 0}, {6, 6, 6, 6}, 4},
        {"daylight 50 still spreads", 50, 4, 2, 1, true, 0, 2, 1, {5, 2}, {6, 6}, 5},
        {"RandomFrom1(6) 2 at the count", 50, 4, 2, 1, true, 0, 2, 1, {5, 1}, {6, 6}, 2},
        {"not identified", 50, 4, 2, 1, true, 0, 0, 0, {5, 5}, {6, 6}, 0},
        {"daylight 51", 51, 4, 2, 1, true, 0, 2, 1, {5, 2}, {}, 2},
        {"3 planes", 50, 3, 2, 1, true, 0, 2, 1, {5, 2}, {}, 2},
        {"move mode 1", 50, 4, 1, 1, true, 0, 2, 1, {5, 2}, {}, 2},
        {"an attacker's flight", 50, 4, 2, 0, true, 0, 2, 1, {5, 2}, {}, 2},
        {"a day raid's leader of side 0", 50, 4, 2, 1, false, 0, 2, 1, {5, 2}, {}, 2},
        {"a day raid's leader of side 1", 49, 4, 2, 1, false, 1, 2, 1, {5, 2, 5, 0}, {6, 6, 6, 6}, 4},
    };
    for (const Case& c : cases) {
        World(1);
        gDaylight = c.daylight;
        gRaid[5].night = c.nightRaid ? 1 : 0;
        gRaid[5].leadGroup = kUnit;
        gRaid[5].leadFlight = 201;
        Flight& lead = Fly(201, kUnit, 100, 100, c.leaderSide, 2);
        lead.raid = 5;
        lead.interceptLink = 6;
        lead.idLevel = 1;
        Flight& quarry = Fly(202, kUnit, 104, 100, 0, 2);
        quarry.raid = 5;
        quarry.interceptLink = c.link;
        quarry.idLevel = c.idLevel;
        Flight& f = Fly(301, kUnit, 100, 102, c.side, c.planes);
        f.moveMode = c.moveMode;
        f.leader = 201;
        f.missionType = MISSION_INTERCEPT;
        Script(c.script);
        SpreadFlight(301);
        EXPECT_EQ(Bounds(), c.bounds) << c.name << ": " << Show(Bounds());
        EXPECT_EQ(quarry.interceptLink, c.linkAfter) << c.name;
        gRandom.ScriptDraws(nullptr, 0);
    }
}

} // namespace
