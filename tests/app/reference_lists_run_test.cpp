// Two lists that a player reaches from the running game, in the real
// program headless. A person commanding the Luftwaffe opens the weapons
// database from the planning menu, its GUNS tab shows the gun list over
// the map, whose PLANES tab brings the aircraft back. A person commanding
// the RAF sends a squadron's three fighters against the first raid and
// opens the defender flight list from the action screen ('f'), which lists
// their flight, still on the ground at its base.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;
using gamerun::TextPixels;

TEST(ReferenceListsRun, TheWeaponsDatabasesGunsTabShowsTheGunListAndPlanesComesBack) {
    const fs::path dir = gamerun::MakeRunFolder("reference-lists", "guns");
    // The planning menu from 11000; the weapons database (12000), its GUNS
    // tab (14000), the list's PLANES tab (16000), Exit Screen (18000).
    const std::string play = std::string(gamerun::kNewLuftWeek) +
                             "wait 1000\nclick 612 55\nwait 2000\nclick 460 520\nwait 2000\nclick 555 520\n"
                             "wait 2000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame data = FrameAt(dir, "play", 13900), guns = FrameAt(dir, "play", 15900),
                          back = FrameAt(dir, "play", 17900);
    EXPECT_GT(TextPixels(data, 440, 505, 600, 525), 60) << "the GUNS and PLANES tabs";
    // The gun list: its headers on the tab's top line, the guns below them,
    // and the flak beside.
    EXPECT_GT(TextPixels(guns, 30, 529, 320, 545), 200) << "Aircraft Gun, Effect, Penetration, ...";
    EXPECT_GT(TextPixels(guns, 30, 546, 320, 700), 1000) << "the guns' rows";
    EXPECT_GT(TextPixels(guns, 340, 551, 560, 700), 300) << "the flak's rows";
    // Each header and each name stops short of the column after it.
    EXPECT_EQ(gamerun::InkBefore(guns, {135, 170, 230, 270, 340, 435, 490}, 529, 544), 0) << "the headers";
    EXPECT_EQ(gamerun::InkBefore(guns, {145, 190, 230, 280, 445, 490}, 551, 700), 0) << "the rows";
    EXPECT_EQ(gamerun::ChangedPixels(data, back, 0, 66, 640, 520, 2), 0) << "the data menu again";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(ReferenceListsRun, TheActionScreensFlightListShowsTheFlightSentUp) {
    const fs::path dir = gamerun::MakeRunFolder("reference-lists", "flights");
    // The first raid is plotted at 36500: 'i', a click on it, the nearest
    // squadron's "launch 3" (41500), Done, the command loop left (45500);
    // 'f' at 48500 opens the flight list, Escape leaves it (51500).
    const std::string play =
        std::string(gamerun::kRafDayStarted) +
        "wait 22000\nchar i\nwait 2000\nclick 333 436\nwait 3000\nclick 190 568\n"
        "wait 2000\nchar ESC\nwait 2000\nchar ESC\nwait 3000\nchar f\nwait 3000\nchar ESC\nwait 3000\n"
        "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame list = FrameAt(dir, "play", 51400), after = FrameAt(dir, "play", 54400);
    EXPECT_GT(TextPixels(list, 50, 50, 300, 64), 150) << "Defender Flight List";
    // Row 0 at y 70: "Flight n", "Spd", the type and the planes up, the squadron, "intercept".
    EXPECT_GT(TextPixels(list, 48, 70, 600, 80), 300) << "the flight's row";
    // Its planes still wait on their field: "on the ground at" the base runs
    // on past where two raw map points would end.
    EXPECT_GT(TextPixels(list, 560, 70, 680, 80), 40) << "where the flight is";
    EXPECT_EQ(TextPixels(list, 0, 66, 750, 69), 0) << "the map is gone";
    EXPECT_GT(TextPixels(after, 0, 0, 900, 64), 1500) << "the action screen's strip again";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
