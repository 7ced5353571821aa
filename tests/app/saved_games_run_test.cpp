// The saved-games screen and what a loaded game shows, in the real program
// headless. A person scrolls the fifty slots of the load list with the
// wheel; a person commanding the Luftwaffe of the 1940 week plays the first
// day, switches Auto-Plan on in the second day's planning menu and saves,
// then loads that save: the menu shows the same moon times and Auto-Plan
// setting, and the save made after the load holds the same campaign block.
// Scrolled by its arrow to any part of a slot, the list shows no label
// without the button that chooses it. The slot clicked right after a save
// is chosen, not taken by the save's note.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;
using scripted::Frame;

// The top of the load list's scroll thumb: the first light pixel of the
// scroll bar's column below the up arrow.
int32_t ThumbTop(const Frame& f) {
    for (int32_t y = 300; y < 625; y++) {
        const scripted::Rgb c = f.At(353, y);
        if (c.r + c.g + c.b > 300) return y;
    }
    return -1;
}

TEST(SavedGamesRun, EveryWheelNotchOfASpinMovesTheListOneSlot) {
    const fs::path dir = gamerun::MakeRunFolder("saved-games", "wheel");
    // The load list from 6500; the pointer over the slots' labels; five
    // notches at once at 7000, three more one by one from 8000.
    std::string play = "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\nmove 150 400\nwait 500\n";
    for (int i = 0; i < 5; i++)
        play += "wheel -120\n";
    play += "wait 1000\n";
    for (int i = 0; i < 3; i++)
        play += "wheel -120\nwait 300\n";
    play += "wait 1000\nchar ESC\nwait 1000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    const int32_t top = ThumbTop(FrameAt(dir, "play", 6990)), spun = ThumbTop(FrameAt(dir, "play", 7990)),
                  stepped = ThumbTop(FrameAt(dir, "play", 9800));
    ASSERT_GT(top, 0);
    // The 32-pixel slots of the 49 after the first fill 1600 pixels, the thumb's
    // track some 315: a slot moves the thumb about six pixels.
    EXPECT_GE(spun - top, 25) << "five notches, five slots";
    EXPECT_LE(spun - top, 38);
    EXPECT_GE(stepped - spun, 15) << "three notches, three slots";
    EXPECT_LE(stepped - spun, 23);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The rows of the load list's columns left..right that hold light pixels
// (the labels' letters, the round buttons' grey rings).
std::vector<int32_t> InkRows(const Frame& f, int32_t left, int32_t right) {
    std::vector<int32_t> rows;
    for (int32_t y = 276; y < 641; y++)
        for (int32_t x = left; x < right; x++)
            if (const scripted::Rgb c = f.At(x, y); c.r + c.g + c.b > 300) {
                rows.push_back(y);
                break;
            }
    return rows;
}

TEST(SavedGamesRun, EveryRowTheScrolledListShowsHasItsButtonBesideItsLabel) {
    const fs::path dir = gamerun::MakeRunFolder("saved-games", "cut-rows");
    // The load list from 6500; the scroll bar's down arrow clicked sixteen
    // times, half a second apart: the rows stop at every part of a slot's
    // height against the list's foot.
    gamerun::Script play;
    play.Wait(3000).Char("v", 500).Click(356, 733, 3000);
    for (int i = 0; i < 16; i++)
        play.Click(353, 629, 400).Mark("step " + std::to_string(i)).Wait(100);
    play.Char("ESC", 1000).Char("q", 1000);
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play.Text(), &out), 0) << out;
    int32_t labels = 0;
    for (int i = 0; i < 16; i++) {
        const Frame f = FrameAt(dir, "play", play.At("step " + std::to_string(i)));
        // The label's lines ("----- Empty -----") and the round buttons' rings.
        const std::vector<int32_t> text = InkRows(f, 80, 120), buttons = InkRows(f, 33, 48);
        for (size_t k = 0; k < text.size(); k++) {
            if (k > 0 && text[k] == text[k - 1] + 1) continue; // a label's first line only
            labels++;
            const bool beside = std::any_of(buttons.begin(), buttons.end(),
                                            [&](int32_t y) { return y >= text[k] - 2 && y <= text[k] + 4; });
            EXPECT_TRUE(beside) << "the label at " << text[k] << " after " << i + 1 << " clicks";
        }
    }
    EXPECT_GT(labels, 16 * 10) << "ten rows and more in each frame";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(SavedGamesRun, TheSlotClickedRightAfterASaveIsChosenAndSavedInto) {
    const fs::path dir = gamerun::MakeRunFolder("saved-games", "two-slots");
    const fs::path vel = dir / "dat/save/VEL";
    // The 1940 week's planning menu from 11000; CTRL-S, slot 1, SAVE (16000),
    // then at once slot 2 and SAVE again; the menu shown at 18900; closed.
    const std::string script = std::string(gamerun::kNewLuftWeek) +
                               "char CTRL+S\nwait 4000\nclick 40 283\nwait 1000\nclick 37 683\nwait 1000\n"
                               "click 40 315\nwait 1000\nclick 37 683\nwait 1000\nchar ESC\nwait 2000\n"
                               "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", script, &out), 0) << out;
    EXPECT_TRUE(fs::exists(vel / "save001.vel"));
    EXPECT_TRUE(fs::exists(vel / "save002.vel"))
        << "the second slot's click was taken by the first save's message";
    // The note of the second save, in the comments' pane, until the menu closes.
    EXPECT_GT(gamerun::TextPixels(FrameAt(dir, "play", 18900), 410, 620, 990, 640), 100)
        << "... has been saved";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(SavedGamesRun, ALoadedGameShowsTheMoonAndAutoPlanOfTheSavedOne) {
    const fs::path dir = gamerun::MakeRunFolder("saved-games", "moon-autoplan");
    const fs::path vel = dir / "dat/save/VEL";
    // Day 1 ends its planning with no raid; its action screen, started at
    // 18000, is over at once; the briefing, ended at 32000; day 2's planning
    // menu from 41000, Auto-Plan on: its notice that no command is under
    // computer control is still up at the CTRL-S (45000), which ends it and
    // opens the save menu; saved into slot 1, the menu back from 55100; quit.
    const std::string play = std::string(gamerun::kNewLuftWeek) +
                             "char e\nwait 1000\nchar y\nwait 6000\nchar s\nwait 14000\n"
                             "char e\nwait 1000\nchar y\nwait 8000\nchar CTRL+A\nwait 4000\n" +
                             gamerun::SaveIntoSlot(1) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    // The save loaded from the start-up menu (slot 1 is the list's second
    // row): day 2's planning menu from 16500, saved again into slot 2.
    const std::string load = "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\nclick 40 315\n"
                             "wait 2000\nclick 37 683\nwait 8000\n" +
                             gamerun::SaveIntoSlot(2) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "load", load, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    const Frame saved = FrameAt(dir, "play", 56900), loaded = FrameAt(dir, "load", 16400);
    EXPECT_GT(gamerun::TextPixels(saved, 380, 700, 560, 750), 200) << "the moon's lines";
    EXPECT_EQ(gamerun::ChangedPixels(saved, loaded, 380, 700, 560, 750), 0) << "moon rise and set";
    EXPECT_EQ(gamerun::ChangedPixels(saved, loaded, 296, 16, 444, 32), 0) << "Auto-Plan Missions (On)";
    EXPECT_GT(gamerun::LitPixels(saved, 296, 16, 312, 32), 30) << "Auto-Plan's button shows it on";
    EXPECT_LT(gamerun::LitPixels(FrameAt(dir, "play", 40900), 296, 16, 312, 32), 5) << "and off before";

    const gamerun::SavedStates states = gamerun::KeptStates(dir, vel, "save001.vel", "save002.vel");
    const std::vector<std::string>&before = states.first, &after = states.second;
    ASSERT_GT(before.size(), 2u) << before[0];
    ASSERT_EQ(after.size(), before.size()) << after[0];
    EXPECT_EQ(gamerun::LoadedDay(before).rfind("loaded day 2", 0), 0u) << before[0];
    EXPECT_EQ(gamerun::LoadedDay(after), gamerun::LoadedDay(before));
    for (size_t i = 1; i < before.size(); i++)
        if (before[i].rfind("block 1 ", 0) == 0) {
            EXPECT_EQ(after[i], before[i]) << "the campaign block: moon times, Auto-Plan";
        }
    if (!::testing::Test::HasFailure() && !std::getenv("KSV_KEEP")) fs::remove_all(dir);
}

} // namespace
