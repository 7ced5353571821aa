// A person commanding the RAF on the first day of 1940, played by the real
// program headless: the clock runs until a raid is plotted, the intercept
// command and a click on the raid open the intercept list, one squadron's
// launch button commits three Spitfires and Done sends them off. The save
// taken afterwards, read back by the campaign runner, holds the defender's
// flight with its link to the raid. Further runs: a patrol and a recall,
// Recall All bringing every flight home, and night fighters sent against a
// 1943 bomber stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::ValueAfter;

using gamerun::kRafDayStarted;

// A value on the line of the campaign runner's output that starts with head.
TEST(DefenderOrdersRun, AnInterceptGivenOnTheActionScreenSendsAFlightAgainstTheRaid) {
    const fs::path dir = gamerun::MakeRunFolder("defender-orders", "intercept");
    std::string out;
    // 38000: the first raid is plotted over the Pas de Calais; 'i', a click on it:
    // the intercept list (40000). 43000: the nearest squadron's "launch 3".
    // Done leaves the list, Escape the halted command loop; the save menu
    // opens once the running minute's messages are through.
    const std::string play =
        std::string(kRafDayStarted) +
        "wait 22000\nchar i\nwait 2000\nclick 333 436\nwait 3000\nclick 190 568\n"
        "wait 2000\nchar ESC\nwait 2000\nchar ESC\nwait 3000\nchar CTRL+S\nwait 8000\n"
        "wait 6000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\n"
        "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    // The list: the title row and the candidate squadrons' rows; after the
    // launch the first row reads in the chosen colour.
    const scripted::Frame listed = FrameAt(dir, "play", 42900), launched = FrameAt(dir, "play", 44900);
    EXPECT_GT(TextPixels(listed, 40, 529, 700, 545), 200) << "title and the raid's figures";
    EXPECT_GT(TextPixels(listed, 40, 560, 700, 730), 1500) << "the squadrons within reach";
    EXPECT_LT(TextPixels(launched, 40, 560, 700, 574), TextPixels(listed, 40, 560, 700, 574))
        << "the launched row changes colour";

    const fs::path save = dir / "dat/save/VEL/save001.vel";
    ASSERT_TRUE(fs::exists(save)) << out;
    const std::string read = gamerun::ReadSave(dir, save);
    EXPECT_EQ(ValueAfter(read, "loaded flights", " defender "), 1) << read;
    EXPECT_EQ(ValueAfter(read, "loaded flights", " intercepting "), 1) << read;
    // The three planes of the launch button took off, and no others.
    EXPECT_EQ(ValueAfter(read, "campaign sorties", "/"), 3) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(DefenderOrdersRun, APatrolIsSentAndARecalledInterceptorPatrolsWhereItIs) {
    const fs::path dir = gamerun::MakeRunFolder("defender-orders", "patrol");
    std::string out;
    // As above to the three Spitfires (45000); 'p' and a point over Kent:
    // the patrol list (51000), whose first row's "launch 4" (53000). The
    // raid list (CTRL-L), its raid, Recall: the Spitfires' "patrol" (61000).
    const std::string play =
        std::string(kRafDayStarted) +
        "wait 22000\nchar i\nwait 2000\nclick 333 436\nwait 3000\nclick 190 568\n"
        "wait 2000\nchar ESC\nwait 2000\nchar p\nwait 1000\nclick 260 400\nwait 3000\n"
        "click 200 568\nwait 2000\nchar ESC\nwait 2000\nchar CTRL+L\nwait 2000\n"
        "click 27 568\nwait 2000\nclick 30 24\nwait 2000\nclick 90 568\nwait 2000\n"
        "char ESC\nwait 2000\nchar ESC\nwait 2000\nchar ESC\nwait 3000\nchar CTRL+S\n"
        "wait 14000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\n"
        "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The patrol list with its altitude, and the recall list's row.
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 52900), 600, 0, 730, 14), 100) << "the patrol altitude";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 52900), 40, 560, 700, 730), 1500)
        << "the squadrons within reach";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 60900), 150, 560, 700, 574), 200) << "the Spitfires' row";

    const fs::path save = dir / "dat/save/VEL/save001.vel";
    ASSERT_TRUE(fs::exists(save)) << out;
    const std::string read = gamerun::ReadSave(dir, save);
    EXPECT_EQ(ValueAfter(read, "loaded flights", " defender "), 2) << read;
    EXPECT_EQ(ValueAfter(read, "loaded flights", " intercepting "), 0) << "the Spitfires patrol now";
    EXPECT_EQ(ValueAfter(read, "campaign sorties", "/"), 7) << "three Spitfires and four of the patrol";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(DefenderOrdersRun, RecallAllBringsTheInterceptorsAndThePatrolHome) {
    const fs::path dir = gamerun::MakeRunFolder("defender-orders", "recall-all");
    std::string out;
    // The three Spitfires (45000) and the patrol of four (53000) as above;
    // F1 asks (55000), 'y' sends every flight home, Escape lets the clock
    // run on until they have landed, then the save.
    const std::string play =
        std::string(kRafDayStarted) +
        "wait 22000\nchar i\nwait 2000\nclick 333 436\nwait 3000\nclick 190 568\n"
        "wait 2000\nchar ESC\nwait 2000\nchar p\nwait 1000\nclick 260 400\nwait 3000\n"
        "click 200 568\nwait 2000\nchar ESC\nwait 2000\nkey F1\nwait 2000\nchar y\nwait 3000\n"
        "char ESC\nwait 150000\nchar CTRL+S\nwait 24000\nclick 40 283\nwait 1000\nclick 37 683\n"
        "wait 6000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 56900), 370, 365, 655, 455), 300) << "the recall question";

    const fs::path save = dir / "dat/save/VEL/save001.vel";
    ASSERT_TRUE(fs::exists(save)) << out;
    const std::string read = gamerun::ReadSave(dir, save);
    EXPECT_EQ(ValueAfter(read, "campaign sorties", "/"), 7) << "both flights went up";
    EXPECT_EQ(ValueAfter(read, "loaded flights", " intercepting "), 0) << read;
    EXPECT_EQ(ValueAfter(read, "loaded flights", " defender "), 0) << "none still in the air";
    EXPECT_EQ(ValueAfter(read, "loaded flights", " planes "), 0) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Pixels of one colour in a rectangle, within the frames' 16-bit rounding.
int32_t ColourPixels(const scripted::Frame& f, scripted::Rgb c, int32_t left, int32_t top, int32_t right,
                     int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb p = f.At(x, y);
            n += std::abs(p.r - c.r) <= 8 && std::abs(p.g - c.g) <= 8 && std::abs(p.b - c.b) <= 8;
        }
    return n;
}

// Recall Unit shows which flights are the player's: the fighters sent
// against the raid get a green box, the raids beside them none. A click on
// them turns them home at once: a white box round them, their course to
// Gravesend and the message naming both; the save taken then has no flight
// intercepting. The key 'r' comes while a message pauses the minute's
// step: it ends the pause and the recall command opens once the step is
// over, as it would at any other time.
TEST(DefenderOrdersRun, ARecallMarksTheOwnUnitsAndShowsTheRecalledOneGoingHome) {
    const fs::path dir = gamerun::MakeRunFolder("defender-orders", "recall-marks");
    std::string out;
    // The intercept list's third row (43000): No 501 Sqn at Gravesend, up
    // 16 minutes on (the first row's No 79 Sqn waits 19), about 80000 with
    // the clock run from the second Escape (55000); the patrol (53000) as
    // above. Messages pause some 3 s each, one from about 82900 to 86000:
    // 'r' at 84000 falls in it. A click on the fighters at 86000, still near
    // Gravesend; the save in the halted command loop.
    const std::string play =
        std::string(kRafDayStarted) +
        "wait 22000\nchar i\nwait 2000\nclick 333 436\nwait 3000\nclick 190 596\n"
        "wait 2000\nchar ESC\nwait 2000\nchar p\nwait 1000\nclick 260 400\nwait 3000\n"
        "click 200 568\nwait 2000\nchar ESC\nwait 2000\nchar ESC\nwait 29000\nchar r\nwait 2000\n"
        "click 276 393\nwait 5000\nchar CTRL+S\nwait 6000\nclick 40 283\nwait 1000\nclick 37 683\n"
        "wait 6000\nchar ESC\nwait 2000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    constexpr scripted::Rgb kGreen{0x80, 0xff, 0x80}, kWhite{0xff, 0xff, 0xff}, kMessageBox{99, 101, 82};
    constexpr uint32_t kKeyAt = 84000;
    // The screen as the key finds it: the last frame presented before it.
    const scripted::Frame pausing = FrameAt(dir, "play", kKeyAt),
                          picking = FrameAt(dir, "play", kKeyAt + 900),
                          recalled = FrameAt(dir, "play", kKeyAt + 3000);
    const auto onMap = [](const scripted::Frame& f, scripted::Rgb c) {
        return ColourPixels(f, c, 0, 66, 750, 640);
    };
    const auto messageBox = [&](const scripted::Frame& f) {
        return ColourPixels(f, kMessageBox, 400, 436, 620, 452);
    };
    EXPECT_GT(messageBox(pausing), 1000) << "a message pauses the step as the key comes";
    EXPECT_GT(kKeyAt - pausing.ms, 200u) << "no frame since: the step held in the pause";
    EXPECT_EQ(onMap(pausing, kGreen), 0) << "no marks while the clock runs";
    EXPECT_LT(picking.ms - kKeyAt, 300u) << "the key ended the pause at once";
    EXPECT_EQ(messageBox(picking), 0) << "the message gone";
    EXPECT_GT(TextPixels(picking, 15, 738, 200, 752), 100) << "SELECT UNIT TO RECALL";
    EXPECT_GT(ColourPixels(picking, kGreen, 260, 376, 295, 411), 30) << "the fighters boxed green";
    EXPECT_EQ(onMap(picking, kGreen), ColourPixels(picking, kGreen, 260, 376, 295, 411))
        << "the raids beside them are not";
    EXPECT_GT(ColourPixels(recalled, kWhite, 255, 375, 300, 425), 100)
        << "boxed white, the course, Gravesend";
    EXPECT_EQ(onMap(recalled, kGreen), 0) << "no longer to be recalled";
    EXPECT_GT(gamerun::ChangedPixels(picking, recalled, 412, 436, 612, 466), 300)
        << "No 501 Sqn returning to Gravesend";

    const fs::path save = dir / "dat/save/VEL/save001.vel";
    ASSERT_TRUE(fs::exists(save)) << out;
    const std::string read = gamerun::ReadSave(dir, save);
    EXPECT_EQ(ValueAfter(read, "loaded flights", " intercepting "), 0) << read;
    EXPECT_GE(ValueAfter(read, "loaded flights", " defender "), 1) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// A click on Recall Unit or its key 'r' given while the notice "may not
// patrol near enemy base" pauses the halted screen is acted on when the
// notice ends: the recall command's title replaces the patrol's.
TEST(DefenderOrdersRun, AnOrderGivenDuringANoticeIsTakenWhenItEnds) {
    for (const char* press : {"click 20 36", "char r"}) {
        const fs::path dir = gamerun::MakeRunFolder("defender-orders", "during-notice");
        std::string out;
        // 'p' (20000) and a point over Belgium (21000): the notice until
        // about 24000; the press at 21500.
        const std::string play = std::string(kRafDayStarted) + "wait 4000\nchar p\nwait 1000\nclick 400 560\n" +
                                 "wait 500\n" + press + "\nwait 5000\nchar ESC\nwait 2000\nchar q\nwait 1000\n" +
                                 "char y\nwait 6000\nchar q\n";
        ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
        const scripted::Frame before = FrameAt(dir, "play", 20900), notice = FrameAt(dir, "play", 21400),
                              after = FrameAt(dir, "play", 25500);
        EXPECT_GT(gamerun::ChangedPixels(before, notice, 400, 436, 620, 452), 300) << press << ": the notice";
        EXPECT_LT(gamerun::ChangedPixels(before, after, 400, 436, 620, 452), 20) << press << ": it is over";
        EXPECT_GT(gamerun::ChangedPixels(notice, after, 15, 738, 200, 752), 30)
            << press << ": SELECT UNIT TO RECALL where SET PATROL LOCATION stood";
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

TEST(DefenderOrdersRun, ANightFighterUnitIsSentAgainstADetectedNightRaid) {
    const fs::path dir = gamerun::MakeRunFolder("defender-orders", "night");
    std::string out;
    // The Axis side of the August 1943 night campaign (the sixth row of the
    // list), its set-up menu ended, the clock at speed 4 started (18000).
    // By 345000 the bomber stream is plotted over the North Sea off Holland (where
    // it is by then changes with the data set's draws); 'i' and a click on it
    // list the raids there, the second row (the main stream) opens the
    // intercept list (350000), whose first unit is a night-fighter group:
    // "launch 4" (353000), Done, and the save once the night's messages are
    // through.
    const std::string play =
        "wait 3000\nchar k\nwait 500\nclick 504 701\nwait 1000\nclick 57 349\nwait 500\n"
        "click 567 708\nwait 5000\nchar e\nwait 1000\nchar y\nwait 5000\nclick 500 24\nwait 1000\n"
        "click 500 24\nwait 1000\nchar s\nwait 327000\nchar i\nwait 2000\nclick 470 310\n"
        "wait 3000\nclick 57 582\nwait 3000\nclick 195 567\nwait 2000\nchar ESC\nwait 2000\n"
        "char ESC\nwait 3000\nchar CTRL+S\nwait 30000\nclick 40 283\nwait 1000\nclick 37 683\n"
        "wait 6000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 349900), 50, 560, 300, 605), 300) << "the raids at the click";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 352900), 40, 560, 850, 730), 3000) << "the units within reach";

    const fs::path save = dir / "dat/save/KSV/save001.ksv";
    ASSERT_TRUE(fs::exists(save)) << out;
    const std::string read = gamerun::ReadSave(dir, save);
    EXPECT_GE(ValueAfter(read, "loaded flights", " intercepting "), 1) << read;
    EXPECT_EQ(ValueAfter(read, "loaded flights", " planes "), 4) << "the launch button's four" << read;
    EXPECT_EQ(ValueAfter(read, "campaign sorties", "/"), 4) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
