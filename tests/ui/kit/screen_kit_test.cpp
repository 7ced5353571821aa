// The shared pieces of the map screens: a strip slot answers on its whole
// plate (icon and label) but never over its neighbour, and a sortable
// header reverses or moves the sort as a player expects.
#include <gtest/gtest.h>

#include "tests/ui/kit/screen_fixture.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"

namespace {

class ScreenKitTest : public ScreenTest {
  protected:
    // The rightmost column holding ink in the strip row, or -1.
    static int32_t InkRight(int32_t left, int32_t right) {
        const uint16_t paper = Px(left, 15);
        int32_t last = -1;
        for (int32_t x = left; x < right; x++)
            for (int32_t y = 0; y < 16; y++)
                if (Px(x, y) != paper) last = x;
        return last;
    }
};

TEST_F(ScreenKitTest, AStripSlotIsChosenByAClickOnItsLabelButNotOnTheNextSlot) {
    ResetButtons(-500, 330, -1, "");
    SetFont(&gFontNormal);
    AddStripButton(15, 296, 0, 0, "Set Bomber Targets", 's', nullptr, "set targets");
    AddStripButton(10, 444, 0, 0, "List Air Units", 'u', nullptr, "list units");
    struct Case {
        int32_t x, y, chosen;
    };
    const Case kCases[] = {
        {300, 6, 15},  // the round button
        {330, 6, 15},  // the label's first letters
        {430, 6, 15},  // the label's end
        {446, 6, 10},  // the next slot's button, not the wide label before it
        {500, 6, 10},  // the next slot's label
        {330, 40, -1}, // below the strip row
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        Click(c.x, c.y);
        EXPECT_EQ(PollUntilChosen(20), c.chosen);
    }
}

TEST_F(ScreenKitTest, AWideStripLabelStaysOnItsOwnPlateAndAShortOneKeepsItsWidth) {
    SetFont(&gFontThin);
    const int32_t room = 296 + 20 + kStripLabelRoom;
    struct Case {
        const char* label;
        bool squeezed;
    };
    const Case kCases[] = {{"Auto-Plan Missions (Off)", true}, {"Set Bomber Targets", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(TextWidth(c.label) > kStripLabelRoom, c.squeezed);
        EngRect all{0, 0, 1024, 768};
        FillRectColour(&all, 0, false, nullptr, nullptr);
        ResetButtons(-500, 330, -1, "");
        AddStripButton(17, 296, 0, 0, c.label, 1, nullptr, "help");
        const int32_t right = InkRight(318, 600);
        EXPECT_LT(right, room);
        // Its last letter is drawn, and an unsqueezed label ends where its width says.
        if (c.squeezed)
            EXPECT_GT(right, room - 8);
        else
            EXPECT_NEAR(right, 316 + TextWidth(c.label), 3);
    }
}

TEST_F(ScreenKitTest, AnOnOffSlotShowsItsButtonPressedWhileOnAndStillAnswersOnItsLabel) {
    SetFont(&gFontNormal);
    uint16_t drawn[2] = {};
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        ResetButtons(-500, 330, -1, "");
        StripSlot slot{17, 296, 16, 0, "Auto-Plan Missions (Off)", 1, "help"};
        slot.on = on;
        AddStripButton(slot);
        const int32_t i = FindControl(17, 0);
        ASSERT_GE(i, 0);
        EXPECT_EQ(gControlTable->records[i].state == CTRL_STATE_SELECTED, on);
        drawn[on] = Px(303, 23);
        Click(360, 22);
        EXPECT_EQ(PollUntilChosen(20), 17);
    }
    EXPECT_NE(drawn[0], drawn[1]) << "the pressed button's art";
}

TEST_F(ScreenKitTest, TheExitSlotAnswersOnItsWholePlate) {
    ResetButtons(-500, 330, -1, "");
    SetFont(&gFontNormal);
    AddStripExitButton("exit this menu");
    // The round button and the label (the plate's art is not loaded here).
    for (int32_t x : {744, 770, 820}) {
        SCOPED_TRACE(x);
        Click(x, 8);
        EXPECT_EQ(PollUntilChosen(20), ID_ESCAPE);
    }
}

TEST_F(ScreenKitTest, TheSortColumnReversesOnItsSecondChoiceAndAnotherStartsFalling) {
    const SortColumn kColumns[] = {{50, "num", 25, SORT_NUMBER}, {51, "lead unit", 70, SORT_TEXT}};
    SortState state;
    struct Step {
        int32_t id;
        bool taken;
        int32_t column, descending;
    };
    const Step kSteps[] = {{50, true, 0, 1}, {50, true, 0, 0}, {51, true, 1, 1},
                           {51, true, 1, 0}, {50, true, 0, 1}, {52, false, 0, 1}};
    for (const Step& s : kSteps) {
        EXPECT_EQ(PickSortColumn(state, kColumns, 2, s.id), s.taken) << s.id;
        EXPECT_EQ(state.column, s.column);
        EXPECT_EQ(state.descending, s.descending);
    }
}

} // namespace
