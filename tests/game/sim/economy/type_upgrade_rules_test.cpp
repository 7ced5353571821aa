// Unit conversions: the pool a unit of each kind needs, the daily chance, and
// the fixed successors of the 1943/44 database.
#include "game/sim/economy/type_upgrades.h"

#include <cstring>

#include "scripted_draws_fixture.h"

// Each row clears the tables and builds its types, airfield and unit anew through Unit1, so a
// conversion in one row cannot affect the next. Tests about pools and fixed rules use day 0, where
// no draw is made; tests about the chance and the player's choice use a day in play with a
// scripted draw.
class TypeUpgradeRulesTest : public ScriptedEconomyTest {
  protected:
    // A unit of type `from` whose successor is `to`, at airfield 9.
    static Group& Unit1(int32_t g, int16_t from, int16_t to, uint16_t kind, uint8_t nationality = NAT_BRITISH) {
        Type(from, CLASS_FIGHTER).upgradeType = to;
        // A successor of 0 means none, so there is nothing to build. A type that already has a
        // class or a speed is kept as the test set it up.
        if (to > 0 && gPlaneType[to].planeClass == 0 && gPlaneType[to].speed == 0) Type(to, CLASS_FIGHTER);
        // The airfield is placed only if it is not there yet.
        if (gLocation[9].type != LOC_PRIMARY_AIRFIELD) Place(9, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
        Group& grp = Unit(g, from, 1, nationality, 9);
        std::strcpy(grp.name, "Unit");
        grp.kind = kind;
        return grp;
    }
};

// Pool needed by unit kind: gruppe 60, staffel 20, schwarm 10, wing 100,
// group 75, squadron 40, flight 15, section 10, detachment 9999.
TEST_F(TypeUpgradeRulesTest, AUnitConvertsOnceThePoolReachesItsKindsNeed) {
    struct Case {
        uint16_t kind;
        int32_t need;
    };
    const Case cases[] = {{UNIT_GRUPPE, 60}, {UNIT_STAFFEL, 20}, {UNIT_SCHWARM, 10},
                          {UNIT_WING, 100},  {UNIT_GROUP, 75},   {UNIT_SQUADRON, 40},
                          {UNIT_FLIGHT, 15}, {UNIT_SECTION, 10}, {UNIT_DETACHMENT, 9999}};
    for (const Case& c : cases) {
        // Each kind is tried one plane short and at its exact need: a gruppe stays on type 1 with
        // 59 in the pool and converts with 60.
        for (int32_t pool : {c.need - 1, c.need}) {
            if (c.kind == UNIT_DETACHMENT && pool == c.need) continue; // never in practice
            ClearEconomyTables();
            gDay = 0; // a set-up converts without a draw
            Unit1(5, 1, 2, c.kind);
            gPlanePool[2] = pool;
            UpgradePlaneType();
            EXPECT_EQ(gGroup[5].planeType, pool >= c.need ? 2 : 1) << "kind " << c.kind << " pool " << pool;
        }
    }
}

// In play a unit converts with chance 33 in 99.
TEST_F(TypeUpgradeRulesTest, InPlayAUnitConvertsWhenADrawBelow99IsBelow33) {
    // draw is the scripted result and type is what the unit must fly afterwards.
    struct Case {
        uint32_t draw;
        int16_t type;
    };
    // 32 and 33 lie on either side of the limit, 0 and 98 at the ends of the range.
    const Case cases[] = {{0, 2}, {32, 2}, {33, 1}, {98, 1}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        // Any day but 0 counts as play, where the draw is made.
        gDay = 4;
        Unit1(5, 1, 2, UNIT_SQUADRON);
        // Exactly a squadron's need, so the pool is passed and the draw alone decides.
        gPlanePool[2] = 40;
        Script({c.draw});
        UpgradePlaneType();
        EXPECT_EQ(gGroup[5].planeType, c.type) << c.draw;
        // A single draw shows that nothing else used the generator, and the check has to hold
        // before the first log entry is read.
        ASSERT_EQ(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 99u);
    }
}

// A unit whose type the player chose waits, unless its side is the computer's.
TEST_F(TypeUpgradeRulesTest, APlayersChoiceHoldsOnlyOnTheHumanSide) {
    struct Case {
        int16_t controlMode;
        uint16_t side;
        int16_t type;
    };
    // Mode 0 gives side 0 to the computer, mode 1 gives it side 1 and mode 3 gives it both; in
    // mode 2 side 1 is the player's. The unit converts to 2 where its side is the computer's and
    // otherwise stays on 1.
    const Case cases[] = {{2, 1, 1}, {1, 1, 2}, {1, 0, 1}, {0, 0, 2}, {0, 1, 1}, {3, 1, 2}, {3, 0, 2}};
    for (const Case& c : cases) {
        ClearEconomyTables();
        // On day 0 the player's choice would be passed over, so the test needs a day in play.
        gDay = 4;
        gControlMode = c.controlMode;
        Group& g = Unit1(5, 1, 2, UNIT_SQUADRON);
        g.side = c.side;
        g.typeChosen = 1;
        gPlanePool[2] = 40;
        // 0 is a draw that converts, so a unit that stays on type 1 is held by the choice and not
        // by chance.
        Script({0});
        UpgradePlaneType();
        EXPECT_EQ(gGroup[5].planeType, c.type) << c.controlMode << " side " << c.side;
    }
}

// A unit still on its way (arrival delay 1 or more) does not convert.
TEST_F(TypeUpgradeRulesTest, AUnitNotYetArrivedWaits) {
    for (uint16_t delay : {0, 1}) {
        ClearEconomyTables();
        // Even a set-up, which converts without a draw, must leave a unit that has yet to arrive.
        gDay = 0;
        Unit1(5, 1, 2, UNIT_SQUADRON).arrivalDelay = delay;
        gPlanePool[2] = 40;
        UpgradePlaneType();
        EXPECT_EQ(gGroup[5].planeType, delay == 0 ? 2 : 1) << delay;
    }
}

// The fixed rules of the 1943/44 game for particular types and units.
TEST_F(TypeUpgradeRulesTest, FixedSuccessorsOfThe1943Game) {
    // successor is the type's own next type, with 0 for none, so a conversion in such a row can
    // come only from a fixed rule. pool8 and pool176 fill the two pools that some of those rules
    // test.
    struct Case {
        const char* rule;
        int16_t year, month;
        int16_t type, successor;
        int32_t group;
        uint16_t kind;
        uint8_t nationality, navDevice;
        int32_t pool8, pool176;
        int16_t expected;
    };
    // The limits are strict: with 501 in pool 8 type 71 becomes 8, with 500 it stays. The
    // neighbouring types 70 and 86 mark the ends of the ranges. Type 202 has 203 as its own
    // successor, which a British unit takes, while an American one gets 209 although 203 is in
    // stock. Groups 1367 and 1513 are picked out by number, so 1368 with the same type stays on
    // 316.
    const Case cases[] = {
        {"pool 8 above 500 for 71..80", 43, 10, 71, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 501, 0, 8},
        {"pool 8 of 500", 43, 10, 71, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 500, 0, 71},
        {"type 80", 43, 10, 80, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 501, 0, 8},
        {"type 70", 43, 10, 70, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 501, 0, 70},
        {"pool 176 above 100 for 81..85", 43, 10, 81, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 101, 176},
        {"pool 176 of 100", 43, 10, 85, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 100, 85},
        {"type 85", 43, 10, 85, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 101, 176},
        {"type 86", 43, 10, 86, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 101, 86},
        {"131..135 wait for 1944", 43, 10, 60, 131, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 60},
        {"135 in 1943", 43, 10, 60, 135, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 60},
        {"131 in 1944", 44, 1, 60, 131, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 131},
        {"130 in 1943", 43, 10, 60, 130, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 130},
        {"136 in 1943", 43, 10, 60, 136, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 136},
        {"a section with a navigation aid", 43, 10, 60, 61, 5, UNIT_SECTION, NAT_BRITISH, 3, 0, 0, 60},
        {"a section without", 43, 10, 60, 61, 5, UNIT_SECTION, NAT_BRITISH, 0, 0, 0, 61},
        {"295 not American", 43, 10, 295, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 341},
        {"296 not American", 43, 10, 296, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 341},
        {"325 American", 43, 10, 325, 0, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 320},
        {"333 American", 43, 10, 333, 0, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 320},
        {"331 American", 43, 10, 331, 0, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 331},
        {"330 British", 43, 10, 330, 0, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 330},
        {"202 American", 43, 10, 202, 203, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 209},
        {"202 British", 43, 10, 202, 203, 5, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 203},
        {"316 of group 1367", 43, 10, 316, 0, 1367, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 317},
        {"316 of group 1513", 43, 10, 316, 0, 1513, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 317},
        {"316 of group 1368", 43, 10, 316, 0, 1368, UNIT_SQUADRON, NAT_BRITISH, 0, 0, 0, 316},
        {"320 in 1944 before April", 44, 3, 320, 0, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 315},
        {"320 in April 1944", 44, 4, 320, 0, 5, UNIT_SQUADRON, NAT_AMERICAN, 0, 0, 0, 320},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        Game43(c.month);
        // Set after Game43, which is given only the month, so that rows for 1944 keep their year.
        gYear = c.year;
        gDay = 0;
        // The fixed rules name their successors by number, and Unit1 builds only the two types of
        // the row, so the other records are made here.
        for (int16_t t : {8, 176, 131, 135, 130, 136, 61, 341, 320, 315, 209, 203, 317})
            Type(t, CLASS_FIGHTER);
        Group& g = Unit1(c.group, c.type, c.successor, c.kind, c.nationality);
        g.navDevice = c.navDevice;
        // Every pool is well filled, so a unit that stays is stopped by a rule and not by a
        // shortage.
        for (int32_t t = 1; t < kPlaneTypeSlots; ++t)
            gPlanePool[t] = 1000;
        // These two come after the loop, which would otherwise overwrite them with 1000.
        gPlanePool[8] = c.pool8;
        gPlanePool[176] = c.pool176;
        UpgradePlaneType();
        EXPECT_EQ(gGroup[c.group].planeType, c.expected) << c.rule;
    }
}
