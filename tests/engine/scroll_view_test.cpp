#include <gtest/gtest.h>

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
    items[2].x = -999;  // left out of the layout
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

}  // namespace
