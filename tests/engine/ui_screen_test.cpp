// A whole screen of text, buttons, a list pane and a popup, written out as
// PNG for a person to look at (build/ui_screen.png).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class UiScreenTest : public UiTest {};

TEST_F(UiScreenTest, ScreenOfTextAndButtonsAsPng) {
    ResetButtons(-500, 330, -1, "");
    FillRectColour(nullptr, 0x3A4A2A, false, nullptr, nullptr);
    EngRect band{0, 0, 1024, 60};
    FillRectColour(&band, 0x1A2A3A, false, nullptr, nullptr);
    SetFont(&uitest::gBold);
    SetFontColour(&uitest::gBold, 0, 0xE0E0E0);
    PrintCentred(0, 0, 1024, 60, "Order of Battle %s%2650@", "- Fighter Command");
    SetFont(&uitest::gPlain);
    SetFontColour(&uitest::gPlain, 0, 0xFFFFFF);
    PrintAt(40, 90, "Day %d of the campaign, %2.2d:%2.2d hours", 12, 9, 5);
    SetFont(&uitest::gLight);
    SetFontColour(&uitest::gLight, 0, 0xC0E0FF);
    PrintAt(40, 110, "%s", "Weather: 40% cloud at 8,000 feet over the south coast");
    SetFont(&uitest::gPlain);

    MakeButtonArt(9000, 120, 32, {0x406080, 0x6080A0, 0x208040, 0x30A050, 0x505050});
    AddButtonKey(20, 40, 700, 9000, 'S');
    AddButtonKey(21, 180, 700, 9000, 'P');
    SetButtonState(21, 2, false, 0);
    gControlTable->records[FindControl(20, 0)].textColour[0][0] = 0xFFFFFF;
    AddButtonKey(ID_ESCAPE, 864, 700, 9000, 0);
    // Image buttons carry their labels centred on the art.
    std::snprintf(gControlTable->records[FindControl(20, 0)].text, 252, "%s", "Save Game");
    std::snprintf(gControlTable->records[FindControl(21, 0)].text, 252, "%s", "Plan Raid");
    std::snprintf(gControlTable->records[FindControl(ID_ESCAPE, 0)].text, 252, "%s", "Exit");
    RedrawButtons(nullptr);
    AddTextButtonKey(30, 40, 150, 'a', "Attack targets");
    AddTextButtonKey(31, -1, 0, 'r', "Recon");
    AddTextButton(32, -1, 0, 0, "%s", "Plain label without a box");

    EngRect paneRect{400, 150, 760, 430};
    ASSERT_TRUE(OpenListPane(0, paneRect, 0x102030));
    const char* names[] = {"No. 11 Group", "No. 12 Group", "No. 10 Group", "No. 13 Group"};
    for (int i = 0; i < 30; i++) {
        ListPrint(0, 4, i * 15, "%s", names[i % 4]);
        ListPrint(0, 150, i * 15, "%d aircraft", 12 + i);
        ListPrint(0, 260, i * 15, "%d:%2.2d", 6 + i % 12, (i * 7) % 60);
    }
    DrawListPane(0, false);
    UpdateScreen();
    ASSERT_TRUE(ShowPopupText(2, 512, 444, true, true, true, 3,
                              "Raid of 40 aircraft reported over the coast~heading north-west at 15,000 feet%1234@"));

    const uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatHeadlessFrame(&px, &w, &h));
    ASSERT_EQ(w, 1024);
    ASSERT_EQ(h, 768);
    std::string path = std::string(KSV_BINARY_DIR) + "/ui_screen.png";
    ASSERT_TRUE(PlatWritePng(path.c_str(), px, w, h, w));
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_GT(st.st_size, 2000);
    // The frame shows the button art, the pane background and the popup.
    EXPECT_EQ(px[710 * w + 50], Pixel(0x406080));
    EXPECT_EQ(px[710 * w + 190], Pixel(0x208040));
    EXPECT_EQ(px[420 * w + 405], Pixel(0x102030));
}

}  // namespace
