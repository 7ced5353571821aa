// The rules of the new-game screens that hold without a screen: the side
// buttons over the control mode, the 1943/44 rows, the mandatory-target file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/start/campaign_screen.h"
#include "ui/start/select_campaign_43.h"
#include "tests/engine/ui_fixture.h"
#include "game/ai/mandatory_target_file.h"

namespace {

struct SideCase {
    int32_t topSide; // 0: the 1940/41 screen (German attacker at the top), 1: the 1943/44 screen
    uint16_t mode;
    int32_t button;
    uint16_t expected;
};

// Every press the two screens name that changes the mode, and the presses
// that change nothing because the side already is so.
constexpr SideCase kSideCases[] = {
    // 1940/41: 1 British HUMAN, 2 British COMPUTER, 3 German HUMAN, 4 German COMPUTER.
    {0, 1, 1, 2},
    {0, 3, 1, 0},
    {0, 0, 1, 0},
    {0, 2, 1, 2},
    {0, 0, 2, 3},
    {0, 2, 2, 1},
    {0, 1, 2, 1},
    {0, 3, 2, 3},
    {0, 0, 3, 2},
    {0, 3, 3, 1},
    {0, 1, 3, 1},
    {0, 2, 3, 2},
    {0, 1, 4, 3},
    {0, 2, 4, 0},
    {0, 0, 4, 0},
    {0, 3, 4, 3},
    // 1943/44: 1 Allied HUMAN, 2 Allied COMPUTER, 3 Axis HUMAN, 4 Axis COMPUTER.
    {1, 3, 1, 1},
    {1, 0, 1, 2},
    {1, 1, 1, 1},
    {1, 2, 1, 2},
    {1, 1, 2, 3},
    {1, 2, 2, 0},
    {1, 0, 2, 0},
    {1, 3, 2, 3},
    {1, 1, 3, 2},
    {1, 3, 3, 0},
    {1, 0, 3, 0},
    {1, 2, 3, 2},
    {1, 0, 4, 3},
    {1, 2, 4, 1},
    {1, 1, 4, 1},
    {1, 3, 4, 3},
    // Other ids leave the mode.
    {0, 2, 20, 2},
    {1, 1, 31, 1},
};

TEST(SideButtons, EachPressChangesOnlyItsOwnSide) {
    for (const SideCase& c : kSideCases)
        EXPECT_EQ(PressSideButton(c.mode, c.topSide, c.button), c.expected)
            << "screen " << c.topSide << " mode " << c.mode << " button " << c.button;
}

TEST(SideButtons, SelectedButtonsFollowTheMode) {
    // 1940/41: British (defender) HUMAN for modes 0 and 2, German HUMAN for 1 and 2;
    // 1943/44: Allied (attacker) HUMAN for 1 and 2, Axis HUMAN for 0 and 2.
    const bool attackerHuman[4] = {false, true, true, false};
    const bool defenderHuman[4] = {true, false, true, false};
    for (uint16_t m = 0; m < 4; m++) {
        EXPECT_EQ(SideIsHuman(m, 0), attackerHuman[m]) << m;
        EXPECT_EQ(SideIsHuman(m, 1), defenderHuman[m]) << m;
    }
}

TEST(ScenarioRows, RowsSetTheirScenarioAndOnlyFourOfferTheShortVersion) {
    EXPECT_EQ(ChoiceForRow(91)->scenarioId, 1);
    EXPECT_STREQ(ChoiceForRow(91)->description, "camp_43.txt");
    EXPECT_EQ(ChoiceForRow(93)->scenarioId, 3);
    EXPECT_EQ(ChoiceForRow(110)->scenarioId, 110);
    EXPECT_EQ(ChoiceForRow(20), nullptr);
    EXPECT_EQ(ChoiceForScenario(0), nullptr);
    std::string shortRows;
    for (const ScenarioChoice& c : kScenarioChoice) {
        // The row shown selected for a scenario is the row that chose it.
        EXPECT_EQ(ChoiceForScenario(c.scenarioId), &c);
        EXPECT_TRUE(c.database == 43 || c.database == 44) << c.label;
        if (c.hasShort) shortRows += std::to_string(c.rowId) + " ";
    }
    EXPECT_EQ(shortRows, "102 103 106 107 ");
    EXPECT_EQ(ChoiceForRow(92)->database, 44);
    EXPECT_EQ(ChoiceForRow(101)->database, 43);
}

struct MandatoryCase {
    const char* name;
    const char* text;
    int32_t avalanche1, avalanche8, overlord1, overlord8;
};

constexpr MandatoryCase kMandatoryCases[] = {
    {"empty keeps the defaults", "", 1000, 600, 3000, 2000},
    {"keys with CR LF", "AVALANCHE1: 1200\r\nOVERLORD8: 77\r\n", 1200, 600, 3000, 77},
    {"lone LF ends a line too", "AVALANCHE1: 5\nOVERLORD1: 6\n", 5, 600, 6, 2000},
    {"comments and leading blanks", ";AVALANCHE1: 9\r\n \tOVERLORD1:\t-40\r\n", 1000, 600, -40, 2000},
    {"the ninth key sets the eighth value", "AVALANCHE9: 321\r\n", 1000, 321, 3000, 2000},
    {"a later line wins", "OVERLORD1: 1\r\nOVERLORD1: 2\r\n", 1000, 600, 2, 2000},
    {"no colon, a bad digit, a short line", "AVALANCHE1 500\r\nOVERLORD9: 1\r\nAVALANCHE1:\r\n", 1000, 600,
     3000, 2000},
    {"lower case is no key", "avalanche1: 4\r\n", 1000, 600, 3000, 2000},
    {"a value that is no number is skipped", "OVERLORD8: x\r\n", 1000, 600, 3000, 2000},
    {"blanks around the colon and after the value", "  AVALANCHE1 : 900 \r\nOVERLORD1:\t7\t\r\n", 900, 600, 7,
     2000},
    {"keys match whole, not by prefix", "AVALANCHE10: 5\r\nOVERLORD11: 6\r\nAVALANCHE1X: 7\r\n", 1000, 600,
     3000, 2000},
    {"separators and hex are no plain number", "AVALANCHE1: 1,000\r\nOVERLORD1: 0x20\r\nOVERLORD8: 12abc\r\n",
     1000, 600, 3000, 2000},
    {"a skipped line keeps the earlier value", "OVERLORD1: 40\r\nOVERLORD1: 4O\r\n", 1000, 600, 40, 2000},
};

TEST(MandatoryTargetFile, KeyLinesSetTheirValues) {
    for (const MandatoryCase& c : kMandatoryCases) {
        ParseMandatoryTargets(c.text, std::strlen(c.text));
        EXPECT_EQ(gMandatory.avalanche[0], c.avalanche1) << c.name;
        EXPECT_EQ(gMandatory.avalanche[7], c.avalanche8) << c.name;
        EXPECT_EQ(gMandatory.overlord[0], c.overlord1) << c.name;
        EXPECT_EQ(gMandatory.overlord[7], c.overlord8) << c.name;
    }
}

TEST(MandatoryTargetFile, ASkippedValueIsLogged) {
    const std::string text = "AVALANCHE3: 1,000\r\nAVALANCHE10: 5\r\n";
    ::testing::internal::CaptureStderr();
    ParseMandatoryTargets(text.c_str(), text.size());
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\" 1,000\" is not a plain number"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown key in \"AVALANCHE10: 5\""), std::string::npos) << log;
    EXPECT_EQ(gMandatory.avalanche[2], 600);
}

TEST(MandatoryTargetFile, OverlongLinesAndHugeNumbersAreSafe) {
    std::string text = "OVERLORD2: 99999999999999999999" + std::string(400, '7') + "\r\nOVERLORD3: 12\r\n";
    ParseMandatoryTargets(text.c_str(), text.size());
    EXPECT_EQ(gMandatory.overlord[1], INT32_MAX);
    EXPECT_EQ(gMandatory.overlord[2], 12);
}

class LabelReachTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ResetButtons(-500, 330, -1, "");
        MakeButtonArt(kRadioSheet, 16, 16, {0x808080, 0xA0A0A0, 0xFFFFFF, 0xA0A0A0, 0x404040});
        MakeButtonArt(7700, 133, 16, {0x603020});
        SetFont(&uitest::gPlain);
    }
    // Each pick a press of its own: two a pixel apart would be one double click.
    static int32_t ChosenAt(int32_t x, int32_t y) {
        ForgetChoosingPress();
        Click(x, y);
        return PollUntilChosen(5);
    }
};

// The start-up menu's two game choices: a plate 133 wide from x 365 would
// reach one pixel over the next choice's button at x 497.
TEST_F(LabelReachTest, PlatesChooseTheirButtonButNeverReachOverAnother) {
    for (bool laterFirst : {false, true}) {
        SCOPED_TRACE(laterFirst ? "right-hand button made first" : "left-hand button made first");
        ResetButtons(-500, 330, -1, "");
        auto left = [] {
            AddButtonKey(10, 349, 661, kRadioSheet, 0);
            ReachOverLabel(10, 7700, 365, 368, "Velmora");
        };
        auto right = [] {
            AddButtonKey(11, 497, 661, kRadioSheet, 0);
            ReachOverLabel(11, 7700, 513, 516, "Kessavar");
        };
        if (laterFirst) {
            right();
            left();
        } else {
            left();
            right();
        }
        EXPECT_EQ(ChosenAt(355, 668), 10); // the round button itself
        EXPECT_EQ(ChosenAt(380, 668), 10); // its label
        EXPECT_EQ(ChosenAt(496, 668), 10); // the plate's last free column
        EXPECT_EQ(ChosenAt(497, 668), 11);
        EXPECT_EQ(ChosenAt(640, 668), 11);
        EXPECT_EQ(ChosenAt(646, 668), -1); // past the plate
        EXPECT_EQ(ChosenAt(380, 678), -1); // below the button's rows
    }
    // A label without a plate reaches as far as its text.
    ResetButtons(-500, 330, -1, "");
    AddButtonKey(3, 558, 253, kRadioSheet, 0);
    ReachOverLabel(3, 0, 0, 580, "HUMAN");
    EXPECT_EQ(ChosenAt(580 + TextWidth("HUMAN") - 1, 258), 3);
    EXPECT_EQ(ChosenAt(580 + TextWidth("HUMAN") + 1, 258), -1);
}

} // namespace
