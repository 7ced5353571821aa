/*
 * Runs UpgradePlaneType on squadrons at airfield 9 that fly type 1, with successors chained from 1
 * to 2 to 3. The tests fill the pools, run the step and read which type each unit ends up with. On
 * day 0, a set-up, a conversion is certain once the pool is large enough. In play it is a daily
 * chance, so those tests repeat the step and count.
 */
#include "game/sim/economy/type_upgrades.h"

#include <cstring>

#include "economy_fixture.h"

class UpgradeTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Type(1, CLASS_FIGHTER).upgradeType = 2;
        Type(2, CLASS_FIGHTER).upgradeType = 3;
        Type(3, CLASS_FIGHTER);
        std::strcpy(gPlaneType[2].name, "Mark II");
        Place(9, LOC_PRIMARY_AIRFIELD, 1, 100, 100);
    }
    static Group& Squadron(int32_t g, uint16_t kind = UNIT_SQUADRON) {
        Group& grp = Unit(g, 1, 1, NAT_BRITISH, 9);
        std::strcpy(grp.name, "No. 1 Sqn");
        grp.kind = kind;
        return grp;
    }
    // Runs the daily step until something converts or the days run out.
    static int32_t DaysUntilConverted(int32_t g, int32_t days) {
        for (int32_t d = 1; d <= days; ++d) {
            UpgradePlaneType();
            if (gGroup[g].planeType != 1) return d;
        }
        return 0;
    }
};

TEST_F(UpgradeTest, ASquadronNeedsFortyInThePool) {
    Squadron(5);
    gPlanePool[2] = 39;
    // One plane short. At one chance in three a day, sixty days would almost surely bring a
    // conversion, so 0 means the pool holds it back.
    EXPECT_EQ(DaysUntilConverted(5, 60), 0);
    gPlanePool[2] = 40;
    int32_t converted = 0;
    for (int32_t run = 0; run < 300; ++run) {
        // Only the unit's type is put back, so the count relies on a conversion leaving pool 2 at
        // 40 for the next run.
        gGroup[5].planeType = 1;
        UpgradePlaneType();
        converted += gGroup[5].planeType == 2;
    }
    // One in three each day.
    EXPECT_GT(converted, 70);
    // About 100 of 300 are expected, and the bounds leave room for chance.
    EXPECT_LT(converted, 130);
}

TEST_F(UpgradeTest, TheSecondUnitOfARunTakesTheNextTypeInTheChain) {
    gDay = 0;
    Squadron(5);
    Squadron(6);
    Squadron(7);
    // 40 planes serve one squadron in a run. Unit 5 takes type 2, unit 6 goes on to type 3, and
    // unit 7 finds both spoken for and stays on type 1.
    gPlanePool[2] = 40;
    gPlanePool[3] = 40;
    UpgradePlaneType();
    EXPECT_EQ(gGroup[5].planeType, 2);
    EXPECT_EQ(gGroup[6].planeType, 3);
    EXPECT_EQ(gGroup[7].planeType, 1);
}

TEST_F(UpgradeTest, SetUpsConvertEveryEligibleUnitAndDetachmentsNever) {
    gDay = 0;
    Squadron(5).typeChosen = 1;
    Squadron(6, UNIT_DETACHMENT);
    // 10000 is above even the 9999 set for detachments, so unit 6 stays because of its kind and
    // not for want of planes.
    gPlanePool[2] = 10000;
    UpgradePlaneType();
    EXPECT_EQ(gGroup[5].planeType, 2);
    EXPECT_EQ(gGroup[6].planeType, 1);
    // In play a unit whose type the player chose waits.
    gDay = 3;
    Squadron(7).typeChosen = 1;
    gPlanePool[2] = 10000;
    EXPECT_EQ(DaysUntilConverted(7, 30), 0);
}

TEST_F(UpgradeTest, AConversionReturnsThePlanesAndTakesTheNewLoadOut) {
    gDay = 0;
    gPlaneType[2].devices[0] = 17;
    gPlaneType[2].loadCounts[0] = 8;
    Squadron(5).specialLoad = 4;
    const int32_t p = PlaneOf(5, PLANE_READY, NewPilot(5));
    gPlanePool[2] = 40;
    UpgradePlaneType();
    // The unit's one plane goes back to the pool of its old type, and its slot is freed.
    EXPECT_EQ(gPlanePool[1], 1);
    EXPECT_EQ(gPlane[p].status, PLANE_FREE);
    EXPECT_EQ(gPlane[p].group, -1);
    EXPECT_EQ(gGroup[5].devices[0], 17);
    EXPECT_EQ(gGroup[5].deviceCounts[0], 8);
    // The old special load does not carry over to the new type.
    EXPECT_EQ(gGroup[5].specialLoad, 0);
}

TEST_F(UpgradeTest, AChainThatLoopsBackEnds) {
    gDay = 0;
    gPlaneType[3].upgradeType = 2; // 1 -> 2 -> 3 -> 2 -> ...
    Squadron(5);
    // No pool is filled and the loop never comes back to type 1, so the walk has to notice the
    // repeat and end by itself.
    UpgradePlaneType();
    EXPECT_EQ(gGroup[5].planeType, 1);
    gPlaneType[2].upgradeType = 2; // a type naming itself ends the chain
    // Enough for a squadron, yet the unit stays on type 1: a type that names itself is not taken
    // even when its planes are there.
    gPlanePool[2] = 100;
    UpgradePlaneType();
    EXPECT_EQ(gGroup[5].planeType, 1);
}

TEST_F(UpgradeTest, FixedRulesOfThe1943Database) {
    Game43(11);
    gDay = 0;
    Type(295, CLASS_FIGHTER).upgradeType = 0;
    Type(341, CLASS_FIGHTER);
    Type(202, CLASS_FIGHTER).upgradeType = 203;
    Type(209, CLASS_FIGHTER);
    Type(203, CLASS_FIGHTER);
    // 203 is in stock too, so the American unit's move to 209 comes from the fixed rule and not
    // from a shortage.
    gPlanePool[341] = gPlanePool[209] = gPlanePool[203] = 1000;
    struct Case {
        int16_t type;
        uint8_t nationality;
        int16_t expected;
    };
    const Case cases[] = {
        {295, NAT_BRITISH, 341}, {295, NAT_AMERICAN, 295}, {202, NAT_AMERICAN, 209}, {202, NAT_BRITISH, 203}};
    for (const Case& c : cases) {
        Group& g = Squadron(5);
        // Squadron always sets type 1 and a British unit, so the row's values go in afterwards.
        g.planeType = c.type;
        g.nationality = c.nationality;
        UpgradePlaneType();
        EXPECT_EQ(gGroup[5].planeType, c.expected) << c.type << " " << int(c.nationality);
    }
}
