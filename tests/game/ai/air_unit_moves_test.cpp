/*
 * Builds small worlds of headquarters, fields and air groups, runs a daily rule of the computer
 * player on them, and checks where the groups stand or how they are alerted. A group's place is
 * kept twice, in its own base and in the field's groupCount, so several tests check both. Many
 * outcomes depend on index order, so the numbers given to groups and fields are part of the setup.
 * On this map a larger y lies further south.
 */
#include "game/ai/air_unit_moves.h"

#include <vector>

#include "ai_fixture.h"
#include "game/ai/alert_setting.h"

namespace {

constexpr int16_t kFighter = 1, kNightFighter = 2, kBomber = 201;

class AirUnitMovesTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        Type(kFighter, CLASS_FIGHTER);
        Type(kNightFighter, CLASS_NIGHT_FIGHTER);
        Type(kBomber, CLASS_LEVEL_BOMBER);
    }
};

TEST_F(AirUnitMovesTest, StrengthMarkFallsWithTheSeason) {
    // The pairs 8/20 and 8/21, and 9/10 and 9/11, stand on both sides of a step, so a limit that
    // is off by one day fails.
    struct Case {
        int16_t month, day;
        int32_t mark;
    } const cases[] = {{7, 30, 12}, {8, 20, 12}, {8, 21, 10}, {8, 25, 10},
                       {9, 10, 9},  {9, 11, 8},  {10, 1, 7},  {12, 31, 7}};
    for (const Case& c : cases) {
        gMonth = c.month;
        gDayOfMonth = c.day;
        EXPECT_EQ(DefenderStrengthMark(), c.mark) << c.month << "/" << c.day;
    }
}

// Sector 503 in the south holds more fighter groups than any cap it can draw
// (12..15); sector 504 holds few. Four quiet fields lie in the north under 505.
class DefenderMovesTest : public AirUnitMovesTest {
  protected:
    void SetUp() override {
        AirUnitMovesTest::SetUp();
        // Fields from 40 up are the northern ones; the tests tell by the base number alone whether
        // a group has changed sides.
        HQ(503, 1, 300, 650);
        HQ(504, 1, 200, 650);
        HQ(505, 1, 300, 300);
        for (int32_t f = 0; f < 8; ++f)
            Site(10 + f, LOC_PRIMARY_AIRFIELD, 1, static_cast<int16_t>(300 + f), 600, 503);
        Site(30, LOC_PRIMARY_AIRFIELD, 1, 200, 600, 504);
        for (int32_t f = 0; f < 4; ++f)
            Site(40 + f, LOC_SECONDARY_AIRFIELD, 1, static_cast<int16_t>(300 + f), 400, 505);
        gMonth = 8;
        gDayOfMonth = 25; // mark 10: worn below 8 ready and maintenance planes
    }
};

TEST_F(DefenderMovesTest, AtMostSixWornGroupsGoNorth) {
    // 30 fighter groups under 503, twice any cap; twenty of them worn (7 ready), the rest at 8.
    for (int32_t g = 0; g < 30; ++g)
        Squadron(100 + g, kFighter, 1, static_cast<int16_t>(10 + g % 8), g < 20 ? 7 : 8);
    Squadron(200, kFighter, 1, 30, 3); // worn, but its sector is under its cap
    AIMoveAirUnits();
    int32_t north = 0;
    for (int32_t g = 0; g < 30; ++g) {
        const Group& grp = gGroup[100 + g];
        if (grp.base >= 40) {
            ++north;
            EXPECT_LT(g, 6) << "the first worn groups by index move";
            EXPECT_EQ(grp.hq, 505);
        }
    }
    EXPECT_EQ(north, 6);
    // The six spread two to a field, filling 40 to 42 and leaving 43 empty. Field 10 began with
    // groups 100, 108, 116 and 124 and lost just the first, hence 3.
    for (int32_t f = 0; f < 3; ++f)
        EXPECT_EQ(gLocation[40 + f].groupCount, 2) << f;
    EXPECT_EQ(gLocation[43].groupCount, 0);
    EXPECT_EQ(gLocation[10].groupCount, 3);
    EXPECT_EQ(gGroup[200].base, 30);
    // The tallies by class must follow the moves: 30 - 6 = 24 stay under 503, and 505 gains 6.
    EXPECT_EQ(gLocation[503].groupsByClass[0], 24);
    EXPECT_EQ(gLocation[505].groupsByClass[0], 6);
}

TEST_F(DefenderMovesTest, FitGroupsGoSouthToUndamagedFieldsOnly) {
    // The north holds the crowded sector this time: 505 over any cap.
    for (int32_t g = 0; g < 12; ++g)
        Squadron(100 + g, kFighter, 1, static_cast<int16_t>(40 + g % 4), 20);
    for (int32_t f = 0; f < 8; ++f)
        gLocation[10 + f].serviceDamage = f < 2 ? 40 : 0;
    // Lies as far south as the other fields, but under 506, which must get no group.
    Site(20, LOC_PRIMARY_AIRFIELD, 1, 320, 600, 506);
    AIMoveAirUnits();
    int32_t south = 0;
    for (int32_t g = 0; g < 12; ++g) {
        const int16_t b = gGroup[100 + g].base;
        if (b >= 40) continue;
        ++south;
        EXPECT_GE(b, 12) << "never to a damaged field";
        EXPECT_NE(b, 20) << "never under 506";
        EXPECT_EQ(gGroup[100 + g].hq, 503);
    }
    // This test does not script the draws, so it sets bounds instead of an exact number.
    EXPECT_GT(south, 0);
    for (int32_t f = 0; f < 8; ++f)
        EXPECT_LE(gLocation[10 + f].groupCount, 2);
}

TEST_F(DefenderMovesTest, HumanDefenderAndNightFightersStay) {
    // With 2 ready planes all thirty are worn, so strength is no reason to stay. Group 100 is the
    // one night fighter and must not move even when the computer defends; 101 is then the first to
    // go.
    for (int32_t g = 0; g < 30; ++g)
        Squadron(100 + g, g == 0 ? kNightFighter : kFighter, 1, static_cast<int16_t>(10 + g % 8), 2);
    gControlMode = 0;
    AIMoveAirUnits();
    for (int32_t g = 0; g < 30; ++g)
        EXPECT_LT(gGroup[100 + g].base, 40);
    gControlMode = 3;
    AIMoveAirUnits();
    EXPECT_EQ(gGroup[100].base, 10);
    EXPECT_GE(gGroup[101].base, 40);
}

TEST_F(AirUnitMovesTest, WornGruppenFallBackWithinTheirFleet) {
    gControlMode = 0;
    HQ(2502, 0, 800, 500); // fleet 2
    HQ(2501, 0, 900, 500); // fleet 0
    for (int32_t f = 0; f < 4; ++f)
        Site(2600 + f, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(400 + f), 400, 2502); // forward
    Site(2610, LOC_PRIMARY_AIRFIELD, 0, 700, 600, 2501);                                   // rear, fleet 0
    Site(2611, LOC_SECONDARY_AIRFIELD, 0, 700, 610, 2502);
    Site(2612, LOC_PRIMARY_AIRFIELD, 0, 700, 620, 2502);
    Site(2613, LOC_PRIMARY_AIRFIELD, 0, 700, 630, 2502);
    for (int32_t g = 0; g < 4; ++g)
        Squadron(300 + g, kBomber, 0, static_cast<int16_t>(2600 + g), 10);
    // Field 2610 comes first by index but belongs to fleet 0, so the first two groups take 2611
    // and 2612. Field 2613 stays free, which shows that the third group is held back by the daily
    // limit and not by want of room.
    AIMoveLuftwaffeUnits();
    EXPECT_EQ(gGroup[300].base, 2611);
    EXPECT_EQ(gGroup[301].base, 2612);
    EXPECT_EQ(gGroup[302].base, 2602) << "two move back a day";
    EXPECT_EQ(gGroup[300].hq, 0) << "the command stays";
    EXPECT_EQ(gLocation[2610].groupCount, 0);
    EXPECT_EQ(gLocation[2611].groupCount, 1);
    EXPECT_EQ(gLocation[2600].groupCount, 0);
}

TEST_F(AirUnitMovesTest, AttackerMovesOnlyUnderComputerAttackerBefore1943) {
    HQ(2502, 0, 800, 500);
    Site(2600, LOC_PRIMARY_AIRFIELD, 0, 400, 400, 2502);
    Site(2611, LOC_PRIMARY_AIRFIELD, 0, 700, 610, 2502);
    Squadron(300, kBomber, 0, 2600, 3);
    // The one group is tried three times: the control mode stops the first call, the year 43 stops
    // the second, and the third, with both in order, moves it.
    gControlMode = 1;
    AIMoveLuftwaffeUnits();
    EXPECT_EQ(gGroup[300].base, 2600);
    gControlMode = 0;
    gYear = 43;
    AIMoveLuftwaffeUnits();
    EXPECT_EQ(gGroup[300].base, 2600);
    gYear = 41;
    AIMoveLuftwaffeUnits();
    EXPECT_EQ(gGroup[300].base, 2611);
}

TEST_F(AirUnitMovesTest, FleetsOfTheCommands) {
    // Fleet 0 is a real answer, so a number outside the commands gives -1.
    EXPECT_EQ(FleetOfCommand(2507), 2);
    EXPECT_EQ(FleetOfCommand(2510), 1);
    EXPECT_EQ(FleetOfCommand(2514), 3);
    EXPECT_EQ(FleetOfCommand(2515), 0);
    EXPECT_EQ(FleetOfCommand(2516), -1);
    EXPECT_EQ(FleetOfCommand(-1), -1);
}

class GarrisonTest : public AirUnitMovesTest {
  protected:
    void SetUp() override {
        AirUnitMovesTest::SetUp();
        // The first six are garrisons, 300 and 301 ordinary fields. All lie at one point, so
        // distance cannot decide a choice.
        for (int16_t b : {8, 152, 156, 159, 87, 161, 300, 301})
            Site(b, LOC_PRIMARY_AIRFIELD, 1, 300, 400, 505);
    }
};

TEST_F(GarrisonTest, OneNightFighterGoesToTheFirstEmptyGarrison) {
    Squadron(10, kNightFighter, 1, 152, 10); // the only one at its garrison: stays
    Squadron(11, kFighter, 1, 300, 10);
    // A base of -1 is no index into the places and must be passed over.
    Squadron(12, kNightFighter, 1, -1, 10); // not arrived yet
    Squadron(13, kNightFighter, 1, 300, 10);
    Squadron(14, kNightFighter, 1, 301, 10);
    AIGarrisonBases();
    EXPECT_EQ(gGroup[10].base, 152);
    EXPECT_EQ(gGroup[12].base, -1);
    EXPECT_EQ(gGroup[13].base, 8);
    EXPECT_EQ(gGroup[14].base, 301) << "one move a day";
    EXPECT_EQ(CountNightFighterGroups(8), 1);
    EXPECT_EQ(gLocation[8].groupCount, 1);
    EXPECT_EQ(gLocation[300].groupCount, 1);
}

TEST_F(GarrisonTest, ASecondNightFighterLeavesAGarrisonThatHasTwo) {
    Squadron(10, kNightFighter, 1, 152, 10);
    Squadron(11, kNightFighter, 1, 152, 10);
    AIGarrisonBases();
    // A garrison with two can spare one. The lower index goes, to the empty garrison 8, and the
    // other keeps 152 covered.
    EXPECT_EQ(gGroup[10].base, 8);
    EXPECT_EQ(gGroup[11].base, 152);
}

TEST_F(GarrisonTest, FullGarrisonsAreLeftAlone) {
    int32_t g = 10;
    for (int16_t b : {8, 152, 156, 159, 87, 161})
        Squadron(g++, kNightFighter, 1, b, 10);
    // The loop used 10 to 15, so g is 16 here: a spare night fighter with no empty garrison to go
    // to.
    Squadron(g, kNightFighter, 1, 300, 10);
    AIGarrisonBases();
    EXPECT_EQ(gGroup[g].base, 300);
    EXPECT_TRUE(IsGarrisonBase(87));
    EXPECT_FALSE(IsGarrisonBase(300));
}

class AlertTest : public AirUnitMovesTest {
  protected:
    void SetUp() override {
        AirUnitMovesTest::SetUp();
        for (int16_t hq : {502, 503, 504, 505})
            HQ(hq, 1, 300, 700);
        Site(10, LOC_PRIMARY_AIRFIELD, 1, 300, 650, 503);
        Site(11, LOC_PRIMARY_AIRFIELD, 1, 300, 500, 503); // too far north for 503
        // The same y of 500 that is too far north for 503 fits 504, so the limits belong to the
        // sector.
        Site(12, LOC_PRIMARY_AIRFIELD, 1, 300, 500, 504);
        Site(13, LOC_SECONDARY_AIRFIELD, 1, 300, 650, 502);
        Site(14, LOC_PRIMARY_AIRFIELD, 1, 100, 650, 505); // too far west
        HQ(2502, 0, 900, 600);
        Site(2600, LOC_PRIMARY_AIRFIELD, 0, 900, 650, 2502);
    }
};

TEST_F(AlertTest, OneFighterGroupPerSectorStandsAtFiveMinutes) {
    Squadron(20, kFighter, 1, 11);            // 503, wrong place
    Squadron(21, kFighter, 1, 10, 10, 0, 50); // 503, morale too low
    Squadron(22, kFighter, 1, 10);            // 503: alert
    Squadron(23, kFighter, 1, 10);            // 503 already has its group
    Squadron(24, kNightFighter, 1, 12);       // 504, not a fighter
    Squadron(25, kFighter, 1, 12);            // 504: alert
    Squadron(26, kFighter, 1, 13);            // 502 on a secondary field
    Squadron(27, kFighter, 1, 14);            // 505 west of x 150
    Squadron(28, kBomber, 0, 2600);           // the attacker's
    // 5 is neither outcome, so both the 4 of an alerted group and the 2 of the others prove that
    // the rule wrote the field.
    for (Group& g : gGroup)
        g.alertType = 5;
    AISetSectorAlerts();
    int32_t onAlert = 0;
    // Runs over all slots: unused ones and the attacker's group 28 are set to 2 as well.
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const bool alert = g == 22 || g == 25;
        EXPECT_EQ(gGroup[g].alertType, alert ? 4 : 2) << g;
        EXPECT_EQ(gGroup[g].alertFlag, alert ? 1 : 0) << g;
        onAlert += gGroup[g].alertFlag;
    }
    EXPECT_EQ(onAlert, 2);
}

TEST_F(AlertTest, The1943RulesTestPlaceAndMoraleOnly) {
    HQ(508, 1, 500, 200);
    Site(15, LOC_PRIMARY_AIRFIELD, 1, 500, 250, 508);
    Site(16, LOC_PRIMARY_AIRFIELD, 1, 650, 250, 508);
    Squadron(30, kNightFighter, 1, 16); // 508 east of x 600
    // Morale 59 is just too low; group 32 has the default 60 and passes.
    Squadron(31, kNightFighter, 1, 15, 10, 0, 59);
    Squadron(32, kNightFighter, 1, 15); // any class
    AISetAlert43();
    EXPECT_EQ(gGroup[30].alertType, 2);
    EXPECT_EQ(gGroup[31].alertType, 2);
    EXPECT_EQ(gGroup[32].alertType, 4);
    EXPECT_EQ(gGroup[32].alertFlag, 1);
}

TEST_F(AlertTest, AHumanDefenderSetsItsOwnAlerts) {
    Squadron(22, kFighter, 1, 10);
    gGroup[22].alertType = 5;
    gControlMode = 0;
    AISetSectorAlerts();
    // Still 5, so a human defender's groups are not even set back to 2.
    EXPECT_EQ(gGroup[22].alertType, 5);
}

// At most twelve fit groups go south in a day. Twenty fit groups (20 ready)
// crowd the north, far over its cap, and the south has room for eighteen;
// every draw 0, so each group is strong and each southern field takes it.
TEST_F(DefenderMovesTest, AtMostTwelveFitGroupsGoSouth) {
    // Five groups stand on each of the four northern fields. Nine southern fields, 10 to 17 and
    // 30, with two groups each make the eighteen places, so neither supply nor room is what stops
    // the moves at twelve.
    for (int32_t g = 0; g < 20; ++g)
        Squadron(100 + g, kFighter, 1, static_cast<int16_t>(40 + g % 4), 20);
    static const std::vector<uint32_t> zeros(4000, 0);
    gRandom.ScriptDraws(zeros.data(), static_cast<int32_t>(zeros.size()));
    AIMoveAirUnits();
    // Ends the script so that later draws do not come from the zeros.
    gRandom.ScriptDraws(nullptr, 0);
    int32_t south = 0;
    for (int32_t g = 0; g < 20; ++g)
        south += gGroup[100 + g].base < 40 ? 1 : 0;
    EXPECT_EQ(south, 12);
}

} // namespace

