// The real program, headless, in a 1940 week as the RAF: the defender's menu
// opens the campaign summary (its score, details and attrition over the map
// in the full side tab), whose button opens the order of battle: the RAF's
// command tree with its squadrons; choosing a squadron marks it on the map
// and presses its row, and Show Unit Detail opens its unit window. Escape
// leaves each screen back to the one before.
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

constexpr const char* kScript = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\nclick 57 293\n"
                                "wait 500\nclick 567 708\nwait 5000\n"
                                // Campaign Summary, then Show Order of Battle
                                "click 470 7\nwait 2000\nclick 30 7\nwait 2000\n"
                                // the first squadron's row
                                "click 120 621\nwait 2000\n"
                                // Show Unit Detail for it, and back
                                "click 30 7\nwait 2000\nchar ESC\nwait 1500\n"
                                "char ESC\nwait 1500\nchar ESC\nwait 1500\nchar q\nwait 800\nchar y\n"
                                "wait 3000\nchar q\n";

TEST(CampaignInfoRun, TheSummaryOpensTheOrderOfBattleAndEachLeavesToTheOneBefore) {
    const fs::path dir = gamerun::MakeRunFolder("campaign-info", "raf-week");
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", kScript, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame summary = FrameAt(dir, "play", 11400), battle = FrameAt(dir, "play", 13400),
                          chosen = FrameAt(dir, "play", 15400), unit = FrameAt(dir, "play", 17400),
                          back = FrameAt(dir, "play", 20400), menu = FrameAt(dir, "play", 21900);
    EXPECT_GT(TextPixels(summary, 50, 78, 300, 92), 100) << "the summary's title";
    EXPECT_GT(TextPixels(summary, 50, 225, 300, 310), 400) << "both sides' score details";
    EXPECT_GT(TextPixels(battle, 50, 530, 200, 545), 60) << "the order of battle's title";
    EXPECT_GT(TextPixels(battle, 50, 556, 200, 612), 150) << "the command tree's HQ rows";
    EXPECT_GT(TextPixels(battle, 110, 612, 600, 750), 1500) << "the squadrons with type, R:, U: and base";
    // The chosen squadron: the map centred on its base and marked there.
    EXPECT_GT(Differing(battle, chosen, 0, 66, 720, 510), 2000);
    EXPECT_GT(TextPixels(chosen, 20, 0, 140, 14), 40) << "Show Unit Detail offered once a unit is chosen";
    EXPECT_EQ(TextPixels(battle, 20, 0, 140, 14), 0) << "and not before";
    EXPECT_GT(Differing(chosen, unit, 220, 205, 840, 560), 3000) << "the unit window over the map";
    EXPECT_EQ(Differing(summary, back, 0, 70, 620, 500), 0) << "back on the same summary";
    EXPECT_GT(Differing(back, menu), 3000) << "the defender's menu";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
