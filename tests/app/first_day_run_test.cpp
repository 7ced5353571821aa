// What a new player meets on a first day, in the real program headless. A
// person commanding the Axis of the 1943 campaign reads the day's moon in
// the set-up menu before the first night: the same rise and set times as
// the action screen of that day shows, not a blank clock. A person
// commanding the Allies of the same campaign reads the target types (the
// longest name stops short of its figures) and the weapons database (the
// last column stops short of the scroll bar) from the planning menu.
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

TEST(FirstDayRun, TheAlliedListsKeepTheirTextsClearOfTheColumnAndBarBesideThem) {
    const fs::path dir = gamerun::MakeRunFolder("first-day", "allied-lists");
    // Campaign 43 with the Allied side: the planning menu from 13000; List
    // Targets, its target types; the weapons database, its Allied planes.
    gamerun::Script play;
    play.Wait(3000).Char("k", 500).Click(504, 685, 1000).Click(57, 293, 500).Click(567, 708, 8000);
    play.Click(934, 665, 2000).Click(464, 24, 3000).Mark("types").Char("ESC", 2000);
    play.Click(612, 56, 3000).Mark("planes").Char("ESC", 2000);
    play.Char("q", 1000).Char("y", 5000).Char("q", 100);
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play.Text(), &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame types = FrameAt(dir, "play", play.At("types")),
                          planes = FrameAt(dir, "play", play.At("planes"));
    // The first column's names ("synthetic fuel refinery") and the Total figures at 200.
    EXPECT_GT(gamerun::TextPixels(types, 60, 560, 196, 742), 2000) << "the type names";
    EXPECT_EQ(gamerun::InkBefore(types, {200, 500}, 560, 742), 0) << "a name run into its total";
    // The type column ("electronic warfare") against the scroll bar at 619.
    EXPECT_GT(gamerun::TextPixels(planes, 527, 560, 612, 730), 1000) << "the planes' types";
    EXPECT_EQ(gamerun::TextPixels(planes, 613, 560, 619, 730), 0) << "a type under the scroll bar";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
