// The 1943/44 successors that depend on the command a unit's base answers
// to, and the bomb load the fighter-bomber command takes with a new type.
#include <cstring>

#include "game/sim/economy/defender_moves.h"
#include "game/sim/economy/type_upgrades.h"
#include "scripted_draws_fixture.h"

// Every unit stands at airfield 9, and the tests vary the command at the top of its chain of
// parents, the date and the unit's own fields. The tests with tables call SetUp again for each
// row, so no conversion or parent link carries over.
class TypeUpgradeCommandTest : public ScriptedEconomyTest {
  protected:
    void SetUp() override {
        ScriptedEconomyTest::SetUp();
        Game43(10);
        gDay = 0; // a set-up: every eligible unit converts, without a draw
        // Squadron builds only the type a unit flies, so successors that the fixed rules pick by
        // number need their records here.
        for (int16_t t : {315, 317, 320, 321, 227, 341})
            Type(t, CLASS_FIGHTER);
        // 1000 is above the need of any kind of unit these tests convert, so the pool never
        // decides a row unless a test lowers it.
        for (int32_t t = 1; t < kPlaneTypeSlots; ++t)
            gPlanePool[t] = 1000;
    }
    // Airfield 9 answers through two places to the command.
    static void UnderCommand(int16_t command) {
        Place(command, LOC_HQ, 0, 50, 50);
        // The chain runs from 9 to 10 to 11 to the command. A rule that looked only at the
        // airfield's own parent would find 10 and miss the command.
        Place(11, LOC_HQ, 0, 60, 60).parent = command;
        Place(10, LOC_HQ, 0, 70, 70).parent = 11;
        Place(9, LOC_PRIMARY_AIRFIELD, 0, 100, 100).parent = 10;
    }
    static Group& Squadron(int32_t g, int16_t type, int16_t successor, uint8_t nationality) {
        // A type with class 0 and speed 0 counts as not yet built. One that a test has already set
        // up is left as it is, except for its successor, which the next line sets in either case.
        if (gPlaneType[type].planeClass == 0 && gPlaneType[type].speed == 0) Type(type, CLASS_FIGHTER);
        gPlaneType[type].upgradeType = successor;
        Group& grp = Unit(g, type, 0, nationality, 9);
        std::strcpy(grp.name, "Unit");
        grp.kind = UNIT_SQUADRON;
        return grp;
    }
};

TEST_F(TypeUpgradeCommandTest, SuccessorsByCommandYearAndNationality) {
    // successor is the flown type's own upgradeType, with 0 for none. Where expected equals type,
    // the unit must not convert.
    struct Case {
        const char* rule;
        int16_t year, month;
        int16_t command;
        int16_t type, successor;
        int32_t group;
        uint8_t nationality;
        int16_t expected;
    };
    // Rows come in near pairs that differ in one condition. Type 60 with successor 320 stays 60
    // under 2500 in January 1944, but converts under 2501, and in October 1943 it converts under
    // 2500 as well. For type 316 of group 1367 two rules apply: under 2502 the command's rule wins
    // with 320, and under 2501 the group's own rule gives 317.
    const Case cases[] = {
        {"320 only under 2501 or 2502 from 1944", 44, 1, 2500, 60, 320, 5, NAT_BRITISH, 60},
        {"321 the same", 44, 1, 2500, 60, 321, 5, NAT_BRITISH, 60},
        {"320 under 2501", 44, 1, 2501, 60, 320, 5, NAT_BRITISH, 320},
        {"320 under 2502", 44, 1, 2502, 60, 320, 5, NAT_BRITISH, 320},
        {"320 anywhere in 1943", 43, 10, 2500, 60, 320, 5, NAT_BRITISH, 320},
        {"216 to 227 only under 2503", 43, 10, 2500, 216, 227, 5, NAT_BRITISH, 216},
        {"216 under 2503", 43, 10, 2503, 216, 227, 5, NAT_BRITISH, 227},
        {"215 to 227 anywhere", 43, 10, 2500, 215, 227, 5, NAT_BRITISH, 227},
        {"312 under 2502 from 1944", 44, 1, 2502, 312, 0, 5, NAT_BRITISH, 320},
        {"314 under 2502", 44, 1, 2502, 314, 0, 5, NAT_BRITISH, 320},
        {"315 under 2502", 44, 1, 2502, 315, 0, 5, NAT_BRITISH, 320},
        {"316 under 2502", 44, 1, 2502, 316, 0, 5, NAT_BRITISH, 320},
        {"313 under 2502", 44, 1, 2502, 313, 0, 5, NAT_BRITISH, 313},
        {"312 under 2502 in 1943", 43, 10, 2502, 312, 0, 5, NAT_BRITISH, 312},
        {"312 under 2501", 44, 1, 2501, 312, 0, 5, NAT_BRITISH, 312},
        {"316 of group 1367 under 2502: the earlier rule", 44, 1, 2502, 316, 0, 1367, NAT_BRITISH, 320},
        {"316 of group 1367 under 2501", 44, 1, 2501, 316, 0, 1367, NAT_BRITISH, 317},
        {"320 of an American unit elsewhere before April 1944", 44, 3, 2500, 320, 0, 5, NAT_AMERICAN, 315},
        {"320 under 2501", 44, 3, 2501, 320, 0, 5, NAT_AMERICAN, 320},
        {"320 under 2502", 44, 3, 2502, 320, 0, 5, NAT_AMERICAN, 320},
        {"320 of a British unit", 44, 3, 2500, 320, 0, 5, NAT_BRITISH, 320},
        {"320 in 1943", 43, 12, 2500, 320, 0, 5, NAT_AMERICAN, 320},
        {"320 keeps its own successor", 44, 5, 2501, 320, 321, 5, NAT_BRITISH, 321},
        {"306 of an American unit under 2501 from 1944", 44, 1, 2501, 306, 0, 5, NAT_AMERICAN, 320},
        {"308 the same", 44, 1, 2501, 308, 0, 5, NAT_AMERICAN, 320},
        {"307", 44, 1, 2501, 307, 0, 5, NAT_AMERICAN, 307},
        {"306 of a British unit", 44, 1, 2501, 306, 0, 5, NAT_BRITISH, 306},
        {"306 under 2502", 44, 1, 2502, 306, 0, 5, NAT_AMERICAN, 306},
        {"306 in 1943", 43, 11, 2501, 306, 0, 5, NAT_AMERICAN, 306},
    };
    for (const Case& c : cases) {
        SetUp();
        // The date comes after SetUp, which sets the month and year of its own game.
        gYear = c.year;
        gMonth = c.month;
        UnderCommand(c.command);
        Squadron(c.group, c.type, c.successor, c.nationality);
        // One run settles a row, because on day 0 no draw is made.
        UpgradePlaneType();
        EXPECT_EQ(gGroup[c.group].planeType, c.expected) << c.rule;
    }
}

// A unit of headquarters 2536 converting to a type with a bomb variant takes
// the bomb load from November 1943, unless the player chose its type.
TEST_F(TypeUpgradeCommandTest, TheFighterBomberCommandTakesTheBombLoad) {
    // hq is the headquarters number held by the unit itself, and chosen goes into typeChosen. load
    // tells whether the bomb load is expected after the conversion.
    struct Case {
        int16_t year, month;
        uint16_t hq;
        bool bombVariant;
        uint8_t chosen;
        bool load;
    };
    const Case cases[] = {
        {43, 11, 2536, true, 0, true},  {43, 10, 2536, true, 0, false}, {44, 2, 2536, true, 0, true},
        {43, 11, 2535, true, 0, false}, {43, 11, 2536, false, 0, false}, {43, 11, 2536, true, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        // The base answers to 2500 in every row, so the load can depend only on the unit's own hq.
        UnderCommand(2500);
        Type(60, CLASS_FIGHTER);
        Type(61, CLASS_FIGHTER);
        Type(62, CLASS_FIGHTER_BOMBER);
        // The variant is linked both ways: 61 names 62 as its next type and 62 names 61 as its
        // previous one.
        if (c.bombVariant) {
            gPlaneType[61].nextType = 62;
            gPlaneType[62].prevType = 61;
        }
        Group& g = Squadron(5, 60, 61, NAT_AMERICAN);
        g.hq = c.hq;
        g.typeChosen = c.chosen;
        gControlMode = 2; // the player's choice holds
        UpgradePlaneType();
        // The unit converts in every row, even where the player chose its type, because on day 0
        // that choice does not stop a conversion. The choice only withholds the bomb load.
        ASSERT_EQ(g.planeType, 61);
        EXPECT_EQ(g.specialLoad, c.load ? kBombSwapLoad : 0)
            << c.year << "/" << c.month << " " << c.hq << " " << c.bombVariant << " " << int(c.chosen);
    }
}

// On 1 November 1943 the groups of command 2536 whose type has a bomb variant
// take the bomb load, unless the player chose their type.
TEST_F(TypeUpgradeCommandTest, TheFighterBombersLoadBombsOnTheFirstOfNovember1943) {
    // consistent tells whether the variant's prevType leads back to the type the unit flies.
    struct Case {
        int16_t dayOfMonth, month;
        uint16_t hq;
        bool consistent;
        uint8_t chosen;
        bool load;
    };
    const Case cases[] = {
        {1, 11, 2536, true, 0, true},  {2, 11, 2536, true, 0, false}, {1, 10, 2536, true, 0, false},
        {1, 11, 2535, true, 0, false}, {1, 11, 2536, false, 0, false}, {1, 11, 2536, true, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        // A day in play, not a set-up; this rule goes by the calendar date.
        gDay = 90;
        gDayOfMonth = c.dayOfMonth;
        gMonth = c.month;
        gLocation[228].side = gLocation[349].side = 1;
        Type(61, CLASS_FIGHTER).nextType = 62;
        // With prevType 60 the link holds in one direction only, and nextType alone must not earn
        // the load.
        Type(62, CLASS_FIGHTER_BOMBER).prevType = c.consistent ? 61 : 60;
        Place(9, LOC_PRIMARY_AIRFIELD, 0, 100, 100);
        Group& g = Unit(5, 61, 0, NAT_AMERICAN, 9);
        std::strcpy(g.name, "Unit");
        g.kind = UNIT_GROUP;
        g.hq = c.hq;
        g.typeChosen = c.chosen;
        // The load comes from FighterAdvance here, without any conversion: the unit goes on flying
        // type 61.
        FighterAdvance();
        EXPECT_EQ(g.specialLoad, c.load ? kBombSwapLoad : 0)
            << c.dayOfMonth << "/" << c.month << " " << c.hq << " " << c.consistent << " " << int(c.chosen);
    }
}

// A chain that leads back to the unit's own type converts nothing: the planes
// stay with the unit and the pool is untouched.
TEST_F(TypeUpgradeCommandTest, AChainBackToTheOwnTypeLeavesTheUnitAlone) {
    // The 1940 game keeps the fixed successors of 1943/44 out of this test.
    gGameSelect = 0;
    gYear = 40;
    UnderCommand(2500);
    // Squadron gives type 1 the successor 2 below, which closes the loop 1 to 2 to 1.
    Type(2, CLASS_FIGHTER).upgradeType = 1;
    Group& g = Squadron(5, 1, 2, NAT_BRITISH);
    // 100 is well above the squadron's need of 40, so the pool would allow a conversion to type 1.
    // Only the match with the unit's present type stops the walk there.
    gPlanePool[1] = 100;
    gPlanePool[2] = 0; // 2 short of the squadron's 40: the walk goes on to 1
    const int32_t p = PlaneOf(5, PLANE_READY);
    UpgradePlaneType();
    EXPECT_EQ(g.planeType, 1);
    // A conversion would free the plane and add it to the pool of its old type, so the plane's
    // status, its group and the pool together show that none took place.
    EXPECT_EQ(gPlane[p].status, PLANE_READY);
    EXPECT_EQ(gPlane[p].group, 5);
    EXPECT_EQ(gPlanePool[1], 100);
}

// A section carrying any navigation aid keeps its type in the 1943/44 game.
TEST_F(TypeUpgradeCommandTest, ASectionWithANavigationAidKeepsItsType) {
    // 0 is a section without an aid; 1 and 7 show that the value of the aid makes no difference.
    for (const uint8_t nav : {0, 1, 7}) {
        SetUp();
        UnderCommand(2500);
        Group& g = Squadron(5, 60, 61, NAT_BRITISH);
        Type(61, CLASS_FIGHTER);
        // This replaces the kind that Squadron set, since the rule is for sections. A section
        // needs 10 planes and the pool holds 1000, so the aid alone decides.
        g.kind = UNIT_SECTION;
        g.navDevice = nav;
        UpgradePlaneType();
        EXPECT_EQ(g.planeType, nav > 0 ? 60 : 61) << int(nav);
    }
}
