/*
 * Drives scrolling list panes from outside: rows are printed into pane 0 at content coordinates,
 * the pane is scrolled or drawn, and the tests read its fields or the screen pixels. Mouse, wheel
 * and key events are queued first and take effect when GetInput polls. A pane must be opened
 * before it takes rows and closed before it can be opened again. The last tests cover the fitting
 * of text into a given width, which the drawn columns depend on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class ListPaneTest : public UiTest {
  protected:
    ListPane& P() { return gListPane[0]; }
    // Rows so that the content is exactly `height` pixels tall.
    void FillTo(int32_t height) {
        int32_t fh = gCurrentFont->height;
        // A row printed at y ends at y + 1 + font height + 2. The loop stops before a row would
        // pass the wanted height, and the last row is placed to end exactly on it: with a font 12
        // high and a height of 600 it goes to 585, and 585 + 15 = 600.
        for (int32_t y = 0; y + 1 + fh + 2 <= height; y += 15) ListPrint(0, 2, y, "Row %d", y / 15);
        ListPrint(0, 2, height - fh - 3, "%s", "last");
        ASSERT_EQ(P().contentHeight, height);
    }
    // Goes through the rows in stored order, not from top to bottom. Sorting changes a row's y but
    // not its place in the array, so entry i still belongs to the line printed i-th.
    std::vector<int32_t> YsOfColumn(int32_t x) {
        std::vector<int32_t> ys;
        for (int32_t i = 0; i < P().rowCount; i++)
            if (P().rows[i].x == x) ys.push_back(P().rows[i].y);
        return ys;
    }
};

TEST_F(ListPaneTest, ThumbSizeAndScrollLimits) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    EXPECT_EQ(P().trackLength, 276);
    FillTo(600);
    // The thumb takes the share of the track that the pane shows of its content: 276 * 300 / 600 =
    // 138. Scroll ends at 600 - 300 = 300, which puts the thumb 300 * 276 / 600 = 138 below the
    // top of the track.
    EXPECT_EQ(P().thumbSize, 138);
    EXPECT_EQ(ScrollListPane(0, 1000), P().track.top + 138);
    EXPECT_EQ(P().scroll, 300);
    EXPECT_EQ(GetListPaneScroll(0), 300);
    ScrollListPane(0, -5);
    EXPECT_EQ(P().scroll, 0);
    EXPECT_EQ(P().thumb.top, P().track.top);
}

TEST_F(ListPaneTest, ShortContentHasNoBarAndIgnoresTheMouse) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0x400000));
    ListPrint(0, 2, 0, "%s", "only row");
    DrawListPane(0, false);
    EXPECT_EQ(Px(395, 200), Pixel(0x400000));  // no scroll bar
    Queue(PLAT_EV_MOUSE_MOVE, 600, 600);
    // The content fits the pane, so there is nothing to scroll and the wheel delta must stay in
    // gWheelDelta for another reader.
    Queue(PLAT_EV_WHEEL, 0, 0, -120);
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 0);
    EXPECT_EQ(gWheelDelta, -120);  // nobody took it
}

TEST_F(ListPaneTest, WheelScrollsAnEighthOfTheDelta) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    FillTo(900);
    ScrollListPane(0, 100);
    Move(600, 600);
    // A positive delta scrolls towards the top: 120 / 8 = 15 takes 100 to 85, and -240 then adds
    // 30 to give 115. The mouse stands outside the pane, so the wheel does not depend on where it
    // is.
    Queue(PLAT_EV_WHEEL, 0, 0, 120);
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 85);
    Queue(PLAT_EV_WHEEL, 0, 0, -240);
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 115);
    EXPECT_EQ(gWheelDelta, 0);
    // The bar is drawn in its plain colours once the content is taller.
    EXPECT_EQ(Px(P().track.left + 2, P().track.bottom - 2), Pixel(0x600000));
    EXPECT_EQ(Px(P().upArrow.left + 2, P().upArrow.top + 2), Pixel(0x006000));
}

TEST_F(ListPaneTest, ArrowKeyHeldScrollsOneLineEach125Ms) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    FillTo(900);
    Move(600, 600);
    Queue(PLAT_EV_KEY_DOWN, 0, 0, VK_DOWN);
    uint32_t start = GetTickMs();
    while (GetTickMs() - start < 300) GetInput(true, true, 1);
    Queue(PLAT_EV_KEY_UP, 0, 0, VK_DOWN);
    for (int i = 0; i < 200; i++) GetInput(true, true, 1);
    // Three lines fit into the 300 ms: one at the press, then one each after 125 and 250 ms. The
    // 200 polls after the release must add nothing. A line is the font height plus 1.
    EXPECT_EQ(P().scroll, 3 * (gCurrentFont->height + 1));
}

TEST_F(ListPaneTest, ThumbDragAndTrackClick) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    FillTo(600);
    DrawListPane(0, false);
    int32_t tx = P().thumb.left + 3, ty = P().thumb.top + 5;
    Queue(PLAT_EV_MOUSE_MOVE, tx, ty);
    Queue(PLAT_EV_LBUTTON_DOWN, tx, ty);
    GetInput(true, true, 1);
    EXPECT_EQ(gScrollDragging, 1);
    EXPECT_EQ(gLeftClick, 0);  // the drag took the click
    Move(tx, P().track.top + 69);
    GetInput(true, true, 1);
    // The pointer is 69 pixels down the track, and 69 * 600 / 276 = 150. The 5 pixels by which the
    // press stood below the top of the thumb do not enter into it.
    EXPECT_EQ(P().scroll, 150);
    Queue(PLAT_EV_LBUTTON_UP, tx, P().track.top + 69);
    GetInput(true, true, 1);
    EXPECT_EQ(gScrollDragging, 0);
    // A click low on the track centres the thumb there.
    ScrollListPane(0, 0);
    int32_t cy = P().thumb.bottom + 50;
    Queue(PLAT_EV_MOUSE_MOVE, tx, cy);
    Queue(PLAT_EV_LBUTTON_DOWN, tx, cy);
    GetInput(true, true, 1);
    // Half of the 138 pixel thumb is 69, so its middle lands on the pointer. The press lies 138 +
    // 50 = 188 down the track, which puts the thumb's top at 119 and the scroll at 119 * 600 / 276
    // = 258, rounded down.
    EXPECT_EQ(P().thumb.top, cy - 69);
    EXPECT_EQ(P().scroll, (P().thumb.top - P().track.top) * 600 / 276);
    EXPECT_EQ(gScrollDragging, 1);  // and the thumb now under the press is held
    Queue(PLAT_EV_LBUTTON_UP, tx, cy);
    GetInput(true, true, 1);
}

TEST_F(ListPaneTest, RowsHalfScrolledOutAreNotDrawn) {
    SetFontColour(gCurrentFont, 0, 0xFFFFFF);
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 200}, 0));
    for (int i = 0; i < 20; i++) ListPrint(0, 2, i * 15, "%s", "HHHHHHHH");
    ScrollListPane(0, 5);
    DrawListPane(0, false);
    uint16_t white = Pixel(0xFFFFFF);
    int32_t firstInk = -1;
    for (int32_t y = 100; y < 200 && firstInk < 0; y++)
        for (int32_t x = 100; x < 300; x++)
            if (Px(x, y) == white) {
                firstInk = y;
                break;
            }
    // Row 0 (content y 1) would start at 96: it is left out whole; row 1 starts at 111.
    EXPECT_GE(firstInk, 111);
    // The upper bound makes sure that row 1 itself is drawn; leaving out one row too many would
    // still pass the check above.
    EXPECT_LT(firstInk, 111 + gCurrentFont->height);
}

TEST_F(ListPaneTest, SortingByKindsWorksFromTheLayout) {
    ASSERT_TRUE(OpenListPane(0, EngRect{0, 0, 600, 300}, 0));
    const char* names[] = {"Hurricane", "blenheim", "Spitfire", "Defiant"};
    const char* counts[] = {"12", "3", "100", "25"};
    const char* times[] = {"10:00", "9:05", "23:59", "9:30"};
    for (int i = 0; i < 4; i++) {
        ListPrint(0, 10, i * 15, "%s", names[i]);
        ListPrint(0, 200, i * 15, "%s", counts[i]);
        ListPrint(0, 300, i * 15, "%s", times[i]);
    }
    // Rank per original line, as y = rank x 15.
    auto ranks = [&](int32_t col) {
        std::vector<int32_t> r;
        for (int32_t y : YsOfColumn(col)) r.push_back(y / 15);
        return r;
    };
    // Kind 2 compares text without regard to case, or "blenheim" would come last. Kind 3 compares
    // numbers, so 100 follows 25, and kind 4 compares times, so 9:05 comes before 10:00. The x
    // picks the column to sort by, and 15 is the distance between lines; 0 is refused for it
    // further down.
    ASSERT_TRUE(SortListPane(0, 10, 2, false, 15, 0));
    EXPECT_EQ(ranks(10), (std::vector<int32_t>{2, 0, 3, 1}));
    EXPECT_EQ(ranks(200), ranks(10));  // whole lines move together
    ASSERT_TRUE(SortListPane(0, 200, 3, false, 15, 0));
    EXPECT_EQ(ranks(200), (std::vector<int32_t>{1, 0, 3, 2}));
    ASSERT_TRUE(SortListPane(0, 300, 4, false, 15, 0));
    EXPECT_EQ(ranks(300), (std::vector<int32_t>{2, 0, 3, 1}));
    ASSERT_TRUE(SortListPane(0, 300, 4, true, 15, 0));
    EXPECT_EQ(ranks(300), (std::vector<int32_t>{1, 3, 0, 2}));
    EXPECT_FALSE(SortListPane(0, 300, 4, false, 0, 0));
    EXPECT_FALSE(SortListPane(1, 300, 4, false, 15, 0));  // not open
}

TEST_F(ListPaneTest, PrintingFailuresAndLimits) {
    // ListPrint returns -1 when the pane is not open or does not exist and -2 for an empty text.
    // Otherwise it gives the index of the last row it made, which is 9 for the text wrapped into
    // ten rows below.
    EXPECT_EQ(ListPrint(1, 0, 0, "%s", "x"), -1);  // prepared, not open
    EXPECT_EQ(ListPrint(10, 0, 0, "%s", "x"), -1);
    EXPECT_EQ(ListPrint(5, 0, 0, "%s", "x"), -1);  // never prepared
    EXPECT_FALSE(InitListPane(0, 10, nullptr));    // prepared once only
    EXPECT_FALSE(InitListPane(10, 10, nullptr));
    EXPECT_FALSE(OpenListPane(5, EngRect{0, 0, 10, 10}, 0));
    ASSERT_TRUE(OpenListPane(0, EngRect{0, 0, 600, 300}, 0));
    EXPECT_FALSE(OpenListPane(0, EngRect{0, 0, 600, 300}, 0));
    EXPECT_EQ(ListPrint(0, 0, 0, "%s", ""), -2);
    // One text wraps into at most ten rows.
    std::string words;
    for (int i = 0; i < 400; i++) words += "word ";
    EXPECT_EQ(ListPrintLiteral(0, 0, 0, words.c_str()), 9);
    EXPECT_EQ(P().rowCount, 10);
    EXPECT_EQ(P().rows[1].y - P().rows[0].y, gCurrentFont->height + 1);
}

TEST_F(ListPaneTest, ReopensAtTheRememberedRow) {
    auto fill = [] {
        for (int i = 0; i < 100; i++) ListPrint(0, 2, i * 15, "Pilot %d", i);
    };
    ASSERT_TRUE(OpenListPane(0, EngRect{0, 0, 400, 300}, 0));
    fill();
    ScrollToRow(0, 40);
    EXPECT_EQ(FirstVisibleRow(0), 40);
    // Closing stores the first visible row in topRow and then drops the rows. What is remembered
    // is a row number, not a pixel position, so the list has to be filled again before it can be
    // used.
    CloseListPanes();
    EXPECT_EQ(P().topRow, 40);
    EXPECT_EQ(P().rowCount, 0);
    ASSERT_TRUE(OpenListPane(0, EngRect{0, 0, 400, 300}, 0));
    fill();
    // The refresh after filling is what turns the remembered row back into a scroll, since only
    // now does row 40 have a y to scroll to.
    RefreshListPane(0, false);
    EXPECT_EQ(P().scroll, P().rows[40].y);
    EXPECT_EQ(FirstVisibleRow(0), 40);
    ResetListPane(0);
    EXPECT_EQ(P().scroll, 0);
    EXPECT_EQ(P().topRow, -1);
}

TEST_F(ListPaneTest, TextFileFromTheDataFolder) {
    std::string base = std::string(KSV_BINARY_DIR) + "/list_pane_base";
    ::mkdir(base.c_str(), 0755);
    ::mkdir((base + "/dat").c_str(), 0755);
    FILE* f = std::fopen((base + "/dat/Briefing.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("The raid is due at dawn.~Escorts meet over the coast.~50% cloud.", f);
    std::fclose(f);
    SetDataFolders(base.c_str(), "");
    ASSERT_TRUE(OpenListPane(0, EngRect{0, 0, 600, 300}, 0));
    // The name is matched to dat/Briefing.txt without regard to case, and each '~' starts a new
    // row. The text is not used as a format, so the '%' survives. The 10 is the y of the first
    // row, which is stored as 11.
    EXPECT_TRUE(ListTextFile(0, "briefing.TXT", 10));
    ASSERT_EQ(P().rowCount, 3);
    EXPECT_STREQ(P().rows[0].text, "The raid is due at dawn.");
    EXPECT_STREQ(P().rows[2].text, "50% cloud.");
    EXPECT_EQ(P().rows[0].x, 1);
    EXPECT_EQ(P().rows[1].y, 10 + 1 + gCurrentFont->height + 1);
    EXPECT_FALSE(ListTextFile(0, "missing.txt", 0));
}

TEST_F(ListPaneTest, ControlRowsScrollWithThePaneAndClipWhole) {
    MakeButtonArt(6000, 60, 14, {0x00FF00, 0x00FFFF});
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 200}, 0));
    for (int i = 0; i < 20; i++) EXPECT_EQ(ListButton(0, 50 + i, 10, i * 20, 6000), 50 + i);
    ScrollListPane(0, 10);
    DrawListPane(0, false);
    // Row 0 (content y 1) now starts above the pane: out of reach.
    Click(115, 101);
    EXPECT_EQ(PollUntilChosen(3), -1);
    FlushMessages();
    // Row 1 has content y 21, so at scroll 10 it starts at screen y 100 + 21 - 10 = 111, and the
    // click goes 2 pixels into it. The flush before it discards the click that no control took.
    Click(115, 100 + 21 - 10 + 2);
    EXPECT_EQ(PollUntilChosen(3), 51);
    // Redirected keyed buttons become rows of the pane.
    RedirectToListPane(0, 100, 100, gControlTable);
    // While the redirect is on, screen positions are taken relative to its origin of (100, 100),
    // so (130, 500) becomes (30, 400) in the pane.
    EXPECT_EQ(AddButtonKey(90, 130, 500, 6000, 'k'), 90);
    EndListPaneRedirect();
    const ListRow& r = P().rows[P().rowCount - 1];
    EXPECT_EQ(r.kind, LIST_ROW_CONTROL);
    EXPECT_EQ(r.x, 30);
    EXPECT_EQ(r.y, 400);
    HideListPaneControls(0);
    EXPECT_TRUE(gControlTable->records[r.controlIndex].hidden);
    // Control 90 is near the end of the content, so the scroll stops at its limit before the row
    // can reach the top of the pane.
    EXPECT_EQ(ScrollToControl(0, 90), P().contentHeight - P().visibleHeight);  // as far as it goes
}

TEST_F(ListPaneTest, ALabelGoesWithTheButtonOfItsLineWhenTheEdgeCutsTheButton) {
    // Buttons taller than the labels' font: at some scrolls the last line's
    // label would fit while its button does not.
    MakeButtonArt(6000, 16, gCurrentFont->height + 4, {0x00FF00, 0x00FFFF});
    SetFontColour(gCurrentFont, 0, 0xFFFFFF);
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 200}, 0));
    for (int i = 0; i < 20; i++) {
        ListButton(0, 50 + i, 10, i * 30, 6000);
        ListPrint(0, 40, i * 30, "%s", "HHHH");
    }
    const uint16_t white = Pixel(0xFFFFFF), green = Pixel(0x00FF00);
    auto inkIn = [](uint16_t colour, int32_t left, int32_t right, int32_t top, int32_t bottom) {
        for (int32_t y = top; y < bottom; y++)
            for (int32_t x = left; x < right; x++)
                if (Px(x, y) == colour) return true;
        return false;
    };
    int32_t labelsSeen = 0;
    // Lines are 30 pixels apart, so thirty scroll positions bring the pane's edges to each
    // possible offset within a line.
    for (int32_t scroll = 0; scroll < 30; scroll++) {
        ScrollListPane(0, scroll);
        DrawListPane(0, false);
        for (int i = 0; i < 20; i++) {
            const int32_t top = std::max(100, 100 + i * 30 - scroll), bottom = std::min(200, top + 30);
            if (top >= bottom || !inkIn(white, 140, 200, top, bottom)) continue;
            labelsSeen++;
            EXPECT_TRUE(inkIn(green, 110, 126, top, bottom)) << "line " << i << " at scroll " << scroll;
        }
    }
    // Lines without visible label ink are skipped above, so this count proves that the check was
    // not passed by drawing no labels at all.
    EXPECT_GT(labelsSeen, 60);
}

TEST_F(ListPaneTest, TheNotchesOfOneFrameAddUpAndAPaneMayScrollARowANotch) {
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    FillTo(1200);
    Move(600, 600);
    Queue(PLAT_EV_WHEEL, 0, 0, -120);
    Queue(PLAT_EV_WHEEL, 0, 0, -120);
    Queue(PLAT_EV_WHEEL, 0, 0, -120);
    // The three events are read by a single poll, so their deltas must add up: 360 / 8 = 45.
    // Keeping only the last would give 15.
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 45) << "three notches of 15";
    SetListPaneWheelStep(0, 32);
    Queue(PLAT_EV_WHEEL, 0, 0, -240);
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 45 + 64);
    // Opening the pane again gives the engine's step back.
    CloseListPane(0);
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 400, 400}, 0));
    FillTo(1200);
    // Closing the pane remembered its top row. Scrolling to 0 makes the 15 checked below the
    // effect of the wheel alone.
    ScrollListPane(0, 0);
    Queue(PLAT_EV_WHEEL, 0, 0, -120);
    GetInput(true, true, 1);
    EXPECT_EQ(P().scroll, 15);
}

// Columns are placed at fixed x: a text that would reach the next item of
// its line is cut, with a closing full stop, kTextGap short of it.
struct NeighbourCase {
    const char* name;
    int32_t kind; // 0 none, 1 a text, 2 a button, 3 a text on the next line
    bool cut;
};
const NeighbourCase kNeighbours[] = {{"alone", 0, false},
                                     {"a figure after it", 1, true},
                                     {"a button after it", 2, true},
                                     {"a row below", 3, false}};

TEST_F(ListPaneTest, ALongTextStopsShortOfTheNextItemOnItsLine) {
    MakeButtonArt(6000, 12, 12, {0x00FF00, 0x00FFFF});
    const char* const name = "Krupp Rheinhausen : STEEL";
    const int32_t next = 100 + 10 + 60; // the neighbour's screen x
    for (const NeighbourCase& c : kNeighbours) {
        SCOPED_TRACE(c.name);
        SetFontColour(gCurrentFont, 0, 0xFFFFFF);
        ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 700, 300}, 0));
        ListPrint(0, 10, 0, "%s", name);
        if (c.kind == 1) ListPrint(0, 70, 0, "%d", 110);
        if (c.kind == 2) ListButton(0, 77, 70, 0, 6000);
        if (c.kind == 3) ListPrint(0, 70, 20, "%d", 110);
        DrawListPane(0, false);
        const uint16_t white = Pixel(0xFFFFFF);
        int32_t gapInk = 0, inkRight = -1;
        for (int32_t y = 100; y < 100 + gCurrentFont->height + 2; y++)
            for (int32_t x = 100; x < 700; x++) {
                if (Px(x, y) != white) continue;
                if (x >= next - kTextGap && x < next) gapInk++;
                // Ink to the right of next belongs to the figure when the neighbour is a text, so
                // it is left out there. A button brings no white ink, and in the uncut cases the
                // name itself may reach that far.
                if (x < next || c.kind != 1) inkRight = std::max(inkRight, x);
            }
        if (c.cut) {
            EXPECT_EQ(gapInk, 0) << "the gap before the neighbour";
            EXPECT_LT(inkRight, next - kTextGap);
            EXPECT_GT(inkRight, next - 30) << "as much of the name as fits";
        } else {
            EXPECT_GE(inkRight, 110 + TextWidth(name) - 4) << "the whole name";
        }
        CloseListPane(0);
    }
}

TEST_F(ListPaneTest, ALastColumnTooWideForThePaneIsFittedNotCutMidLetter) {
    SetFontColour(gCurrentFont, 0, 0xFFFFFF);
    ASSERT_TRUE(OpenListPane(0, EngRect{100, 100, 200, 200}, 0));
    ListPrint(0, 10, 0, "%s", "Krupp Rheinhausen : STEEL");
    // The pane is only 100 wide, so a name wider than 120 cannot fit. Without this check a
    // narrower font would let the test pass with nothing to cut.
    ASSERT_GT(TextWidth("Krupp Rheinhausen : STEEL"), 120);
    DrawListPane(0, false);
    const uint16_t white = Pixel(0xFFFFFF);
    int32_t inkRight = -1;
    for (int32_t y = 100; y < 100 + gCurrentFont->height + 2; y++)
        for (int32_t x = 100; x < 200; x++)
            if (Px(x, y) == white) inkRight = std::max(inkRight, x);
    EXPECT_LT(inkRight, 198) << "no letter sliced by the pane's edge";
    EXPECT_GT(inkRight, 160) << "as much of the name as fits";
}

TEST_F(ListPaneTest, FitTextKeepsWhatFitsAndMarksACut) {
    Font* f = &uitest::gPlain;
    char out[64];
    FitText("Biggin Hill", f, 200, out, sizeof out);
    EXPECT_STREQ(out, "Biggin Hill") << "room enough";
    const int32_t room = FontTextWidth("Biggin Hill", f) - 1;
    FitText("Biggin Hill", f, room, out, sizeof out);
    EXPECT_EQ(out[std::strlen(out) - 1], '.');
    EXPECT_LE(FontTextWidth(out, f), room);
    // A cut never leaves a blank or a stop before its own.
    FitText("AA guns", f, FontTextWidth("AA .", f), out, sizeof out);
    // "AA ." would just fit, but the blank before the stop is dropped, so the result is shorter
    // than the room allows.
    EXPECT_STREQ(out, "AA.");
    FitText("BOMB", f, 2, out, sizeof out);
    EXPECT_STREQ(out, "") << "not one letter fits";
}

// A number padded to its width ("%-3d" gives "  2") gives up as few of its
// leading blanks as it must before a digit is cut; a text that fits stays
// whole with its blanks.
TEST_F(ListPaneTest, APaddedNumberGivesUpItsBlanksBeforeItsDigits) {
    Font* f = &uitest::gPlain;
    Font* const narrow = gNarrowFont;
    // With gNarrowFont null the calls have only f to work with. The old value is put back at the
    // end because the pointer is global and other code reads it after this test.
    gNarrowFont = nullptr;
    char out[64];
    EXPECT_EQ(FitTextFont("  2", f, FontTextWidth("  2", f), out, sizeof out), f);
    EXPECT_STREQ(out, "  2");
    FitTextFont("  2", f, FontTextWidth("  2", f) - 1, out, sizeof out);
    EXPECT_STREQ(out, " 2") << "one blank is enough";
    FitTextFont("  2", f, FontTextWidth("2", f), out, sizeof out);
    EXPECT_STREQ(out, "2");
    FitTextFont(" 10", f, FontTextWidth("10", f) - 1, out, sizeof out);
    EXPECT_EQ(out[std::strlen(out) - 1], '.') << "without blanks still too wide: cut as before";
    gNarrowFont = narrow;
}

// A word a little too wide for its column keeps it whole when the gap after
// it may give that much (slack); more than that, or a phrase, and it is cut
// as before.
TEST_F(ListPaneTest, AWordTakesPartOfTheGapRatherThanBeCut) {
    Font* f = &uitest::gPlain;
    Font* const narrow = gNarrowFont;
    gNarrowFont = nullptr;
    char out[64];
    const int32_t w = FontTextWidth("BOMB", f);
    // The word is 3 pixels too wide and the slack is 4, so it stays whole. Short by 5 it is cut,
    // and "A BOMB", short by only 3, is cut as well because its blank makes it a phrase.
    EXPECT_EQ(FitTextFont("BOMB", f, w - 3, out, sizeof out, 4), f);
    EXPECT_STREQ(out, "BOMB");
    FitTextFont("BOMB", f, w - 5, out, sizeof out, 4);
    EXPECT_EQ(out[std::strlen(out) - 1], '.') << "more than the slack: cut";
    FitTextFont("BOMB", f, w - 3, out, sizeof out);
    EXPECT_EQ(out[std::strlen(out) - 1], '.') << "no slack given: cut";
    FitTextFont("A BOMB", f, FontTextWidth("A BOMB", f) - 3, out, sizeof out, 4);
    EXPECT_EQ(out[std::strlen(out) - 1], '.') << "a phrase keeps the whole gap";
    gNarrowFont = narrow;
}
}  // namespace
