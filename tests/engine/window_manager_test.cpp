/*
 * Drives the window table through its calls and reads the results back from hit tests, record
 * fields, drawn pixels and handler counters. Calls such as SetWinPos name a window by its id,
 * while FindWin, WinAt and wins_.windows work in slots, so the two must not be mixed. The tests
 * count on window 1 standing in slot 1 over the whole screen. The drag tests go the longer way,
 * through queued mouse events that GetInput turns into window moves.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class WindowManagerTest : public UiTest {};

// A taken id gives -1 and leaves the first window in place. A new one gets the next slot, here 2
// for id 7, so id and slot are separate numbers.
TEST_F(WindowManagerTest, AddWinRefusesAnExistingId) {
    EXPECT_EQ(AddWin(1, nullptr, 0, 0), -1);
    EXPECT_EQ(FindWin(1), 1);
    EXPECT_EQ(AddWin(7, nullptr, 0, 0), 2);
    EXPECT_EQ(FindWin(7), 2);
}

// x -10 with width 100 ends at 90, and y 700 with height 100 would end at 800, so the bottom is
// cut to 768.
TEST_F(WindowManagerTest, GetWinRectCutsToTheScreen) {
    AddWin(2, nullptr, 0, 0);
    SetWinPos(2, -10, 700);
    SetWinSize(2, 100, 100);
    EngRect r;
    GetWinRect(FindWin(2), &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 700);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 768);
    GetWinRect(99, &r);  // outside the table: the whole screen
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
}

TEST_F(WindowManagerTest, HitTestOrderAndHiddenWindows) {
    int32_t b = AddWin(2, nullptr, 0, 0);
    SetWinPos(2, 0, 0);
    SetWinSize(2, 200, 200);
    SetWinLevel(2, 50);
    // Equal levels: the lower slot lies on top.
    EXPECT_EQ(WinAt(10, 10, 3, 0), 1);
    // The last argument is the slot to walk on from: going on after slot 1 finds the window
    // beneath it.
    EXPECT_EQ(WinAt(10, 10, 3, 1), b);
    SetWinLevel(2, 60);
    EXPECT_EQ(WinAt(10, 10, 3, 0), b);
    EXPECT_EQ(WinAt(500, 10, 3, 0), 1);  // outside window 2
    wins_.windows[b].flags = WIN_FLAG_IGNORE_HITS;
    EXPECT_EQ(WinAt(10, 10, 3, 0), 1);
    // This assignment also drops WIN_FLAG_IGNORE_HITS. A walk on from b at a point inside it now
    // ends with 0 instead of reaching window 1.
    wins_.windows[b].flags = WIN_FLAG_NO_FALLTHROUGH;
    EXPECT_EQ(WinAt(10, 10, 3, b), 0);
    EXPECT_EQ(WinAt(-1, -1, 3, b), 1);  // the walk without a point passes on
    SetWinLevel(2, 0);
    EXPECT_EQ(WinAt(10, 10, 3, 0), 1);
    EXPECT_EQ(wins_.windows[b].hoverId, 0);
}

int gOpened = 0, gClosed = 0, gLastMessage = 0;
void OnOpen(int32_t) { gOpened++; }
void OnClose(int32_t) { gClosed++; }
void OnMessage(int32_t, int32_t m, int32_t) { gLastMessage = m; }

TEST_F(WindowManagerTest, ShowAndHideHandlers) {
    gOpened = gClosed = gLastMessage = 0;
    int32_t a = AddWinEx(2, nullptr, 0, 0, OnMessage);
    SetWinLevel(2, 10);
    EXPECT_EQ(gLastMessage, WIN_MSG_SHOWN);
    SetWinLevel(2, 0);
    EXPECT_EQ(gLastMessage, WIN_MSG_HIDDEN);
    wins_.windows[a].onOpen = OnOpen;
    wins_.windows[a].onClose = OnClose;
    gLastMessage = 0;
    SetWinLevel(2, 10);
    SetWinLevel(2, 20);  // already shown: no second open
    SetWinLevel(2, 0);
    EXPECT_EQ(gOpened, 1);
    EXPECT_EQ(gClosed, 1);
    EXPECT_EQ(gLastMessage, 0);
}

TEST_F(WindowManagerTest, ControlsOfAHiddenWindowAreNotDrawn) {
    MakeButtonArt(5000, 10, 10, {0x0000FF});
    AddWin(2, nullptr, 0, 0);
    SetWinSize(2, 1024, 768);
    SetWinLevel(2, 0);
    SelectWin(2);
    // The art covers 20 to 29 both ways, so (25, 25) lies on the button. The window is already
    // hidden when the button is added, so nothing may be drawn yet.
    AddButton(10, 20, 20, 5000);
    EXPECT_EQ(Px(25, 25), 0);
    SetWinLevel(2, 40);
    RedrawButtons(nullptr);
    EXPECT_EQ(Px(25, 25), Pixel(0x0000FF));
}

// Sub-rectangles form a linked list in which a value may repeat: removing 5 takes out both
// entries, and -1 empties the list. There is no window 42, so adding there fails.
TEST_F(WindowManagerTest, SubRectanglesByValue) {
    EXPECT_TRUE(AddSubRect(1, 5, EngRect{0, 0, 1, 1}));
    EXPECT_TRUE(AddSubRect(1, 6, EngRect{0, 0, 2, 2}));
    EXPECT_TRUE(AddSubRect(1, 5, EngRect{0, 0, 3, 3}));
    RemoveSubRects(1, 5);
    ASSERT_NE(wins_.windows[1].subRects, nullptr);
    EXPECT_EQ(wins_.windows[1].subRects->value, 6);
    EXPECT_EQ(wins_.windows[1].subRects->next, nullptr);
    RemoveSubRects(1, -1);
    EXPECT_EQ(wins_.windows[1].subRects, nullptr);
    EXPECT_FALSE(AddSubRect(42, 1, EngRect{}));
}

}  // namespace

namespace {

int gDraws[4] = {};
int gDrawLevel[4] = {};
// Indexes by slot without a check, so windows that use it must sit in slots 0 to 3.
void DrawA(int32_t slot, int32_t level) {
    gDraws[slot]++;
    gDrawLevel[slot] = level;
}

TEST_F(WindowManagerTest, RedrawSkipsWindowsUnderAFullScreenOne) {
    for (int& d : gDraws) d = 0;
    int32_t low = AddWin(2, DrawA, 0, 0), high = AddWin(3, DrawA, 0, 0);
    SetWinSize(2, 100, 100);
    SetWinLevel(2, 10);
    SetWinSize(3, 1024, 768);
    wins_.windows[high].flags = WIN_FLAG_FULL_SCREEN;
    SetWinLevel(3, 20);
    gHoverId = 5;
    // The full-screen window at level 20 hides the one at level 10, which is therefore skipped.
    // The first argument, 2, is what the draw function receives as its level.
    RedrawWins(2, false, high, nullptr, false);
    EXPECT_EQ(gDraws[low], 0);
    EXPECT_EQ(gDraws[high], 1);
    EXPECT_EQ(gDrawLevel[high], 2);
    EXPECT_EQ(gHoverId, -1);
    SetWinLevel(3, 0);
    RedrawWins(1, false, high, nullptr, false);
    EXPECT_EQ(gDraws[low], 1);
    EXPECT_EQ(gDrawLevel[low], 1);  // its own pending redraw from being shown
}

}  // namespace

namespace {

int gPanelDraws = 0;
int gEmptyRightClicks = 0;
void CountDraw(int32_t, int32_t) { gPanelDraws++; }
void CountRight() { gEmptyRightClicks++; }

// A 200 x 150 window at (100, 100) above the screen window, with one button.
class WindowDragTest : public WindowManagerTest {
  protected:
    // The button spans x 260 to 289 and y 220 to 239, inside the panel's 100 to 299 and 100 to
    // 249. Window 2 must be selected while it is added, since a button joins the selected window.
    void SetUp() override {
        WindowManagerTest::SetUp();
        gPanelDraws = gEmptyRightClicks = 0;
        panel_ = AddWin(2, CountDraw, 0, 0);
        SetWinPos(2, 100, 100);
        SetWinSize(2, 200, 150);
        SetWinLevel(2, 60);
        MakeButtonArt(6000, 30, 20, {0x00FF00});
        SelectWin(2);
        AddButton(7, 260, 220, 6000);  // inside the panel, bottom right
        SelectWin(1);
        SetRightClickHook(CountRight);
    }
    // Presses the right button at (x, y), moves it by (dx, dy) and lets go,
    // polling after every step; returns the largest result seen.
    static int32_t DragBy(int32_t x, int32_t y, int32_t dx, int32_t dy) {
        int32_t best = -1;
        auto poll = [&] {
            for (int i = 0; i < 3; i++) best = std::max(best, GetInput(true, true, 1));
        };
        Move(x, y);
        Queue(PLAT_EV_RBUTTON_DOWN, x, y);
        poll();
        // A stop halfway makes the window follow in two steps, which the redraw count of at least
        // 2 relies on.
        Move(x + dx / 2, y + dy / 2);
        poll();
        Move(x + dx, y + dy);
        poll();
        Queue(PLAT_EV_RBUTTON_UP, x + dx, y + dy);
        poll();
        return best;
    }
    int32_t panel_ = 0;
};

TEST_F(WindowDragTest, RightDragOnEmptyPartOfAWindowMovesIt) {
    EXPECT_EQ(DragBy(150, 120, 100, 80), -1);
    EXPECT_EQ(wins_.windows[panel_].x, 200);
    EXPECT_EQ(wins_.windows[panel_].y, 180);
    EXPECT_GE(gPanelDraws, 2);  // redrawn as it follows the mouse
    EXPECT_EQ(gEmptyRightClicks, 0);  // the press belonged to the drag
    EXPECT_EQ(gWinDragSlot, 0);
    EXPECT_EQ(WinAt(210, 190, 3, 0), panel_);

    // Released: the mouse moves on alone.
    Move(600, 600);
    for (int i = 0; i < 3; i++) GetInput(true, true, 1);
    EXPECT_EQ(wins_.windows[panel_].x, 200);
}

TEST_F(WindowDragTest, PressesThatDoNotPickUpAWindow) {
    struct Case {
        const char* what;
        int32_t x, y;
        int32_t result;  // largest poll result
    };
    const Case cases[] = {
        {"on a control of the window: chosen, no drag", 265, 225, 7},
        {"on the screen window: never moves, hook runs", 600, 500, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gEmptyRightClicks = 0;
        EXPECT_EQ(DragBy(c.x, c.y, -50, -40), c.result);
        EXPECT_EQ(wins_.windows[panel_].x, 100);
        EXPECT_EQ(wins_.windows[1].x, 0);
        EXPECT_EQ(wins_.windows[1].y, 0);
        // The press stays a right click for the screen to act on.
        EXPECT_GT(gEmptyRightClicks, 0);
        FlushMessages();
    }
}

// The right button is not released here: the poll after the hide must end the drag by itself, or
// the move to (300, 300) would carry the hidden window along.
TEST_F(WindowDragTest, HidingTheWindowEndsTheDrag) {
    Move(150, 120);
    Queue(PLAT_EV_RBUTTON_DOWN, 150, 120);
    GetInput(true, true, 1);
    EXPECT_EQ(gWinDragSlot, panel_);
    SetWinLevel(2, 0);
    Move(300, 300);
    GetInput(true, true, 1);
    EXPECT_EQ(gWinDragSlot, 0);
    EXPECT_EQ(wins_.windows[panel_].x, 100);
}

}  // namespace
