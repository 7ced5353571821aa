// The screens print their columns at fixed x. With the widest names of our
// data set (places, units, aircraft types, devices, in each game), a column's
// text never reaches the column after it: in a list pane and printed
// directly, each stops kTextGap short, whatever the column's width, cut or
// drawn in the light face; but a name that the light face holds whole one
// word space short is drawn whole, kTightTextGap short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/setup/campaign_setups.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/setup/scenario_import.h"
#include "tests/game/ai/ai_fixture.h"
#include "tests/ui/kit/screen_fixture.h"

namespace {

struct GameCase {
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
};
const GameCase kGames[] = {
    {"Campaign40", LoadScenarioData40, SetupCampaign40, 40},
    {"Campaign44", LoadScenarioData44, Campaign44, 44},
};

// The widest of the names, as the screens print them ("%.20s").
template <typename Name> std::string Widest(int32_t count, Name name) {
    std::string widest;
    for (int32_t i = 0; i < count; i++) {
        char text[32];
        Sprintf(text, "%.20s", name(i));
        if (TextWidth(text) > TextWidth(widest.c_str())) widest = text;
    }
    return widest;
}

class ColumnTextsTest : public ScreenTest {
  protected:
    // The ink of the row's band at x in [left, right).
    static int32_t Ink(int32_t left, int32_t right, int32_t top) {
        const uint16_t white = Pixel(0xFFFFFF);
        int32_t n = 0;
        for (int32_t y = top; y < top + gFontNormal.height + 2; y++)
            for (int32_t x = left; x < right; x++)
                n += Px(x, y) == white;
        return n;
    }
};

TEST_F(ColumnTextsTest, TheWidestNamesOfTheDataSetStopShortOfTheNextColumn) {
    for (const GameCase& g : kGames) {
        SCOPED_TRACE(g.name);
        ASSERT_TRUE(LoadBuiltGame(g.load, g.setup, g.year));
        SetFont(&gFontNormal);
        SetFontColour(&gFontNormal, 0, 0xFFFFFF);
        const std::vector<std::pair<const char*, std::string>> names = {
            {"place", Widest(kLocationSlots, [](int32_t i) { return gLocation[i].name; })},
            {"unit", Widest(kGroupSlots, [](int32_t i) { return gGroup[i].name; })},
            {"aircraft type", Widest(kPlaneTypeSlots, [](int32_t i) { return gPlaneType[i].name; })},
            {"device", Widest(kDeviceSlots, [](int32_t i) { return gDevice[i].name; })},
        };
        for (const auto& [what, name] : names) {
            SCOPED_TRACE(what + (": " + name));
            const int32_t width = TextWidth(name.c_str());
            ASSERT_GT(width, 40);
            // Columns from a third of the name's width to just short of all of
            // it, without and with the light face to fall back on.
            for (const int32_t column : {width / 3, width / 2, width - 1, width - 6})
                for (Font* narrow : {static_cast<Font*>(nullptr), &gFontThin}) {
                    gNarrowFont = narrow;
                    // One word space where the light face holds the whole name at one.
                    const int32_t gap = narrow && FontTextWidth(name.c_str(), narrow) <= column - kTightTextGap &&
                                                FontTextWidth(name.c_str(), narrow) > column - kTextGap
                                            ? kTightTextGap
                                            : kTextGap;
                    EngRect all{0, 0, 1024, 768};
                    FillRectColour(&all, 0, false, nullptr, nullptr);
                    const int32_t next = 30 + column;
                    ASSERT_TRUE(OpenListPane(0, EngRect{0, 100, 1000, 300}, 0));
                    ListPrint(0, 30, 0, "%s", name.c_str());
                    ListPrint(0, column + 30, 0, "%d", 110);
                    DrawListPane(0, false);
                    EXPECT_EQ(Ink(next - gap, next, 100), 0) << "in a list pane, column " << column;
                    EXPECT_GT(Ink(30, next - gap, 100), 0);
                    CloseListPane(0);
                    PrintFitted(30, 400, next, "%s", name.c_str());
                    EXPECT_EQ(Ink(next - gap, 1024, 400), 0) << "printed directly, column " << column;
                    EXPECT_GT(Ink(30, next - gap, 400), 0);
                }
            gNarrowFont = nullptr;
        }
    }
}

// A header a little wider than its column less two word spaces, but not
// less one ("mission" before a column 45 pixels on): drawn whole, as it is
// drawn with no column after it, and still a word space short of the next.
TEST_F(ColumnTextsTest, AWordThatFitsWithOneSpaceIsNotCut) {
    SetFont(&gFontNormal);
    SetFontColour(&gFontNormal, 0, 0xFFFFFF);
    gNarrowFont = nullptr;
    for (const char* word : {"mission", "damage", "aircraft", "AA guns"}) {
        SCOPED_TRACE(word);
        const int32_t width = TextWidth(word);
        for (const int32_t column : {width + kTightTextGap, width + kTextGap - 1}) {
            EngRect all{0, 0, 1024, 768};
            FillRectColour(&all, 0, false, nullptr, nullptr);
            const int32_t next = 30 + column;
            PrintAt(30, 300, "%s", word);
            PrintFitted(30, 400, next, "%s", word);
            for (const int32_t top : {500, 600}) {
                ASSERT_TRUE(OpenListPane(0, EngRect{0, top, 1000, top + 50}, 0));
                ListPrint(0, 30, 0, "%s", word);
                if (top == 600) ListPrint(0, next, 0, "%d", 110);
                DrawListPane(0, false);
                CloseListPane(0);
            }
            int32_t unlike = 0, unlikePane = 0;
            for (int32_t y = 0; y < gFontNormal.height + 2; y++)
                for (int32_t x = 0; x < next; x++) {
                    unlike += Px(x, 300 + y) != Px(x, 400 + y);
                    unlikePane += Px(x, 500 + y) != Px(x, 600 + y);
                }
            EXPECT_EQ(unlike, 0) << "printed directly, column " << column;
            EXPECT_EQ(unlikePane, 0) << "in a list pane, column " << column;
            EXPECT_EQ(Ink(next - kTightTextGap, next, 400), 0);
        }
    }
}

} // namespace
