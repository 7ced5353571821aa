// A person commanding the defender of the 1940 week, played by the real
// program headless: in the set-up menu 'd' opens the doctrine screen, where
// 11 Group is handed to the computer, its first aircraft type is set to
// bounce the fighters and its alert radii are widened; the game is saved and
// the save read back by the campaign runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::ReadSave;
using gamerun::RunGame;
using gamerun::SaveIntoSlot;
using gamerun::TextPixels;
using scripted::Frame;

struct HqRead {
    int control = -1, radius1 = -1, radius5 = -1;
    std::string doctrines;
};

// The runner's "loaded hq H control C radii R1/R5 doctrines T:D ..." line.
HqRead ReadHq(const std::string& out, int hq) {
    HqRead r;
    const std::string head = "loaded hq " + std::to_string(hq) + " ";
    const size_t at = out.find(head);
    if (at == std::string::npos) return r;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    std::sscanf(line.c_str() + head.size(), "control %d radii %d/%d", &r.control, &r.radius1, &r.radius5);
    const size_t d = line.find("doctrines");
    if (d != std::string::npos) r.doctrines = line.substr(d + 9);
    return r;
}

// The saved-games screen's rows: slot s at y 283 + 32 (s - 1).
TEST(DoctrineRun, ComputerControlDoctrineAndRadiiSetOnTheScreenAreSaved) {
    const fs::path dir = gamerun::MakeRunFolder("doctrine", "raf-setup");
    std::string out;
    // "New RAF Campaign", the one-day row, START GAME: the set-up menu at
    // 9500, saved as it starts into slot 1.
    std::string play = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\nclick 57 278\nwait 500\n"
                       "click 567 708\nwait 5000\n" +
                       SaveIntoSlot(1);
    // 24500: the doctrine screen on 11 Group. Computer control on, the first
    // type's row, "Bounce Fighter", "Radius +10" twice.
    play += "char d\nwait 2000\nclick 66 91\nwait 1000\nclick 40 271\nwait 1000\nclick 674 455\nwait 1000\n"
            "click 246 121\nwait 1000\nclick 246 121\nwait 1500\nchar ESC\nwait 1500\n";
    // Saved into slot 2, then quit.
    play += SaveIntoSlot(2) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    // The screen stood with the headquarters' name, its switch and the type list.
    const Frame screen = FrameAt(dir, "play", 29000);
    EXPECT_GT(TextPixels(screen, 81, 70, 230, 84), 30) << "11 Group's name";
    EXPECT_GT(TextPixels(screen, 81, 86, 300, 100), 50) << "Computer Control (On)";
    EXPECT_GT(TextPixels(screen, 55, 280, 190, 294), 30) << "the second type's name";
    EXPECT_GT(TextPixels(screen, 689, 351, 800, 365), 30) << "Direct Fighter";

    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {"save001.vel", "save002.vel"})
        fs::copy_file(dir / "dat/save/VEL" / name, kept / name);
    const std::string before = ReadSave(dir, kept / "save001.vel"),
                      after = ReadSave(dir, kept / "save002.vel");
    const HqRead was = ReadHq(before, 503), is = ReadHq(after, 503);
    ASSERT_EQ(was.control, 0) << "the player's at first: " << before;
    EXPECT_EQ(is.control, 1) << after;
    EXPECT_EQ(is.radius1, was.radius1 + 20);
    EXPECT_EQ(is.radius5, was.radius5 + 20);
    EXPECT_NE(is.doctrines, was.doctrines);
    EXPECT_EQ(is.doctrines.find(" 1:2 "), 0u) << "the first type bounces the fighters: " << is.doctrines;
    // 10 Group is as it was.
    const HqRead tenWas = ReadHq(before, 502), tenIs = ReadHq(after, 502);
    EXPECT_EQ(tenIs.control, 0);
    EXPECT_EQ(tenIs.radius1, tenWas.radius1);
    EXPECT_EQ(tenIs.doctrines, tenWas.doctrines);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
