// The point rules worked by hand: the loss weights by class, length and year, the airfield and
// place damage by length, the hourly skip, the defender's low count, the best ratio, the area
// damage term, the two ground-war scenario scores and the short-campaign and 1943/44 endings.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/screen_calls.h"
#include "game/setup/scenario_import.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "tests/game/data/record_fixture.h"
#include "ui/info/end_game.h"

namespace {

// Works on global game state, so a test that walks a table calls SetUp() again for each row: gtest
// runs it once per test, and tallies, places and planes left by one row would otherwise count in
// the next. Group 1 on side 0 plays the attacker and group 2 on side 1 the defender throughout.
class ScoreRulesTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        // -1 stands for no ending yet. Rows that expect play to go on compare against it, so a
        // result left by an earlier row would show up as a mismatch.
        gEndGameResult = -1;
        // With menu mode 1 AddScore recounts whatever the panel and minute are, so tests that
        // don't set these get a full count.
        gMenuMode = 1;
        gPanelMode = 0;
        gMinute = 0;
        // Ten in the morning, past the five o'clock limit (300) for taking the defender's lowest
        // count.
        gClock = 600;
        gYear = 40;
        gMonth = 8;
        gDay = 1;
        // 79 days is beyond the 28-day limit of the short-campaign rules. Under this default the
        // points come from planes on hand, so PlanesOnHand(1, 6) gives the attacker 6. Tests of
        // the loss rules must set a shorter length.
        gLastDay = 79;
        gScenarioId = 0;
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        std::strcpy(gGroup[1].name, "attacker");
        gGroup[1].side = 0;
        std::strcpy(gGroup[2].name, "defender");
        gGroup[2].side = 1;
    }
    // The end-of-game screen leaves its review flag set: later tests of the loop expect it clear.
    void TearDown() override {
        // Block() marks the file as loaded in byte 0. Clearing it here keeps the last row's block
        // from reaching tests that run after this fixture.
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        gEndGameReview = 0;
    }
    // Block k of a loaded scenario file, industry base 0 so the total is the ratio.
    static void Block(int32_t k, int32_t win, int32_t winShort, int32_t lossLimit, int32_t days,
                      int32_t endCheck = 1, int32_t scoreBase = 0) {
        gScenarioFile[0] = 1;
        // The blocks lie one after another behind an 8-byte header, so block 2 starts at 8 + 2 x
        // kScenarioBlockSize. The rest of the block keeps what SetUp() left there, which is zero.
        uint8_t* b = gScenarioFile + 8 + kScenarioBlockSize * static_cast<uint32_t>(k);
        // Copies four bytes in the machine's own byte order, which works even where b + offset is
        // not aligned for an int32_t.
        auto put = [b](uint32_t offset, int32_t v) { std::memcpy(b + offset, &v, 4); };
        put(SB_INDUSTRY_BASE, 0);
        put(SB_END_CHECK, endCheck);
        put(SB_WIN_SCORE, win);
        put(SB_WIN_SCORE_SHORT, winShort);
        put(SB_LOSS_RATIO_LIMIT, lossLimit);
        put(SB_CAMPAIGN_DAYS, days);
        put(SB_SCORE_BASE, scoreBase);
    }
    // Gives a group n ready planes, the simplest way to set its points in a long campaign. A count
    // of 0 adds none, which the best-ratio test uses for a defender without points. Calls for the
    // two groups add up, as the planes of the earlier call stay.
    static void PlanesOnHand(int32_t group, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = AddPlane(5, PLANE_READY, group);
            gPlane[p].planeType = 5;
            gPlane[p].group = static_cast<int16_t>(group);
            gPlane[p].pilot = 1;
        }
        // Done once after the loop, when the type, group and pilot of the new planes are filled
        // in.
        RecountPlanes();
    }
};

// The losses sit on the edges of the type ranges. Types 201 and 499 lose 4 + 1 = 5, so a jet
// fighter at 7 days gives 5 x 3 = 15, and dropping either end would change the product. Types 1
// and 200 lose 2 + 3 = 5 for the attacker; counting type 0 as well would make it 12.
TEST_F(ScoreRulesTest, LossWeightsByClassLengthAndYear) {
    // 1940/41 campaigns of 28 days or less: the attacker scores types 1-200, the defender types
    // 201-499 weighted 1/2/3 by class up to 7 days, else 2 for fighters and 3 for the rest.
    struct Case {
        int16_t year, lastDay;
        uint16_t cls;
        int32_t weight;
    };
    // Lengths 7 and 8 straddle the change of weights: a fighter-bomber goes from 1 to 3 and a
    // plain fighter weighs 2 at 8 days. Length 28 is the last one under these rules.
    const Case cases[] = {
        {40, 7, CLASS_FIGHTER_BOMBER, 1},  {41, 7, CLASS_NIGHT_FIGHTER, 1}, {41, 7, CLASS_RECON, 2},
        {40, 7, CLASS_JET_FIGHTER, 3},     {40, 7, CLASS_ELECTRONIC_WARFARE, 3},
        {40, 8, CLASS_FIGHTER, 2},         {40, 8, CLASS_FIGHTER_BOMBER, 3}, {40, 8, CLASS_DIVE_BOMBER, 3},
        {41, 28, CLASS_NIGHT_FIGHTER, 3},  {41, 28, CLASS_RECON, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        gPlaneType[201].planeClass = c.cls;
        gPlaneType[499].planeClass = c.cls;
        gTypeLosses[201] = 4;
        gTypeLosses[499] = 1;
        gPlaneType[200].planeClass = CLASS_FIGHTER;
        gTypeLosses[200] = 3;
        gTypeLosses[1] = 2;
        gTypeLosses[0] = 7; // type 0 is no type
        AddScore();
        const std::string what = std::to_string(c.year) + " L " + std::to_string(c.lastDay) + " class " +
                                 std::to_string(c.cls);
        EXPECT_EQ(gDefenderPoints, 5 * c.weight) << what;
        EXPECT_EQ(gAttackerPoints, 5) << what;
    }
}

TEST_F(ScoreRulesTest, LossTalliesReadAsTheirLowSixteenBitsSigned) {
    // 20 days falls between 8 and 28, where losses score and a fighter weighs 2. The attacker then
    // gets 3 - 1 = 2 and the defender 1 x 2 = 2; read at full width the first two tallies alone
    // would come to 131074.
    gLastDay = 20;
    gTypeLosses[10] = 0x10003;  // 3
    gTypeLosses[11] = 0xFFFF;   // -1
    gPlaneType[300].planeClass = CLASS_FIGHTER;
    gTypeLosses[300] = 0x20001; // 1, weight 2
    AddScore();
    EXPECT_EQ(gAttackerPoints, 2);
    EXPECT_EQ(gDefenderPoints, 2);
}

TEST_F(ScoreRulesTest, AirfieldAndPlaceDamageByYearAndLength) {
    // A sector airfield (parent 502-504) with damage 10 + 5; a factory with damage 4 x capacity 5;
    // an area with rail damage 3 x capacity 20 (its own damage 90 never counts).
    struct Case {
        int16_t year, lastDay;
        int32_t airfield, places;
    };
    // The airfield gives 10 + 5 = 15, or 45 when tripled. The places give 4 x 5 = 20 and 3 x 20 =
    // 60, and in 1941 the sum of 80 divided by 20 leaves 4.
    const Case cases[] = {
        {40, 8, 15, 0},            // a 1940 campaign under 9 days stops after the airfields
        {40, 9, 15, 20 + 60},      // 1940, d = 1
        {40, 28, 15, 20 + 60},
        {40, 29, 45, 0},           // longer than 28 days: airfields x 3, no place damage
        {41, 28, 0, (20 + 60) / 20}, // 1941 of 28 days or less: no airfields, d = 20
        {41, 7, 0, (20 + 60) / 20},
        {41, 29, 45, 0},
    };
    for (const Case& c : cases) {
        // Parents 501 and 505 lie just outside the sector range and 502 and 504 are its ends.
        // Outside it the airfield part falls to 0 while the factory and the area still score.
        for (const int16_t hq : {int16_t{501}, int16_t{502}, int16_t{504}, int16_t{505}}) {
            SetUp();
            gYear = c.year;
            gLastDay = c.lastDay;
            Location& field = Place(100, LOC_PRIMARY_AIRFIELD, 1, 300, 300);
            field.parent = hq;
            field.commDamage = 10;
            field.serviceDamage = 5;
            Location& factory = Place(101, LOC_FACTORY, 1, 320, 300);
            factory.damage = 4;
            factory.capacity = 5;
            Location& area = Place(102, LOC_AREA, 1, 340, 300, 150);
            area.railDamage = 3;
            area.damage = 90;
            area.capacity = 20;
            AddScore();
            const bool sector = hq >= 502 && hq <= 504;
            const std::string what = std::to_string(c.year) + " L " + std::to_string(c.lastDay) + " hq " +
                                     std::to_string(hq);
            // The attacker's total holds both parts, while gAirfieldDamagePoints below holds the
            // airfield part alone, after the tripling.
            EXPECT_EQ(gAttackerPoints, (sector ? c.airfield : 0) + c.places) << what;
            EXPECT_EQ(gAirfieldDamagePoints, sector ? c.airfield : 0) << what;
        }
    }
}

TEST_F(ScoreRulesTest, TheHourlyRecountIsSkippedAfterTheFirstTickWhileThePanelHoldsIt) {
    struct Case {
        uint32_t menu, panel;
        int16_t minute;
        uint16_t step;
        bool recount;
    };
    // The skip needs menu mode 0, panel mode 3 and a minute that has reached the time step, all
    // three together. With a step of 4, minute 3 is still inside the first tick and recounts;
    // minute 4 is not and is skipped.
    const Case cases[] = {{0, 3, 1, 1, false}, {0, 3, 0, 1, true}, {0, 2, 1, 1, true},
                          {1, 3, 1, 1, true},  {0, 3, 3, 4, true}, {0, 3, 4, 4, false}};
    for (const Case& c : cases) {
        SetUp();
        PlanesOnHand(1, 6);
        PlanesOnHand(2, 2);
        // Points of 1 show whether the call did anything: a skipped call leaves them, while a
        // recount replaces them with 6 and 2 and lifts the best ratio to 6 / 2 = 3.
        gAttackerPoints = 1;
        gDefenderPoints = 1;
        gMenuMode = c.menu;
        gPanelMode = c.panel;
        gMinute = c.minute;
        gTimeStep = c.step;
        AddScore();
        const std::string what = std::to_string(c.menu) + "/" + std::to_string(c.panel) + "/" +
                                 std::to_string(c.minute);
        EXPECT_EQ(gAttackerPoints, c.recount ? 6 : 1) << what;
        EXPECT_EQ(gDefenderPoints, c.recount ? 2 : 1) << what;
        EXPECT_EQ(gBestScoreRatio, c.recount ? 3 : 1) << what;
    }
}

TEST_F(ScoreRulesTest, DefendersLowestCountIsTakenBeforeFiveInTheMorning) {
    struct Case {
        int16_t clock, low;
        int16_t expected;
    };
    // The clock runs in minutes, so 300 is five o'clock and is already too late. Before it the
    // defender's 4 planes replace a low of 100 or 5, but not one of 3, because the low count can
    // fall and not rise.
    const Case cases[] = {{299, 100, 4}, {300, 100, 100}, {0, 3, 3}, {299, 5, 4}};
    for (const Case& c : cases) {
        SetUp();
        PlanesOnHand(2, 4);
        gClock = c.clock;
        gDefenderPlanesLow = c.low;
        AddScore();
        EXPECT_EQ(gDefenderPlanesLow, c.expected) << c.clock << " " << c.low;
    }
}

TEST_F(ScoreRulesTest, BestRatioOnlyRises) {
    struct Case {
        int32_t attacker, defender, best, expected;
    };
    // The ratio is a whole-number division: 11 / 2 = 5 beats the best of 4, while 9 / 2 and 8 / 2
    // both give 4 and change nothing. With no defender points there is no ratio to take and the
    // best stays, even against 7 attacker points.
    const Case cases[] = {{11, 2, 4, 5}, {9, 2, 4, 4}, {8, 2, 4, 4}, {7, 0, 4, 4}};
    for (const Case& c : cases) {
        SetUp();
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        gBestScoreRatio = c.best;
        AddScore();
        EXPECT_EQ(gBestScoreRatio, c.expected) << c.attacker << "/" << c.defender;
    }
}

TEST_F(ScoreRulesTest, AreaDamageTermByPlaceGameAndScenario) {
    // A marker of destruction 700 on a large place (its markers stay after the day's damage).
    struct Case {
        int16_t year, scenario, type, x, y, size, destruction;
        bool block;
        int32_t expected;
    };
    // The score base is added after the tripling: 700 x 3 + 250 = 2350, where tripling the sum
    // would give 2850. The limit of x 540 belongs to the 1943/44 game, as the first row scores at
    // x 1 in 1940.
    const Case cases[] = {
        {40, 0, LOC_AREA, 1, 200, 400, 700, false, 700},
        {40, 0, LOC_AREA, 200, 0, 400, 700, false, 0},    // map y 0
        {40, 0, LOC_FACTORY, 200, 200, 400, 700, false, 0}, // not an area
        {40, 0, LOC_AREA, 200, 200, 400, -5, false, 0},   // no destruction
        {43, 1, LOC_AREA, 540, 200, 400, 700, false, 0},  // the 1943/44 game counts x above 540
        {43, 1, LOC_AREA, 541, 200, 400, 700, false, 700},
        {43, 102, LOC_AREA, 600, 200, 400, 700, false, 2100},
        {43, 103, LOC_AREA, 600, 200, 400, 700, false, 2100},
        {43, 107, LOC_AREA, 600, 200, 400, 700, false, 2100},
        {43, 104, LOC_AREA, 600, 200, 400, 700, false, 700},
        {43, 102, LOC_AREA, 600, 200, 400, 700, true, 2100 + 250}, // plus the block's score base
        {40, 0, LOC_AREA, 200, 200, 400, 700, true, 700 + 250},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gGameSelect = c.year > 42 ? 1 : 0;
        gScenarioId = c.scenario;
        // The block must be the one the scenario reads, 5 for scenario 102 and 0 for the 1940
        // game, or the 250 would be missing. The 99s are win and loss limits, which have no part
        // in this term.
        if (c.block) Block(c.year > 42 ? 5 : 0, 99, 99, 99, 0, 1, 250);
        Place(300, c.type, 1, c.x, c.y, c.size).capacity = 1;
        // The marker is tied to the place by its number and also carries the same position, so
        // both agree on where the damage lies.
        gMarker[0].location = 300;
        gMarker[0].x = c.x;
        gMarker[0].y = c.y;
        gMarker[0].destruction = c.destruction;
        gMarkerCount = 1;
        AreaDamageScore();
        EXPECT_EQ(gAreaDamageScore, c.expected) << c.year << " scenario " << c.scenario << " at " << c.x << ","
                                                << c.y << " type " << c.type;
    }
}

class GroundScoreTest : public ScoreRulesTest {
  protected:
    // Overrides the set-up virtually, so the SetUp() calls inside the tests' loops also restore
    // the 1943 game and the map bounds. The bounds take in the coordinates used below, which run
    // from 100 to 1300.
    void SetUp() override {
        ScoreRulesTest::SetUp();
        gYear = 43;
        gGameSelect = 1;
        gMapBounds = {1, 1, 2000, 2000};
    }
};

// One row sets up a single place or unit through its callback and names the four partial scores
// expected. Three of them at least are 0, so a place counted under the wrong heading is caught.
struct GroundCase {
    const char* what;
    int16_t scenario;
    // The callbacks hold references to helper lambdas local to the test, so a row must not outlive
    // the test that builds it.
    std::function<void()> place;
    int32_t airfields, industry, troops, units;
};

TEST_F(GroundScoreTest, EachPlaceCountsByItsScenarioRegion) {
    // Expects 4 from 4 ready and 3 fuelling planes, since planes being fuelled don't count.
    // Service damage of 49 leaves the base usable and 50 rules the unit out.
    const auto unitAt = [](int16_t x, int16_t y, int16_t serviceDamage) {
        Place(200, LOC_PRIMARY_AIRFIELD, 1, x, y).serviceDamage = serviceDamage;
        gGroup[2].base = 200;
        gGroup[2].planesByStatus[PlanesByStatusSlot(PLANE_READY)] = 4;
        gGroup[2].planesByStatus[PlanesByStatusSlot(PLANE_FUELLING)] = 3;
    };
    const auto attackerField = [](int16_t x, int16_t y) { Place(2600, LOC_PRIMARY_AIRFIELD, 0, x, y); };
    // Returns the place so that a row can add the damage it needs. The place belongs to the
    // defender, and for an airfield, area or oil storage its score is capacity x damage / 2.
    const auto regionPlace = [](int16_t type, int16_t x, int16_t y, int16_t capacity) -> Location& {
        Location& l = Place(1600, type, 1, x, y);
        l.capacity = capacity;
        return l;
    };
    // A division's combat value comes from its devices: n of device 90 at effectiveness 1.
    const auto troopsAt = [&](int16_t x, int16_t y, uint8_t n) {
        Location& l = regionPlace(LOC_TROOPS, x, y, n);
        l.deviceSlot[0] = 90;
        l.deviceCount[0] = n;
        gDevice[90].effectiveness = 1;
    };
    // A place of capacity 2 outside both regions with the given ground link.
    const auto heldBy = [](int16_t type, int16_t link) {
        // At (100, 100) the place earns nothing from the region, so any score comes from its
        // ground link. From 2500 on a place of a counted kind gives 50 a unit of capacity, here 2
        // x 50 = 100.
        Location& l = Place(1700, type, 1, 100, 100);
        l.capacity = 2;
        l.groundLink = link;
    };
    // Damage is multiplied by capacity before the halving, which matters for odd values: oil
    // storage gives 31 x 3 / 2 = 46, where halving first would give 45. The airfield's 41 x 1 / 2
    // is 20.
    const GroundCase cases[] = {
        // Avalanche (101): units based south of y 950, fields beyond x 625 above y 1300, troops south of 1000.
        {"unit at y 951", 101, [&] { unitAt(800, 951, 49); }, 0, 0, 0, 4},
        {"unit at y 950", 101, [&] { unitAt(800, 950, 0); }, 0, 0, 0, 0},
        {"unit with its base half wrecked", 101, [&] { unitAt(800, 1100, 50); }, 0, 0, 0, 0},
        {"attacker field at 626,1299", 101, [&] { attackerField(626, 1299); }, 50, 0, 0, 0},
        {"attacker field at 625", 101, [&] { attackerField(625, 1000); }, 0, 0, 0, 0},
        {"attacker field at y 1300", 101, [&] { attackerField(700, 1300); }, 0, 0, 0, 0},
        {"troops at y 1001", 101, [&] { troopsAt(800, 1001, 30); }, 0, 0, 30, 0},
        {"troops at y 1000", 101, [&] { troopsAt(800, 1000, 30); }, 0, 0, 0, 0},
        {"defender field in the region", 101,
         [&] { regionPlace(LOC_PRIMARY_AIRFIELD, 800, 1000, 1).serviceDamage = 41; }, 0, 20, 0, 0},
        {"area in the region", 101,
         [&] {
             // An area counts by its rail damage, 11 x 4 / 2 = 22. The damage of 80 is there to
             // show that it is left out; it would add 160.
             Location& l = regionPlace(LOC_AREA, 800, 1000, 4);
             l.railDamage = 11;
             l.damage = 80;
         },
         0, 22, 0, 0},
        {"oil storage in the region", 101, [&] { regionPlace(LOC_OIL_STORAGE, 800, 1000, 3).damage = 31; }, 0, 46,
         0, 0},
        {"industry held by the Allies", 101, [&] { heldBy(LOC_ALUMINUM, 2500); }, 100, 0, 0, 0},
        {"a port held by the Allies", 101, [&] { heldBy(LOC_PORT, 2500); }, 100, 0, 0, 0},
        {"industry not yet held", 101, [&] { heldBy(LOC_ALUMINUM, 2499); }, 0, 0, 0, 0},
        {"a factory is not of the industrial kinds", 101, [&] { heldBy(LOC_FACTORY, 2500); }, 0, 0, 0, 0},
        // Overlord (108, 109): units west of x 500, fields beyond x 390 or below y 315.
        {"unit at x 499", 108, [&] { unitAt(499, 100, 0); }, 0, 0, 0, 4},
        {"unit at x 500", 109, [&] { unitAt(500, 100, 0); }, 0, 0, 0, 0},
        {"attacker field at 391", 108, [&] { attackerField(391, 100); }, 50, 0, 0, 0},
        {"attacker field at y 316", 109, [&] { attackerField(100, 316); }, 50, 0, 0, 0},
        {"attacker field at 390,315", 108, [&] { attackerField(390, 315); }, 0, 0, 0, 0},
        {"troops in Normandy", 108, [&] { troopsAt(300, 400, 25); }, 0, 0, 25, 0},
        {"troops of Italy count not in Overlord", 108, [&] { troopsAt(800, 1001, 25); }, 0, 0, 0,
         0},
    };
    for (const GroundCase& c : cases) {
        SetUp();
        gScenarioId = c.scenario;
        // Must come after SetUp(), which would wipe the place again, and after the scenario is
        // chosen but before AddScore() reads both.
        c.place();
        AddScore();
        EXPECT_EQ(gScoreAirfields, c.airfields) << c.what;
        EXPECT_EQ(gScoreIndustry, c.industry) << c.what;
        EXPECT_EQ(gScoreTroops, c.troops) << c.what;
        EXPECT_EQ(gScoreUnits, c.units) << c.what;
        // With no losses set, the two totals are just the sums of their parts: fields and industry
        // for the attacker, troops and units for the defender.
        EXPECT_EQ(gAttackerPoints, c.airfields + c.industry) << c.what;
        EXPECT_EQ(gDefenderPoints, c.troops + c.units) << c.what;
    }
}

// The border between the sides lies one type lower than in the short 1940/41 campaigns: type 200
// counts for the defender here. Its 3 fighters give 6 and the 2 fighter-bombers of type 201
// another 6, while type 199 gives the attacker 5.
TEST_F(GroundScoreTest, LossesCountTypesToOneNinetyNineAndWeighTheRest) {
    for (const int16_t scenario : {int16_t{101}, int16_t{108}}) {
        SetUp();
        gScenarioId = scenario;
        gTypeLosses[199] = 5;
        gPlaneType[200].planeClass = CLASS_FIGHTER;
        gTypeLosses[200] = 3; // x 2
        gPlaneType[201].planeClass = CLASS_FIGHTER_BOMBER;
        gTypeLosses[201] = 2; // x 3
        AddScore();
        EXPECT_EQ(gAttackerPoints, 5) << scenario;
        EXPECT_EQ(gDefenderPoints, 6 + 6) << scenario;
    }
}

// The field over is what CheckVictory() returns and result what it leaves in gEndGameResult: -1
// for no ending, 0 for the attacker, 1 for the defender and 2 for a draw.
struct VictoryCase {
    int16_t lastDay, day;
    int32_t attacker, defender;
    uint8_t over;
    int32_t result;
};

TEST_F(ScoreRulesTest, ShortCampaignsEndOnTheirLastDayByThePoints) {
    // Under 8 days the points decide on the last day; from 8 days on the last day is a draw.
    const VictoryCase cases[] = {
        {7, 6, 90, 1, 0, -1}, {7, 7, 3, 2, 1, 0}, {7, 7, 2, 3, 1, 1}, {7, 8, 2, 2, 1, 2},
        {1, 1, 0, 5, 1, 1},   {8, 8, 90, 1, 1, 2}, {8, 7, 90, 1, 0, -1},
    };
    for (const VictoryCase& c : cases) {
        SetUp();
        gLastDay = c.lastDay;
        gDay = c.day;
        // The 8-day rows stay below the 50 asked for here: 90 points against 2 make a ratio of 45.
        // The 7-day row for day 6 has 90 against 1 and still plays on, so a short campaign doesn't
        // end early on a high ratio.
        Block(0, 50, 50, 7, 0);
        gPlaneType[300].planeClass = CLASS_FIGHTER; // weight 1 up to 7 days, 2 beyond
        gTypeLosses[300] = c.defender;
        gTypeLosses[10] = c.attacker;
        const std::string what = "L " + std::to_string(c.lastDay) + " day " + std::to_string(c.day) + " " +
                                 std::to_string(c.attacker) + "/" + std::to_string(c.defender);
        // A fighter weighs 2 at 8 days, so the tally is halved, rounding up to keep a loss on the
        // board: 1 stays 1 and scores 2.
        if (c.lastDay == 8) gTypeLosses[300] = (c.defender + 1) / 2;
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
    }
}

// Both passes reach the same attacker's ending and differ in the return value alone. Code that
// asks whether play is over must therefore use the return value, not the fact that gEndGameResult
// has left -1.
TEST_F(ScoreRulesTest, ABlockWithoutTheEndCheckShowsTheEndButPlaysOn) {
    for (const int32_t endCheck : {0, 1}) {
        SetUp();
        gDay = 10;
        Block(0, 15, 13, 7, 0, endCheck);
        PlanesOnHand(1, 8);
        PlanesOnHand(2, 1);
        EXPECT_EQ(CheckVictory(), endCheck) << endCheck;
        EXPECT_EQ(gEndGameResult, 0) << endCheck;
    }
}

// The monthly check falls on days 31 and 62, multiples of 31, and not on 61. A level score there
// goes to the defender, as the 3 to 3 row shows, whereas level points on the last day are a draw.
TEST_F(ScoreRulesTest, The1943GameWithoutAScoreToWinEndsOnAnyLead) {
    // Block of the long campaign with score 0: any attacker lead ends it at once; the last day
    // ends by the points; a defender lead waits for the last day or the monthly check.
    const VictoryCase cases[] = {
        {700, 10, 3, 2, 1, 0}, {700, 10, 2, 2, 0, -1}, {700, 10, 2, 3, 0, -1}, {700, 700, 2, 2, 1, 2},
        {700, 700, 1, 3, 1, 1}, {700, 31, 1, 2, 1, 1}, {700, 62, 3, 3, 1, 1},  {700, 61, 2, 3, 0, -1},
    };
    for (const VictoryCase& c : cases) {
        SetUp();
        gYear = 43;
        gGameSelect = 1;
        gScenarioId = 1;
        gLastDay = c.lastDay;
        gDay = c.day;
        Block(2, 0, 0, 7, 700);
        // Makes sure block 2 is the one in use before the outcome is judged; with another score to
        // win the rows would test a different rule.
        ASSERT_EQ(GetScoreToWin(), 0);
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        const std::string what = "day " + std::to_string(c.day) + " " + std::to_string(c.attacker) + "/" +
                                 std::to_string(c.defender);
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
    }
}

TEST_F(ScoreRulesTest, A1943ScenarioHasNoMonthlyCheck) {
    // Scenario 104 (block 10), score to win 9: day 62 with a total of 1 plays on; the last day
    // without the score is the defender's; reaching it is the attacker's.
    const VictoryCase cases[] = {
        {100, 62, 1, 1, 0, -1}, {100, 100, 8, 1, 1, 1}, {100, 50, 9, 1, 1, 0}, {100, 99, 8, 1, 0, -1},
    };
    for (const VictoryCase& c : cases) {
        SetUp();
        gYear = 44;
        gGameSelect = 1;
        gScenarioId = 104;
        gLastDay = c.lastDay;
        gDay = c.day;
        // The score of 9 is reached by 9 planes against 1, which ends the game on day 50 already.
        // With 8 against 1 it plays on through day 99 and is lost on day 100.
        Block(10, 9, 9, 7, 7);
        ASSERT_EQ(GetScoreToWin(), 9);
        PlanesOnHand(1, c.attacker);
        PlanesOnHand(2, c.defender);
        const std::string what = "day " + std::to_string(c.day) + " " + std::to_string(c.attacker);
        EXPECT_EQ(CheckVictory(), c.over) << what;
        EXPECT_EQ(gEndGameResult, c.result) << what;
    }
}

} // namespace
