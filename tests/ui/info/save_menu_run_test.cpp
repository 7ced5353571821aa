// The real program, headless, saves a human defender's action day into slot
// 1 with a comment, then a second run loads it from the start-up menu and
// saves it again at once: the two saves hold the same state, as the campaign
// runner's hash of the saved blocks tells. A damaged slot is refused and
// changes nothing; the window's close box asks before the program ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using scripted::Frame;

fs::path MakeRunFolder(const std::string& name) {
    return gamerun::MakeRunFolder("save-menu", name);
}
using gamerun::Bytes;
using gamerun::FrameAt;
using gamerun::LoadedDay;
using gamerun::LoadedState;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::Typed;

// The start-up menu to the RAF day (human defender): the defender's menu of
// the moves before the first day, ended, and the first day's action screen.
constexpr const char* kNewRafWeek = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\nclick 57 278\n"
                                    "wait 500\nclick 567 708\nwait 5000\nchar e\nwait 1000\nchar y\n"
                                    "wait 5000\n";
// The 1940/41 start-up column's "Load Saved Game".
constexpr const char* kOpenLoadMenu = "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\n";

TEST(SaveMenuRun, ASavedActionDayLoadsFromTheStartupMenuWithTheStateItWasSavedWith) {
    const fs::path dir = MakeRunFolder("save-and-load");
    const fs::path slot1 = dir / "dat/save/VEL/save001.vel", slot2 = dir / "dat/save/VEL/save002.vel";
    std::string out;

    // Run 1: CTRL-S on the action screen, slot 1, a comment, SAVE; the close
    // box then quits the game (it asks as Quit does) and the program.
    const std::string save = std::string(kNewRafWeek) + "char CTRL+S\nwait 6000\nclick 40 283\nwait 1000\n" +
                             "click 402 683\nwait 1000\n" + Typed("Quiet morning~over the Channel") +
                             "key ENTER\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\n" +
                             "close\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "save", save, &out), 0) << out;
    ASSERT_TRUE(fs::exists(slot1)) << out;
    EXPECT_FALSE(fs::exists(dir / "dat/save/VEL/save000.vel")) << "no day ended";
    const std::vector<std::string> saved = LoadedState(dir, slot1);
    ASSERT_GT(saved.size(), 40u) << saved[0];

    // Run 2: "Load Saved Game", slot 1, LOAD; the action day comes back and
    // is saved into slot 2 at once, then quit.
    const std::string load = std::string(kOpenLoadMenu) +
                             "click 40 315\nwait 2000\nclick 37 683\nwait 8000\n" +
                             "char CTRL+S\nwait 6000\nclick 40 315\nwait 1000\nclick 37 683\nwait 6000\n" +
                             "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "load", load, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    ASSERT_TRUE(fs::exists(slot2)) << out;
    // The same day and every block the same, but the places': the resumed
    // phase opens with its score pass, which adds the factories' rail
    // traffic to the places once more, as a phase's start always does.
    const std::vector<std::string> resaved = LoadedState(dir, slot2);
    ASSERT_EQ(resaved.size(), saved.size()) << resaved[0];
    EXPECT_EQ(LoadedDay(resaved), LoadedDay(saved));
    for (size_t i = 1; i < saved.size(); i++)
        if (saved[i].rfind("block 19 ", 0) != 0) {
            EXPECT_EQ(resaved[i], saved[i]);
        }

    // The load menu before and after slot 1 was chosen: its row shows the
    // game time and the file name; chosen, the date and the two comment lines.
    const Frame listed = FrameAt(dir, "load", 6500), chosen = FrameAt(dir, "load", 8500);
    EXPECT_GT(TextPixels(listed, 50, 307, 200, 322), 20) << "slot 1's game time";
    EXPECT_GT(TextPixels(listed, 33, 323, 120, 338), 20) << "slot 1's file name";
    EXPECT_EQ(TextPixels(listed, 560, 245, 720, 258), 0) << "no date before a choice";
    EXPECT_EQ(TextPixels(listed, 395, 298, 720, 340), 0) << "no comments before a choice";
    EXPECT_GT(TextPixels(chosen, 560, 245, 720, 258), 40) << "the date saved";
    EXPECT_GT(TextPixels(chosen, 395, 298, 720, 314), 40) << "the first comment line";
    EXPECT_GT(TextPixels(chosen, 395, 314, 720, 332), 40) << "the line after the ~";

    // Run 3: a damaged slot is refused with its message; the menu stays,
    // nothing resumes, and neither the slot nor any other save changes.
    const fs::path slot3 = dir / "dat/save/VEL/save003.vel";
    std::string damaged = Bytes(slot1);
    for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 64; i++)
        damaged[i] = char(damaged[i] ^ 0x5a);
    scripted::WriteFile(slot3, damaged);
    const std::string before1 = Bytes(slot1), before2 = Bytes(slot2);
    const std::string refused = std::string(kOpenLoadMenu) +
                                "click 40 379\nwait 2000\nclick 37 683\nwait 8000\n" +
                                "char ESC\nwait 2000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "refused", refused, &out), 0) << out;
    EXPECT_NE(out.find("cannot be loaded"), std::string::npos) << out;
    EXPECT_EQ(Bytes(slot3), damaged);
    EXPECT_EQ(Bytes(slot1), before1);
    EXPECT_EQ(Bytes(slot2), before2);
    EXPECT_FALSE(fs::exists(dir / "dat/save/VEL/save000.vel")) << "the cleared game was autosaved";
    // Long after the refusal the saved-games screen still shows: its title
    // row and the three slots' rows, as before the choice.
    const Frame menuBefore = FrameAt(dir, "refused", 6500), menuAfter = FrameAt(dir, "refused", 16000);
    EXPECT_EQ(TextPixels(menuAfter, 30, 245, 200, 258), TextPixels(menuBefore, 30, 245, 200, 258));
    EXPECT_GT(TextPixels(menuAfter, 30, 245, 200, 258), 20);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(SaveMenuRun, SaveAndLoadAskedForInTheHaltedCommandLoopOpenTheirMenusThere) {
    const fs::path dir = MakeRunFolder("command-loop");
    const fs::path slot1 = dir / "dat/save/VEL/save001.vel";
    std::string out;
    // START, then STOP: the clock is held in the command loop. CTRL-S there
    // saves into slot 1 without CONTINUE; then "Load Game" (yes) opens the
    // load menu, which loads slot 1 back.
    const std::string run = std::string(kNewRafWeek) + "char s\nwait 1500\nchar s\nwait 1500\n" +
                            "char CTRL+S\nwait 6000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\n" +
                            "char ESC\nwait 2000\nclick 950 21\nwait 1000\nchar y\nwait 6000\n" +
                            "click 40 315\nwait 2000\nclick 37 683\nwait 8000\n" +
                            "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "halted", run, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    ASSERT_TRUE(fs::exists(slot1)) << "the save menu never opened in the command loop\n" << out;
    EXPECT_GT(LoadedState(dir, slot1).size(), 40u);
    // Load mode lists slot 1 one row down, with its file name under its time.
    EXPECT_GT(TextPixels(FrameAt(dir, "halted", 38100), 33, 323, 120, 338), 20) << "no load menu";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(SaveMenuRun, TheCloseBoxAtTheStartupMenuAsksAndNoKeepsTheProgramRunning) {
    const fs::path dir = MakeRunFolder("close-box");
    std::string out;
    const std::string script = "wait 3000\nclose\nwait 2000\nchar n\nwait 2000\nclose\nwait 2000\nchar y\n";
    ASSERT_EQ(RunGame(dir, "close", script, &out), 0) << out;
    // The question's box over the middle of the menu, and gone after "no".
    const Frame menu = FrameAt(dir, "close", 3000), asked = FrameAt(dir, "close", 5000),
                after = FrameAt(dir, "close", 7000), again = FrameAt(dir, "close", 9000);
    int32_t changed = 0, restored = 0;
    for (int32_t y = 360; y < 450; y++)
        for (int32_t x = 400; x < 624; x++) {
            const scripted::Rgb m = menu.At(x, y), a = asked.At(x, y), b = after.At(x, y);
            changed += m.r != a.r || m.g != a.g || m.b != a.b;
            restored += m.r == b.r && m.g == b.g && m.b == b.b;
        }
    EXPECT_GT(changed, 2000) << "the question was shown";
    EXPECT_EQ(restored, 90 * 224) << "no: the menu is back";
    EXPECT_GT(TextPixels(asked, 400, 360, 624, 450), 50);
    EXPECT_GT(TextPixels(again, 400, 360, 624, 450), 50) << "asked again at the second close";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
