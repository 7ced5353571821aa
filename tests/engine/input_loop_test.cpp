#include <gtest/gtest.h>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class InputLoopTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        clicks = 0;
        SetClickHook(&CountClick);
        ResetButtons(-500, 330, -1, "");
        MakeButtonArt(7000, 50, 20, {0x0000FF, 0x00FFFF, 0x00FF00, 0x00FFFF, 0x808080});
    }
    static void CountClick() { clicks++; }
    static inline int clicks = 0;
};

TEST_F(InputLoopTest, ClickChoosesTheControlAfterThePressFeedback) {
    AddButton(10, 100, 100, 7000);
    Click(110, 105);
    uint32_t before = GetTickMs();
    EXPECT_EQ(GetInput(true, true, 1), 10);
    EXPECT_GE(GetTickMs() - before, 83u);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gClickX, -1); // the control took the click
    // Pressed bit cleared again; the hover bit remains while the mouse is there.
    EXPECT_EQ(gControlTable->records[FindControl(10, 0)].state, CTRL_STATE_HOVER);
    EXPECT_EQ(GetInput(true, true, 1), -1);
}

TEST_F(InputLoopTest, HotKeysFoldCaseAndTakeControlAndFunctionCodes) {
    struct Case {
        int32_t hotKey;
        bool viaKeyDown; // a function key arrives as a key press
        int32_t typed;
        int32_t expect;
    } cases[] = {
        {'A', false, 'a', 40}, {'a', false, 'A', 40},    {'7', false, '7', 40},    {3, false, 3, 40},
        {19, false, 19, 40},   {0x7400, true, 0x74, 40}, {0x7B00, true, 0x7B, 40}, {'A', false, 'b', -1},
    };
    for (const Case& c : cases) {
        ResetButtons(-500, 330, -1, "");
        AddButtonKey(40, 300, 300, 7000, c.hotKey);
        if (c.viaKeyDown) {
            Queue(PLAT_EV_KEY_DOWN, 0, 0, c.typed);
            Queue(PLAT_EV_KEY_UP, 0, 0, c.typed);
        } else {
            Char(c.typed);
        }
        EXPECT_EQ(PollUntilChosen(5), c.expect) << c.hotKey << " " << c.typed;
        if (c.expect == -1) {
            EXPECT_EQ(gKeyCode, c.typed); // left for the screen to read
        } else {
            EXPECT_EQ(gKeyCode, 0);
        }
    }
}

TEST_F(InputLoopTest, EscapeChoosesTheExitControlOrNothing) {
    AddButton(5, 10, 10, 7000);
    Char(27);
    EXPECT_EQ(PollUntilChosen(5), -1);
    EXPECT_EQ(gKeyCode, 27);
    AddButton(ID_ESCAPE, 900, 700, 7000);
    EXPECT_EQ(GetInput(true, true, 1), ID_ESCAPE);
    EXPECT_EQ(clicks, 1);
    // The next free id stands above the exit control's.
    EXPECT_EQ(NextControlId(), ID_ESCAPE + 1);
}

TEST_F(InputLoopTest, ControlMadeBeforeAnyWindowAnswersClicksAndKeysInsideOne) {
    // Controls a screen made while no engine window existed carry window 0.
    AddButtonKey(14, 100, 100, 7000, 'm');
    AddButtonKey(15, 300, 100, 7000, 'n');
    gControlTable->records[FindControl(14, 0)].window = 0;
    gControlTable->records[FindControl(15, 0)].window = 0;
    const int32_t slot = WinAt(110, 105, 3, 0);
    ASSERT_GT(slot, 0);
    EXPECT_EQ(FindControl(14, slot), FindControl(14, 0));
    Click(110, 105);
    EXPECT_EQ(PollUntilChosen(5), 14);
    Char('n');
    EXPECT_EQ(PollUntilChosen(5), 15);
    EXPECT_EQ(clicks, 2);
    // A control of the window itself still comes before one of no window.
    AddButton(14, 500, 500, 7000);
    int32_t own = gControlTable->count - 1;
    gControlTable->records[own].window = slot;
    EXPECT_EQ(FindControl(14, slot), own);
}

int gCallbackId = 0;
bool gInputEmptyInCallback = false;
void OnClick(int32_t id) {
    gCallbackId = id;
    gInputEmptyInCallback = !gLeftClick && gKeyCode == 0 && gClickX == -1;
}

TEST_F(InputLoopTest, ClickCallbackRunsAndGivesHandled) {
    gCallbackId = 0;
    AddButtonCallback(11, 200, 200, 7000, OnClick);
    Click(210, 210);
    Char('q');
    EXPECT_EQ(GetInput(true, true, 1), ID_HANDLED);
    EXPECT_EQ(gCallbackId, 11);
    EXPECT_TRUE(gInputEmptyInCallback);
    EXPECT_EQ(gKeyCode, 0);
}

TEST_F(InputLoopTest, InactiveControlGivesItsIdWithoutFeedback) {
    gCallbackId = 0;
    AddButtonCallback(12, 200, 200, 7000, OnClick);
    SetButtonState(12, CTRL_STATE_INACTIVE, false, 0);
    Click(210, 210);
    uint32_t before = GetTickMs();
    EXPECT_EQ(GetInput(true, true, 0), 12);
    EXPECT_EQ(GetTickMs(), before); // no 83 ms press
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(gCallbackId, 0);
    EXPECT_EQ(Px(205, 205), Pixel(0x808080));
}

TEST_F(InputLoopTest, WithoutAcceptClicksAreDiscardedAndKeysIgnored) {
    AddButtonKey(13, 200, 200, 7000, 'k');
    Click(210, 210);
    EXPECT_EQ(GetInput(false, true, 1), -1);
    EXPECT_EQ(gLeftClick, 0);
    Char('k');
    EXPECT_EQ(GetInput(false, true, 1), -1);
    EXPECT_EQ(gKeyCode, 'k');
    EXPECT_EQ(GetInput(true, true, 1), 13);
}

TEST_F(InputLoopTest, OverlappingControlsTheEarlierTakesHoverAndPick) {
    AddButton(20, 100, 100, 7000);
    AddButton(21, 120, 110, 7000);
    Move(130, 112);
    for (int i = 0; i < 4; i++) {
        GetInput(true, true, 1);
        EXPECT_EQ(gHoverId, 20);
        EXPECT_EQ(gControlTable->records[FindControl(20, 0)].state, CTRL_STATE_HOVER);
        EXPECT_EQ(gControlTable->records[FindControl(21, 0)].state, CTRL_STATE_NORMAL);
    }
    Click(130, 112);
    EXPECT_EQ(PollUntilChosen(3), 20);
    Move(160, 125); // only the second one is under the mouse now
    GetInput(true, true, 1);
    EXPECT_EQ(gHoverId, 21);
    EXPECT_EQ(gControlTable->records[FindControl(20, 0)].state, CTRL_STATE_NORMAL);
}

TEST_F(InputLoopTest, InactiveControlUnderTheMouseIsHoverWithoutHighlight) {
    AddButton(22, 100, 100, 7000);
    SetButtonState(22, CTRL_STATE_INACTIVE, false, 0);
    Move(105, 105);
    GetInput(true, true, 1);
    EXPECT_EQ(gHoverId, 22);
    EXPECT_EQ(gControlTable->records[FindControl(22, 0)].state, CTRL_STATE_INACTIVE);
    Move(600, 600);
    GetInput(true, true, 1);
    EXPECT_EQ(gHoverId, -1);
}

TEST_F(InputLoopTest, ControlOutsideItsClipIsOutOfReach) {
    EngRect clip{0, 0, 1024, 110}; // the button's bottom (120) sticks out
    AddClippedButton(23, 100, 100, &clip, 7000);
    EngRect wide{0, 0, 1024, 768};
    AddClippedButton(24, 400, 100, &wide, 7000);
    Move(105, 105);
    GetInput(true, true, 1);
    EXPECT_EQ(gHoverId, -1);
    Click(105, 105);
    EXPECT_EQ(PollUntilChosen(3), -1);
    FlushMessages();
    Click(405, 105);
    EXPECT_EQ(PollUntilChosen(3), 24);
}

int gRightHooks = 0;
void OnRight() {
    gRightHooks++;
}

TEST_F(InputLoopTest, RightClickOnEmptySpaceRunsTheHookUntilFlushed) {
    gRightHooks = 0;
    SetRightClickHook(OnRight);
    AddButton(25, 100, 100, 7000);
    Click(600, 600, true);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(gRightHooks, 3);
    FlushMessages();
    GetInput(true, true, 1);
    EXPECT_EQ(gRightHooks, 3);
    // A right click on a control chooses it and runs no hook.
    Click(105, 105, true);
    EXPECT_EQ(GetInput(true, true, 1), 25);
    EXPECT_EQ(gRightHooks, 3);
}

TEST_F(InputLoopTest, InactiveWindowGivesMinusOneAfterOneMillisecond) {
    AddButtonKey(26, 100, 100, 7000, 'z');
    Queue(PLAT_EV_ACTIVATE, 0, 0, 0);
    Char('z');
    uint32_t before = GetTickMs();
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(GetTickMs() - before, 1u);
    Queue(PLAT_EV_ACTIVATE, 0, 0, 1);
    Char('z');
    EXPECT_EQ(PollUntilChosen(3), 26);
}

TEST_F(InputLoopTest, IdlePollsWaitForEventsInsteadOfSpinning) {
    AddButton(27, 100, 100, 7000);
    uint32_t start = GetTickMs();
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(GetInput(true, true, 5), -1);
    EXPECT_EQ(GetTickMs() - start, 50u); // each idle poll waited its 5 ms
    // An event due in 12 ms wakes the wait at its time, not at the end.
    start = GetTickMs();
    Queue(PLAT_EV_MOUSE_MOVE, 105, 105, 0, 12);
    Queue(PLAT_EV_LBUTTON_DOWN, 105, 105, 0, 12);
    int32_t polls = 0, r = -1;
    while (r == -1 && polls < 100) {
        r = GetInput(true, true, 5);
        polls++;
    }
    EXPECT_EQ(r, 27);
    // The press feedback, then at most one 5 ms yield of the 50 ms rule.
    EXPECT_GE(GetTickMs() - start, 12u + 83u);
    EXPECT_LE(GetTickMs() - start, 12u + 83u + 5u);
    EXPECT_LE(polls, 4);
}

TEST_F(InputLoopTest, ResetButtonsLeavesAnInertPlaceholder) {
    ResetButtons(-500, 330, -1, "");
    ASSERT_EQ(gControlTable->count, 1);
    const Control& c = gControlTable->records[0];
    EXPECT_EQ(c.id, -1);
    EXPECT_EQ(c.state, CTRL_STATE_INACTIVE);
    Click(-500 + 1, 331);
    Char(0);
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(NextControlId(), 1);
}

// A wait's poll chooses nothing, yet what was pressed during it is kept:
// the screen's next poll acts on it, though the screen rebuilt its controls
// in between (which flushes raw input); another screen, whose control of
// that id stands elsewhere, or another control table drops it.
TEST_F(InputLoopTest, WhatIsPressedDuringAWaitIsActedOnByTheNextPoll) {
    struct Case {
        const char* what;
        bool byKey, callback, otherTable;
        int32_t rebuiltX, expect;
    };
    for (const Case& c : {
             Case{"a click", false, false, false, 200, 12},
             Case{"a hot key", true, false, false, 200, 12},
             Case{"a click on a control with a callback", false, true, false, 200, ID_HANDLED},
             Case{"a click, then another screen polls", false, false, false, 400, -1},
             Case{"a click, then another table polls", false, false, true, 200, -1},
         }) {
        ResetButtons(-500, 330, -1, "");
        ForgetChoosingPress(); // the last case's click on another control is no double click with this one
        gCallbackId = 0;
        if (c.callback)
            AddButtonCallback(12, 200, 200, 7000, OnClick);
        else
            AddButtonKey(12, 200, 200, 7000, 'k');
        if (c.byKey)
            Char('k');
        else
            Click(210, 210);
        WaitKeepingInput(5);
        EXPECT_EQ(gCallbackId, 0) << c.what << ": nothing runs inside the wait";
        EXPECT_EQ(KeyChoiceHeld(), c.byKey) << c.what;
        // The screen is drawn afresh after the pause.
        ResetButtons(-500, 330, -1, "");
        if (c.callback)
            AddButtonCallback(12, c.rebuiltX, 200, 7000, OnClick);
        else
            AddButtonKey(12, c.rebuiltX, 200, 7000, 'k');
        ControlTable other{};
        ControlTable* const screen = gControlTable;
        if (c.otherTable) {
            gControlTable = nullptr;
            ASSERT_TRUE(CreateControlTable(&other, 4));
        }
        EXPECT_EQ(GetInput(true, true, 1), c.expect) << c.what;
        EXPECT_EQ(gCallbackId, c.callback ? 12 : 0) << c.what;
        if (c.otherTable) {
            FreeControlTable(&other);
            gControlTable = screen;
        }
        EXPECT_EQ(GetInput(true, true, 1), -1) << c.what << ": pressed once";
    }
}

} // namespace
