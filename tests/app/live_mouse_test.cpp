// Hover help on a running engine: the help text of the control under the
// mouse appears in popup panel 1 once the pop-up delay has passed.
#include <gtest/gtest.h>

#include "game/screen_state/preferences.h"
#include "tests/engine/ui_fixture.h"
#include "ui/kit/hover_help.h"

namespace {

class LiveMouseTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        SetDefaultPrefs();
        gResetHook = OnResetButtons;
        ResetButtons(-500, 330, -1, "");
        ClearHelpTexts();
        SetHelpText(7, "start the game");
        gHover.lastMouseX = -1;
    }
    static bool HoverShown() {
        int32_t i = FindLayer(1);
        return i >= 0 && gLayer[i].visible;
    }
    static void Frame(int32_t x, int32_t y, int32_t hover, uint32_t sleepMs) {
        gMouseX = x;
        gMouseY = y;
        gHoverId = hover;
        LiveMouse(15);
        SleepMs(sleepMs);
    }
};

TEST_F(LiveMouseTest, HelpAppearsAfterTheDelayAndGoesWithTheMouse) {
    ASSERT_EQ(gPrefs.word[20], 125);
    Frame(200, 200, 7, 60);
    Frame(201, 200, 7, 60); // moving within the control starts no new delay
    EXPECT_FALSE(HoverShown());
    Frame(201, 200, 7, 10);
    EXPECT_FALSE(HoverShown());
    Frame(201, 200, 7, 0);
    EXPECT_TRUE(HoverShown());
    Frame(900, 700, -1, 10);
    EXPECT_FALSE(HoverShown());
}

TEST_F(LiveMouseTest, HelpOfAControlTheMouseLeftIsNotShownLater) {
    Frame(200, 200, 7, 60);
    Frame(600, 600, -1, 200);
    Frame(600, 600, -1, 0);
    EXPECT_FALSE(HoverShown());
}

TEST_F(LiveMouseTest, AControlNamedAFrameLateStillShowsItsHelp) {
    Frame(500, 500, -1, 10);
    for (int i = 0; i < 20; i++)
        Frame(500, 500, 7, 10);
    EXPECT_TRUE(HoverShown());
}

TEST_F(LiveMouseTest, NothingWithoutAHelpTextOrWithHelpSwitchedOff) {
    for (int i = 0; i < 20; i++)
        Frame(300, 300, 8, 10);
    EXPECT_FALSE(HoverShown());
    gPrefs.word[38] = 0;
    ClearHelpTexts();
    SetHelpText(9, "never stored");
    for (int i = 0; i < 20; i++)
        Frame(310, 300, 9, 10);
    EXPECT_FALSE(HoverShown());
}

} // namespace
