/*
 * Plays the defender's daily fighter moves on a small map of one headquarters, two fields and one
 * enemy airfield, then checks the parts around them: nearest-enemy distances, the filling of new
 * commands and a dated re-equipment. Distances come from an index of places sorted by x, so a test
 * that adds or shifts places calls RebuildLocationIndex before it measures or moves anything. The
 * last test holds the distances gathered for a whole pass against the one-by-one index scan, which
 * must agree.
 */
#include "game/sim/economy/defender_moves.h"

#include <cstring>
#include <random>

#include "economy_fixture.h"

class MovesTest : public EconomyTest {
  protected:
    // Day of month 12 gives a forward distance of 50 plus a draw below 50, so 50 to 99. Field 21,
    // 200 from the enemy, therefore qualifies as a forward field whatever is drawn, and these
    // tests need no scripted draws.
    void SetUp() override {
        EconomyTest::SetUp();
        Game43(10);
        Type(30, CLASS_FIGHTER).maneuver = 40;
        Place(503, LOC_HQ, 1, 500, 700).parent = 503;
        gHQDoctrine[503].computerControl = 1;
        Place(2600, LOC_PRIMARY_AIRFIELD, 0, 500, 100); // the enemy, 500 and 200 away
        Field(20, 500, 600);                            // the home field B
        Field(21, 500, 300);                            // an empty field C nearer the enemy
    }
    static Location& Field(int32_t i, int16_t x, int16_t y, int16_t parent = 503) {
        Location& l = Place(i, LOC_PRIMARY_AIRFIELD, 1, x, y);
        l.parent = parent;
        return l;
    }
    // The base's groupCount is raised by hand, because a field must count as empty before a group
    // may go forward to it.
    static Group& Fighters(int32_t g, int32_t base, uint8_t ready) {
        Group& grp = Unit(g, 30, 1, NAT_GERMAN, static_cast<int16_t>(base));
        std::strcpy(grp.name, "I./JG 1");
        grp.kind = UNIT_GRUPPE;
        *PlanesByStatusRef(grp, PLANE_READY) = ready;
        ++gLocation[base].groupCount;
        return grp;
    }
};

TEST_F(MovesTest, AGruppeGoesForwardWithMoreThanSixteenReady) {
    for (uint8_t ready : {16, 17}) {
        // The second round sets up the same two groups again, and Fighters adds to the counts, so
        // they have to start from zero.
        gLocation[20].groupCount = gLocation[21].groupCount = 0;
        Fighters(5, 20, ready);
        // Five ready is below the Gruppe's pull-back limit of 8, but the home field lies 500 out,
        // beyond the rear distance of at most 299, and field 21 is a forward field.
        Fighters(6, 20, 5); // too weak to go, and nowhere to pull back to
        RebuildLocationIndex();
        DefenderMoveGroups();
        EXPECT_EQ(gGroup[5].base, ready == 17 ? 21 : 20) << int(ready);
        EXPECT_EQ(gGroup[6].base, 20);
        EXPECT_EQ(gLocation[20].groupCount, ready == 17 ? 1 : 2);
        EXPECT_EQ(gLocation[21].groupCount, ready == 17 ? 1 : 0);
    }
}

// A pass keeps the distances it finds; the next pass finds them afresh.
TEST_F(MovesTest, EachPassReadsTheDistancesAsThePlacesStandThen) {
    Fighters(5, 20, 17);
    Fighters(6, 20, 5);
    RebuildLocationIndex();
    DefenderMoveGroups();
    ASSERT_EQ(gGroup[5].base, 21);
    // Group 5 returns home so that the second pass could send it forward again. Field 21 is now 10
    // from the enemy, under the smallest forward distance of 50; had the pass reused the old 200,
    // the group would have moved.
    MoveGroupToBase(5, 20);
    gLocation[2600].y = gLocationPos[2600].y = 310; // the enemy now beside field C
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(21), 10);
    DefenderMoveGroups();
    EXPECT_EQ(gGroup[5].base, 20) << "a field this near the enemy is no forward field";
}

TEST_F(MovesTest, NothingMovesIn1940OrUnderAHumanHeadquarters) {
    Fighters(5, 20, 30);
    Fighters(6, 20, 5);
    RebuildLocationIndex();
    // With 30 ready, group 5 would go forward under the fixture's settings, so each run tests one
    // bar alone: first the year 41, then, back in 43, a headquarters the computer does not run.
    gYear = 41;
    DefenderMoveGroups();
    EXPECT_EQ(gGroup[5].base, 20);
    gYear = 43;
    gHQDoctrine[503].computerControl = 0;
    DefenderMoveGroups();
    EXPECT_EQ(gGroup[5].base, 20);
}

TEST_F(MovesTest, DistancesSearchTheSortedIndexWithin750) {
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 500);
    EXPECT_EQ(NearestDefenderDistance(2600), 200);
    // This place is 900 east of field 20, outside the search. Once 2600 changes sides below, it is
    // the only attacker left, and the answer is 9999, meaning none found, instead of 900.
    Place(30, LOC_AREA, 0, 1400, 600);
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 500);
    gLocation[2600].side = 1;
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 9999);
}

TEST_F(MovesTest, DistancesLeaveOutPlacesOffTheMapAndRoundTheNearest) {
    Place(2601, LOC_AREA, 0, 0, 590);   // off the map, beside the field
    Place(2602, LOC_AREA, 0, 503, -4);  // off the map too
    Place(2603, LOC_AREA, 0, 651, 451); // 212.13 away: rounds down, nearer than 2600
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 212);
    // The two cases together pin rounding to the nearest: always rounding up would have given 213
    // before, and cutting off the fraction would give 213 now.
    gLocation[2603].x = 653; // 213.57 away: rounds up
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 214);
    gLocation[20].x = 0;
    RebuildLocationIndex();
    EXPECT_EQ(NearestAttackerDistance(20), 9999) << "a place off the map is near nothing";
}

TEST_F(MovesTest, NewCommandsShareTheirFieldsOutInTurn) {
    Place(3000, LOC_PRIMARY_AIRFIELD, 0, 800, 1000); // the groups' old base in the south
    Type(257, CLASS_LEVEL_BOMBER);
    // Ten groups go to seven fields in two ways. Command 2532 deals them out singly, so the eighth
    // group starts again at the first field; 2520 puts three on a field before going on, so the
    // tenth lands on the fourth field.
    for (int32_t command : {2532, 2520}) {
        std::memset(gGroup, 0, sizeof gGroup);
        Place(command, LOC_HQ, 0, 900, 1100).delay = 50;
        for (int32_t k = 0; k < 7; ++k) {
            Location& f = Place(3100 + k, LOC_PRIMARY_AIRFIELD, 0, static_cast<int16_t>(900 + k), 1100);
            f.parent = static_cast<int16_t>(command);
            f.delay = 50;
            f.groupCount = 0;
        }
        for (int32_t k = 0; k < 10; ++k) {
            Group& g = Unit(800 + k, 257, 0, NAT_AMERICAN, 3000);
            std::strcpy(g.name, "2nd BG");
            g.kind = UNIT_GROUP;
            // Command 2520 takes only groups already under it, whereas 2532 picks American groups
            // by aircraft type, 257 among them. Both need the old base to lie south of map y 900.
            g.hq = static_cast<uint16_t>(command);
        }
        BuildAirForce(command);
        EXPECT_EQ(gLocation[3100].delay, 0);
        EXPECT_EQ(gLocationPos[3106].iconType, 8);
        for (int32_t k = 0; k < 10; ++k) {
            const int32_t field = command == 2532 ? k % 7 : k / 3;
            EXPECT_EQ(gGroup[800 + k].base, 3100 + field) << command << " " << k;
        }
    }
    EXPECT_EQ(gLocation[2520].x, 955);
    EXPECT_EQ(gLocation[2520].type, LOC_HQ);
}

TEST_F(MovesTest, ReequipmentWaitsForTheRightType) {
    gYear = 44;
    gMonth = 2;
    Type(68, CLASS_FIGHTER);
    Type(208, CLASS_FIGHTER).devices[0] = 9;
    Group& g = Unit(721, 68, 1, NAT_GERMAN, 20);
    std::strcpy(g.name, "II./JG 3");
    ScheduledGroupChanges();
    EXPECT_EQ(g.planeType, 68);
    // Type 68 exempted the group from the change; flying type 30 it is re-equipped. Its ready
    // plane is freed and counted into the pool of the old type, not the new one.
    g.planeType = 30;
    const int32_t p = PlaneOf(721, PLANE_READY);
    ScheduledGroupChanges();
    EXPECT_EQ(g.planeType, 208);
    EXPECT_EQ(g.devices[0], 9);
    EXPECT_EQ(g.base, 0);
    EXPECT_EQ(g.hq, 2511);
    EXPECT_EQ(g.arrivalDelay, 90);
    EXPECT_EQ(gPlane[p].status, PLANE_FREE);
    EXPECT_EQ(gPlanePool[30], 1);
}

// The distances gathered for a pass against the scan of the index, over
// places scattered, clustered on one x, off the map and of a third side.
TEST_F(MovesTest, APassGathersTheDistancesTheIndexScanFinds) {
    // The fixed seed makes the scattered map the same on every run.
    std::mt19937 rng(7);
    auto coordinate = [&](int32_t span) {
        const int32_t r = static_cast<int32_t>(rng() % 20);
        if (r == 0) return int32_t{0};                         // off the map
        if (r == 1) return int32_t{900};                       // a crowd on one line
        return static_cast<int32_t>(rng() % span) - 10;        // a few below 1 too
    };
    for (int32_t i = 100; i < 700; ++i)
        Place(i, LOC_AREA, static_cast<int16_t>(rng() % 3), static_cast<int16_t>(coordinate(2400)),
              static_cast<int16_t>(coordinate(1800)));
    // Rebuilds the index first, so that the gathered distances and the scan see the same order. A
    // failed ASSERT leaves only this lambda, so the later comparisons still run, and the trace
    // names the one that failed.
    auto compare = [&](const char* when) {
        SCOPED_TRACE(when);
        RebuildLocationIndex();
        SidePlaceDistances sides;
        sides.Gather();
        ASSERT_TRUE(sides.Usable());
        for (int32_t i = 0; i < 700; ++i) {
            ASSERT_EQ(sides.Nearest(i, 0), NearestAttackerDistance(i)) << i;
            ASSERT_EQ(sides.Nearest(i, 1), NearestDefenderDistance(i)) << i;
        }
    };
    compare("as placed");
    for (int32_t i = 100; i < 700; i += 7) {
        gLocation[i].x = static_cast<int16_t>(coordinate(2400));
        gLocation[i].side = static_cast<int16_t>(rng() % 2);
    }
    compare("after moves and captures");
    // Few places, at the window's edges.
    for (int32_t i = 100; i < 700; ++i)
        gLocation[i].side = 2;
    // These sit on the limit of 750: 101 is exactly that far east of field 20, 102 is 749 east but
    // 900 south, and 103 and 104 are 750 apart in x.
    Place(101, LOC_AREA, 0, 1250, 600);
    Place(102, LOC_AREA, 0, 1249, 1500);
    Place(103, LOC_AREA, 1, 1, 1);
    Place(104, LOC_AREA, 1, 751, 1700);
    compare("sparse");

    // A place moved after the index was sorted: the index is scanned instead.
    gLocation[150].x = static_cast<int16_t>(gLocation[gLocationByX[0]].x - 1);
    // Without a rebuild, place 150 keeps its old spot in the index although its x is now below
    // that of the first entry. Gather must notice the broken order and report itself unusable.
    SidePlaceDistances stale;
    stale.Gather();
    EXPECT_FALSE(stale.Usable());
}
