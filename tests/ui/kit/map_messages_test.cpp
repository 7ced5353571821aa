/*
 * Checks when message texts stay on the screen, how questions get their answer, and what a text
 * page and the message font leave behind. The fixture clears the preferences, so a test sets those
 * it depends on. Keys and clicks are queued with their times before the call that waits for them,
 * because that call returns only with its answer.
 */
#include <cstring>

#include "game/screen_state/game_fonts.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "engine/overlay_layers.h"
#include "tests/engine/ui_fixture.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_view.h"

class MessagesTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // With all preferences zero, questions answer yes at once and the message level is 0 until
        // a test changes them.
        std::memset(&gPrefs, 0, sizeof gPrefs);
        gPrefs.word[PREF_MESSAGE_PAUSE] = 250;
        gMenuMode = 1;
        gCloseRequest = 0;
    }
    // A negative index means there is no such layer, so it is tested before gLayer is read.
    static bool PanelUp() {
        int32_t l = FindLayer(2);
        return l >= 0 && gLayer[l].visible != 0;
    }
};

TEST_F(MessagesTest, LevelsDecideWhatIsShownAndWhatStaysUp) {
    struct Case {
        const char* what;
        int32_t messageLevel;
        void (*show)();
        bool up;
    };
    // A levelled message shows when its level is not above the setting: 1 at 1 shows, 2 at 1 does
    // not.
    const Case cases[] = {
        {"a waiting notice at level 0 shows nothing", 0, [] { ShowMessage(1, "Repair Damage"); }, false},
        {"a status text stays up at level 0", 0, [] { ShowMessage(0, "Repair Damage"); }, true},
        {"a waiting notice closes after its pause", 2, [] { ShowMessage(1, "Repair Damage"); }, false},
        {"level 1 at level 1 stays up", 1, [] { ShowMessageIfLevel(1, "Allies Overrun"); }, true},
        {"level 2 at level 1 is not shown", 1, [] { ShowMessageIfLevel(2, "Allies Overrun"); }, false},
    };
    for (const Case& c : cases) {
        // Without this, a panel left up by one case would count for the next.
        ClosePanel(2);
        gPrefs.word[PREF_MESSAGE_LEVEL] = c.messageLevel;
        c.show();
        EXPECT_EQ(PanelUp(), c.up) << c.what;
    }
}

TEST_F(MessagesTest, TheCharacterPauseIsTwentyMillisecondsEach) {
    char hundred[101];
    std::memset(hundred, 'x', 100);
    hundred[100] = 0;
    EXPECT_EQ(CharacterPauseMs(hundred), 2000);
    EXPECT_EQ(CharacterPauseMs(""), 0);
}

TEST_F(MessagesTest, TextsFromDataArePrintedNotFormatted) {
    // A place name holding conversions must print as it stands.
    char name[20] = "Fort %s%d%n";
    gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    // Taken as a format, the name would make %s and %d read absent arguments and %n write through
    // one.
    ShowMessage(0, "%.20s moving", name);
    ASSERT_TRUE(PanelUp());
    char out[kFormatLimit];
    Sprintf(out, "%.20s moving", name);
    EXPECT_STREQ(out, "Fort %s%d%n moving");
}

TEST_F(MessagesTest, QuestionsWithWarningsOffAnswerYesWithoutDrawing) {
    gPrefs.word[36] = 0;
    FillRectColour(nullptr, 0x123456, false, nullptr, nullptr);
    EXPECT_TRUE(AskYesNo("Quit the game?"));
    ColourRecord c;
    GetSurfacePixel(gBackBuffer, 512, 384, &c);
    // The two calls take the colour bytes in opposite order, so the untouched fill 0x123456 is
    // compared as 0x563412.
    EXPECT_EQ(c.pixel16, RgbTo565(0x563412));
}

TEST_F(MessagesTest, AnyKeyEndsTheTextPageAndTheScreenKeepsItsControls) {
    AddTextButtonLiteral(7, 10, 10, 0, "screen");
    // The key comes once the page is up.
    Queue(PLAT_EV_KEY_DOWN, 0, 0, 'A', 50);
    Queue(PLAT_EV_CHAR, 0, 0, 'a', 50);
    ShowTextPage("One line of news");
    EXPECT_GE(FindControl(7, 0), 0);
    EXPECT_EQ(gMinTextWidth, 90);
}

TEST_F(MessagesTest, YesAndNoByTheirKeys) {
    // At 0 the question would return yes unasked, and the 'n' case would fail.
    gPrefs.word[36] = 1;
    MakeButtonArt(101000, 20, 20, {0x00ff00, 0x00ffff, 0x0000ff, 0x00ffff, 0x808080});
    for (auto [key, answer] : {std::pair{'y', true}, {'n', false}}) {
        Queue(PLAT_EV_CHAR, 0, 0, key, 50);
        EXPECT_EQ(AskYesNo("Quit the game?"), answer) << key;
    }
}

TEST_F(MessagesTest, YesAndNoByAClickOnTheirWords) {
    gPrefs.word[36] = 1;
    MakeButtonArt(101000, 15, 16, {0x00ff00, 0x00ffff, 0x0000ff, 0x00ffff, 0x808080});
    // The two answers share x and lie 20 pixels apart in y.
    for (auto [x, y, answer] : {std::tuple{535, 414, true}, {535, 434, false}}) {
        Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 50);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 60);
        Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 70);
        EXPECT_EQ(AskYesNo("Quit the game?"), answer) << y;
    }
}

TEST_F(MessagesTest, TheMessageFontIsTheNormalFontInTheNormalColour) {
    // Start from another font and colour, so that a call that changed nothing would fail.
    SetFont(&gFontBold);
    SetFontColor(&gFontNormal, 2);
    SetMessageFont();
    EXPECT_EQ(gCurrentFont, &gFontNormal);
    EXPECT_EQ(gFontNormal.colourSlot[0], gTextPalette[4]);
}
