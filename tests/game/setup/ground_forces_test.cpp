/*
 * Exercises the setup steps that add divisions, thin or spread pilots, hold groups back and damage
 * the map before a game starts. A test fills the global record tables through the fixture's
 * helpers, runs a setup routine and reads the same tables back. The tables are shared, so tests
 * that need a fresh state midway call SetUp again or restore a saved copy. Random results are
 * checked by range, except in the draw order test, which rewinds the generator and repeats the
 * draws.
 */
#include <cstring>
#include <string>
#include <vector>

#include "game/setup/division_lists.h"
#include "game/data/game_random.h"
#include "game/setup/oob_fixups.h"
#include "tests/game/data/record_fixture.h"

using GroundForcesTest = RecordTest;

namespace {
// The name field holds 20 bytes and a full one has no terminator, so strnlen stops the read at the
// field's end.
std::string NameOf(int32_t i) {
    return std::string(gLocation[i].name, strnlen(gLocation[i].name, 20));
}

// Adds one for a slot that holds troops and hangs directly under the command; both ends of the
// temporary range are included.
int32_t CountUnder(int16_t command) {
    int32_t n = 0;
    for (int32_t i = kFirstTempLocation; i <= kLastTempLocation; ++i)
        n += gLocation[i].type == LOC_TROOPS && gLocation[i].parent == command;
    return n;
}
} // namespace

TEST_F(GroundForcesTest, DivisionListsPlaceNamedUnitsUnderTheirCommand) {
    struct Case {
        void (*add)();
        int16_t command;
        int32_t rows;
        const char* first;
        int16_t x, y;
    };
    const Case cases[] = {{AddFranceDivisions, kFranceCommand, 21, "12SS Panzer", 285, 460},
                          {AddOverlordDivisions, kFranceCommand, 45, "1SS Panzer", 500, 320},
                          {AddItalyDivisions43, kItalyCommand, 12, "1st Parachute", 980, 1135},
                          {AddItalyDivisions44, kItalyCommand, 18, "1st Parachute", 857, 1085}};
    for (const Case& c : cases) {
        // Lists append after rows already placed, and both commands occur twice in the table.
        // Without the reset the Overlord case would count 21 + 45 = 66 rows.
        SetUp();
        c.add();
        EXPECT_EQ(CountUnder(c.command), c.rows);
        const int32_t first = kFirstTempLocation;
        EXPECT_EQ(NameOf(first), c.first);
        EXPECT_EQ(gLocation[first].x, c.x);
        EXPECT_EQ(gLocation[first].y, c.y);
        // The position table repeats the coordinates and has to agree with the location record.
        EXPECT_EQ(gLocationPos[first].x, c.x);
        // A percent sign in a stored name would be a format marker that was never filled in.
        for (int32_t i = first; i < first + c.rows; ++i)
            EXPECT_EQ(NameOf(i).find('%'), std::string::npos) << NameOf(i);
    }
}

TEST_F(GroundForcesTest, KindsAndTheFullLengthName) {
    AddItalyDivisions43();
    const int32_t first = kFirstTempLocation;
    // Row 7, "Herman Goring Panzer": 20 characters fill the field.
    EXPECT_EQ(std::memcmp(gLocation[first + 6].name, "Herman Goring Panzer", 20), 0);
    // Offsets count from 0, so first + 6 is row 7. The troop type follows the kind of division,
    // not its place in the list.
    EXPECT_EQ(GetTroopType(first + 6), 1);
    EXPECT_EQ(GetTroopType(first + 2), 2); // 15th Panzergrenadier
    EXPECT_EQ(GetTroopType(first + 8), 4); // 44th Infantry
    EXPECT_EQ(NameOf(first + 11), "305th Infantry");
}

TEST_F(GroundForcesTest, ListsRunTwiceAndStopWhenSlotsRunOut) {
    AddItalyDivisions43();
    AddItalyDivisions43();
    EXPECT_EQ(CountUnder(kItalyCommand), 24);
    // The first run fills offsets 0 to 11, so the second one begins at offset 12 with the same
    // opening row.
    EXPECT_EQ(NameOf(kFirstTempLocation + 12), "1st Parachute");

    SetUp();
    // All but three temporary slots taken.
    for (int32_t i = kFirstTempLocation; i <= kLastTempLocation - 3; ++i)
        Place(i, LOC_AREA, 1, 5, 5);
    AddFranceDivisions();
    // Three of the 21 rows find a slot and the other 18 are dropped. The rows that fit are the
    // first ones, in list order.
    EXPECT_EQ(CountUnder(kFranceCommand), 3);
    EXPECT_EQ(NameOf(kLastTempLocation - 2), "12SS Panzer");
    EXPECT_EQ(NameOf(kLastTempLocation), "347th Infantry");
}

TEST_F(GroundForcesTest, ThinAxisPilotsTakesOutUnkeptAxisPilots) {
    Type(10, CLASS_FIGHTER);
    Unit(1, 10, 1, NAT_GERMAN).morale = 90;
    Unit(2, 10, 0, NAT_BRITISH);
    // The kept and axis pilots share German group 1 and differ only in the keep flag; the allied
    // ones sit in a British group.
    int32_t kept[20], axis[200], allied[50];
    for (int32_t& p : kept) {
        p = NewPilot(1, 0);
        gPilot[p].keep = 1;
    }
    for (int32_t& p : axis)
        p = NewPilot(1, 0);
    for (int32_t& p : allied) {
        p = NewPilot(2, 0);
        gPilot[p].nationality = NAT_BRITISH;
    }
    // Seats one unprotected pilot in a plane, so that both ends of the link can be checked if he
    // is removed.
    const int32_t flown = PlaneOf(1, PLANE_READY, axis[0]);
    ThinAxisPilots(0);
    for (int32_t p : axis)
        EXPECT_EQ(gPilot[p].status, PILOT_ACTIVE);
    EXPECT_EQ(gGroup[1].morale, 90);

    ThinAxisPilots(100);
    int32_t removed = 0;
    for (int32_t p : axis) {
        // The draw may spare a pilot, so survivors are skipped here and the total is judged after
        // the loop.
        if (gPilot[p].status != PILOT_FREE) continue;
        ++removed;
        EXPECT_EQ(gPilot[p].group, 0);
    }
    EXPECT_GT(removed, 190); // skill 0: nearly every draw below 500 is above it
    for (int32_t p : kept)
        EXPECT_EQ(gPilot[p].status, PILOT_ACTIVE);
    for (int32_t p : allied)
        EXPECT_EQ(gPilot[p].status, PILOT_ACTIVE);
    EXPECT_LT(gGroup[1].morale, 90);
    EXPECT_GE(gGroup[1].morale, 24);
    // Conditional because this pilot may be among the few who are spared.
    if (gPilot[axis[0]].status == PILOT_FREE) {
        EXPECT_EQ(gPlane[flown].pilot, -1);
        EXPECT_EQ(gPilot[axis[0]].plane, -1);
    }
}

TEST_F(GroundForcesTest, SpreadWingPilotsMovesEveryPilotOfTheParents) {
    int32_t pilots[60];
    for (int32_t& p : pilots)
        p = NewPilot(1386);
    const int32_t other = NewPilot(1387);
    SpreadWingPilots();
    int32_t seen[3] = {0, 0, 0};
    for (int32_t p : pilots) {
        const int32_t g = gPilot[p].group;
        // Must end the test on failure: the group number indexes seen on the next line, which has
        // room only for 1470 to 1472.
        ASSERT_TRUE(g >= 1470 && g <= 1472) << g;
        ++seen[g - 1470];
    }
    // Sixty pilots over three groups average 20 each, so a floor of 5 leaves wide room for chance.
    for (int32_t n : seen)
        EXPECT_GT(n, 5);
    EXPECT_EQ(gPilot[other].group, 1387);
}

// The draws go row by row through the table of parents, each row's pilots in
// slot order, however the rows' pilots lie among each other.
TEST_F(GroundForcesTest, SpreadWingPilotsDrawsRowByRowInSlotOrder) {
    struct Row {
        int16_t parent, first;
    } const rows[] = {{1386, 1470}, {1388, 1490}, {1404, 1486}};
    // The parents' pilots are interleaved. Index 6, in group 1387, belongs to no row and must use
    // up no draw.
    const int16_t order[] = {1404, 1388, 1386, 1388, 1404, 1386, 1387, 1386, 1388, 1404};
    std::vector<int32_t> pilots;
    for (const int16_t g : order)
        pilots.push_back(NewPilot(g));
    RandomGenerator start;
    start.CopyStateFrom(gRandom);
    SpreadWingPilots();
    RandomGenerator after;
    after.CopyStateFrom(gRandom);
    // Rewinds to the state before the call, so the loop below receives the same numbers. Rows must
    // stay the outer loop, or the draws would be matched to other pilots.
    gRandom.CopyStateFrom(start);
    for (const Row& row : rows)
        for (size_t k = 0; k < pilots.size(); ++k) {
            if (order[k] != row.parent) continue;
            // RandomFrom1(3) gives 1 to 3, so parent 1386 leads to 1470 + 1 - 1 = 1470 up to 1472.
            const int32_t expected = row.first + RandomFrom1(3) - 1;
            EXPECT_EQ(gPilot[pilots[k]].group, expected) << k;
        }
    EXPECT_EQ(gPilot[pilots[6]].group, 1387);
    // After nine replayed draws both generators should stand at the same point; one draw more or
    // fewer in the call would make the next number differ.
    EXPECT_EQ(gRandom.RandomBelow(1u << 30), after.RandomBelow(1u << 30)) << "as many draws";
}

namespace {
// A command chain: base -> wing -> division -> headquarters.
void Chain(int32_t base, int32_t wing, int32_t division, int32_t hq) {
    gLocation[base].parent = static_cast<int16_t>(wing);
    gLocation[wing].parent = static_cast<int16_t>(division);
    gLocation[division].parent = static_cast<int16_t>(hq);
}
} // namespace

TEST_F(GroundForcesTest, DelayOffMapGroupsHoldsGroupsBasedOutsideTheMap) {
    // The two fields below differ only in x: 900 lies within these bounds, 200 does not.
    gMapBounds = {500, 700, 1250, 1500};
    Place(2519, LOC_HQ, 0, 900, 1300);
    Place(2540, LOC_HQ, 0, 900, 1300);
    Place(2541, LOC_HQ, 0, 900, 1300);
    Place(2600, LOC_PRIMARY_AIRFIELD, 0, 900, 1300); // inside
    Place(2601, LOC_PRIMARY_AIRFIELD, 0, 200, 1300); // outside
    Chain(2600, 2540, 2541, 2519);
    Chain(2601, 2540, 2541, 2519);
    Type(10, CLASS_LEVEL_BOMBER);
    Unit(1, 10, 0, NAT_AMERICAN, 2600);
    Unit(2, 10, 0, NAT_AMERICAN, 2601);
    DelayOffMapGroups(2519);
    EXPECT_EQ(gGroup[1].base, 2600);
    EXPECT_EQ(gGroup[1].arrivalDelay, 0);
    // The group loses its base but keeps headquarters 2519, which is three links above its field.
    EXPECT_EQ(gGroup[2].base, 0);
    EXPECT_EQ(gGroup[2].hq, 2519);
    EXPECT_GE(gGroup[2].arrivalDelay, 1);
    EXPECT_LE(gGroup[2].arrivalDelay, 7);
}

TEST_F(GroundForcesTest, CommandFiltersHoldBackOtherCommandsAndTheirHeadquarters) {
    Type(10, CLASS_LEVEL_BOMBER);
    Type(11, CLASS_RECON);
    Type(12, CLASS_NIGHT_FIGHTER);
    Type(13, CLASS_FIGHTER);
    for (int32_t hq : {2501, 2502, 2503, 2525, 2526, 2528, 2529})
        Place(hq, LOC_HQ, 0, 300, 300);
    struct Field {
        int32_t base, command;
    };
    const Field fields[] = {{2601, 2501}, {2602, 2503}, {2603, 2528}, {2604, 2525}};
    // Each field hangs three links below its command.
    int32_t level = 2610;
    // Uses two link slots per field: the first field takes 2610 and 2611, the last 2616 and 2617.
    for (const Field& f : fields) {
        Place(f.base, LOC_PRIMARY_AIRFIELD, 0, 300, 300);
        Place(level, LOC_AREA, 0, 300, 300);
        Place(level + 1, LOC_AREA, 0, 300, 300);
        Chain(f.base, level, level + 1, f.command);
        level += 2;
    }
    Unit(1, 10, 0, NAT_AMERICAN, 2601);
    Unit(2, 10, 0, NAT_BRITISH, 2602);
    Unit(3, 10, 0, NAT_AMERICAN, 2603);
    Unit(4, 11, 0, NAT_AMERICAN, 2604);
    Unit(5, 13, 1, NAT_GERMAN, 100);
    Unit(6, 12, 1, NAT_GERMAN, 100);
    // Shares field 2604 with unit 4 and differs in class, which shows whether a filter goes by
    // command or by class.
    Unit(7, 10, 0, NAT_AMERICAN, 2604);

    auto save = [] { return std::vector<Group>(gGroup, gGroup + 8); };
    // The filters overwrite base and delay, so the groups are copied back from here before the
    // next filter runs.
    const std::vector<Group> start = save();
    auto held = [](int32_t g) { return gGroup[g].base == 0 && gGroup[g].arrivalDelay == 999; };

    gScenarioId = 104;
    KeepDayScenarioCommands();
    EXPECT_FALSE(held(1));
    EXPECT_TRUE(held(2));
    EXPECT_FALSE(held(3));                     // Big Week keeps the fields below 2528 ...
    EXPECT_EQ(GetLocationCommand(2603), 2526); // ... and moves them below 2526
    EXPECT_FALSE(held(4));
    EXPECT_FALSE(held(5)); // defender groups are not filtered
    EXPECT_EQ(gLocation[2503].x, -1);
    EXPECT_EQ(gLocationPos[2503].y, -1);
    EXPECT_EQ(gLocation[2529].x, 300);
    EXPECT_EQ(gLocation[2501].x, 300);

    std::copy(start.begin(), start.end(), gGroup);
    // Locations are not in the saved copy. Only the x values checked later are put back; the field
    // moved below 2526 stays there.
    gLocation[2503].x = 300;
    KeepIntroductoryCommands();
    EXPECT_FALSE(held(1));
    EXPECT_TRUE(held(2));
    EXPECT_TRUE(held(4)); // recon
    EXPECT_FALSE(held(7));
    EXPECT_EQ(gLocation[2502].x, -1);

    std::copy(start.begin(), start.end(), gGroup);
    for (int32_t hq : {2501, 2502, 2503})
        gLocation[hq].x = 300;
    KeepNightCommands();
    EXPECT_TRUE(held(1));
    EXPECT_FALSE(held(2));
    EXPECT_TRUE(held(5));  // a day fighter of the defender
    EXPECT_FALSE(held(6)); // a night fighter stays
    EXPECT_EQ(gLocation[2503].x, 300);
    EXPECT_EQ(gLocation[2501].x, -1);
}

TEST_F(GroundForcesTest, DamageInvasionRegionReportsNearTheTruth) {
    gYear = 44;
    const int16_t kinds[3] = {LOC_RADAR, LOC_AREA, LOC_PRIMARY_AIRFIELD};
    for (int32_t i = 1; i < 400; ++i) {
        Place(i, kinds[i % 3], 1, static_cast<int16_t>(100 + i), 300).capacity = 1;
        // A remainder of 1 by 6 is also 1 by 3, so this picks every second area and sends it to
        // the rail damage checks.
        if (i % 6 == 1) gLocation[i].capacity = 5;
    }
    DamageInvasionRegion();
    int32_t touched = 0;
    for (int32_t i = 1; i < 400; ++i) {
        const Location& l = gLocation[i];
        if (!IsTargetOfType(i, LOC_REGION_OVERLORD)) {
            EXPECT_EQ(l.reconAge, 0);
            continue;
        }
        ++touched;
        // From x 450 on, airfields and small areas are left alone, while radar sites and larger
        // areas are still hit.
        const bool east =
            (l.type == LOC_PRIMARY_AIRFIELD || (l.type == LOC_AREA && l.capacity < 2)) && l.x >= 450;
        EXPECT_EQ(l.reconAge >= 1 && l.reconAge <= 7, !east) << i;
        if (l.type == LOC_RADAR) {
            EXPECT_LE(l.damage, 75);
            EXPECT_GE(l.reportedDamage, l.damage);
            // The report may exceed the truth by 3 for each step of recon age: damage 40 at age 7
            // allows 40 to 61.
            EXPECT_LE(l.reportedDamage, l.damage + 3 * l.reconAge);
        } else if (l.type == LOC_AREA && l.capacity > 1) {
            EXPECT_LE(l.railDamage, 75);
            EXPECT_GE(l.reportedRailDamage, l.railDamage);
        } else if (l.x < 450) {
            EXPECT_GE(l.reportedDamage, l.serviceDamage);
        } else {
            EXPECT_EQ(l.serviceDamage, 0) << i; // east of the invasion coast
        }
    }
    // Without this count the loop would also pass if the region test turned every site away.
    EXPECT_GT(touched, 300);
}

TEST_F(GroundForcesTest, JetAgeTypesAndFastForward) {
    Type(179, CLASS_JET_FIGHTER);
    Unit(1, 179, 1, NAT_GERMAN).arrivalDelay = 60;
    Unit(2, 10, 1, NAT_GERMAN).arrivalDelay = 60;
    SetupJetAgeTypes();
    // The closing roster refresh may already draw reinforcements from the pool.
    int32_t drawn = 0;
    for (int32_t i = 0; i < kPlaneSlots; ++i)
        drawn += gPlane[i].status > 0 && gPlane[i].planeType == 179;
    // Planes already drawn have left the pool, so only the sum of both is fixed.
    EXPECT_EQ(gPlanePool[179] + drawn, 250);
    EXPECT_EQ(gPlaneType[179].availMonth, 1);
    EXPECT_EQ(gPlaneType[176].availMonth, 1);
    EXPECT_EQ(gPlaneType[176].availYear, 44);
    EXPECT_EQ(gGroup[1].arrivalDelay, 0);
    EXPECT_EQ(gGroup[2].arrivalDelay, 60);

    gDay = 0;
    FastForwardDays(58);
    // 60 days of delay less the 58 skipped leaves 2.
    EXPECT_EQ(gGroup[2].arrivalDelay, 2);
}
