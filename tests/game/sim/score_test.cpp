// Points and the victory checks of both games on small fixtures.
#include <gtest/gtest.h>

#include "game/data/locations.h"
#include "game/setup/scenario_import.h"
#include "game/sim/score.h"
#include "tests/game/data/record_fixture.h"
#include "ui/info/end_game.h"

namespace {

// Builds small worlds by hand and checks the totals AddScore leaves in globals, and the verdict
// CheckVictory reaches from them. A test picks the year, campaign length and game, since these
// decide which losses, planes and places count, then adds records and compares points. Group 1
// stands for the attacker (side 0) and group 2 for the defender (side 1). Table tests call SetUp
// again for each row, so a row starts from a cleared world and must set its own year, last day and
// records afterwards.
class ScoreTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        // -1 means undecided. CheckVictory puts 0 here for an attacker's win, 1 for a defender's
        // and 2 for a draw.
        gEndGameResult = -1;
        gMenuMode = 1;
        gClock = 600;
        gYear = 40;
        gMonth = 8;
        // The recount of an empty world finds no industry: a base of 0 leaves
        // the industry term out of the totals.
        std::memset(gScenarioFile, 0, sizeof gScenarioFile);
        // A nonzero first byte marks the file as loaded. At 0 the game would use its own levels
        // and an industry base of 8500, which would bring an industry term into the totals.
        gScenarioFile[0] = 1;
        Block(0, 15, 13, 7, 0);
        std::strcpy(gGroup[1].name, "attacker");
        gGroup[1].side = 0;
        std::strcpy(gGroup[2].name, "defender");
        gGroup[2].side = 1;
    }
    // Parameter block k of the loaded scenario file: industry base 0, the
    // win scores, the loss-ratio limit and the length its short score needs.
    static void Block(int32_t k, int32_t win, int32_t winShort, int32_t lossLimit, int32_t days) {
        // Blocks lie back to back behind the first 8 bytes of the file, so block 0 starts at byte
        // 8 and block 2 at 8 + 2 x kScenarioBlockSize.
        uint8_t* b = gScenarioFile + 8 + kScenarioBlockSize * static_cast<uint32_t>(k);
        // Copying bytes writes a 32-bit value at any offset of the byte array without relying on
        // its alignment.
        auto put = [b](uint32_t offset, int32_t v) { std::memcpy(b + offset, &v, 4); };
        put(SB_INDUSTRY_BASE, 0);
        put(SB_END_CHECK, 1);
        put(SB_WIN_SCORE, win);
        put(SB_WIN_SCORE_SHORT, winShort);
        put(SB_LOSS_RATIO_LIMIT, lossLimit);
        put(SB_CAMPAIGN_DAYS, days);
    }
    // The defender's sector airfield 100 with damage 10 + 5 and factory 101 with damage 4 x 5.
    static void SectorAirfieldAndFactory() {
        Location& sector = Place(100, LOC_PRIMARY_AIRFIELD, 1, 300, 300);
        // The parent decides whether an airfield scores: in these tests 502, 503 and 504 count as
        // sectors and 505 does not.
        sector.parent = 504;
        sector.commDamage = 10;
        sector.serviceDamage = 5;
        Location& factory = Place(101, LOC_FACTORY, 1, 320, 300);
        factory.damage = 4;
        factory.capacity = 5;
    }
    // Planes on hand (ready, with a pilot) for a side's group.
    static void PlanesOnHand(int32_t group, int32_t n) {
        for (int32_t i = 0; i < n; ++i) {
            const int32_t p = AddPlane(5, PLANE_READY, group);
            gPlane[p].planeType = 5;
            gPlane[p].group = static_cast<int16_t>(group);
            // Type and pilot must both be at least 1, or the plane is not counted as on hand;
            // ScanPlanesOnHand spells out the same conditions.
            gPlane[p].pilot = 1;
        }
        RecountPlanes();
    }
};

// Losses of type 250 score for the defender and those of type 12 for the attacker. The weight
// grows with the class and the campaign: four fighters lost give 4 x 1 = 4 in a week of 1940, but
// 4 x 2 = 8 in 28 days of 1941.
TEST_F(ScoreTest, ShortCampaignsScoreTheOtherSidesLossesByClass) {
    struct Case {
        int16_t year, lastDay;
        uint16_t cls;
        int32_t weight;
    } cases[] = {
        {40, 7, CLASS_FIGHTER, 1},       {40, 7, CLASS_NIGHT_FIGHTER, 1}, {40, 7, CLASS_DIVE_BOMBER, 2},
        {40, 7, CLASS_RECON, 2},         {40, 7, CLASS_LEVEL_BOMBER, 3},  {41, 28, CLASS_FIGHTER, 2},
        {41, 28, CLASS_LEVEL_BOMBER, 3}, {40, 28, CLASS_DIVE_BOMBER, 3},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        gPlaneType[250].planeClass = c.cls;
        gTypeLosses[250] = 4;
        gTypeLosses[12] = 3;
        AddScore();
        EXPECT_EQ(gDefenderPoints, 4 * c.weight) << c.year << " " << c.lastDay << " class " << c.cls;
        EXPECT_EQ(gAttackerPoints, 3) << c.year << " " << c.lastDay;
    }
}

TEST_F(ScoreTest, LongCampaignsCountPlanesOnHandAndSectorAirfieldDamage) {
    gLastDay = 79;
    PlanesOnHand(1, 5);
    PlanesOnHand(2, 3);
    Location& sector = Place(100, LOC_PRIMARY_AIRFIELD, 1, 300, 300);
    sector.parent = 503;
    sector.commDamage = 10;
    sector.serviceDamage = 5;
    Place(101, LOC_PRIMARY_AIRFIELD, 1, 320, 300).parent = 505;
    AddScore();
    // Five planes and three times the damage of 10 + 5 make 50. Against the defender's 3 planes
    // the integer ratio is 16.
    EXPECT_EQ(gAttackerPoints, 5 + 15 * 3);
    EXPECT_EQ(gAirfieldDamagePoints, 45);
    EXPECT_EQ(gDefenderPoints, 3);
    EXPECT_EQ(gBestScoreRatio, 50 / 3);
}

// The units' counts are read eight at a time: units at either end of a run, and the last unit,
// count for their sides.
TEST_F(ScoreTest, PlanesOnHandCountForUnitsAnywhereInTheTable) {
    gLastDay = 79;
    // Units 7 and 8 sit on both sides of a boundary between runs of eight, 15 ends the second run,
    // and 1992 and 1999 are the ends of the last one. The totals come to 2 + 4 = 6 and 3 + 1 + 6 =
    // 10.
    const struct {
        int32_t group;
        uint16_t side;
        int32_t planes;
    } kUnits[] = {{7, 0, 2}, {8, 1, 3}, {15, 1, 1}, {1992, 0, 4}, {1999, 1, 6}};
    int32_t attacker = 0, defender = 0;
    for (const auto& u : kUnits) {
        gGroup[u.group].side = u.side;
        PlanesOnHand(u.group, u.planes);
        (u.side == 0 ? attacker : defender) += u.planes;
    }
    AddScore();
    EXPECT_EQ(gAttackerPoints, attacker);
    EXPECT_EQ(gDefenderPoints, defender);
}

TEST_F(ScoreTest, PlaceDamageCountsByGameAndLength) {
    // Sector airfield damage 15 and a factory's 4 x 5; radar and satellite fields never count.
    const struct {
        // The week counts the airfield alone. Twenty days of 1940 add the factory's 20, while in
        // 1941 the same length leaves only the factory's 20 / 20 = 1. At 79 days the airfield
        // counts three times and the factory not at all.
        int32_t year, lastDay, points;
    } cases[] = {{40, 7, 15}, {40, 20, 15 + 20}, {41, 20, 20 / 20}, {40, 79, 15 * 3}, {41, 79, 15 * 3}};
    for (const auto& c : cases) {
        SetUp();
        gYear = c.year;
        gLastDay = c.lastDay;
        SectorAirfieldAndFactory();
        for (const int16_t type : {LOC_RADAR, LOC_SECONDARY_AIRFIELD}) {
            Location& other = Place(102 + type, type, 1, 340, 300);
            other.damage = other.commDamage = other.serviceDamage = 50;
            other.capacity = 5;
        }
        // Damage to the attacker's own factory, 50 x 5 = 250, must stay out of the attacker's
        // points; a count that ignored the side would show it at once.
        Location& enemy = Place(110, LOC_FACTORY, 0, 360, 300);
        enemy.damage = 50;
        enemy.capacity = 5;
        AddScore();
        EXPECT_EQ(gAttackerPoints, c.points) << c.year << " " << c.lastDay;
    }
}

// The places that score follow a capture, a change of type and a change of command as the table changes.
TEST_F(ScoreTest, PlaceDamageFollowsThePlacesAsTheyChange) {
    gYear = 40;
    gLastDay = 20;
    SectorAirfieldAndFactory();
    Location& radar = Place(102, LOC_RADAR, 1, 340, 300);
    radar.damage = 50;
    radar.capacity = 5;
    // The steps build on each other with no SetUp between them, so their order matters: the 250 of
    // the new factory, 50 x 5, stays in every later total. The changes capture nothing, as a plain
    // function pointer requires, and reach the places through gLocation.
    const struct {
        const char* change;
        void (*apply)();
        int32_t points;
    } steps[] = {
        {"as placed", [] {}, 15 + 20},
        {"more damage", [] { gLocation[101].damage = 6; }, 15 + 30},
        {"the factory is captured", [] { gLocation[101].side = 0; }, 15},
        {"the radar becomes a factory", [] { gLocation[102].type = LOC_FACTORY; }, 15 + 250},
        {"the airfield leaves the sectors", [] { gLocation[100].parent = 505; }, 250},
        {"and returns", [] { gLocation[100].parent = 502; }, 15 + 250},
    };
    for (const auto& step : steps) {
        step.apply();
        ForgetLocationLayout(); // as every change of side, type or parent does
        AddScore();
        EXPECT_EQ(gAttackerPoints, step.points) << step.change;
    }
}

TEST_F(ScoreTest, NoDefenderPointsNeverDivide) {
    gLastDay = 79;
    PlanesOnHand(1, 4);
    AddScore();
    EXPECT_EQ(gDefenderPoints, 0);
    EXPECT_EQ(gBestScoreRatio, 0);
    gDay = 5;
    // CheckVictory raises the defender's 0 points to 1, giving a ratio of 4 / 1 = 4. That is
    // within the limit of 7, and day 5 is no multiple of 31, so the game goes on.
    EXPECT_EQ(CheckVictory(), 0);
    EXPECT_EQ(gDefenderPoints, 1) << "the ratio is taken against 1";
}

// Four fighters at weight 1 equal the attacker's 4 points. Equal points decide nothing on day 6;
// only the last day turns them into a draw.
TEST_F(ScoreTest, WeekCampaignWithEqualPointsOnItsLastDayIsADraw) {
    gLastDay = 7;
    gPlaneType[250].planeClass = CLASS_FIGHTER;
    gTypeLosses[250] = 4;
    gTypeLosses[12] = 4;
    gDay = 6;
    EXPECT_EQ(CheckVictory(), 0);
    EXPECT_EQ(gEndGameResult, -1);
    gDay = 7;
    EXPECT_EQ(CheckVictory(), 1);
    EXPECT_EQ(gEndGameResult, 2);
}

// Day 31 is both a monthly check and the last day. The ratio 4 / 1 is below the 5 needed in 1940,
// so the defender wins although the attacker has more points.
TEST_F(ScoreTest, MonthlyCheckGivesTheDefenderA1940MonthBeforeTheLastDayRule) {
    gLastDay = 31;
    PlanesOnHand(1, 4);
    PlanesOnHand(2, 1);
    gDay = 31;
    EXPECT_EQ(CheckVictory(), 1);
    EXPECT_EQ(gEndGameResult, 1);
}

// The ratio 8 / 1 is above the block's limit of 7, which ends a 1940 campaign of this length well
// before its last day.
TEST_F(ScoreTest, AttackerWinsOnTheLossRatioIn1940) {
    gLastDay = 79;
    PlanesOnHand(1, 8);
    PlanesOnHand(2, 1);
    gDay = 10;
    EXPECT_EQ(CheckVictory(), 1);
    EXPECT_EQ(gEndGameResult, 0);
}

TEST_F(ScoreTest, LongCampaignOf1943DefenderWinsOnDay62BelowFour) {
    gYear = 43;
    gGameSelect = 1;
    gScenarioId = 1;
    gLastDay = 700;
    // A winning score of 75 is far out of reach, so only the monthly check can end this game: on
    // day 62, two months in, the total 3 is below 2 x 2 = 4.
    Block(2, 75, 75, 7, 700);
    PlanesOnHand(1, 3);
    PlanesOnHand(2, 1);
    gDay = 61;
    EXPECT_EQ(CheckVictory(), 0);
    gDay = 62;
    EXPECT_EQ(CheckVictory(), 1);
    EXPECT_EQ(gEndGameResult, 1);
}

TEST_F(ScoreTest, ScenarioWithAScoreToWinIsLostOnItsLastDayWithoutIt) {
    gYear = 44;
    gGameSelect = 1;
    gScenarioId = 104;
    gLastDay = 7;
    Block(10, 24, 17, 7, 7);
    // Guards the premise: the points below must fall short of the score to win, or the loss on day
    // 7 would prove nothing.
    ASSERT_GT(GetScoreToWin(), 3);
    PlanesOnHand(1, 2);
    PlanesOnHand(2, 1);
    gDay = 6;
    EXPECT_EQ(CheckVictory(), 0);
    gDay = 7;
    EXPECT_EQ(CheckVictory(), 1);
    EXPECT_EQ(gEndGameResult, 1);
}

TEST_F(ScoreTest, GroundWarScenarioCountsAirfieldsTroopsAndUnits) {
    gYear = 43;
    gGameSelect = 1;
    gScenarioId = 101;
    gMapBounds = {1, 1, 2000, 2000};
    Place(2600, LOC_PRIMARY_AIRFIELD, 0, 700, 1000); // in the airfield region
    Place(2601, LOC_PRIMARY_AIRFIELD, 0, 600, 1000); // outside it
    Place(1600, LOC_TROOPS, 1, 800, 1100).capacity = 30;
    Location& base = Place(200, LOC_PRIMARY_AIRFIELD, 1, 800, 1200);
    // The unit's four ready planes are written straight into its status counts, with no plane
    // records behind them.
    gGroup[2].base = 200;
    for (int32_t i = 0; i < 4; ++i)
        gGroup[2].planesByStatus[PlanesByStatusSlot(PLANE_READY)]++;
    base.serviceDamage = 10;
    gTypeLosses[3] = 2;
    AddScore();
    EXPECT_EQ(gScoreAirfields, 50);
    EXPECT_EQ(gScoreUnits, 4);
    // The industry and troop terms are taken as computed, so these two lines check which terms
    // make up each total, not the size of those two.
    EXPECT_EQ(gAttackerPoints, 2 + gScoreAirfields + gScoreIndustry);
    EXPECT_EQ(gDefenderPoints, gScoreTroops + gScoreUnits);
}

// The on-hand count as a scan of slots 1 up to the plane count reads it.
void ScanPlanesOnHand(int32_t* attacker, int32_t* defender) {
    *attacker = *defender = 0;
    // Both bounds are needed: the count may not lead the scan past the table. The group index is
    // also tested before it is used to look up a side.
    for (uint32_t i = 1; i < gPlaneCount && i < uint32_t(kPlaneSlots); ++i) {
        const Plane& p = gPlane[i];
        if (p.status <= PLANE_MAINTENANCE || p.planeType < 1 || p.pilot < 1 || !IsGroupIndex(p.group))
            continue;
        if (gGroup[p.group].side == 0) ++*attacker;
        if (gGroup[p.group].side == 1) ++*defender;
    }
}

TEST_F(ScoreTest, ThePlanesOnHandFollowEveryChangeOfAPlaneOrOfAUnitsSide) {
    gLastDay = 79;
    // Side 2 belongs to neither total, so planes moved into this group must drop out of both.
    gGroup[3].side = 2;
    PlanesOnHand(1, 6);
    PlanesOnHand(2, 6);
    uint32_t seed = 12345;
    const auto next = [&seed](uint32_t n) {
        // A fixed seed makes a failing step repeatable. The unsigned product wraps by definition,
        // and the upper bits are used because the low bits of such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int32_t step = 0; step < 400; ++step) {
        // Slot 0 and slots past the plane count are written too: neither is counted.
        Plane& p = gPlane[next(16)];
        switch (next(7)) {
        case 0:
            p.status = static_cast<uint8_t>(next(11));
            break;
        case 1:
            p.pilot = static_cast<int32_t>(next(4)) - 1;
            break;
        case 2:
            p.planeType = static_cast<int16_t>(next(3));
            break;
        case 3:
            // Gives -1 to 3, so invalid groups turn up as well as real ones; the pilot draw above
            // likewise runs from -1 to 2.
            p.group = static_cast<int16_t>(next(5)) - 1;
            break;
        case 4:
            gGroup[1 + next(3)].side = static_cast<uint16_t>(next(3));
            break;
        case 5:
            // Copies a whole record, possibly onto itself, so the totals must follow an assignment
            // of the struct as well as writes to single fields.
            p = gPlane[next(16)];
            break;
        default:
            RecountPlanes();
            break;
        }
        AddScore();
        int32_t attacker = 0, defender = 0;
        ScanPlanesOnHand(&attacker, &defender);
        // Stops at the first mismatch, since later steps build on the same records and would only
        // repeat it.
        ASSERT_EQ(gAttackerPoints, attacker) << "step " << step;
        ASSERT_EQ(gDefenderPoints, defender) << "step " << step;
    }
}

} // namespace
