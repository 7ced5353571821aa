// The real program, headless, played from the start-up menu through both
// games' new-game screens into their set-ups, out of their action screens
// and back, then quit. The frames
// stay in build/menu_run_frames for a person to look at.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/scripted_run.h"

namespace {

namespace fs = std::filesystem;

// Row centres of the campaign list, and the fixed buttons.
// Each game plays its days, raids and all, before the menu comes back: the
// long waits after each start let the virtual clock run through them.
constexpr const char* kScript = R"(wait 3000
# the 1940/41 game: hover help on the quit button, then a one-day RAF campaign
move 909 750
wait 400
char v
wait 500
click 356 685
wait 500
click 57 278
wait 500
click 567 708
wait 2000
# the action screen: quit the game
char q
wait 300
char y
wait 700
# the 1943/44 game: the introductory scenario, Axis side, both computer then Axis human
char k
wait 500
click 504 701
wait 500
click 565 275
wait 500
click 565 260
wait 500
click 57 278
wait 500
click 567 708
wait 2000
# the action screen: quit the game
char q
wait 300
char y
wait 700
# the 1940/41 game again: a 1941 week for the German side
char v
wait 500
click 356 701
wait 500
click 57 348
wait 500
click 567 708
wait 2000
# the action screen: quit the game
char q
wait 300
char y
wait 700
# a screen left with Escape, and the options screen
char k
wait 500
click 504 685
wait 500
char ESC
wait 500
char k
wait 500
click 504 749
wait 500
char ESC
wait 500
char q
)";

TEST(StartupMenuRun, BothGamesStartFromTheMenuAndQuitEndsTheProgram) {
    const fs::path frames = fs::path(KSV_BINARY_DIR) / "menu_run_frames";
    std::string output;
    // A click that missed leaves a screen waiting: the run then ends at the
    // idle limit with another code instead of reaching the quit.
    EXPECT_EQ(scripted::RunScript(kScript, "SkipIntro=1\n", frames, &output), 0) << output;
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;

    int32_t count = 0;
    for (const auto& e : fs::directory_iterator(frames))
        count += e.path().extension() == ".png";
    // Menu, three new-game screens with their changes, three loading screens.
    EXPECT_GT(count, 40);
}

} // namespace
