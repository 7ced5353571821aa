// The turn replay in the real program headless: a 1940 attacker day is
// planned by the computer and flown, and in the briefing "Replay Turn" plays
// the day back, the clock advancing and the flights moving over the map.
// Saves made just before and just after the replay hold the same state.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::RunGame;
using gamerun::SaveIntoSlot;
using gamerun::TextPixels;
using scripted::Frame;

// The frames presented, by time, read only when asked for: a replay
// presents some hundreds.
class Frames {
  public:
    explicit Frames(const fs::path& dir) : paths_(scripted::FramePaths(dir)) {}
    // The last frame presented before ms.
    Frame Before(uint32_t ms) const {
        const fs::path* last = nullptr;
        for (const fs::path& p : paths_) {
            if (uint32_t(std::strtoul(p.filename().string().c_str() + 12, nullptr, 10)) >= ms) break;
            last = &p;
        }
        Frame f;
        EXPECT_TRUE(last && scripted::ReadFrame(*last, &f)) << ms;
        return f;
    }

  private:
    std::vector<fs::path> paths_;
};

using gamerun::PlayedLuftDay;

TEST(ReplayRun, TheBriefingReplaysTheDayAndLeavesTheGameAsItWas) {
    const fs::path dir = gamerun::MakeRunFolder("replay", "luft-day");
    const fs::path vel = dir / "dat/save/VEL";
    std::string out;
    std::string play = PlayedLuftDay();
    // The briefing: saved, replayed, saved again.
    play += SaveIntoSlot(1);
    play += "click 650 22\nwait 3000\nchar s\n";
    play += gamerun::ClockRuns(24, 700);
    // At the end of the tape: back 10 frames (485000), the message level on
    // (486000), out.
    play += "click 471 23\nwait 1000\nchar l\nwait 1000\n";
    // Level 0, back 100 frames (487000), played again (488000) and stopped
    // (489000): the stop's notice stays up a while, the tape stands still.
    play += "char l\nwait 300\nclick 451 23\nwait 700\nchar s\nwait 1000\nchar e\nwait 6000\n";
    play += "char ESC\nwait 3000\n" + SaveIntoSlot(2) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    // Playback starts at 245000, a frame each 100 ms with the messages'
    // pauses between. The clock moves on, and the flights move over the map
    // from one frame to the next.
    const Frames frames(dir / "frames-play");
    const Frame early = frames.Before(246500), late = frames.Before(256000);
    EXPECT_GT(TextPixels(early, 50, 654, 220, 670), 30) << "the clock";
    EXPECT_GT(gamerun::ChangedPixels(early, late, 50, 654, 220, 670), 20) << "the clock advances";
    int32_t moving = 0;
    for (uint32_t ms = 246000; ms < 258000; ms += 500)
        moving += gamerun::ChangedPixels(frames.Before(ms), frames.Before(ms + 200), 0, 66, 750, 640) > 40;
    EXPECT_GE(moving, 5) << "frames 200 ms apart whose map differs";
    // The end of the tape: "End of Tape" where the clock stood, no clock digits.
    const Frame end = frames.Before(420000);
    EXPECT_GT(TextPixels(end, 50, 654, 130, 670), 30);
    EXPECT_LT(TextPixels(end, 140, 654, 220, 670), 5);
    // Stepped back, the clock and an earlier frame's flights are shown; the
    // level's label counts on.
    const Frame back = frames.Before(486000), level = frames.Before(487000);
    EXPECT_GT(gamerun::ChangedPixels(end, back, 50, 654, 220, 670), 20) << "a time again";
    EXPECT_GT(gamerun::ChangedPixels(end, back, 0, 66, 750, 640), 40) << "the flights of 10 frames before";
    EXPECT_GT(gamerun::ChangedPixels(back, level, 612, 33, 740, 47), 10) << "Message Level: 3";
    EXPECT_EQ(gamerun::ChangedPixels(back, level, 0, 66, 750, 640), 0) << "the frame stays";
    EXPECT_GT(gamerun::ChangedPixels(frames.Before(488100), frames.Before(488900), 50, 654, 220, 670), 20)
        << "playing again";
    EXPECT_EQ(gamerun::ChangedPixels(frames.Before(493000), frames.Before(495000), 0, 66, 750, 670), 0)
        << "stopped";
    EXPECT_GT(TextPixels(frames.Before(489500), 400, 430, 620, 460), 100) << "Playback will stop shortly";

    // The saves before and after the replay: every block the same.
    const gamerun::SavedStates states = gamerun::KeptStates(dir, vel, "save001.vel", "save002.vel");
    const std::vector<std::string>&before = states.first, &after = states.second;
    ASSERT_GT(before.size(), 40u) << before[0];
    EXPECT_EQ(after, before);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// While the replay plays, Escape and a click on "Exit Replay Screen" each
// leave it, the tape still running: the polls between its frames keep what
// they read for the screen. A key ends a message's pause, a click waits for
// its end.
TEST(ReplayRun, EscapeAndExitLeaveAPlayingReplay) {
    const fs::path dir = gamerun::MakeRunFolder("replay", "leave-playing");
    std::string out;
    std::string play = PlayedLuftDay();
    // The briefing at 230000: Replay Turn, played (233000), Escape (238000);
    // again (241000, played 244000) and the exit's label clicked (249000).
    play += "click 650 22\nwait 3000\nchar s\nwait 5000\nchar ESC\nwait 3000\n";
    play += "click 650 22\nwait 3000\nchar s\nwait 5000\nclick 800 7\nwait 3000\n";
    play += "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const Frames frames(dir / "frames-play");
    for (const uint32_t pressed : {238000u, 249000u}) {
        const Frame early = frames.Before(pressed - 3500), late = frames.Before(pressed - 100),
                    after = frames.Before(pressed + 2900);
        EXPECT_GT(TextPixels(late, 760, 1, 880, 14), 30) << pressed << ": the replay screen";
        EXPECT_GT(gamerun::ChangedPixels(early, late, 50, 654, 220, 670), 20) << pressed << ": playing";
        EXPECT_LT(TextPixels(after, 760, 1, 880, 14), 5) << pressed << ": back in the briefing";
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// A game before its first action phase has nothing to replay: the
// defender's first menu opens the replay screen with "No record for previous
// day." and only its exit.
TEST(ReplayRun, BeforeTheFirstActionThereIsNoRecord) {
    const fs::path dir = gamerun::MakeRunFolder("replay", "raf-setup");
    std::string out;
    const std::string play =
        "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\nclick 57 278\nwait 500\n"
        "click 567 708\nwait 5000\nclick 650 22\nwait 2000\nchar s\nwait 2000\nchar ESC\n"
        "wait 2000\nchar q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    const Frames frames(dir / "frames-play");
    const Frame menu = frames.Before(9500), replay = frames.Before(11500), started = frames.Before(13500);
    EXPECT_GT(TextPixels(replay, 50, 654, 230, 670), 60) << "No record for previous day.";
    EXPECT_GT(TextPixels(replay, 760, 1, 880, 14), 30) << "Exit Replay Screen";
    EXPECT_LT(TextPixels(replay, 612, 1, 740, 46), 5) << "no controls";
    EXPECT_EQ(gamerun::ChangedPixels(replay, started, 0, 0, 1024, 768), 0) << "'s' starts nothing";
    EXPECT_GT(gamerun::ChangedPixels(menu, replay, 592, 0, 900, 64), 100)
        << "the menu's strip was there before";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
