#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class ScrollViewTest : public UiTest {};

TEST_F(ScrollViewTest, LayoutPlacesOpenChildrenIndentedBelowTheirParent) {
    ViewItem items[5];
    for (ViewItem& it : items) {
        it.width = 50;
        it.height = 10;
    }
    // Roots 0 and 3; children 1 and 2 of root 0; child 4 of the closed root 3.
    items[0].nextSibling = 3;
    items[0].firstChild = 1;
    items[0].open = 1;
    items[1].nextSibling = 2;
    items[3].firstChild = 4;
    ScrollView v;
    v.items = items;
    v.itemCount = 5;
    v.firstRoot = 0;
    LayoutScrollView(&v);
    EXPECT_EQ(items[1].x, 20);
    EXPECT_EQ(items[1].y, 15);
    EXPECT_EQ(items[2].y, 30);
    EXPECT_EQ(items[3].x, 0);
    EXPECT_EQ(items[3].y, 45);
    EXPECT_EQ(v.contentHeight, 55);
    EXPECT_EQ(v.contentWidth, 70);
    items[2].x = -999; // left out of the layout
    LayoutScrollView(&v);
    EXPECT_EQ(items[3].y, 30);
}

TEST_F(ScrollViewTest, WithoutViewsTheInputLoopNeverGivesViewIds) {
    ASSERT_EQ(gViewList, nullptr);
    Click(10, 10);
    Click(500, 400, true);
    Queue(PLAT_EV_WHEEL, 0, 0, 120);
    for (int i = 0; i < 20; i++) {
        int32_t r = GetInput(true, true, 1);
        EXPECT_TRUE(r < ID_VIEW_VBAR || r > ID_VIEW_EXPANDER) << r;
    }
    FlushMessages();
    EXPECT_EQ(gViewList, nullptr);
}

// A 200 x 100 view at (100, 100) on the screen, in a window of its own:
// root 0 (closed, children 1 and 2), then roots 3 .. 21, all 50 x 10, so the
// content is 295 high and only the vertical bar shows. Its track runs from
// y 116 to 184 (68 pixels) and its thumb is 23 pixels long.
class ScrollViewInputTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        gClicked = -1;
        slot_ = AddWin(2, nullptr, 0, 0);
        SetWinPos(2, 100, 100);
        SetWinSize(2, 300, 200);
        SetWinLevel(2, 60);
        items_.assign(22, ViewItem{});
        for (int32_t i = 0; i < 22; i++) {
            items_[i].id = 500 + i;
            items_[i].value = i;
            items_[i].width = 50;
            items_[i].height = 10;
            if (i >= 3) items_[i].nextSibling = i + 1 < 22 ? i + 1 : -1;
        }
        items_[0].nextSibling = 3;
        items_[0].firstChild = 1;
        items_[1].nextSibling = 2;
        view_.window = slot_;
        view_.rect = {0, 0, 200, 100};
        view_.items = items_.data();
        view_.itemCount = 22;
        view_.firstRoot = 0;
        view_.background = 0x202020;
        LayoutScrollView(&view_);
        gViewList = &view_;
    }
    void TearDown() override {
        gViewList = nullptr;
        gDragEnabled = 0;
        gLeftHeld = 0;
        UiTest::TearDown();
    }
    static void Press(int32_t x, int32_t y) {
        Move(x, y);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y);
    }
    static void Release() { Queue(PLAT_EV_LBUTTON_UP, gMouseX, gMouseY); }

    static inline int32_t gClicked = -1;
    static inline int32_t gWindowDraws = 0;
    static void DrawWindow(int32_t, int32_t) { gWindowDraws++; }
    static void OnItem(int32_t id) { gClicked = id; }

    int32_t slot_ = 0;
    std::vector<ViewItem> items_;
    ScrollView view_;
};

TEST_F(ScrollViewInputTest, BarsShowOnlyWhereTheContentIsLargerAndAllowed) {
    struct Case {
        const char* what;
        int32_t itemWidth, roots;
        uint32_t allow, shown;
    };
    const Case cases[] = {
        {"fits", 50, 3, VIEW_BAR_V | VIEW_BAR_H, 0},
        {"tall", 50, 20, VIEW_BAR_V | VIEW_BAR_H, VIEW_BAR_V},
        {"tall, no bar allowed", 50, 20, VIEW_BAR_H, 0},
        {"wide", 400, 3, VIEW_BAR_V | VIEW_BAR_H, VIEW_BAR_H},
        // 100 high fits 100 but not the 84 left beside a horizontal bar.
        {"wide, the bar crowds out the height", 400, 7, VIEW_BAR_V | VIEW_BAR_H, VIEW_BAR_V | VIEW_BAR_H},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (ViewItem& it : items_)
            it.width = c.itemWidth;
        items_[1 + c.roots].nextSibling = -1; // the last root
        view_.allowBars = c.allow;
        LayoutScrollView(&view_);
        EXPECT_EQ(view_.shownBars, c.shown);
        int32_t right = (c.shown & VIEW_BAR_V) ? 284 : 300, bottom = (c.shown & VIEW_BAR_H) ? 184 : 200;
        EXPECT_EQ(view_.inner.right, right);
        EXPECT_EQ(view_.inner.bottom, bottom);
        items_[1 + c.roots].nextSibling = c.roots + 2 < 22 ? c.roots + 2 : -1;
    }
    view_.allowBars = VIEW_BAR_V | VIEW_BAR_H;
    for (ViewItem& it : items_)
        it.width = 50;
    LayoutScrollView(&view_);
    EXPECT_EQ(view_.vThumb.top, 116);
    EXPECT_EQ(view_.vThumb.bottom, 139);
    view_.scrollY = 5000; // clamped to the content
    UpdateViewBars(&view_);
    EXPECT_EQ(view_.scrollY, 195);
    EXPECT_EQ(view_.vThumb.bottom, 184);
}

TEST_F(ScrollViewInputTest, ArrowsStepAndRepeatWhileHeld) {
    Press(292, 195); // down arrow
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_EQ(view_.scrollY, kViewStep);
    EXPECT_EQ(GetInput(true, true, 1), -1); // too soon to repeat
    SleepMs(130);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_EQ(view_.scrollY, 2 * kViewStep);
    Release();
    GetInput(true, true, 1);
    SleepMs(130);
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(view_.scrollY, 2 * kViewStep);

    Press(292, 105); // up arrow, held past the top
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    SleepMs(130);
    GetInput(true, true, 1);
    EXPECT_EQ(view_.scrollY, 0);
    SleepMs(130);
    EXPECT_EQ(GetInput(true, true, 1), -1); // nothing left to scroll
    FlushMessages();                        // a flushed press repeats no more
    EXPECT_EQ(view_.heldArrow, 0);
    Release();
}

TEST_F(ScrollViewInputTest, TrackPressCentresThatContentAndTheThumbFollowsTheMouse) {
    Press(292, 150);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    // (150 - 116) x 295 / 68 = 147, less half the 100 shown.
    EXPECT_EQ(view_.scrollY, 97);
    EXPECT_EQ(Px(292, view_.vThumb.top + 2), Pixel(0x007070));
    EXPECT_EQ(Px(292, 190), Pixel(0x006000));
    EXPECT_EQ(Px(292, 180), Pixel(0x600000));
    // The press now lies on the thumb: it is dragged, to the end and beyond.
    EXPECT_EQ(view_.dragBar, 1);
    Move(292, 400);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_EQ(view_.scrollY, 195);
    Move(292, 60);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_EQ(view_.scrollY, 0);
    Release();
    GetInput(true, true, 1);
    EXPECT_EQ(view_.dragBar, 0);
    Move(292, 170);
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(view_.scrollY, 0);
}

TEST_F(ScrollViewInputTest, AThumbDragIsNoDragRectangle) {
    ASSERT_TRUE(CreateDragLayer(0x00FF00));
    gDragEnabled = 1;
    SleepMs(10);
    Press(292, 120); // on the thumb
    std::vector<int32_t> results;
    results.push_back(GetInput(true, true, 1));
    SleepMs(300);
    for (int y : {130, 140, 140, 150}) { // one poll with the mouse at rest
        Move(292, y);
        results.push_back(GetInput(true, true, 1));
    }
    Release();
    results.push_back(GetInput(true, true, 1));
    for (int32_t r : results)
        EXPECT_NE(r, ID_DRAG_DONE);
    EXPECT_GT(view_.scrollY, 0);
}

TEST_F(ScrollViewInputTest, ExpanderOpensAndClosesItsNode) {
    // Root 0's expander: 20 pixels left of the item, at the view's left edge.
    Click(105, 105);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_EXPANDER);
    EXPECT_EQ(items_[0].open, 1);
    EXPECT_EQ(items_[1].placed, 1);
    EXPECT_EQ(items_[1].x, 20);
    EXPECT_EQ(items_[3].y, 45);
    EXPECT_EQ(view_.contentHeight, 325);
    EXPECT_EQ(Px(105, 105), Pixel(0x00E000));
    EXPECT_EQ(Px(125, 120), Pixel(0x202020)); // child 1 has no expander
    Click(105, 105);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_EXPANDER);
    EXPECT_EQ(items_[0].open, 0);
    EXPECT_EQ(items_[1].placed, 0);
    EXPECT_EQ(Px(105, 105), Pixel(0x0000E0));

    // A window with a draw handler is redrawn through it.
    gWindowDraws = 0;
    wins_.windows[slot_].onDraw = DrawWindow;
    Click(105, 105);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_EXPANDER);
    EXPECT_EQ(gWindowDraws, 1);
}

TEST_F(ScrollViewInputTest, ItemClicksRunTheCallbackOrSelectTheValue) {
    items_[4].onClick = OnItem;
    Click(130, 100 + items_[4].y + 3);
    EXPECT_EQ(GetInput(true, true, 1), ID_HANDLED);
    EXPECT_EQ(gClicked, 504);
    EXPECT_EQ(gLeftClick, 0);
    EXPECT_EQ(items_[4].selection, 0);

    // Items 5 and 7 share a value: a click on one selects both and records
    // their box in content pixels.
    items_[7].value = 5;
    Click(130, 100 + items_[5].y + 3);
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(items_[5].selection, 1);
    EXPECT_EQ(items_[7].selection, 1);
    const WinSubRect* sub = wins_.windows[slot_].subRects;
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->value, 5);
    EXPECT_EQ(sub->rect.top, items_[5].y);
    EXPECT_EQ(sub->rect.bottom, items_[7].y + 10);
    EXPECT_EQ(sub->next, nullptr);
    // Another value replaces the plain selection.
    Click(130, 100 + items_[6].y + 3);
    GetInput(true, true, 1);
    EXPECT_EQ(items_[5].selection, 0);
    EXPECT_EQ(items_[6].selection, 1);
    ASSERT_NE(wins_.windows[slot_].subRects, nullptr);
    EXPECT_EQ(wins_.windows[slot_].subRects->value, 6);
    EXPECT_EQ(wins_.windows[slot_].subRects->next, nullptr);
    // Empty space beside the items takes nothing.
    Click(250, 105);
    EXPECT_EQ(GetInput(true, true, 1), -1);
    EXPECT_EQ(gLeftClick, 1);
}

TEST_F(ScrollViewInputTest, SelectionModes) {
    struct Case {
        int32_t mode;
        uint8_t before[3], after[3];
    };
    const Case cases[] = {
        {1, {0, 1, 2}, {0, 0, 0}},
        {2, {0, 1, 2}, {0, 2, 2}},
        {3, {0, 1, 2}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RemoveSubRects(2, -1);
        for (int k = 0; k < 3; k++) {
            items_[3 + k].selection = c.before[k];
            AddSubRect(2, items_[3 + k].value, EngRect{0, 0, 1, 1});
        }
        ChangeViewSelection(&view_, c.mode);
        int subs = 0;
        for (const WinSubRect* n = wins_.windows[slot_].subRects; n; n = n->next)
            subs++;
        int changed = 0;
        for (int k = 0; k < 3; k++) {
            EXPECT_EQ(items_[3 + k].selection, c.after[k]) << k;
            changed += c.before[k] != c.after[k];
        }
        EXPECT_EQ(subs, 3 - changed); // each changed item lost its rectangle
    }
}

TEST_F(ScrollViewInputTest, TheViewMovesWithItsDraggedWindow) {
    Move(350, 250); // the window's empty part, beside the view
    Queue(PLAT_EV_RBUTTON_DOWN, 350, 250);
    GetInput(true, true, 1);
    Move(450, 250);
    GetInput(true, true, 1);
    Queue(PLAT_EV_RBUTTON_UP, 450, 250);
    GetInput(true, true, 1);
    FlushMessages();
    Press(392, 195); // the down arrow, now 100 pixels further right
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_EQ(view_.scrollY, kViewStep);
    Release();
}

} // namespace

namespace {

const Image* Art(int32_t id) {
    return &gImage[FindImage(id)];
}

TEST_F(ScrollViewInputTest, ItemLayersAndTheBackgroundDrawInOrderInsideTheView) {
    MakeButtonArt(9000, 8, 6, {0xFF0000, 0x0000FF, 0xFFFF00});
    MakeButtonArt(9100, 300, 300, {0x404080});
    view_.backgroundImage = Art(9100);
    // Item 0's box starts at (120, 100); item 3, the next root, at (120, 115).
    ViewLayer& picture = items_[0].layers[0];
    picture = {VIEW_LAYER_IMAGE, 2, 1, Art(9000)};
    ViewLayer& over = items_[0].layers[1];
    over = {VIEW_LAYER_IMAGE, 6, 1, Art(9001)}; // drawn after, so on top
    ViewLayer& doubled = items_[3].layers[0];
    doubled = {VIEW_LAYER_IMAGE, 0, 0, Art(9002), 8000};
    ViewLayer& blended = items_[4].layers[0];
    blended = {VIEW_LAYER_IMAGE, 0, 0, Art(9000), 4000, 64};
    ViewLayer& label = items_[5].layers[0];
    label.kind = VIEW_LAYER_TEXT;
    label.font = &uitest::gPlain;
    label.colour = 0x00FF00;
    std::memset(label.text, 'H', sizeof label.text); // no terminator: cut at the array's end
    items_[5].frameColour = 0xFFFFFF;
    LayoutScrollView(&view_);
    DrawScrollView(&view_);

    EXPECT_EQ(Px(101, 150), Pixel(0x404080)); // the background picture
    EXPECT_EQ(Px(122, 101), Pixel(0xFF0000));
    EXPECT_EQ(Px(125, 106), Pixel(0xFF0000));
    EXPECT_EQ(Px(126, 101), Pixel(0x0000FF));
    EXPECT_EQ(Px(127, 106), Pixel(0x0000FF));
    EXPECT_EQ(Px(135, 126), Pixel(0xFFFF00)); // 16 x 12 from 8 x 6
    EXPECT_NE(Px(136, 115), Pixel(0xFFFF00));
    const uint16_t mix = Px(122, 130); // item 4 at y 130
    EXPECT_NE(mix, Pixel(0xFF0000));
    EXPECT_NE(mix, Pixel(0x404080));
    EXPECT_EQ(Px(120, 145), Pixel(0xFFFFFF)); // item 5's frame
    int32_t green = 0;
    for (int32_t y = 145; y < 160; y++)
        for (int32_t x = 120; x < 320; x++)
            green += Px(x, y) == Pixel(0x00FF00);
    EXPECT_GT(green, 50);
    // Nothing of the text runs past the view into the bar or beyond it.
    for (int32_t y = 145; y < 160; y++)
        for (int32_t x = view_.inner.right; x < 340; x++)
            ASSERT_NE(Px(x, y), Pixel(0x00FF00)) << x;
    EXPECT_EQ(uitest::gPlain.colourSlot[0], 0xFFFFFFu); // the font keeps its colours

    // Scrolled by 5, item 0's top rows lie above the view and are not drawn.
    view_.scrollY = 5;
    EngRect above{100, 90, 300, 100};
    FillRectColour(&above, 0x000000, false, nullptr, nullptr);
    DrawScrollView(&view_);
    EXPECT_EQ(Px(122, 100), Pixel(0xFF0000)); // its row 5
    for (int32_t x = 100; x < 300; x++)
        ASSERT_EQ(Px(x, 99), Pixel(0x000000)) << x;
}

TEST_F(ScrollViewInputTest, BarArtSetsTheBarsSizeAndIsDrawn) {
    // Vertical art: 12 wide, arrows 10 long, the thumb's pieces 3 long.
    MakeButtonArt(9200, 12, 4, {0x800000});
    MakeButtonArt(9210, 12, 10, {0x00FF00, 0x0000FF});
    MakeButtonArt(9220, 12, 3, {0xFFFF00, 0x00FFFF, 0x808080});
    view_.barArt[0] = {Art(9200), Art(9210), Art(9211), Art(9220), Art(9221), Art(9222)};
    LayoutScrollView(&view_);
    EXPECT_EQ(view_.inner.right, 288);
    EXPECT_EQ(view_.vBar.left, 288);
    EXPECT_EQ(view_.vBar.right, 300);
    EXPECT_EQ(view_.vThumb.top, 110); // right below the 10-pixel arrow
    DrawScrollView(&view_);
    EXPECT_EQ(Px(294, 100), Pixel(0x00FF00));
    EXPECT_EQ(Px(294, 199), Pixel(0x0000FF));
    EXPECT_EQ(Px(294, 110), Pixel(0xFFFF00));
    EXPECT_EQ(Px(294, view_.vThumb.top + 5), Pixel(0x00FFFF));
    EXPECT_EQ(Px(294, view_.vThumb.bottom - 1), Pixel(0x808080));
    EXPECT_EQ(Px(294, 185), Pixel(0x800000));

    // A press 12 pixels from the bottom is on the track, not the arrow.
    Press(294, 188);
    EXPECT_EQ(GetInput(true, true, 1), ID_VIEW_VBAR);
    EXPECT_NE(view_.scrollY, kViewStep);
    EXPECT_EQ(view_.heldArrow, 0);
    Release();
    GetInput(true, true, 1);
    view_.scrollY = 5000;
    UpdateViewBars(&view_);
    EXPECT_EQ(view_.vThumb.bottom, 190);

    // Horizontal art 8 high makes an 8-pixel bar under wide content.
    MakeButtonArt(9300, 5, 8, {0x808000});
    view_.barArt[1].track = Art(9300);
    for (ViewItem& it : items_)
        it.width = 400;
    LayoutScrollView(&view_);
    EXPECT_EQ(view_.shownBars, uint32_t(VIEW_BAR_V | VIEW_BAR_H));
    EXPECT_EQ(view_.hBar.bottom - view_.hBar.top, 8);
    EXPECT_EQ(view_.inner.bottom, 192);
}

} // namespace
