#include "game/ai/target_scoring.h"

#include <functional>
#include <map>

#include "ai_fixture.h"
#include "game/ai/planning_handover.h"
#include "game/screen_calls.h"

namespace {

class ScoringTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gLastDay = 90;
        gCurrentHQ = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
        gPlannedRaid = -1;
    }
    void TearDown() override {
        gCurrentHQ = 0;
        gPlanReconMissions = gPlanSweepMissions = 0;
    }
    // A defended place the attacker has photographed.
    static Location& Target(int32_t i, int16_t type, int16_t x, int16_t y, int16_t capacity = 10) {
        Location& l = Site(i, type, 1, x, y, -1);
        l.capacity = capacity;
        l.reportedCapacity = capacity;
        l.size = 150;
        return l;
    }
    // An attacker command with its doctrine limits and one airfield to fly from.
    static void Command(int32_t hq, int16_t x, int16_t y, uint8_t primary, int32_t range) {
        Location& l = HQ(hq, 0, x, y);
        l.maxTargetRange = range;
        l.maxTargetDamage = 65;
        l.mandatoryTargetType = -1;
        gHQDoctrine[hq].primaryTargetType = primary;
        gHQDoctrine[hq].maxCloudCover = 90;
        gCurrentHQ = static_cast<uint16_t>(hq);
    }
    static std::map<int32_t, int32_t> Tally(int32_t draws, const std::function<int32_t()>& score) {
        std::map<int32_t, int32_t> n;
        for (int32_t i = 0; i < draws; ++i)
            ++n[score()];
        return n;
    }
};

TEST_F(ScoringTest, TheDrawSumsInSixtyFourBitsAndNeverPicksAWeightBelowOne) {
    // Three weights of three thousand million each overflow 32 bits many times over.
    const std::vector<TargetCandidate> big = {
        {10, 3'000'000'000}, {11, -5}, {12, 3'000'000'000}, {13, 0}, {14, 3'000'000'000}};
    auto n = Tally(600, [&] { return DrawWeightedTarget(big); });
    EXPECT_EQ(n.count(11) + n.count(13) + n.count(-1), 0u);
    for (int32_t w : {10, 12, 14})
        EXPECT_GT(n[w], 150) << w;

    EXPECT_EQ(DrawWeightedTarget({}), -1);
    EXPECT_EQ(DrawWeightedTarget({{5, -100}, {6, 0}}), -1);
    EXPECT_EQ(BestWeightedTarget({{5, 7}, {6, 9}, {7, 9}, {8, -20}}), 6);
}

TEST_F(ScoringTest, APlaceIsDrawnInProportionToItsWeight) {
    Target(20, LOC_PORT, 300, 600, 10); // weight 1000
    Target(21, LOC_PORT, 320, 610, 30); // weight 3000
    auto n = Tally(4000, [] { return ScoreTargets40(4, 1, 4); });
    EXPECT_EQ(n[20] + n[21], 4000);
    EXPECT_NEAR(n[21], 3000, 150);
}

TEST_F(ScoringTest, TheFiltersOfTheEarlyRulesKeepOnlyWhatTheRequestAsksFor) {
    struct Case {
        const char* name;
        int16_t cls, region, kind;
        std::function<void(Location&)> change;
        bool found;
    } const cases[] = {
        {"a port for a port raid", 4, 1, 4, [](Location&) {}, true},
        {"outside the region", 4, 0, 4, [](Location&) {}, false},
        {"another class", 5, 1, 4, [](Location&) {}, false},
        {"already taken", 4, 1, 4, [](Location& l) { l.targeted = 1; }, false},
        {"the attacker's own", 4, 1, 4, [](Location& l) { l.side = 0; }, false},
        {"reported wrecked", 4, 1, 4, [](Location& l) { l.reportedDamage = l.damage = 70; }, false},
        {"reported wrecked, really intact", 4, 1, 4, [](Location& l) { l.reportedDamage = 70; }, true},
        {"too small a port", 4, 1, 4, [](Location& l) { l.capacity = 1; }, false},
        {"a free slot", 4, 1, 4, [](Location& l) { l.type = -1; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gLocation[30] = Location{};
        c.change(Target(30, LOC_PORT, 300, 600));
        EXPECT_EQ(ScoreTargets40(c.cls, c.region, c.kind), c.found ? 30 : -1);
    }
}

TEST_F(ScoringTest, ACommandFindsOnlyItsOwnTypeWithinRangeOfAnAirfield) {
    Target(30, LOC_PORT, 300, 600);
    Target(31, LOC_OIL_STORAGE, 310, 600);
    Command(2511, 300, 300, LOC_PORT, 250);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 400, 2511); // 200 from both targets
    EXPECT_EQ(ScoreTargets40(4, 1, 4), 30);
    gLocation[2511].maxTargetRange = 150;
    gAutoPlan = 1;
    EXPECT_EQ(ScoreTargets40(4, 1, 4), -1);
    EXPECT_EQ(gAutoPlan, 0) << "a command with nothing to attack stops planning automatically";
    gAutoPlan = 1;
    gPlanReconMissions = 1;
    ScoreTargets40(4, 1, 1);
    EXPECT_EQ(gAutoPlan, 1) << "except in the reconnaissance pass";
}

TEST_F(ScoringTest, ARailyardCommandDrawsAmongTheDefendersRailyardsAndRailAreasOnly) {
    const struct {
        const char* game;
        int16_t year;
        int32_t hq;
        int16_t x, y; // the command's airfield; the places lie 200 beyond it
        int32_t (*score)();
    } kCases[] = {
        {"1940", 40, 2511, 300, 400, [] { return ScoreTargets40(4, 1, 4); }},
        {"1944", 44, 2540, 600, 100, [] { return ScoreTargets43(5, 1, 4); }},
    };
    // The draws are the test's own: later tests find the generator as they would without it.
    RandomGenerator before;
    CloneGameRandom(before);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.game);
        SetUp();
        for (Location& l : gLocation)
            l.type = -1; // empty slots, as the data sets leave them
        gYear = c.year;
        gScenarioId = c.year >= 43 ? 1 : 0;
        Command(c.hq, c.x, c.y, LOC_RAILYARD, 500);
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, c.x, c.y, static_cast<int16_t>(c.hq));
        const auto at = [&](int16_t dx) { return static_cast<int16_t>(c.x + dx); };
        const int16_t y = static_cast<int16_t>(c.y + 200);
        Target(30, LOC_AREA, at(0), y, 4);  // a rail area: an area of capacity 2 or more
        Target(31, LOC_RAILYARD, at(5), y); // slots of both kinds interleave
        Target(32, LOC_AREA, at(8), y, 1);  // no rail
        Target(33, LOC_PORT, at(10), y);
        Target(34, LOC_RAILYARD, at(15), y).side = 0;
        Target(35, LOC_AREA, at(20), y, 6);
        Target(36, LOC_RAILYARD, at(25), y);
        for (int16_t k = 0; k < 20; ++k) // the defender has many more places of other types
            Target(100 + k, LOC_OIL_STORAGE, at(static_cast<int16_t>(30 + 5 * k)), y);
        const auto n = Tally(400, c.score);
        for (const int32_t t : {30, 31, 35, 36})
            EXPECT_GT(n.count(t) ? n.at(t) : 0, 0) << t;
        for (const auto& [t, count] : n)
            EXPECT_TRUE(t == 30 || t == 31 || t == 35 || t == 36) << t << " drawn " << count << " times";
    }
    gRandom.CopyStateFrom(before);
}

TEST_F(ScoringTest, TheRangeTestFollowsMovedAndClosedAirfieldsAndMovedPlaces) {
    Target(30, LOC_PORT, 300, 600);
    Command(2511, 300, 300, LOC_PORT, 250);
    Location& field = Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 400, 2511); // 200 away
    struct Step {
        const char* name;
        std::function<void()> change;
        int32_t found;
    } const steps[] = {
        {"in range", [] {}, 30},
        {"asked again", [] {}, 30},
        {"the airfield moved away", [&] { field.y = 100; }, -1},
        {"and back", [&] { field.y = 400; }, 30},
        {"the airfield made a factory",
         [&] {
             field.type = LOC_FACTORY;
             ForgetLocationLayout();
         },
         -1},
        {"an airfield again",
         [&] {
             field.type = LOC_PRIMARY_AIRFIELD;
             ForgetLocationLayout();
         },
         30},
        {"the place moved away", [] { gLocation[30].y = 660; }, -1},
        {"and back", [] { gLocation[30].y = 600; }, 30},
        {"a shorter range", [] { gLocation[2511].maxTargetRange = 199; }, -1},
        {"the range again", [] { gLocation[2511].maxTargetRange = 250; }, 30},
        {"the airfield closed: none left", [&] { field.delay = 1; }, -1},
        {"none left, an unlimited range", [] { gLocation[2511].maxTargetRange = kOffMapDistance; }, -1},
        {"another airfield far off", [] { Site(2601, LOC_PRIMARY_AIRFIELD, 0, 1800, 1700, 2511); }, 30},
        {"the range again, the far one only", [] { gLocation[2511].maxTargetRange = 250; }, -1},
        {"the first one open again", [&] { field.delay = 0; }, 30},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(ScoreTargets40(4, 1, 4), step.found);
    }
}

TEST_F(ScoringTest, TheEarlyRadarAttackWeighsTheCoastalChainOnly) {
    Target(40, LOC_RADAR, 250, 600); // on the coast
    Target(41, LOC_RADAR, 350, 600); // east of the chain's band
    Target(42, LOC_PORT, 260, 600);  // not a radar
    auto n = Tally(50, [] { return ScoreTargets40(1, 1, 2); });
    EXPECT_EQ(n[40], 50);
    gLocation[40].damage = 60;
    EXPECT_EQ(ScoreTargets40(1, 1, 2), -1);
}

TEST_F(ScoringTest, LateRulesRejectUnknownRegionsAndObeyCloudAndMandatoryType) {
    gYear = 44;
    gScenarioId = 1;
    Target(50, LOC_OIL_STORAGE, 600, 300);
    Target(51, LOC_V_SITE, 610, 300);
    Command(2540, 600, 100, LOC_OIL_STORAGE, 500);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 600, 150, 2540);
    gHQDoctrine[2540].maxCloudCover = 50;

    EXPECT_EQ(ScoreTargets43(5, 7, 4), -1);
    EXPECT_EQ(ScoreTargets43(5, 1, 4), 50);
    gZoneCloudCover[0] = 60;
    EXPECT_EQ(ScoreTargets43(5, 1, 4), -1) << "too cloudy for the command";
    gZoneCloudCover[0] = 0;
    gLocation[2540].mandatoryTargetType = LOC_V_SITE;
    EXPECT_EQ(ScoreTargets43(5, 1, 4), 51) << "a bound command attacks its bound type";
    gLocation[2540].mandatoryTargetType = -1;
    gLocation[50].delay = 3;
    EXPECT_EQ(ScoreTargets43(5, 1, 4), -1) << "a place not yet active is no target";
}

TEST_F(ScoringTest, LateRulesTakeTheBestOutrightAtTheEndOfTheCampaign) {
    gYear = 44;
    gScenarioId = 1;
    gAttackerTargetType = LOC_OIL_STORAGE;
    // Nine equal refineries and one a little bigger: a fair draw picks it about one time in nine.
    for (int16_t i = 0; i < 9; ++i)
        Target(60 + i, LOC_OIL_STORAGE, static_cast<int16_t>(600 + i), 300, 10);
    Target(70, LOC_OIL_STORAGE, 620, 300, 11);
    auto best = [] { return Tally(200, [] { return ScoreTargets43(5, 1, 4); })[70]; };
    EXPECT_LT(best(), 100);
    gDay = 88;
    EXPECT_GT(best(), 175);
}

// Small places early in a game, places about to be captured and areas under a
// low-level raid weigh 2 for a human attacker, whatever they weighed before,
// and nothing for the computer.
TEST_F(ScoringTest, SmallAndDoomedPlacesWeighTwoForAHumanAttackerAndNothingForTheComputer) {
    const struct {
        const char* name;
        int16_t type, capacity, captureTimer, cls, kind;
    } kCases[] = {
        {"a small depot", LOC_OIL_STORAGE, 1, 0, 5, 4},
        {"a small town, weighing nothing before", LOC_AREA, 1, 0, 11, 2},
        {"a depot about to be captured", LOC_OIL_STORAGE, 10, 5, 5, 4},
    };
    for (const auto& c : kCases) {
        for (const uint8_t mode : {1, 3}) {
            SCOPED_TRACE(std::string(c.name) + (mode == 3 ? ", the computer attacking" : ", a human attacking"));
            SetUp();
            gYear = 44;
            gScenarioId = 1;
            gLastDay = 40;
            gControlMode = mode;
            gAttackerTargetType = c.type;
            Target(60, c.type, 600, 300, c.capacity).captureTimer = c.captureTimer;
            EXPECT_EQ(ScoreTargets43(c.cls, 1, c.kind), mode == 3 ? -1 : 60);
        }
    }
}

// The sweep pass takes airfields, with or without a command planning.
TEST_F(ScoringTest, TheSweepPassTakesAnAirfieldWithoutACommand) {
    gYear = 44;
    gScenarioId = 1;
    gAttackerTargetType = LOC_OIL_STORAGE;
    Target(61, LOC_PRIMARY_AIRFIELD, 600, 300);
    EXPECT_EQ(ScoreTargets43(2, 1, 0), -1) << "outside the sweep pass";
    gPlanSweepMissions = 1;
    EXPECT_EQ(ScoreTargets43(2, 1, 0), 61);
}

// A night raid on a front region passes over its troops and primary
// airfields; its towns and ports stay.
TEST_F(ScoringTest, ANightRaidOnAFrontRegionPassesOverItsAirfieldsNotItsTowns) {
    gYear = 44;
    gScenarioId = 1;
    Command(2503, 300, 200, LOC_AREA, 600);
    gLocation[2503].mandatoryTargetType = LOC_REGION_OVERLORD;
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 300, 190, 2503);
    Target(90, LOC_AREA, 450, 300, 2).size = 400;
    Target(92, LOC_PORT, 440, 290, 20);
    Target(94, LOC_PRIMARY_AIRFIELD, 445, 310, 20);

    const auto night = Tally(200, [] { return ScoreTargets43(11, 0, 5); });
    EXPECT_GT(night.count(90), 0u) << "a town";
    EXPECT_GT(night.count(92), 0u) << "a port";
    EXPECT_EQ(night.count(94), 0u) << "a primary airfield";
}

TEST_F(ScoringTest, StrategicCommandsLookAroundTheirFixedCentres) {
    gYear = 44;
    gScenarioId = 1;
    Command(2501, 100, 100, LOC_OIL_REFINERY, 300);
    Location& nearCentre = Target(80, LOC_OIL_REFINERY, 400, 250, 5);
    nearCentre.reconAge = 10;
    Target(81, LOC_OIL_REFINERY, 900, 900, 50).reconAge = 10; // far from the centre
    EXPECT_EQ(ScoreTargetsNearHq(), 80);

    // Among two near the centre, the one with more worth around it.
    Target(82, LOC_OIL_REFINERY, 300, 300, 5).reconAge = 10;
    Target(83, LOC_AREA, 310, 310, 20).reconAge = 10; // a neighbour, not a target of the class
    EXPECT_EQ(ScoreTargetsNearHq(), 82);

    for (Location* l : {&gLocation[80], &gLocation[82]})
        l->reconAge = 300;
    gLocation[83].targeted = 1;
    EXPECT_EQ(ScoreTargetsNearHq(), -1) << "stale photographs and taken places do not qualify";
    gCurrentHQ = 2534;
    EXPECT_EQ(ScoreTargetsNearHq(), -1) << "only the two strategic commands have centres";
}

TEST_F(ScoringTest, TheRegionsOfBothGamesIncludeTheirBounds) {
    EXPECT_TRUE(InAiRegion(1, false, 231, 660));
    EXPECT_FALSE(InAiRegion(1, false, 230, 600));
    EXPECT_FALSE(InAiRegion(4, false, 600, 600));
    EXPECT_TRUE(InAiRegion(5, true, 1900, 1700));
    EXPECT_FALSE(InAiRegion(6, true, 100, 100));
    EXPECT_FALSE(InAiRegion(-1, true, 100, 100));
}


// Each region's rectangle, bounds included: its corners are in, one step
// beyond each side is out.
TEST(RegionRulesTest, EachRectangleHoldsItsBoundsAndNothingBeyond) {
    const struct Case {
        bool rules43;
        int32_t region, x0, y0, x1, y1;
    } kCases[] = {
        {false, 0, 1, 540, 230, 660},    {false, 1, 231, 540, 400, 660},  {false, 2, 1, 451, 400, 539},
        {false, 3, 1, 1, 379, 450},      {true, 0, 1, 175, 550, 800},     {true, 1, 550, 1, 1000, 550},
        {true, 2, 1000, 1, 1900, 450},   {true, 3, 1, 800, 550, 1700},    {true, 4, 550, 490, 1100, 1700},
        {true, 5, 1100, 450, 1900, 1700},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << (c.rules43 ? "1943/44" : "1940/41") << " region " << c.region);
        const int32_t mx = (c.x0 + c.x1) / 2, my = (c.y0 + c.y1) / 2;
        EXPECT_TRUE(InAiRegion(c.region, c.rules43, c.x0, c.y0));
        EXPECT_TRUE(InAiRegion(c.region, c.rules43, c.x1, c.y1));
        EXPECT_TRUE(InAiRegion(c.region, c.rules43, c.x0, c.y1));
        EXPECT_TRUE(InAiRegion(c.region, c.rules43, c.x1, c.y0));
        EXPECT_FALSE(InAiRegion(c.region, c.rules43, c.x0 - 1, my));
        EXPECT_FALSE(InAiRegion(c.region, c.rules43, c.x1 + 1, my));
        EXPECT_FALSE(InAiRegion(c.region, c.rules43, mx, c.y0 - 1));
        EXPECT_FALSE(InAiRegion(c.region, c.rules43, mx, c.y1 + 1));
    }
}

} // namespace
