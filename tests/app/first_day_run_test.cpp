// What a new player meets on a first day, in the real program headless. A
// person commanding the Axis of the 1943 campaign reads the day's moon in
// the set-up menu before the first night: the same rise and set times as
// the action screen of that day shows, not a blank clock.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;

// The status panel's "Moon Rise" and "Moon Set" lines.
constexpr int32_t kMoonLeft = 380, kMoonTop = 718, kMoonRight = 560, kMoonBottom = 750;

TEST(FirstDayRun, TheAxisSetUpMenuShowsTheMoonOfTheFirstDay) {
    const fs::path dir = gamerun::MakeRunFolder("first-day", "axis-moon");
    // The 1943 list's Campaign 43 with the Axis side, START: the set-up
    // menu from 5200; End Phase, and the action screen of the first day.
    gamerun::Script play;
    play.Wait(3000).Char("k", 500).Click(504, 701, 1000).Click(57, 293, 500).Click(567, 708, 10000);
    play.Mark("set-up").Char("e", 1000).Char("y", 8000).Mark("action");
    play.Char("q", 1000).Char("y", 5000).Char("q", 100);
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play.Text(), &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame setUp = FrameAt(dir, "play", play.At("set-up")),
                          action = FrameAt(dir, "play", play.At("action"));
    EXPECT_GT(gamerun::TextPixels(setUp, kMoonLeft, kMoonTop, kMoonRight, kMoonBottom), 200);
    EXPECT_GT(gamerun::Differing(setUp, action, 0, 66, 900, 640), 1000) << "the action screen's map";
    EXPECT_EQ(gamerun::ChangedPixels(setUp, action, kMoonLeft, kMoonTop, kMoonRight, kMoonBottom), 0)
        << "the first day's moon rise and set";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
