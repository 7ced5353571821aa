// The window's close box reaches a screen as the choice of its quit control
// (hot key 'q'); a screen without one is left by its exit and the request
// waits for the screen under it; a question box lets it go; a dialog takes
// it as Cancel.
#include <gtest/gtest.h>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class CloseBoxTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        gClosePending = 0;
        quits = 0;
        MakeButtonArt(7000, 50, 20, {0x0000FF, 0x00FFFF, 0x00FF00, 0x00FFFF, 0x808080});
        ResetButtons(-500, 330, -1, "");
    }
    void TearDown() override {
        gClosePending = 0;
        UiTest::TearDown();
    }
    static void CountQuit(int32_t) { quits++; }
    static inline int quits = 0;
};

TEST_F(CloseBoxTest, AScreenWithAQuitControlGetsItsChoice) {
    AddButtonKey(ID_ESCAPE, 10, 10, 7000, 0);
    AddButtonKey(99, 100, 10, 7000, 'q');
    Queue(PLAT_EV_CLOSE);
    EXPECT_EQ(PollUntilChosen(5), 99);
    EXPECT_EQ(gCloseChoice, 1);
    EXPECT_EQ(gClosePending, 0);
    // Once answered it is gone; an ordinary choice is not the close box's.
    EXPECT_EQ(PollUntilChosen(3), -1);
    Char('q');
    EXPECT_EQ(PollUntilChosen(5), 99);
    EXPECT_EQ(gCloseChoice, 0);
}

TEST_F(CloseBoxTest, AQuitControlWithAClickCallbackRunsIt) {
    AddButtonCallbackKey(8, 100, 10, 7000, CountQuit, 'q');
    Queue(PLAT_EV_CLOSE);
    EXPECT_EQ(PollUntilChosen(5), ID_HANDLED);
    EXPECT_EQ(quits, 1);
}

TEST_F(CloseBoxTest, ASubScreenIsLeftAndTheScreenUnderItAnswers) {
    AddButtonKey(ID_ESCAPE, 10, 10, 7000, 0);
    Queue(PLAT_EV_CLOSE);
    EXPECT_EQ(PollUntilChosen(5), ID_ESCAPE);
    EXPECT_EQ(gCloseChoice, 1);
    EXPECT_EQ(gClosePending, 1);
    // The screen it returns to rebuilds: the request outlives the reset.
    ResetButtons(-500, 330, -1, "");
    AddButtonKey(99, 100, 10, 7000, 'q');
    EXPECT_EQ(PollUntilChosen(5), 99);
    EXPECT_EQ(gClosePending, 0);
}

TEST_F(CloseBoxTest, AScreenThatWillNotLeaveIsNotAskedForEver) {
    AddButtonKey(ID_ESCAPE, 10, 10, 7000, 0);
    Queue(PLAT_EV_CLOSE);
    int exits = 0;
    for (int i = 0; i < 20; i++)
        exits += GetInput(true, true, 1) == ID_ESCAPE;
    EXPECT_GE(exits, 1);
    EXPECT_LE(exits, 4);
    EXPECT_EQ(gClosePending, 0);
}

TEST_F(CloseBoxTest, AQuestionBoxLetsItGoAndADialogTakesItAsCancel) {
    AddButtonKey(100, 10, 10, 7000, 'y');
    AddButtonKey(101, 100, 10, 7000, 'n');
    Queue(PLAT_EV_CLOSE);
    EXPECT_EQ(PollUntilChosen(3), -1);
    EXPECT_EQ(gClosePending, 0);

    gDialogOpen = 1;
    EngineWindowProc(gMainWindow, ENG_MSG_CLOSE, 0, 0);
    gDialogOpen = 0;
    EXPECT_EQ(gCloseRequest, 1);
    EXPECT_EQ(gClosePending, 0);
    gCloseRequest = 0;
}

TEST_F(CloseBoxTest, APollThatTakesNoChoiceLeavesItWaiting) {
    AddButtonKey(99, 100, 10, 7000, 'q');
    Queue(PLAT_EV_CLOSE);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(GetInput(false, true, 1), -1);
    EXPECT_EQ(gClosePending, 1);
    EXPECT_EQ(PollUntilChosen(3), 99);
}

} // namespace
