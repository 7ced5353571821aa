/*
 * Checks popup text panels through ShowPopupText: each test shows text, then reads the resulting
 * rectangle, surface or layer visibility from the engine's global tables. Panel state persists
 * between calls, so later checks in a test build on earlier ones, and style, line limit and
 * minimum size are set before the text they should affect. The tint test also reads the composed
 * headless frame, which ties panel pixels to what reaches the screen.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class PopupPanelTest : public UiTest {
  protected:
    // The id must belong to an open panel, because FindPanel gives -1 for an unknown one and the
    // result is used directly as an index.
    const PopupPanel& P(int32_t id) { return gPanel[FindPanel(id)]; }
    // Visibility is held by the layer the panel points to, not by the panel itself.
    bool Visible(int32_t id) { return gLayer[P(id).layer].visible != 0; }
};

TEST_F(PopupPanelTest, MinimumWidthAndClampingToTheScreen) {
    ASSERT_TRUE(ShowPopupText(1, 100, 100, false, false, false, 0, "%s", "Word"));
    EXPECT_EQ(P(1).rect.right - P(1).rect.left, 200);
    EXPECT_EQ(P(1).rect.bottom - P(1).rect.top, uitest::gPlain.height);
    EXPECT_TRUE(Visible(1));
    ASSERT_TRUE(ShowPopupText(1, 1000, 100, false, false, false, 0, "%s", "Word"));
    // The screen is 1024 wide, so a 200-wide box asked for at 1000 is pulled back to 1024 - 200 =
    // 824.
    EXPECT_EQ(P(1).rect.left, 824);
    ASSERT_TRUE(ShowPopupText(1, -50, 100, false, false, false, 0, "%s", "Word"));
    EXPECT_EQ(P(1).rect.left, 0);
    // Panel 4's own minimum.
    ASSERT_TRUE(ShowPopupText(4, 300, 100, true, false, false, 0, "%s", "Word"));
    // The first flag centres the box on x; half of a 320 minimum width is the 160 subtracted here.
    EXPECT_EQ(P(4).rect.left, 300 - 160);
}

TEST_F(PopupPanelTest, CentringIsOnTheFirstLine) {
    const Font& f = uitest::gPlain;
    ASSERT_TRUE(ShowPopupText(2, 512, 444, true, true, true, 3, "%s", "one~two~three"));
    // Only half of one line is taken off y, so with three lines the box extends further below 444
    // than above it.
    EXPECT_EQ(P(2).rect.top, 444 - f.height / 2);
    EXPECT_EQ(P(2).rect.bottom - P(2).rect.top, 3 * f.height);
    EXPECT_EQ(P(2).rect.left, 512 - 100);
}

TEST_F(PopupPanelTest, LongTextIsCutAndLinesLimited) {
    ASSERT_TRUE(SetPanelMaxLines(3, 80));
    EXPECT_EQ(P(3).maxLines, 50);
    const uint32_t colours[4] = {0xFFFFFF, 0, 0, 0};
    SetPanelStyle(3, colours, &uitest::gPlain, 0x202020, 300, 10);
    // The limit of 10 is used up by "123456789~" at the latest, so no letter of the second line
    // survives.
    ASSERT_TRUE(ShowPopupText(3, 0, 0, false, false, false, 5, "%s", "123456789~abcdef"));
    EXPECT_EQ(P(3).rect.bottom - P(3).rect.top, uitest::gPlain.height);  // "abcdef" was cut away
    EXPECT_EQ(P(3).rect.right - P(3).rect.left, 200);
    // Raising the text limit to 512 leaves the line limit as the only thing that can shorten the
    // next text.
    SetPanelStyle(3, colours, &uitest::gPlain, 0x202020, 300, 512);
    SetPanelMaxLines(3, 2);
    ASSERT_TRUE(ShowPopupText(3, 0, 0, false, false, false, 5, "%s", "a~b~c~d"));
    EXPECT_EQ(P(3).rect.bottom - P(3).rect.top, 2 * uitest::gPlain.height);
    // Long texts wrap at the panel's width.
    std::string words;
    // 360 characters without a "~", so any extra line must come from wrapping.
    for (int i = 0; i < 40; i++) words += "squadron ";
    ASSERT_TRUE(ShowPopupText(1, 0, 0, false, false, false, 5, "%s", words.c_str()));
    EXPECT_LE(P(1).rect.right - P(1).rect.left, 300);
    EXPECT_GT(P(1).rect.bottom - P(1).rect.top, 3 * uitest::gPlain.height);
}

TEST_F(PopupPanelTest, TintedBackgroundDarkensTheScreenBehind) {
    EngRect area{0, 0, 1024, 768};
    // The screen must be white before the panel is shown, since the tint is computed from the
    // pixels behind it.
    FillRectColour(&area, 0xFFFFFF, false, nullptr, nullptr);
    ASSERT_TRUE(ShowPopupText(2, 300, 300, false, false, false, 3, "%s", "."));
    const Surface* s = P(2).image.surface;
    ASSERT_NE(s, nullptr);
    // White (31, 63, 31) scaled by 57/128.
    uint16_t expect = uint16_t(((31 * 57 >> 7) << 11) | ((63 * 57 >> 7) << 5) | (31 * 57 >> 7));
    EXPECT_EQ(s->pixels[s->pitch * (s->height - 1) + s->width - 1], expect);
    // The composed frame shows the panel over the screen.
    const uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatHeadlessFrame(&px, &w, &h));
    // Row 2, column 150 of the panel, inside its 200-pixel minimum width and away from the lone
    // dot.
    EXPECT_EQ(px[(300 + 2) * w + 300 + 150], expect) << "frame " << w << "x" << h;
    // A plain fill uses the style's colour; styles 0 and 1 leave the key.
    ASSERT_TRUE(ShowPopupText(2, 300, 300, false, false, false, 5, "%s", "."));
    EXPECT_EQ(P(2).image.surface->pixels[0], Pixel(0x202020));
    ASSERT_TRUE(ShowPopupText(2, 300, 300, false, false, false, 0, "%s", "."));
    EXPECT_EQ(P(2).image.surface->pixels[0], Pixel(0xFF00FF));
}

TEST_F(PopupPanelTest, OpeningClosingAndFailures) {
    EXPECT_TRUE(OpenPanel(1, nullptr));  // already open: kept as it was
    EXPECT_EQ(FindPanel(9), -1);
    EXPECT_FALSE(ShowPopupText(9, 0, 0, false, false, false, 0, "%s", "x"));
    EXPECT_FALSE(SetPanelMinSize(9, 1, 1));
    ASSERT_TRUE(ShowPopupText(1, 10, 10, false, false, false, 0, "%s", "x"));
    ClosePanel(1);
    EXPECT_FALSE(Visible(1));
    ClosePanel(1);
    EXPECT_FALSE(Visible(1));
    EXPECT_TRUE(FindPanel(1) >= 0);  // still allocated for the next text
    // A box wholly off the screen cannot get a surface.
    EXPECT_FALSE(ShowPopupText(1, 10, 2000, false, false, false, 0, "%s", "x"));
    EXPECT_FALSE(Visible(1));
    // The flag is global, so it is set back to 1 below; EXPECT rather than ASSERT lets that line
    // run even when the check fails.
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(ShowPopupText(1, 10, 10, false, false, false, 0, "%s", "x"));
    InterlockedSet(&gGraphicsActive, 1);
}

TEST_F(PopupPanelTest, BoundsKeepThePanelInside) {
    // Static, so the pointer given to OpenPanel stays valid after the test body ends.
    static const EngRect bounds{100, 100, 600, 500};
    ASSERT_TRUE(OpenPanel(5, &bounds));
    const uint32_t colours[4] = {0xFFFFFF, 0, 0, 0};
    SetPanelStyle(5, colours, &uitest::gPlain, 0, 300, 512);
    SetPanelMinSize(5, 200, 0);
    ASSERT_TRUE(ShowPopupText(5, 550, 150, false, false, false, 0, "%s", "x"));
    // 550 + 200 would end at 750, which fits the screen but not the bounds, so the box moves left
    // to 600 - 200 = 400.
    EXPECT_EQ(P(5).rect.left, 400);
    EXPECT_EQ(P(5).rect.right, 600);
}

}  // namespace
