// The attacker's advance: the weighted choice of the target field, the score
// of each group, the number of moves a day, the commands that move forward
// once their trigger place falls, and the dated changes of the order of battle.
#include <cstring>

#include "game/sim/air/fuel_range.h"
#include "game/sim/economy/defender_moves.h"
#include "scripted_draws_fixture.h"

class FighterAdvanceRulesTest : public ScriptedEconomyTest {
  protected:
    void SetUp() override {
        ScriptedEconomyTest::SetUp();
        Game43(10);
        gDay = 3;
        gDayOfMonth = 12;
        gLocation[228].side = gLocation[349].side = 1; // the forward rows stay put
        Type(40, CLASS_FIGHTER);
        Type(41, CLASS_NIGHT_FIGHTER);
        Type(42, CLASS_RECON);
        Type(43, CLASS_LEVEL_BOMBER);
        Command(600);
    }
    static void Command(int16_t mapY) {
        Place(2536, LOC_HQ, 0, 8000, mapY);
        gHQDoctrine[2536].computerControl = 1;
    }
    // A field of the command with a defender place `distance` north of it.
    static Location& Field(int32_t i, int16_t x, int16_t y, int16_t distance, int16_t groups = 0) {
        Location& l = Place(i, LOC_PRIMARY_AIRFIELD, 0, x, y);
        l.parent = 2536;
        l.groupCount = groups;
        Place(i + 100, LOC_AREA, 1, x, static_cast<int16_t>(y - distance));
        return l;
    }
    static Group& Advancing(int32_t g, int32_t base, int16_t type = 40, uint8_t ready = 10) {
        Group& grp = Unit(g, type, 0, NAT_AMERICAN, static_cast<int16_t>(base));
        std::strcpy(grp.name, "4th FG");
        grp.kind = UNIT_GROUP;
        *PlanesByStatusRef(grp, PLANE_READY) = ready;
        ++gLocation[base].groupCount;
        return grp;
    }
};

// The target field is the one of least weighted distance: x 20 south of map y
// 1350, x 10 south of 1200 or in the north-west corner (x below 390, y below 315).
TEST_F(FighterAdvanceRulesTest, TheTargetFieldIsTheNearestByWeightedDistance) {
    struct Case {
        int16_t x, y;
        int32_t weight;
    };
    const Case cases[] = {
        {300, 1351, 20}, {300, 1350, 10}, {300, 1201, 10}, {300, 1200, 1},
        {389, 314, 10},  {390, 314, 1},   {389, 315, 1},   {700, 600, 1},
    };
    for (const Case& c : cases) {
        for (int32_t plain : {10 * c.weight, 10 * c.weight - 1}) {
            SetUp();
            gDay = 1;
            Field(20, c.x, c.y, 10);                           // weighted, first in index order
            Field(21, 2000, 800, static_cast<int16_t>(plain)); // unweighted
            Location& home = Field(22, 4000, 1000, 900);
            home.delay = 1; // no target itself
            Advancing(5, 22);
            RebuildLocationIndex();
            FighterAdvance();
            // Equal weighted distances: the first field.
            EXPECT_EQ(gGroup[5].base, plain == 10 * c.weight ? 20 : 21)
                << c.x << "," << c.y << " against " << plain;
        }
    }
}

// A field takes no more groups once it holds RandomFrom1(5) + 1 of them.
TEST_F(FighterAdvanceRulesTest, AFieldIsFullAtTheDrawnNumberOfGroups) {
    struct Case {
        int16_t groups;
        uint32_t draw;
        bool target;
    };
    const Case cases[] = {{1, 0, true}, {2, 0, false}, {5, 4, true}, {6, 4, false}, {2, 1, true}};
    for (const Case& c : cases) {
        SetUp();
        gDay = 1;
        Field(20, 2000, 800, 10, c.groups);
        Location& home = Field(22, 4000, 1000, 900);
        home.delay = 1;
        Advancing(5, 22);
        RebuildLocationIndex();
        Script({c.draw, 0});
        FighterAdvance();
        EXPECT_EQ(gGroup[5].base, c.target ? 20 : 22) << c.groups << " " << c.draw;
        ASSERT_GE(gRandom.logCount, 1);
        EXPECT_EQ(gRandom.log[0].bound, 5u);
    }
}

// The score of a group against the reference group 5 (score 100, no factor).
// The target field holds one group already and is full after one move.
class AdvanceScoreTest : public FighterAdvanceRulesTest {
  protected:
    void SetUp() override {
        FighterAdvanceRulesTest::SetUp();
        Field(20, 9000, 500, 10, 1).groundLink = 0;
        Field(21, 3000, 600, 100).delay = 1;
    }
    // Group 6 at a base `distance` from the defender, at map (x, y).
    static Group& Other(int16_t distance, int16_t type = 40, int16_t y = 1000, int16_t x = 5000) {
        Location& b = Field(22, x, y, distance);
        b.delay = 1;
        return Advancing(6, 22, type);
    }
    // One move: the field's draw, each group's draw, the field's draw again.
    static int32_t Mover(uint32_t draw6 = 0) {
        Advancing(5, 21);
        RebuildLocationIndex();
        Script({0, 0, draw6, 0});
        FighterAdvance();
        const bool five = gGroup[5].base == 20, six = gGroup[6].base == 20;
        EXPECT_FALSE(five && six);
        return five ? 5 : six ? 6 : 0;
    }
};

TEST_F(AdvanceScoreTest, TheDrawsOfAMove) {
    Other(50);
    EXPECT_EQ(Mover(), 5);
    const std::vector<uint32_t> expected = {5, 1000, 1000, 5};
    EXPECT_EQ(Bounds(), expected);
}

TEST_F(AdvanceScoreTest, TheFarthestGroupMovesAndTheFirstOnTies) {
    struct Case {
        int16_t distance;
        int32_t mover;
    };
    for (const Case c : {Case{99, 5}, Case{100, 5}, Case{101, 6}}) {
        SetUp();
        Other(c.distance);
        EXPECT_EQ(Mover(), c.mover) << c.distance;
    }
}

// Night fighters score an eighth, recon aircraft a half, level bombers double
// on days where day mod 4 is 3.
TEST_F(AdvanceScoreTest, TheClassOfTheAircraft) {
    struct Case {
        int16_t type;
        int16_t day;
        int16_t distance;
        int32_t mover;
    };
    const Case cases[] = {
        {41, 3, 800, 5}, {41, 3, 808, 6}, {42, 3, 200, 5}, {42, 3, 202, 6}, {43, 3, 50, 5},
        {43, 3, 51, 6},  {43, 7, 51, 6},  {43, 4, 51, 5},  {43, 5, 99, 5},  {43, 5, 101, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        gDay = c.day;
        Other(c.distance, c.type);
        EXPECT_EQ(Mover(), c.mover) << "type " << c.type << " day " << c.day << " distance " << c.distance;
    }
}

// A base south of map y 1350, or holding more than four groups on days where
// day mod 4 is 1, scores eight times; south of 1200 four times.
TEST_F(AdvanceScoreTest, TheBasesPlace) {
    struct Case {
        int16_t y;
        int16_t groups; // besides group 6
        int16_t day;
        int16_t distance;
        int32_t mover;
    };
    const Case cases[] = {
        {1351, 0, 3, 13, 6}, {1351, 0, 3, 12, 5}, {1350, 0, 3, 26, 6}, {1350, 0, 3, 25, 5},
        {1201, 0, 3, 26, 6}, {1200, 0, 3, 26, 5}, {1000, 4, 1, 13, 6}, {1000, 3, 1, 13, 5},
        {1000, 4, 5, 12, 5}, {1000, 4, 3, 13, 5}, {1351, 4, 1, 13, 6}, {1351, 4, 1, 12, 5},
    };
    for (const Case& c : cases) {
        SetUp();
        gDay = c.day;
        Other(c.distance, 40, c.y);
        gLocation[22].groupCount = static_cast<int16_t>(gLocation[22].groupCount + c.groups);
        EXPECT_EQ(Mover(), c.mover) << c.y << " " << c.groups << " day " << c.day << " distance " << c.distance;
    }
}

// A group with fewer than six ready planes scores score / (8 - ready); it
// moves at all only without a detachment and with no plane in maintenance.
TEST_F(AdvanceScoreTest, AWeakGroupScoresLess) {
    struct Case {
        uint8_t ready;
        int16_t distance;
        uint8_t detachment;
        bool maintenance;
        int32_t mover;
    };
    const Case cases[] = {
        {6, 101, 0, false, 6},  {5, 303, 0, false, 6}, {5, 300, 0, false, 5}, {1, 707, 0, false, 6},
        {1, 700, 0, false, 5},  {0, 900, 0, false, 5}, {3, 900, 1, false, 5}, {3, 900, 0, true, 5},
        {6, 900, 1, true, 6},   {3, 900, 0, false, 6}, // 900 / 5
    };
    for (const Case& c : cases) {
        SetUp();
        Group& g = Other(c.distance);
        *PlanesByStatusRef(g, PLANE_READY) = c.ready;
        g.detachment = c.detachment;
        if (c.maintenance) *PlanesByStatusRef(g, PLANE_MAINTENANCE) = 1;
        EXPECT_EQ(Mover(), c.mover) << int(c.ready) << " " << c.distance << " " << int(c.detachment) << " "
                                    << c.maintenance;
    }
}

// On days where day mod 4 is 2, a group whose combat range is below a draw of
// Random(1000) scores double.
TEST_F(AdvanceScoreTest, AShortRangedGroupScoresDoubleEveryFourthDay) {
    gPlaneType[40].fuel = 20;
    const int32_t range = GetCombatRange(40, 1000);
    ASSERT_LT(range, 999);
    struct Case {
        int16_t day;
        uint32_t draw;
        int32_t mover;
    };
    const Case cases[] = {{2, static_cast<uint32_t>(range) + 1, 6},
                          {2, static_cast<uint32_t>(range), 5},
                          {6, static_cast<uint32_t>(range) + 1, 6},
                          {3, 999, 5},
                          {1, 999, 5}};
    for (const Case& c : cases) {
        SetUp();
        gPlaneType[40].fuel = 20;
        gDay = c.day;
        Other(51);
        EXPECT_EQ(Mover(c.draw), c.mover) << c.day << " " << c.draw;
    }
}

// Fields taken from the defender and the command's place on the map.
TEST_F(AdvanceScoreTest, TheFrontLineAndTheCommandsPlace) {
    struct Case {
        const char* what;
        int16_t commandY;
        int16_t baseLink, fieldLink;
        int16_t baseX, baseY;
        int16_t distance;
        int32_t mover;
    };
    const Case cases[] = {
        {"toward a captured field from the north x 8", 299, 0, 1, 5000, 1000, 13, 6},
        {"as far with the command at 300", 300, 0, 1, 5000, 1000, 13, 5},
        {"from a captured field to an old one: 0", 299, 1, 0, 5000, 1000, 900, 5},
        {"from a captured field to another", 299, 1, 1, 5000, 1000, 101, 6},
        {"a base not west of the field in the north: 0", 299, 0, 0, 9000, 1000, 900, 5},
        {"west of it", 299, 0, 0, 8999, 1000, 101, 6},
        {"a base not south of the field in the south: 0", 901, 0, 0, 5000, 500, 400, 5},
        {"south of it", 901, 0, 0, 5000, 501, 101, 6},
        {"the command at 900", 900, 0, 0, 5000, 500, 101, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        Command(c.commandY);
        gLocation[20].groundLink = c.fieldLink;
        gLocation[21].groundLink = c.fieldLink; // the reference group keeps its score
        Other(c.distance, 40, c.baseY, c.baseX);
        gLocation[22].groundLink = c.baseLink;
        EXPECT_EQ(Mover(), c.mover) << c.what;
    }
}

// A group on a place that is no primary airfield scores 99,999 before the factors.
TEST_F(AdvanceScoreTest, AGroupWithoutAFieldMovesFirst) {
    struct Case {
        uint8_t ready;
        int32_t mover;
    };
    // A night fighter: 99,999 / 8 = 12,499, then / (8 - ready) below six ready.
    for (const Case c : {Case{10, 6}, Case{1, 6}}) {
        SetUp();
        Location& b = Place(22, LOC_AREA, 0, 5000, 1000);
        b.parent = 2536;
        Advancing(6, 22, 41, c.ready);
        EXPECT_EQ(Mover(), c.mover) << int(c.ready);
    }
    // 12,499 / 7 = 1,785 against a group 1,785 from the defender.
    for (const Case c : {Case{1, 5}}) {
        SetUp();
        Field(21, 3000, 1200, 1785).delay = 1;
        Location& b = Place(22, LOC_AREA, 0, 5000, 1000);
        b.parent = 2536;
        Advancing(6, 22, 41, c.ready);
        EXPECT_EQ(Mover(), c.mover) << int(c.ready);
    }
}

// An entry moves at most six groups and no more than the day number.
TEST_F(FighterAdvanceRulesTest, MovesADayByTheDayNumber) {
    struct Case {
        int16_t year, month, day;
        int32_t moves;
    };
    // 1943 before November: the command's one entry; then five entries.
    const Case cases[] = {{43, 10, 0, 0}, {43, 10, 1, 1}, {43, 10, 3, 3}, {43, 10, 6, 6},
                          {43, 10, 9, 6}, {43, 11, 2, 10}, {43, 12, 1, 5}, {44, 1, 3, 15}};
    for (const Case& c : cases) {
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        gDay = c.day;
        Location& home = Field(22, 4000, 1000, 900);
        home.delay = 1;
        for (int32_t f = 0; f < 40; ++f)
            Field(200 + f, static_cast<int16_t>(9000 + 10 * f), 500, 10);
        for (int32_t g = 0; g < 40; ++g)
            Advancing(1000 + g, 22);
        RebuildLocationIndex();
        FighterAdvance();
        EXPECT_EQ(gLocation[22].groupCount, 40 - c.moves) << c.year << "/" << c.month << " day " << c.day;
    }
}

// In 1943 before November only the first seven commands of the order advance;
// from November all sixteen entries.
TEST_F(FighterAdvanceRulesTest, TheLaterCommandsAdvanceFromNovember1943) {
    struct Case {
        int16_t command;
        int16_t month;
        bool moves;
    };
    const Case cases[] = {{2519, 10, true}, {2527, 10, false}, {2520, 10, false},
                          {2527, 11, true}, {2520, 11, true},  {2520, 12, true}};
    for (const Case& c : cases) {
        SetUp();
        gMonth = c.month;
        gHQDoctrine[2536].computerControl = 0;
        Place(c.command, LOC_HQ, 0, 8000, 600);
        gHQDoctrine[c.command].computerControl = 1;
        Field(20, 2000, 800, 10).parent = c.command;
        Location& home = Field(22, 4000, 1000, 900);
        home.parent = c.command;
        home.delay = 1;
        Advancing(5, 22);
        RebuildLocationIndex();
        FighterAdvance();
        EXPECT_EQ(gGroup[5].base, c.moves ? 20 : 22) << c.command << " in " << c.month;
    }
}

class CommandsForwardTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Game43(10);
        Type(40, CLASS_FIGHTER);
        gLocation[228].side = gLocation[349].side = 1;
        for (int32_t c : {2535, 2505, 2516, 2517, 2518, 2534, 2527, 2528})
            Place(c, LOC_HQ, 0, 300, 300);
        Place(2526, LOC_HQ, 0, 600, 600);
    }
    static Group& At(int32_t g, int32_t base, int16_t parent, int16_t x, int16_t y) {
        Location& l = Place(base, LOC_PRIMARY_AIRFIELD, 0, x, y);
        l.parent = parent;
        Group& grp = Unit(g, 40, 0, NAT_AMERICAN, static_cast<int16_t>(base));
        std::strcpy(grp.name, "31st FG");
        grp.hq = 9;
        ++l.groupCount;
        return grp;
    }
};

// Row one: once place 228 is not the defender's and command 2535 stands west of
// x 401, five commands move and the groups and places of the north-west corner
// (x below 385, y below 315) go back to command 2526.
TEST_F(CommandsForwardTest, TheFirstRowWithdrawsTheNorthWestCorner) {
    struct Case {
        int16_t x, y;
        bool withdrawn;
    };
    const Case cases[] = {{384, 314, true}, {385, 314, false}, {384, 315, false}, {100, 100, true}};
    for (const Case& c : cases) {
        SetUp();
        gLocation[228].side = 0;
        gLocationPos[2535].x = 400;
        Group& g = At(5, 20, 2516, c.x, c.y);
        At(6, 21, 2534, c.x, c.y); // a command of the other row
        MoveCommandsForward();
        EXPECT_EQ(g.base, c.withdrawn ? 0 : 20) << c.x << "," << c.y;
        EXPECT_EQ(g.arrivalDelay, c.withdrawn ? 2 : 0);
        EXPECT_EQ(g.hq, c.withdrawn ? 2516 : 9);
        EXPECT_EQ(gLocation[20].groupCount, c.withdrawn ? 0 : 1);
        EXPECT_EQ(gLocation[20].parent, c.withdrawn ? 2526 : 2516);
        EXPECT_EQ(gGroup[6].base, 21);
        EXPECT_EQ(gLocation[21].parent, 2534);
    }
    const struct {
        int16_t command, x, y;
    } moved[] = {{2535, 415, 325}, {2505, 415, 335}, {2516, 450, 320}, {2517, 450, 330}, {2518, 450, 340}};
    for (const auto& m : moved) {
        EXPECT_EQ(gLocationPos[m.command].x, m.x) << m.command;
        EXPECT_EQ(gLocationPos[m.command].y, m.y) << m.command;
        EXPECT_EQ(gLocation[m.command].x, m.x) << m.command;
        EXPECT_EQ(gLocation[m.command].y, m.y) << m.command;
    }
    EXPECT_EQ(gLocationPos[2534].y, 300);
}

TEST_F(CommandsForwardTest, TheSecondRowWithdrawsTheNorth) {
    struct Case {
        int16_t x, y;
        bool withdrawn;
    };
    const Case cases[] = {{900, 324, true}, {900, 325, false}, {100, 100, true}};
    for (const Case& c : cases) {
        SetUp();
        gLocation[349].side = 0;
        gLocationPos[2534].y = 400;
        Group& g = At(5, 20, 2527, c.x, c.y);
        At(6, 21, 2535, 100, 100);
        MoveCommandsForward();
        EXPECT_EQ(g.base, c.withdrawn ? 0 : 20) << c.x << "," << c.y;
        EXPECT_EQ(g.hq, c.withdrawn ? 2527 : 9);
        EXPECT_EQ(gLocation[20].parent, c.withdrawn ? 2526 : 2527);
        EXPECT_EQ(gGroup[6].base, 21);
    }
    const struct {
        int16_t command, x, y;
    } moved[] = {{2534, 360, 475}, {2527, 360, 485}, {2528, 360, 465}};
    for (const auto& m : moved) {
        EXPECT_EQ(gLocationPos[m.command].x, m.x) << m.command;
        EXPECT_EQ(gLocationPos[m.command].y, m.y) << m.command;
    }
}

// A row waits while its trigger place is the defender's or its test command
// stands at 401 or beyond.
TEST_F(CommandsForwardTest, ARowWaitsForItsTrigger) {
    struct Case {
        int16_t side;
        int16_t coordinate;
        bool acts;
    };
    for (const Case c : {Case{1, 400, false}, Case{0, 401, false}, Case{0, 400, true}, Case{2, 400, true}}) {
        SetUp();
        gLocation[228].side = c.side;
        gLocation[349].side = c.side;
        gLocationPos[2535].x = c.coordinate;
        gLocationPos[2534].y = c.coordinate;
        Group& a = At(5, 20, 2505, 100, 100);
        Group& b = At(6, 21, 2528, 100, 100);
        MoveCommandsForward();
        EXPECT_EQ(a.base, c.acts ? 0 : 20) << c.side << " " << c.coordinate;
        EXPECT_EQ(b.base, c.acts ? 0 : 21) << c.side << " " << c.coordinate;
    }
}

class OrderOfBattleTest : public EconomyTest {
  protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Game43(10);
        for (int16_t t : {30, 58, 62, 68, 208, 212})
            Type(t, CLASS_FIGHTER);
        gPlaneType[208].devices[0] = 9;
        gPlaneType[212].devices[0] = 12;
        Place(20, LOC_PRIMARY_AIRFIELD, 1, 500, 500).groupCount = 0;
    }
    static Group& Wing(int32_t g, int16_t type) {
        Group& grp = Unit(g, type, 1, NAT_GERMAN, 20);
        std::strcpy(grp.name, "II./JG 3");
        grp.hq = 503;
        ++gLocation[20].groupCount;
        return grp;
    }
};

// In November 1943 three groups leave for command 2511, every day of the month.
TEST_F(OrderOfBattleTest, ThreeGroupsLeaveInNovember1943) {
    struct Case {
        int16_t year, month;
        bool leave;
    };
    for (const Case c : {Case{43, 11, true}, Case{43, 10, false}, Case{43, 12, false}, Case{44, 11, false}}) {
        SetUp();
        gYear = c.year;
        gMonth = c.month;
        for (int32_t g : {719, 768, 769, 718, 770})
            Wing(g, 30);
        ScheduledGroupChanges();
        for (int32_t g : {719, 768, 769}) {
            EXPECT_EQ(gGroup[g].base, c.leave ? 0 : 20) << g << " " << c.year << "/" << c.month;
            EXPECT_EQ(gGroup[g].hq, c.leave ? 2511 : 503) << g;
            EXPECT_EQ(gGroup[g].arrivalDelay, c.leave ? 2 : 0) << g;
        }
        EXPECT_EQ(gGroup[718].base, 20);
        EXPECT_EQ(gGroup[770].base, 20);
        EXPECT_EQ(gLocation[20].groupCount, c.leave ? 2 : 5);
    }
}

// In 1944 three groups are re-equipped in their month unless they fly the type named.
TEST_F(OrderOfBattleTest, ThreeGroupsReequipInTheirMonthOf1944) {
    struct Case {
        int32_t group;
        int16_t month;
        int16_t type;
        int16_t newType; // 0: no change
    };
    const Case cases[] = {
        {714, 1, 30, 208}, {714, 1, 58, 0}, {714, 2, 30, 0},  {721, 2, 30, 208}, {721, 2, 68, 0},
        {721, 1, 30, 0},   {794, 6, 30, 212}, {794, 6, 62, 0}, {794, 7, 30, 0},  {794, 5, 30, 0},
        {715, 1, 30, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        gYear = 44;
        gMonth = c.month;
        Group& g = Wing(c.group, c.type);
        const int32_t p = PlaneOf(c.group, PLANE_READY);
        ScheduledGroupChanges();
        const bool changed = c.newType != 0;
        EXPECT_EQ(g.planeType, changed ? c.newType : c.type) << c.group << " in " << c.month;
        EXPECT_EQ(g.base, changed ? 0 : 20) << c.group;
        EXPECT_EQ(g.hq, changed ? 2511 : 503) << c.group;
        EXPECT_EQ(g.arrivalDelay, changed ? 90 : 0) << c.group;
        EXPECT_EQ(g.devices[0], changed ? gPlaneType[c.newType].devices[0] : 0) << c.group;
        EXPECT_EQ(gPlane[p].status, changed ? PLANE_FREE : PLANE_READY) << c.group;
        EXPECT_EQ(gPlanePool[c.type], changed ? 1 : 0) << c.group;
    }
}

// Who joins each new command: 2532 takes American groups of the south flying
// six types (and group 1509), 2533 American fighter squadrons of the south (and
// groups 1501-1504), 2520 its own groups of the south.
TEST_F(OrderOfBattleTest, WhoJoinsTheNewCommands) {
    struct Case {
        int16_t command;
        int32_t group;
        int16_t type;
        uint8_t kind;
        uint8_t nationality;
        int16_t baseY;
        uint16_t hq;
        bool joins;
    };
    const Case cases[] = {
        {2532, 800, 257, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 258, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 282, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 283, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 286, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 287, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 800, 284, UNIT_GROUP, NAT_AMERICAN, 901, 1, false},
        {2532, 800, 257, UNIT_GROUP, NAT_AMERICAN, 900, 1, false},
        {2532, 800, 257, UNIT_GROUP, 9, 901, 1, false},
        {2532, 1509, 284, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2532, 1509, 284, UNIT_GROUP, 9, 901, 1, false},
        {2533, 800, 40, UNIT_SQUADRON, NAT_AMERICAN, 901, 1, true},
        {2533, 800, 43, UNIT_SQUADRON, NAT_AMERICAN, 901, 1, false},
        {2533, 800, 40, UNIT_GROUP, NAT_AMERICAN, 901, 1, false},
        {2533, 800, 40, UNIT_SQUADRON, NAT_AMERICAN, 900, 1, false},
        {2533, 800, 40, UNIT_SQUADRON, 9, 901, 1, false},
        {2533, 1501, 43, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2533, 1504, 43, UNIT_GROUP, NAT_AMERICAN, 901, 1, true},
        {2533, 1505, 43, UNIT_GROUP, NAT_AMERICAN, 901, 1, false},
        {2533, 1500, 43, UNIT_GROUP, NAT_AMERICAN, 901, 1, false},
        {2520, 800, 43, UNIT_GROUP, 9, 901, 2520, true},
        {2520, 800, 43, UNIT_GROUP, 9, 900, 2520, false},
        {2520, 800, 43, UNIT_GROUP, 9, 901, 2519, false},
    };
    for (const Case& c : cases) {
        SetUp();
        Type(40, CLASS_FIGHTER);
        Type(43, CLASS_LEVEL_BOMBER);
        for (int16_t t : {257, 258, 282, 283, 284, 286, 287})
            Type(t, CLASS_LEVEL_BOMBER);
        Place(30, LOC_PRIMARY_AIRFIELD, 0, 800, c.baseY);
        Place(c.command, LOC_HQ, 0, 900, 1100).delay = 50;
        Location& f = Place(3100, LOC_PRIMARY_AIRFIELD, 0, 900, 1100);
        f.parent = c.command;
        f.delay = 50;
        gLocation[2502].delay = 40;
        Group& g = Unit(c.group, c.type, 0, c.nationality, 30);
        std::strcpy(g.name, "2nd BG");
        g.kind = c.kind;
        g.hq = c.hq;
        BuildAirForce(c.command);
        EXPECT_EQ(g.base, c.joins ? 3100 : 30) << c.command << " group " << c.group << " type " << c.type;
        EXPECT_EQ(g.hq, c.joins ? c.command : c.hq) << c.command << " group " << c.group;
        EXPECT_EQ(f.delay, 0);
        EXPECT_EQ(gLocation[2502].delay, 0);
        EXPECT_EQ(gLocation[c.command].delay, 0);
    }
}

// Only the command's primary airfields are activated and take groups; command
// 2520's place moves to (955, 1095) as a headquarters.
TEST_F(OrderOfBattleTest, ANewCommandTakesItsPrimaryAirfields) {
    Type(40, CLASS_FIGHTER);
    Place(30, LOC_PRIMARY_AIRFIELD, 0, 800, 1000);
    Place(2520, LOC_AREA, 0, 900, 1100).delay = 50;
    Location& second = Place(3100, LOC_SECONDARY_AIRFIELD, 0, 900, 1100);
    second.parent = 2520;
    second.delay = 50;
    Location& first = Place(3101, LOC_PRIMARY_AIRFIELD, 0, 910, 1100);
    first.parent = 2520;
    first.delay = 50;
    Group& g = Unit(800, 40, 0, NAT_AMERICAN, 30);
    std::strcpy(g.name, "57th FG");
    g.hq = 2520;
    BuildAirForce(2520);
    EXPECT_EQ(g.base, 3101);
    EXPECT_EQ(first.delay, 0);
    EXPECT_EQ(second.delay, 50);
    EXPECT_EQ(gLocationPos[3101].iconType, 8);
    EXPECT_EQ(gLocation[2520].x, 955);
    EXPECT_EQ(gLocation[2520].y, 1095);
    EXPECT_EQ(gLocationPos[2520].x, 955);
    EXPECT_EQ(gLocationPos[2520].y, 1095);
    EXPECT_EQ(gLocation[2520].type, LOC_HQ);
    EXPECT_EQ(gLocation[2520].altType, 5);
}

// The front-line factors of the score hold while the command stands north of map y 300: at
// 300 a group from a captured field to an old one, or from a base not west of the field,
// keeps its distance. Toward a captured field the distance counts eight times: 12 miles
// score 96, below the reference group's 100.
TEST_F(AdvanceScoreTest, TheFrontLineFactorsEndWithTheCommandAtMapY300) {
    struct Case {
        const char* what;
        int16_t commandY;
        int16_t baseLink, fieldLink;
        int16_t baseX;
        int16_t distance;
        int32_t mover;
    };
    const Case cases[] = {
        {"toward a captured field: 12 x 8 = 96", 299, 0, 1, 5000, 12, 5},
        {"from a captured field to an old one, the command at 300", 300, 1, 0, 5000, 101, 6},
        {"a base not west of the field, the command at 300", 300, 0, 0, 9000, 101, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        Command(c.commandY);
        gLocation[20].groundLink = c.fieldLink;
        gLocation[21].groundLink = c.fieldLink; // the reference group keeps its score
        Other(c.distance, 40, 1000, c.baseX);
        gLocation[22].groundLink = c.baseLink;
        EXPECT_EQ(Mover(), c.mover) << c.what;
    }
}

// The short range is the combat range at 1000 feet: cruise 90 (100 hundredths a minute less
// 30), fuel 200; climb 7 takes 142 minutes to 1000 feet: (58 x 100 / 100 + 142 x 100 / 200) x
// 0.95 = 122 miles; climb 8 takes 125: (75 + 62) x 0.95 = 130. Group 6, 51 miles out, doubles
// only on a draw above its range.
TEST_F(AdvanceScoreTest, AShortRangeIsTheCombatRangeAtOneThousandFeet) {
    struct Case {
        int16_t climb;
        uint32_t draw;
        int32_t mover;
    };
    for (const Case c : {Case{7, 122, 5}, Case{7, 123, 6}, Case{8, 130, 5}, Case{8, 131, 6}}) {
        SetUp();
        PlaneType& t = gPlaneType[40];
        t.cruiseSpeed = 90;
        t.climb = c.climb;
        t.fuel = 200;
        gDay = 2;
        Other(51);
        EXPECT_EQ(Mover(c.draw), c.mover) << "climb " << c.climb << " draw " << c.draw;
    }
}
