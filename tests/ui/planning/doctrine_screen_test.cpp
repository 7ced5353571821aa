// The defender's doctrine screen driven by clicks as a player drives it: the
// attack doctrine per aircraft type, the alert radii and the computer
// control of each headquarters, and what that control means to the
// computer's interceptions the same day.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "game/ai/interception.h"
#include "game/setup/game_select.h"
#include "game/data/plane_types_devices.h"
#include "tests/game/ai/interception_fixture.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/doctrine_screen.h"
#include "ui/map/map_frame.h"

namespace {

// Ids of the screen's controls, as the tests click them and look them up.
constexpr int32_t kComputerControl = 77, kRadiusUp = 5, kRadiusDown = 6;
constexpr int32_t kDirectFighter = 41, kBounceFighter = 42, kDirectBomber = 43, kBounceBomber = 44;
// A type's row has this id plus the type number, so type 2 is clicked as 10002.
constexpr int32_t kTypeRow = 10000;
constexpr int32_t k10Group = 8, k11Group = 9, k12Group = 10;

// A test sets up commands and aircraft types, sends clicks through RunScreen and then reads
// gHQDoctrine. The controls of the last build can still be looked up after the screen has closed,
// which is how button states are checked.
class DoctrineScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MakeButtonArt(101150, 15, 16, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
        // A close request left over from elsewhere would end the screen before it took a click.
        gScreenExit = 0;
        gGameSelect = 0;
        gCurrentSide = 1;
        // Each headquarters is its own parent and starts with radii of 40 and 70, the values that
        // the radius tests compare an untouched command with.
        for (const auto& [h, name] : {std::pair{502, "10 Group"}, {503, "11 Group"}, {504, "12 Group"}}) {
            PlacePlace(h, 300, 300, 1, LOC_HQ);
            std::snprintf(gLocation[h].name, sizeof gLocation[h].name, "%s", name);
            gLocation[h].parent = static_cast<int16_t>(h);
            gHQDoctrine[h].alertRadius1 = 40;
            gHQDoctrine[h].alertRadius5 = 70;
        }
        Plane(1, "Hurricane I");
        Plane(2, "Spitfire I");
        Plane(4, "Blenheim IF");
        Plane(201, "Bf 109E"); // the attacker's: never listed
    }
    void TearDown() override {
        gScreenExit = 0;
        gGameSelect = 0;
        ScreenTest::TearDown();
    }
    // Opens the screen on command h and clicks the given ids in order. An empty list just opens
    // and closes it, which leaves its controls to be inspected.
    static void RunScreen(int16_t h, const std::vector<int32_t>& ids) {
        ClickThroughScreen(DoctrineMenu, h, ids);
    }

    // A control that does not exist counts as not pressed. The hover state has to count as pressed
    // too, since the pointer may still rest on the button it clicked.
    static bool Pressed(int32_t id) {
        const int32_t i = FindControl(id, 0);
        if (i < 0) return false;
        const int32_t state = gControlTable->records[i].state;
        return state == CTRL_STATE_SELECTED || state == CTRL_STATE_SELECTED_HOVER;
    }
    static void Plane(int32_t t, const char* name) {
        PlaneType& p = gPlaneType[t];
        // A speed above 0 puts the slot in service; with 0 the screen does not list it.
        p.speed = 300;
        std::snprintf(p.name, sizeof p.name, "%s", name);
    }
};

// The four buttons store 1 to 4 in the order of their ids, 41 to 44. In the first run type 4 gets
// 3 and then 4 from two clicks, and the later one stands.
TEST_F(DoctrineScreenTest, DoctrineButtonsSetTheChosenTypesDoctrineForTheShownCommandOnly) {
    RunScreen(503, {kTypeRow + 2, kBounceFighter, kTypeRow + 4, kDirectBomber, kBounceBomber});
    EXPECT_EQ(gHQDoctrine[503].doctrine[2], 2);
    EXPECT_EQ(gHQDoctrine[503].doctrine[4], 4) << "the last click counts";
    EXPECT_EQ(gHQDoctrine[503].doctrine[1], 0);
    EXPECT_EQ(gHQDoctrine[502].doctrine[2], 0) << "another command keeps its own";

    // The chosen type stays chosen over a change of command.
    RunScreen(503, {kTypeRow + 1, kDirectFighter, k10Group, kBounceBomber});
    EXPECT_EQ(gHQDoctrine[503].doctrine[1], 1);
    EXPECT_EQ(gHQDoctrine[502].doctrine[1], 4);
}

TEST_F(DoctrineScreenTest, DoctrineButtonsDoNothingBeforeATypeIsChosen) {
    RunScreen(503, {kDirectFighter, kBounceBomber});
    // Looks at every slot, because a click without a chosen type could have written to a wrong
    // one.
    for (int32_t t = 0; t < kPlaneTypeSlots; ++t)
        ASSERT_EQ(gHQDoctrine[503].doctrine[t], 0) << "type " << t;
    EXPECT_FALSE(Pressed(kDirectFighter));
}

TEST_F(DoctrineScreenTest, OnlyTheDefendersTypesInServiceAreListed) {
    gPlaneType[2].speed = 0;
    RunScreen(503, {});
    EXPECT_GE(FindControl(kTypeRow + 1, 0), 0);
    // FindControl gives an index, and a negative one means there is no such control.
    EXPECT_LT(FindControl(kTypeRow + 2, 0), 0) << "an empty slot";
    EXPECT_GE(FindControl(kTypeRow + 4, 0), 0);
    EXPECT_LT(FindControl(kTypeRow + 201, 0), 0) << "the attacker's type";
    for (const int32_t id :
         {k10Group, k11Group, k12Group, 11, kComputerControl, kRadiusUp, kRadiusDown, kDirectFighter,
          kBounceFighter, kDirectBomber, kBounceBomber, int32_t(ID_ESCAPE)})
        EXPECT_GE(FindControl(id, 0), 0) << "control " << id;
    EXPECT_TRUE(Pressed(k11Group));
    EXPECT_FALSE(Pressed(k10Group));
}

// Stored values outside 1 to 4, here 0, 5 and 200, press no button and must survive a look at the
// screen unchanged.
TEST_F(DoctrineScreenTest, PressedDoctrineButtonFollowsTheShownCommandsDoctrine) {
    struct Case {
        uint8_t doctrine;
        int32_t pressed; // 0 none
    };
    const Case cases[] = {
        {0, 0},  {1, kDirectFighter}, {2, kBounceFighter}, {3, kDirectBomber}, {4, kBounceBomber}, {5, 0},
        {200, 0}};
    for (const Case& c : cases) {
        gHQDoctrine[503].doctrine[1] = c.doctrine;
        // Command 502 holds a different value, so a button pressed from the wrong command's
        // doctrine would show up.
        gHQDoctrine[502].doctrine[1] = 1;
        // Choose the type; the last build shows its doctrine.
        RunScreen(503, {kTypeRow + 1});
        // With pressed at 0 no id matches, so all four buttons have to be up.
        for (const int32_t id : {kDirectFighter, kBounceFighter, kDirectBomber, kBounceBomber})
            EXPECT_EQ(Pressed(id), id == c.pressed) << "doctrine " << int32_t(c.doctrine) << " button " << id;
        EXPECT_EQ(gHQDoctrine[503].doctrine[1], c.doctrine) << "looking changes nothing";
    }
    // Over to 10 Group: its doctrine for the type is shown.
    gHQDoctrine[503].doctrine[1] = 4;
    // The type stays chosen across the change of command: the pressed button goes from 4, bounce
    // bomber, to 10 Group's 1, direct fighter.
    RunScreen(503, {kTypeRow + 1, k10Group});
    EXPECT_TRUE(Pressed(kDirectFighter));
    EXPECT_FALSE(Pressed(kBounceBomber));
    EXPECT_TRUE(Pressed(k10Group));
}

// A click moves both radii by 10 or neither of them. From 30 and 60 two clicks down give 20 and
// 50, then 10 and 40; the third is refused because the first radius would drop below 10, and so
// the second stays at 40 as well.
TEST_F(DoctrineScreenTest, AlertRadiiMoveTogetherAndStayInRange) {
    struct Case {
        const char* what;
        int32_t one, five;
        std::vector<int32_t> clicks;
        int32_t oneAfter, fiveAfter;
    };
    // Starting 5 below the largest int32_t, a step of 10 does not fit. Signed overflow is
    // undefined, so the limit has to be tested before the addition.
    constexpr int32_t kMost = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"up twice", 40, 70, {kRadiusUp, kRadiusUp}, 60, 90},
        {"down", 40, 70, {kRadiusDown}, 30, 60},
        {"down to the floor", 30, 60, {kRadiusDown, kRadiusDown, kRadiusDown}, 10, 40},
        {"a 1-minute radius of 10 stays", 10, 40, {kRadiusDown}, 10, 40},
        {"a 5-minute radius of 10 is not lowered below it", 30, 10, {kRadiusDown}, 30, 10},
        {"no overflow at the top", kMost - 5, 100, {kRadiusUp}, kMost - 5, 100},
    };
    for (const Case& c : cases) {
        gHQDoctrine[503].alertRadius1 = c.one;
        gHQDoctrine[503].alertRadius5 = c.five;
        RunScreen(503, c.clicks);
        EXPECT_EQ(gHQDoctrine[503].alertRadius1, c.oneAfter) << c.what;
        EXPECT_EQ(gHQDoctrine[503].alertRadius5, c.fiveAfter) << c.what;
    }
    EXPECT_EQ(gHQDoctrine[502].alertRadius1, 40) << "another command keeps its radii";
}

TEST_F(DoctrineScreenTest, ComputerControlFlipsForTheShownCommand) {
    gHQDoctrine[504].computerControl = 1;
    // Command 503 goes from 0 to 1, then the screen changes to 504, whose 1 becomes 0. The second
    // run flips 503 back.
    RunScreen(503, {kComputerControl, k12Group, kComputerControl});
    EXPECT_EQ(gHQDoctrine[503].computerControl, 1);
    EXPECT_EQ(gHQDoctrine[504].computerControl, 0);
    EXPECT_EQ(gHQDoctrine[502].computerControl, 0);
    RunScreen(503, {kComputerControl});
    EXPECT_EQ(gHQDoctrine[503].computerControl, 0);
}

TEST_F(DoctrineScreenTest, TheTabsCloseRequestEndsTheScreenAtOnce) {
    gScreenExit = 1;
    // Called without any clicks, so a screen that waited for input would hang the test.
    DoctrineMenu(503); // nothing queued: it must not wait
    EXPECT_EQ(gScreenExit, 1) << "the other open screens close too";
}

TEST_F(DoctrineScreenTest, TheLaterGameOffersItsOwnCommands) {
    gGameSelect = 1;
    gYear = 44;
    PlacePlace(508, 300, 300, 1, LOC_HQ);
    gLocation[508].parent = 508;
    PlacePlace(507, 300, 300, 1, LOC_HQ);
    gLocation[507].parent = 507;
    // Button 21 moves the screen from 508 to 507 after the type is chosen, so the doctrine lands
    // on 507.
    RunScreen(508, {kTypeRow + 1, 21, kBounceFighter});
    EXPECT_EQ(gHQDoctrine[507].doctrine[1], 2) << "Luft.Sud Ost";
    EXPECT_EQ(gHQDoctrine[508].doctrine[1], 0);
    EXPECT_LT(FindControl(k11Group, 0), 0);
    for (const int32_t id : {22, 18, 19, 20, 21})
        EXPECT_GE(FindControl(id, 0), 0) << "control " << id;
}

TEST_F(DoctrineScreenTest, AMissingHeadquartersOrPictureIsNoFault) {
    gPlaneType[1].picture = 37; // no picture is loaded under it
    // There is no slot for command -1, and the clicks must pass without touching one. The run on
    // 503 then shows that a type without its picture can still be given a doctrine.
    RunScreen(-1, {kTypeRow + 1, kDirectFighter});
    RunScreen(503, {kTypeRow + 1, kDirectFighter});
    EXPECT_EQ(gHQDoctrine[503].doctrine[1], 1);
}

// The computer intercepts for a command the screen hands it, in the same day.
struct InterceptionWorld : InterceptionTest {
    // TestBody is pure virtual in gtest, so this empty one lets the interception fixture be
    // created as a plain object inside another fixture's test. The using lines open its helpers to
    // that test.
    void TestBody() override {}
    using InterceptionTest::Fighters;
    using InterceptionTest::FlightOf;
    using InterceptionTest::kFighter;
    using InterceptionTest::kHQ;
    using InterceptionTest::Raider;
    using InterceptionTest::RaidFrom;
    using InterceptionTest::SetUp;
};

TEST_F(DoctrineScreenTest, ComputerControlSwitchedOnSendsTheCommandsFightersTheSameDay) {
    InterceptionWorld world;
    // gtest calls SetUp only for the fixture it runs itself, so the borrowed one is set up by
    // hand, on top of the screen fixture's state.
    world.SetUp();
    const int16_t hq = InterceptionWorld::kHQ;
    std::snprintf(gLocation[hq].name, sizeof gLocation[hq].name, "%s", "11 Group");
    gHQDoctrine[hq].computerControl = 0;
    gControlMode = 0; // a human defender
    InterceptionWorld::RaidFrom(3, 3, 400, 200);
    InterceptionWorld::Raider(3, 3, 380, 450, 2).detection = 0; // the lead, not plotted
    InterceptionWorld::Raider(200, 3, 400, 450, 8);
    InterceptionWorld::Fighters(5, InterceptionWorld::kFighter, 20, 400, 420, 8);

    AIInterceptRaids();
    EXPECT_LT(InterceptionWorld::FlightOf(5), 0) << "the player's command waits for the player";

    RunScreen(hq, {kComputerControl});
    ASSERT_EQ(gHQDoctrine[hq].computerControl, 1);
    // The raid and the fighters are the same as in the first call. Computer control is what the
    // screen changed in between, so a flight that appears now comes from that switch.
    AIInterceptRaids();
    const int32_t f = InterceptionWorld::FlightOf(5);
    // Has to stop the test on failure, because f indexes gFlight in the next line.
    ASSERT_GE(f, 0) << "the computer sent the command's fighters";
    EXPECT_EQ(gFlight[f].missionType, MISSION_INTERCEPT);
}

} // namespace
