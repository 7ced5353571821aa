#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class ControlsTest : public UiTest {
  protected:
    Control& Rec(int32_t id) { return gControlTable->records[FindControl(id, 0)]; }
};

TEST_F(ControlsTest, AutomaticPlacementStacksControls) {
    MakeButtonArt(3000, 40, 16, {0x00FF00});
    gControlTable->cursorX = 50;
    gControlTable->cursorY = 60;
    AddButton(1, -1, 0, 3000);
    AddButton(2, -1, 0, 3000);
    AddTextButtonKey(3, -1, 0, 0, "Next");
    EXPECT_EQ(Rec(1).x, 50);
    EXPECT_EQ(Rec(1).y, 60);
    EXPECT_EQ(Rec(2).y, 60 + 16 + 1);
    EXPECT_EQ(Rec(3).y, Rec(2).bottom + 1);
    EXPECT_EQ(Rec(3).x, 50);
}

TEST_F(ControlsTest, TextControlSizes) {
    gMinTextWidth = 90;
    AddTextButtonKey(1, 10, 10, 0, "%s", "ab");
    int32_t text = TextWidth("ab") + gCurrentFont->glyph[uint8_t(' ')].width;
    ASSERT_LT(text, 90);
    EXPECT_EQ(Rec(1).right - Rec(1).x, 90);
    EXPECT_TRUE(Rec(1).hasBox);
    EXPECT_EQ(Rec(1).bottom - Rec(1).y, gCurrentFont->height);
    AddTextButton(2, 10, 40, 0, "%s", "ab");
    EXPECT_EQ(Rec(2).right - Rec(2).x, text);
    EXPECT_FALSE(Rec(2).hasBox);
    // A label from data is kept as text, percent signs and all.
    AddTextButtonKeyLiteral(3, 10, 70, 0, "40% %s%d");
    EXPECT_STREQ(Rec(3).text, "40% %s%d");
    std::string longText(400, 'x');
    AddTextButtonKeyLiteral(4, 10, 100, 0, longText.c_str());
    EXPECT_EQ(std::string(Rec(4).text).size(), 251u);
}

TEST_F(ControlsTest, MissingStateImagesAndDefaultColours) {
    // Only states 0, 1 and 2 exist.
    MakeButtonArt(3100, 20, 20, {0x0000FF, 0x00FF00, 0xFF0000});
    AddButton(5, 100, 100, 3100);
    const Control& c = Rec(5);
    EXPECT_EQ(c.imageId[2], 3102);
    EXPECT_EQ(c.imageSlot[3], -1);
    EXPECT_EQ(c.imageId[3], 0);
    EXPECT_EQ(c.textColour[4][0], 0x0000FFu);
    EXPECT_EQ(c.boxColour[1], 0xB0B0B0u);
    EXPECT_EQ(Px(105, 105), Pixel(0x0000FF));
    SetButtonState(5, 2, true, 0);
    EXPECT_EQ(Px(105, 105), Pixel(0xFF0000));
    FillRectColour(nullptr, 0, false, nullptr, nullptr);
    SetButtonState(5, 3, false, 0);
    EXPECT_EQ(Px(105, 105), 0);  // no picture for state 3
    SetButtonState(5, 7, false, 0);
    EXPECT_EQ(Rec(5).state, 3);
    ClearButtonState(5, 0, false);
    EXPECT_EQ(Rec(5).state, 0);
    SetButtonState(99, 1, false, 0);  // no such control: nothing happens
}

TEST_F(ControlsTest, ClearingShrinksCountAndHolesWaitUntilTheTableIsFull) {
    ControlTable small;
    ControlTable* saved = gControlTable;
    gControlTable = nullptr;
    ASSERT_TRUE(CreateControlTable(&small, 4));
    EXPECT_FALSE(CreateControlTable(&small, 4));  // one current table at a time
    for (int32_t id = 1; id <= 3; id++) AddTextButtonKeyLiteral(id, 0, 0, 0, "x");
    ClearControls(2, -1);
    EXPECT_EQ(small.count, 3);
    ClearControls(3, -1);
    EXPECT_EQ(small.count, 1);
    AddTextButtonKeyLiteral(4, 0, 0, 0, "x");
    AddTextButtonKeyLiteral(5, 0, 0, 0, "x");
    AddTextButtonKeyLiteral(6, 0, 0, 0, "x");
    ClearControls(4, -1);  // index 1 is a hole now
    AddTextButtonKeyLiteral(7, 0, 0, 0, "x");
    EXPECT_EQ(small.records[1].id, 7);  // reused only because the table was full
    EXPECT_TRUE(AddTextButtonKeyLiteral(8, 0, 0, 0, "x"));  // full: stored nowhere
    EXPECT_EQ(FindControl(8, 0), -1);
    EXPECT_EQ(NextControlId(), 8);
    FreeControlTable(&small);
    EXPECT_EQ(gControlTable, nullptr);
    gControlTable = saved;
}

TEST_F(ControlsTest, HotKeyControlMatchesCaseAndEscapeAndSkipsOtherWindows) {
    AddTextButtonKeyLiteral(1, 0, 0, 'Q', "quit");
    AddTextButtonKeyLiteral(ID_ESCAPE, 0, 20, 0, "exit");
    Control* hit = nullptr;
    EXPECT_EQ(HotKeyControl('q', 1, &hit), 1);
    EXPECT_EQ(hit, &Rec(1));
    EXPECT_EQ(HotKeyControl(27, 1, &hit), ID_ESCAPE);
    EXPECT_EQ(HotKeyControl('w', 1, &hit), -1);
    EXPECT_EQ(hit, nullptr);
    Rec(1).window = 3;
    EXPECT_EQ(HotKeyControl('Q', 1, nullptr), -1);
    EXPECT_EQ(HotKeyControl('Q', 3, nullptr), 1);
    // Hidden and inactive controls still answer their keys.
    Rec(1).hidden = 1;
    Rec(1).state = CTRL_STATE_INACTIVE;
    EXPECT_EQ(HotKeyControl('Q', 3, nullptr), 1);
}

int gResets = 0;
void OnReset() { gResets++; }

TEST_F(ControlsTest, ResetButtonsClearsRunsTheHookAndHidesPanels) {
    gResets = 0;
    gResetHook = OnReset;
    AddTextButtonKeyLiteral(1, 0, 0, 'a', "a");
    ASSERT_TRUE(ShowPopupText(1, 100, 100, false, false, false, 0, "%s", "help"));
    ASSERT_TRUE(gLayer[gPanel[FindPanel(1)].layer].visible);
    gHoverId = 1;
    gKeyCode = 'a';
    ResetButtons(-500, 330, -1, "");
    EXPECT_EQ(gResets, 1);
    EXPECT_EQ(FindControl(1, 0), -1);
    EXPECT_EQ(gHoverId, -1);
    EXPECT_EQ(gKeyCode, 0);
    EXPECT_EQ(gControlTable->cursorX, -500);
    EXPECT_FALSE(gLayer[gPanel[FindPanel(1)].layer].visible);
}

TEST_F(ControlsTest, ImageControlPrintsItsLabelCentred) {
    MakeButtonArt(3200, 100, 30, {0x404040});
    AddButton(6, 200, 200, 3200);
    std::strcpy(Rec(6).text, "Go");
    DrawControl(&Rec(6), false, nullptr);
    // The label's ink lies in the middle of the box, in the state-0 colour.
    uint16_t ink = Pixel(0x101010);
    int32_t minX = 9999, maxX = -1;
    for (int32_t y = 200; y < 230; y++)
        for (int32_t x = 200; x < 300; x++)
            if (Px(x, y) == ink) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 250.0, 3.0);
}

}  // namespace
