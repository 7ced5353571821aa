#include <gtest/gtest.h>

#include <string>

#include "game/screen_state/preferences.h"
#include "engine/format.h"
#include "game/setup/game_select.h"
#include "game/data/raids_flights.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"

namespace {

class HoverHelp : public ::testing::Test {
  protected:
    void SetUp() override {
        SetDefaultPrefs();
        ClearHelpTexts();
    }
};

TEST_F(HoverHelp, OneSlotPerIdNewestTextWins) {
    SetHelpText(7, "first %d", 1);
    SetHelpText(9, "other");
    SetHelpText(7, "second %s", "time");
    EXPECT_STREQ(FindHelpText(7), "second time");
    EXPECT_STREQ(FindHelpText(9), "other");
    EXPECT_EQ(gHelpTexts[0].controlId, 7u);
    EXPECT_EQ(gHelpTexts[2].controlId, 0u);
}

TEST_F(HoverHelp, OffWhenTheHelpPreferenceIsOff) {
    gPrefs.word[38] = 0;
    SetHelpText(7, "text");
    EXPECT_EQ(FindHelpText(7), nullptr);
}

TEST_F(HoverHelp, LongTextsAreCutAndAFullTableDropsNewOnes) {
    std::string longText(505, 'x');
    SetHelpText(1, "%s", longText.c_str());
    // The formatter keeps up to 511 characters, the slot 499.
    EXPECT_EQ(std::string(FindHelpText(1)).size(), 499u);
    for (int32_t id = 2; id <= kHelpTextSlots; id++)
        SetHelpText(id, "t%d", id);
    SetHelpText(5000, "dropped");
    EXPECT_EQ(FindHelpText(5000), nullptr);
    EXPECT_EQ(gHelpTextCount, kHelpTextSlots);
    ClearHelpTexts();
    EXPECT_EQ(FindHelpText(1), nullptr);
}

TEST_F(HoverHelp, DataTextsAreNeverFormats) {
    // A name from a data file passed through %s prints as it stands.
    SetHelpText(3, "%s", "100% sure %d%s");
    EXPECT_STREQ(FindHelpText(3), "100% sure %d%s");
}

} // namespace

// While the replay plays, a flight's pop-up names only its side and index:
// the replayed flights carry no planes or groups of their own.
TEST(FlightPopup, DuringTheReplayAFlightIsNamedBySideAndIndex) {
    gReplayView = 1;
    gGameSelect = 0;
    gFlightPos[12].side = 0;
    gFlightPos[250].side = 1;
    char text[kFormatLimit];
    FlightPopupText(12, text, 2, 0);
    EXPECT_STREQ(text, "Luftwaffe Raid 12 ~ ");
    FlightPopupText(250, text, 2, 1);
    EXPECT_STREQ(text, "RAF Intercepters 250");
    gReplayView = 0;
    gFlightPos[12].side = gFlightPos[250].side = 0;
}
