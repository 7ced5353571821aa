// The real program, headless: a one-day Luftwaffe campaign played to its end shows
// the final score screen (the outcome's picture, the story, both sides'
// losses and scores); its two data buttons open the defender's menu and the
// briefing as reviews of the final data, each left by its end key back to
// the score screen; CONTINUE returns to the start-up menu, whose quit ends
// the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::Differing;
using gamerun::FrameAt;
using gamerun::RunGame;
using gamerun::TextPixels;

// A one-day Luftwaffe campaign against the computer: automatic planning,
// the phase ended, the action started; the day's end is the game's end.
constexpr const char* kOneDay = "wait 3000\nchar v\nwait 500\nclick 356 701\nwait 500\nclick 57 279\n"
                                "wait 500\nclick 567 708\nwait 3000\nchar CTRL+A\nwait 1000\nchar e\n"
                                "wait 500\nchar y\nwait 2000\nchar s\nwait 12000\n"
                                // the score screen, then BRITISH DATA and GERMAN DATA
                                "wait 2000\nclick 244 674\nwait 3000\nchar e\nwait 2000\n"
                                "click 34 674\nwait 3000\nchar e\nwait 2000\n"
                                "click 904 754\nwait 2000\nchar q\n";

TEST(EndGameRun, AOneDayCampaignEndsOnTheScoreScreenWhoseReviewsAndContinueWork) {
    const fs::path dir = gamerun::MakeRunFolder("end-game", "raf-day");
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", kOneDay, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame score = FrameAt(dir, "play", 22000), defender = FrameAt(dir, "play", 26000),
                          back = FrameAt(dir, "play", 29500), briefing = FrameAt(dir, "play", 31500),
                          again = FrameAt(dir, "play", 34500), menu = FrameAt(dir, "play", 36500);
    // The score screen: the story's lines in its pane, the columns and the
    // score lines below it, the data buttons and CONTINUE.
    EXPECT_GT(TextPixels(score, 50, 282, 430, 380), 400) << "the story";
    EXPECT_GT(TextPixels(score, 50, 478, 430, 560), 150) << "losses and scores";
    EXPECT_GT(TextPixels(score, 50, 670, 180, 686), 30) << "GERMAN DATA";
    EXPECT_GT(TextPixels(score, 260, 670, 390, 686), 30) << "BRITISH DATA";
    EXPECT_GT(TextPixels(score, 920, 750, 1020, 766), 30) << "CONTINUE";
    // Each review is another screen, and the score screen comes back as it was.
    EXPECT_GT(Differing(score, defender), 3000);
    EXPECT_GT(Differing(score, briefing), 3000);
    // (The hover help of the button last pressed may stand below the scores.)
    EXPECT_EQ(Differing(score, back, 40, 270, 440, 545), 0) << "the same story after the review";
    EXPECT_EQ(Differing(score, again, 40, 270, 440, 545), 0);
    EXPECT_EQ(Differing(score, again, 0, 0, 1024, 250), 0) << "the same picture";
    // CONTINUE: the start-up menu, whose 'q' then ended the program (exit 0).
    EXPECT_GT(Differing(score, menu), 3000);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
