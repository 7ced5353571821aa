// The defender's fighters between forward and rear fields: the distance
// window of the day, the shifts of two headquarters, the fields that qualify,
// the ready-plane limits of each kind and the forward score.
#include <cstring>

#include "game/sim/economy/defender_moves.h"
#include "scripted_draws_fixture.h"

class DefenderMoveRulesTest : public ScriptedEconomyTest {
  protected:
    void SetUp() override {
        ScriptedEconomyTest::SetUp();
        Game43(10);
        gDayOfMonth = 12; // (12 mod 4) x 100 + 50 + the draw
        Type(30, CLASS_FIGHTER).maneuver = 40;
        Type(31, CLASS_NIGHT_FIGHTER).maneuver = 40;
        Type(32, CLASS_FIGHTER).maneuver = 30;
        Type(33, CLASS_FIGHTER).maneuver = 31;
        Headquarters(507); // visited once a day: one move forward and one back at most
        Place(2600, LOC_PRIMARY_AIRFIELD, 0, 500, 100); // the enemy
    }
    static void Headquarters(int32_t hq) {
        Place(hq, LOC_HQ, 1, 500, 700).parent = static_cast<int16_t>(hq);
        gHQDoctrine[hq].computerControl = 1;
    }
    // A field of the headquarters at the given distance south of the enemy.
    static Location& Field(int32_t i, int16_t distance, int16_t parent = 507) {
        Location& l = Place(i, LOC_PRIMARY_AIRFIELD, 1, 500, static_cast<int16_t>(100 + distance));
        l.parent = parent;
        return l;
    }
    static Group& Fighters(int32_t g, int32_t base, uint8_t ready, int16_t type = 30,
                           uint8_t kind = UNIT_GRUPPE, uint8_t nationality = NAT_GERMAN) {
        Group& grp = Unit(g, type, 1, nationality, static_cast<int16_t>(base));
        std::strcpy(grp.name, "I./JG 1");
        grp.kind = kind;
        *PlanesByStatusRef(grp, PLANE_READY) = ready;
        ++gLocation[base].groupCount;
        return grp;
    }
    // One run with the day's draw fixed.
    static void Run(uint32_t draw) {
        RebuildLocationIndex();
        Script({draw});
        DefenderMoveGroups();
    }
};

// A field goes forward only when it lies farther from the enemy than the day's
// distance D0 = (day of month mod 4) x 100 + 50 + Random(50).
TEST_F(DefenderMoveRulesTest, TheForwardFieldLiesBeyondTheDaysDistance) {
    struct Case {
        int16_t dayOfMonth;
        uint32_t draw;
        int16_t distance;
        bool forward;
    };
    const Case cases[] = {
        {12, 49, 100, true},  {12, 49, 99, false}, {12, 0, 51, true},   {12, 0, 50, false},
        {13, 0, 151, true},   {13, 0, 150, false}, {14, 20, 271, true}, {14, 20, 270, false},
        {15, 49, 400, true},  {15, 49, 399, false}, {16, 0, 51, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gDayOfMonth = c.dayOfMonth;
        Field(20, 600);
        Field(21, c.distance);
        Fighters(5, 20, 20);
        Run(c.draw);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20)
            << "day " << c.dayOfMonth << " draw " << c.draw << " distance " << c.distance;
        ASSERT_EQ(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 50u);
    }
}

// Of the fields beyond D0 the nearest to the enemy goes forward; the first on ties.
TEST_F(DefenderMoveRulesTest, TheNearestQualifyingFieldGoesForward) {
    Field(20, 600);
    Field(21, 300);
    Field(22, 200);
    Field(23, 250);
    Location& tie = Place(24, LOC_PRIMARY_AIRFIELD, 1, 300, 100); // 200 west of the enemy
    tie.parent = 507;
    Fighters(5, 20, 20);
    Run(0);
    EXPECT_EQ(gGroup[5].base, 22);
    EXPECT_EQ(gLocation[22].groupCount, 1);
    EXPECT_EQ(gLocation[20].groupCount, 0);
}

// A forward field must be empty, with service and communications damage below 10
// together, and have no delay.
TEST_F(DefenderMoveRulesTest, AForwardFieldIsEmptyAndAlmostUndamaged) {
    struct Case {
        int16_t service, comm, delay, groups;
        bool forward;
    };
    const Case cases[] = {
        {9, 0, 0, 0, true}, {0, 9, 0, 0, true}, {5, 4, 0, 0, true},  {10, 0, 0, 0, false},
        {5, 5, 0, 0, false}, {0, 10, 0, 0, false}, {0, 0, 1, 0, false}, {0, 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Field(20, 600);
        Location& f = Field(21, 300);
        f.serviceDamage = c.service;
        f.commDamage = c.comm;
        f.delay = c.delay;
        f.groupCount = c.groups;
        Fighters(5, 20, 20);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20)
            << c.service << " " << c.comm << " " << c.delay << " " << c.groups;
    }
}

// A group goes forward with more ready planes than its kind's minimum (16, 8, 3).
TEST_F(DefenderMoveRulesTest, EachKindNeedsMoreThanItsMinimumToGoForward) {
    struct Case {
        uint8_t kind;
        uint8_t ready;
        bool forward;
    };
    const Case cases[] = {
        {UNIT_GRUPPE, 16, false}, {UNIT_GRUPPE, 17, true}, {UNIT_STAFFEL, 8, false},
        {UNIT_STAFFEL, 9, true},  {UNIT_SCHWARM, 3, false}, {UNIT_SCHWARM, 4, true},
    };
    for (const Case& c : cases) {
        SetUp();
        Field(20, 600);
        Field(21, 300);
        Fighters(5, 20, c.ready, 30, c.kind);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20) << int(c.kind) << " " << int(c.ready);
    }
}

// Below D0 = 200 only day fighters go forward: not night fighters, and of the
// German ones only those of manoeuvrability 31 or more; only German and Italian
// groups move at all.
TEST_F(DefenderMoveRulesTest, WhoMayGoForward) {
    struct Case {
        int16_t type;
        uint8_t nationality;
        int16_t dayOfMonth; // 12: D0 = 50; 14: D0 = 250
        bool forward;
    };
    const Case cases[] = {
        {30, NAT_GERMAN, 12, true},  {31, NAT_GERMAN, 12, false}, {31, NAT_GERMAN, 14, true},
        {31, NAT_ITALIAN, 12, false}, {32, NAT_GERMAN, 12, false}, {33, NAT_GERMAN, 12, true},
        {32, NAT_GERMAN, 14, true},  {32, NAT_ITALIAN, 12, true}, {30, 2, 12, false},
        {30, 2, 14, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gDayOfMonth = c.dayOfMonth;
        Field(20, 600);
        Field(21, 300);
        Fighters(5, 20, 20, c.type, UNIT_GRUPPE, c.nationality);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20)
            << "type " << c.type << " nationality " << int(c.nationality) << " day " << c.dayOfMonth;
    }
}

// The forward score: distance + 20 x the base's groups above one + 200 for a
// base at map y below 90 + 3 x ready; the first group wins a tie.
TEST_F(DefenderMoveRulesTest, TheForwardScore) {
    struct Case {
        int16_t firstY;     // group 6's base, 500 east of the enemy
        uint8_t firstCount; // groups at that base
        uint8_t firstReady;
        int16_t secondDistance; // group 5's base, south of the enemy
        uint8_t secondReady;
        int32_t mover;
    };
    const Case cases[] = {
        {89, 1, 17, 600, 50, 6}, // 751 against 750
        {89, 1, 17, 600, 51, 5}, // 751 against 753
        {90, 1, 17, 500, 17, 5}, // 551 against 551: the first
        {90, 2, 17, 539, 17, 6}, // 591 against 590
        {90, 2, 17, 541, 17, 5}, // 591 against 592
        {90, 1, 17, 519, 17, 5}, // 551 against 570: one group is no crowd
        {90, 1, 30, 540, 17, 5}, // 590 against 591
        {90, 1, 31, 540, 17, 6}, // 593 against 591
    };
    for (const Case& c : cases) {
        SetUp();
        Place(2600, LOC_PRIMARY_AIRFIELD, 0, 500, 89);
        Location& a = Place(20, LOC_PRIMARY_AIRFIELD, 1, 1000, c.firstY);
        a.parent = 507;
        Location& b = Place(22, LOC_PRIMARY_AIRFIELD, 1, 500, static_cast<int16_t>(89 + c.secondDistance));
        b.parent = 507;
        Location& f = Place(21, LOC_PRIMARY_AIRFIELD, 1, 500, 389);
        f.parent = 507;
        Fighters(6, 20, c.firstReady);
        Fighters(5, 22, c.secondReady);
        a.groupCount = c.firstCount;
        Run(0);
        const int32_t stayer = c.mover == 5 ? 6 : 5;
        EXPECT_EQ(gGroup[c.mover].base, 21) << c.firstY << " " << int(c.firstCount) << " " << int(c.firstReady)
                                            << " against " << c.secondDistance << " " << int(c.secondReady);
        EXPECT_NE(gGroup[stayer].base, 21);
    }
}

// Headquarters 508 lengthens the day's distances by 50 for its entry and every
// later one, 502 shortens them by 50: the one entry of 507 comes after one of
// 508 and one of 502.
TEST_F(DefenderMoveRulesTest, TwoHeadquartersShiftTheDistancesOfTheLaterEntries) {
    struct Case {
        int16_t other; // another headquarters the computer runs, or 0
        int16_t distance;
        bool forward;
    };
    // D0 is 50 before the shifts.
    const Case cases[] = {
        {0, 51, true},     {0, 50, false},    {503, 51, true}, {503, 50, false},
        {508, 100, false}, {508, 101, true},  {502, 1, true},  {502, 10, true},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.other != 0) Headquarters(c.other);
        Field(20, 600);
        Field(21, c.distance);
        Fighters(5, 20, 20);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20) << c.other << " " << c.distance;
    }
}

// The rear distance D1 = D0 + 200 shifts with D0.
TEST_F(DefenderMoveRulesTest, TheShiftsMoveTheRearDistanceToo) {
    struct Case {
        int16_t other;
        int16_t distance;
        bool back;
    };
    const Case cases[] = {
        {0, 249, true},    {0, 250, false},   {508, 299, true},
        {508, 300, false}, {502, 199, true},  {502, 200, false},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.other != 0) Headquarters(c.other);
        Field(20, 30);
        Field(22, c.distance).serviceDamage = 10;
        Fighters(5, 20, 5);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.back ? 22 : 20) << c.other << " " << c.distance;
    }
}

// Night fighters go forward once D0 reaches 200.
TEST_F(DefenderMoveRulesTest, NightFightersGoForwardFromADistanceOf200) {
    struct Case {
        int16_t dayOfMonth;
        uint32_t draw;
        int16_t other;
        bool forward;
    };
    const Case cases[] = {
        {13, 49, 0, false}, // 199
        {14, 0, 502, true}, // 250 - 50
        {14, 0, 0, true},   // 250
        {13, 49, 508, true} // 249
    };
    for (const Case& c : cases) {
        SetUp();
        gDayOfMonth = c.dayOfMonth;
        if (c.other != 0) Headquarters(c.other);
        Field(20, 700);
        Field(21, 300);
        Fighters(5, 20, 20, 31);
        Run(c.draw);
        EXPECT_EQ(gGroup[5].base, c.forward ? 21 : 20) << c.dayOfMonth << " " << c.draw << " " << c.other;
    }
}

// A rear field is an empty one nearer than D1 = D0 + 200 that is no forward
// field; the weakest kinds' groups (ready below 8, 4, 2) are pulled back to it.
TEST_F(DefenderMoveRulesTest, WeakGroupsArePulledBackBelowTheirKindsLimit) {
    struct Case {
        uint8_t kind;
        uint8_t ready;
        bool back;
    };
    const Case cases[] = {
        {UNIT_GRUPPE, 7, true},   {UNIT_GRUPPE, 8, false},  {UNIT_STAFFEL, 3, true},
        {UNIT_STAFFEL, 4, false}, {UNIT_SCHWARM, 1, true},  {UNIT_SCHWARM, 2, false},
        {UNIT_SCHWARM, 0, true},
    };
    for (const Case& c : cases) {
        SetUp();
        gDayOfMonth = 14; // D0 = 250, D1 = 450
        Field(20, 300);
        Field(22, 400).serviceDamage = 10; // no forward field, but a rear one
        Fighters(5, 20, c.ready, 30, c.kind);
        Run(0);
        EXPECT_EQ(gGroup[5].base, c.back ? 22 : 20) << int(c.kind) << " " << int(c.ready);
    }
}

TEST_F(DefenderMoveRulesTest, TheRearFieldLiesWithinD1) {
    struct Case {
        uint32_t draw;
        int16_t distance;
        bool back;
    };
    const Case cases[] = {{0, 449, true}, {0, 450, false}, {30, 479, true}, {30, 480, false}};
    for (const Case& c : cases) {
        SetUp();
        gDayOfMonth = 14;
        Field(20, 300);
        Field(22, c.distance).serviceDamage = 10;
        Fighters(5, 20, 5);
        Run(c.draw);
        EXPECT_EQ(gGroup[5].base, c.back ? 22 : 20) << c.draw << " " << c.distance;
    }
}

// Of the rear fields the farthest from the enemy (within D1) is taken, and of
// the weak groups the one nearest the enemy goes back.
TEST_F(DefenderMoveRulesTest, TheNearestWeakGroupGoesToTheFarthestRearField) {
    gDayOfMonth = 14;
    Field(20, 350);
    Field(23, 300);
    Field(22, 400).serviceDamage = 10;
    Field(24, 420).serviceDamage = 10;
    Field(25, 380).serviceDamage = 10;
    Location& tie = Place(26, LOC_PRIMARY_AIRFIELD, 1, 80, 100); // 420 west of the enemy
    tie.parent = 507;
    tie.serviceDamage = 10;
    Fighters(5, 20, 5);
    Fighters(6, 23, 5);
    Run(0);
    EXPECT_EQ(gGroup[6].base, 24);
    EXPECT_EQ(gGroup[5].base, 20);
}

// Of two weak groups as near the enemy the first goes back.
TEST_F(DefenderMoveRulesTest, OfTwoWeakGroupsAsNearTheFirstGoesBack) {
    gDayOfMonth = 14;
    Location& west = Place(20, LOC_PRIMARY_AIRFIELD, 1, 200, 100); // 300 west of the enemy
    west.parent = 507;
    Field(23, 300);
    Field(22, 400).serviceDamage = 10;
    Fighters(5, 20, 5);
    Fighters(6, 23, 5);
    Run(0);
    EXPECT_EQ(gGroup[5].base, 22);
    EXPECT_EQ(gGroup[6].base, 23);
}

// A strong group within 50 of the enemy is pulled back in place of the weak ones.
TEST_F(DefenderMoveRulesTest, AGroupAtTheFrontIsPulledBack) {
    for (int16_t distance : {49, 50}) {
        SetUp();
        Field(20, distance);
        Field(23, 300).serviceDamage = 10; // D0 = 50, D1 = 250: a rear field only
        Field(22, 200).serviceDamage = 10;
        Fighters(5, 23, 5);
        Fighters(6, 20, 20);
        Run(0);
        EXPECT_EQ(gGroup[6].base, distance == 49 ? 22 : 20) << distance;
        EXPECT_EQ(gGroup[5].base, distance == 49 ? 23 : 22) << distance;
    }
}

// Each entry with a field to move to re-arms with rockets the groups flying
// types 11, 20 and 22 (and 25 after 1944) whose index is odd or that are a schwarm.
TEST_F(DefenderMoveRulesTest, SomeFightersTakeRockets) {
    struct Case {
        int16_t year;
        int16_t type;
        int32_t group;
        uint8_t kind;
        bool rockets;
    };
    const Case cases[] = {
        {43, 11, 7, UNIT_GRUPPE, true},   {43, 20, 7, UNIT_GRUPPE, true},  {43, 22, 7, UNIT_STAFFEL, true},
        {43, 11, 8, UNIT_GRUPPE, false},  {43, 11, 8, UNIT_SCHWARM, true}, {43, 12, 7, UNIT_GRUPPE, false},
        {44, 25, 7, UNIT_GRUPPE, false},  {45, 25, 7, UNIT_GRUPPE, true},  {43, 21, 7, UNIT_GRUPPE, false},
        {43, 11, 7, UNIT_GROUP, false},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        Type(c.type, CLASS_FIGHTER).maneuver = 40;
        Field(20, 600);
        Field(21, 300);
        Group& g = Fighters(c.group, 20, 5, c.type, c.kind);
        Run(0);
        EXPECT_EQ(g.specialLoad, c.rockets ? kRocketDevice : 0)
            << c.year << " type " << c.type << " group " << c.group << " kind " << int(c.kind);
    }
}

// The northern bonus is 200 exactly: group 6's base at map y 89, 500 from the enemy with 17
// ready, scores 500 + 200 + 51 = 751; group 5's, 601 south of it with 50 ready, 601 + 150 =
// 751. On the tie group 5, the first, goes forward.
TEST_F(DefenderMoveRulesTest, TheNorthernBonusIsTwoHundred) {
    Place(2600, LOC_PRIMARY_AIRFIELD, 0, 500, 89);
    Location& a = Place(20, LOC_PRIMARY_AIRFIELD, 1, 1000, 89);
    a.parent = 507;
    Location& b = Place(22, LOC_PRIMARY_AIRFIELD, 1, 500, 89 + 601);
    b.parent = 507;
    Location& f = Place(21, LOC_PRIMARY_AIRFIELD, 1, 500, 389);
    f.parent = 507;
    Fighters(6, 20, 17);
    Fighters(5, 22, 50);
    Run(0);
    EXPECT_EQ(gGroup[5].base, 21);
    EXPECT_EQ(gGroup[6].base, 20);
}
