// The score and status panels print the tables' points, losses and date at
// their places: each field is compared with the same text printed alone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/screen_state/map_view_state.h"
#include "game/setup/scenario_import.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/info/score_panels.h"

namespace {

// Each test sets a few globals over the values from SetUp and passes a draw call to ExpectField.
// That runs the panel on a black buffer, keeps the pixels of one field, then prints the expected
// text there alone and compares, so a wrong place, font or colour fails as a wrong digit does.
class ScorePanelTest : public ScreenTest {
  protected:
    // The values show the padding: hour 9 and minute 5 must read "09:05", and month 8 keeps a
    // blank before it in "8/15/40".
    void SetUp() override {
        ScreenTest::SetUp();
        gPanelSize = 0;
        gLastDay = 7;
        gDay = 3;
        gAttackerPoints = 1234;
        gDefenderPoints = 987;
        gMonth = 8;
        gDayOfMonth = 15;
        gYear = 40;
        gHour = 9;
        gMinute = 5;
        gDaylight = 80;
    }
    // Copies row by row. The pitch counts pixels here, not bytes, as it indexes the pixel array
    // directly. Nothing is clipped, so the rectangle must lie inside the back buffer.
    static std::vector<uint16_t> Region(int32_t x, int32_t y, int32_t w, int32_t h) {
        std::vector<uint16_t> px;
        for (int32_t r = y; r < y + h; r++)
            for (int32_t c = x; c < x + w; c++)
                px.push_back(gBackBuffer->pixels[r * gBackBuffer->pitch + c]);
        return px;
    }
    static void Clear() {
        EngRect all{0, 0, 1024, 768};
        FillRectColour(&all, 0, false, nullptr, nullptr);
    }
    // The field as the panel drew it equals the text printed alone there;
    // the box is the text's own width and one line high.
    static void ExpectField(const std::function<void()>& draw, int32_t x, int32_t y, const std::string& text,
                            uint32_t colourIndex) {
        Clear();
        draw();
        // The four extra columns let the comparison see anything the panel draws just past the
        // text's end.
        const int32_t w = TextWidth(text.c_str()) + 4;
        const std::vector<uint16_t> drawn = Region(x, y, w, 14);
        // Without this second clearing the panel's own pixels would stay under the reference text
        // and could hide a difference.
        Clear();
        SetFont(&gFontNormal);
        SetFontColor(&gFontNormal, int32_t(colourIndex));
        PrintAtLiteral(x, y, text.c_str());
        EXPECT_EQ(drawn, Region(x, y, w, 14)) << text << " at " << x << ", " << y;
    }
};

TEST_F(ScorePanelTest, AShortCampaignShowsBothSidesPointsAndTheTurn) {
    const int32_t y0 = StripBaseLine(0);
    ASSERT_EQ(y0, 654);
    ExpectField(ShowScore, 110, y0 + 20, "1234", 4);
    ExpectField(ShowScore, 110, y0 + 35, "987", 4);
    ExpectField(ShowScore, 200, y0 + 20, "Turn/End  3/7", 4);
}

// 2400 is the mark for no rise or set that day, while 0 is a real midnight: 26 reads 00:26 and 0
// reads 00:00.
TEST_F(ScorePanelTest, TheMoonsTimesReadAsAClockOrNoneOnADayWithoutThem) {
    const int32_t y0 = StripBaseLine(0);
    const struct {
        uint16_t rise, set;
        const char *riseText, *setText;
    } kCases[] = {
        {1501, 2400, "Moon Rise: 15:01", "Moon Set:  none"},
        {2400, 26, "Moon Rise: none", "Moon Set:  00:26"},
        {0, 1533, "Moon Rise: 00:00", "Moon Set:  15:33"},
    };
    for (const auto& c : kCases) {
        gMoonriseHHMM = c.rise;
        gMoonsetHHMM = c.set;
        ExpectField(ShowScore, 380, y0 + 65, c.riseText, 4);
        ExpectField(ShowScore, 380, y0 + 80, c.setText, 4);
    }
}

TEST_F(ScorePanelTest, ARatioScoreNeverDividesByZeroNorChangesTheScore) {
    // With 90 days the attacker's points are expected at x 140, not at 110 as in the seven-day
    // campaign.
    gLastDay = 90;
    gDefenderPoints = 0;
    if (GetScoreToWin() == 0) GTEST_SKIP() << "no scenario data gives a score to win";
    ExpectField(ShowScore, 140, StripBaseLine(0) + 20, "1234", 4);
    // A guard against the zero divisor must not write its substitute back into the global.
    EXPECT_EQ(gDefenderPoints, 0);
}

TEST_F(ScorePanelTest, StatusShowsClockDateLightAndTheDaysLosses) {
    const int32_t y0 = StripBaseLine(0);
    // The first argument is the lower figure: 12 is expected at y0 + 50 and 34 above it at y0 +
    // 25.
    auto panel = [] { DrawStatusPanel(12, 34); };
    ExpectField(panel, 380, y0, "Time: 09:05", 5);
    ExpectField(panel, 200, y0, "Date:  8/15/40", 5);
    ExpectField(panel, 380, y0 + 20, "Light: 80%", 4);
    // The figures stand clear of their captions.
    ASSERT_GE(LossFigureX(), 650);
    ExpectField(panel, LossFigureX(), y0 + 25, "34", 4);
    ExpectField(panel, LossFigureX(), y0 + 50, "12", 4);
    gDaylight = 49; // night: the clock in colour 3
    ExpectField(panel, 380, y0, "Time: 09:05", 3);
    // A full figure keeps its space after the caption.
    gDaylight = 100;
    ExpectField(panel, 380, y0 + 20, "Light: 100%", 4);
}

TEST_F(ScorePanelTest, AFullCloudCoverKeepsItsSpaceAfterTheCaption) {
    gShownWeatherZone = 0;
    gZoneCloudCover[0] = 100;
    gZoneCloudBase[0] = 2300;
    ExpectField(ShowScore, 380, StripBaseLine(0) + 35, "Cloud Cover: 100% at 2300 ft.", 4);
}

TEST_F(ScorePanelTest, WithoutLossCountsTheTurnMenusShowNoLosses) {
    const int32_t y0 = StripBaseLine(0);
    Clear();
    DrawStatusPanel(-1, -1);
    // The 40 rows from y0 + 25 reach y0 + 64, which takes in both figures' rows: the lower one
    // starts at y0 + 50 and is 14 high.
    const std::vector<uint16_t> losses = Region(650, y0 + 25, 40, 40);
    EXPECT_TRUE(std::all_of(losses.begin(), losses.end(), [](uint16_t p) { return p == 0; }));
}

// Minimised, the panel draws nothing yet leaves the fonts' colours, the
// colour saved last and the mask's art as a drawing on screen leaves them.
TEST_F(ScorePanelTest, AnUnseenPanelLeavesWhatADrawnOneLeaves) {
    struct State {
        uint32_t normal[4], thin[4], saved[4];
        const Font* current;
        int32_t maskSlot;
    };
    // Both runs start from the same marker colours and the thin font. Otherwise the unseen run
    // would inherit what the drawn run left and match it without setting anything.
    auto after = [](int32_t losses) {
        for (Font* f : {&gFontNormal, &gFontThin})
            for (uint32_t& c : f->colourSlot)
                c = 0x123456;
        for (uint32_t& c : gSavedFontColour)
            c = 0x654321;
        SetFont(&gFontThin);
        DrawStatusPanel(losses, losses);
        State st{};
        std::memcpy(st.normal, gFontNormal.colourSlot, sizeof st.normal);
        std::memcpy(st.thin, gFontThin.colourSlot, sizeof st.thin);
        std::memcpy(st.saved, gSavedFontColour, sizeof st.saved);
        st.current = gCurrentFont;
        st.maskSlot = FindImage(143999);
        return st;
    };
    // The second case is the base; each of the others changes one value of it: the game, the panel
    // size, the daylight or the losses.
    struct Case {
        uint8_t game;
        uint32_t panel;
        int32_t daylight, losses;
    } const cases[] = {{1, 0, 80, 5}, {0, 0, 80, 5}, {0, 0, 20, 5}, {0, 3, 80, 5}, {0, 0, 80, -1}};
    for (const Case& c : cases) {
        gGameSelect = c.game;
        gPanelSize = c.panel;
        gDaylight = c.daylight;
        const State drawn = after(c.losses);
        const int32_t active = gGraphicsActive;
        gGraphicsActive = 0;
        const State unseen = after(c.losses);
        // Put back before the next case, whose first run must really draw.
        gGraphicsActive = active;
        // The cast prints the game as a number; a uint8_t would be streamed as a character.
        SCOPED_TRACE(testing::Message() << int(c.game) << " " << c.panel << " " << c.daylight << " " << c.losses);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(drawn.normal[k], unseen.normal[k]) << k;
            EXPECT_EQ(drawn.thin[k], unseen.thin[k]) << k;
            EXPECT_EQ(drawn.saved[k], unseen.saved[k]) << k;
        }
        EXPECT_EQ(drawn.current, unseen.current);
        EXPECT_EQ(drawn.maskSlot, unseen.maskSlot);
    }
}

TEST_F(ScorePanelTest, TheStripFollowsTheSideTab) {
    struct Case {
        uint32_t size;
        int32_t y0;
    };
    for (Case c : {Case{0, 654}, Case{1, 529}, Case{2, 75}, Case{3, 0}})
        EXPECT_EQ(StripBaseLine(c.size), c.y0);
    // The pick layout has no score block.
    gPanelSize = 3;
    Clear();
    ShowScore();
    // At size 3 the strip starts at y 0, so these 120 rows would hold the score's lowest line,
    // which is expected at 80 to 93.
    const std::vector<uint16_t> all = Region(0, 0, 1024, 120);
    EXPECT_TRUE(std::all_of(all.begin(), all.end(), [](uint16_t p) { return p == 0; }));
    gPanelSize = 0;
}

} // namespace
