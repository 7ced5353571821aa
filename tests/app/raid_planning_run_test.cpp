// A person commanding the Luftwaffe in the 1940 week plans a raid by hand,
// played by the real program headless: 'b', a click on the North Foreland
// radar station (two stations lie under the cursor: the pick list takes the
// first), Pick Lead Unit and its nearest unit, Add Fighter Escorts with a
// close and a high escort, Done. The planning save, read back by the campaign
// runner, holds the raid as planned and scheduled; the briefing save after
// the action phase shows it flown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;
using gamerun::TextPixels;

constexpr const char* kNewLuftWeek = "wait 3000\nchar v\nwait 500\nclick 356 701\nwait 1000\nclick 57 293\n"
                                     "wait 500\nclick 567 708\nwait 6000\n";

std::string SaveIntoSlot(int slot) {
    const std::string row = std::to_string(283 + 32 * (slot - 1));
    return "char CTRL+S\nwait 4000\nclick 40 " + row +
           "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}

// The runner's lines of a save as it loads.
std::string Loaded(const fs::path& dir, const fs::path& save) {
    int code = -1;
    const std::string out = gamerun::Shell(
        "cd '" + dir.string() + "' && env KSV_DRIVES= KSV_CONFIG='" + (dir / "settings.conf").string() +
            "' '" KSV_BINARY_DIR "/kessavar-autoplay' --load '" + save.string() + "' --days 1",
        &code);
    return out;
}

int ValueAfter(const std::string& line, const std::string& word) {
    const size_t at = line.find(word);
    return at == std::string::npos ? -9999 : std::atoi(line.c_str() + at + word.size());
}

std::string LineStarting(const std::string& out, const std::string& head) {
    const size_t at = out.find(head);
    return at == std::string::npos ? "" : out.substr(at, out.find('\n', at) - at);
}

TEST(RaidPlanningRun, AKentRaidPlannedByHandIsScheduledWithItsEscortsAndFlies) {
    const fs::path dir = gamerun::MakeRunFolder("raid-planning", "kent");
    const fs::path vel = dir / "dat/save/VEL";
    std::string out;
    // 11000 the planning screen; 13000 the click on the radar stations, 15000
    // the first of the pick list: the route (15100). 17000 Pick Lead Unit,
    // 19000 its first row; 22500 Add Fighter Escorts, 24500 a close escort,
    // 25500 High Escort, 26500 a high escort; Done twice.
    std::string play = std::string(kNewLuftWeek) +
                       "char b\nwait 2000\nclick 318 405\nwait 2000\nclick 57 568\nwait 2000\n"
                       "click 450 20\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\nwait 2000\n"
                       "click 450 52\nwait 2000\nclick 36 567\nwait 1000\nclick 302 6\nwait 1000\n"
                       "click 36 581\nwait 1500\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n";
    play += SaveIntoSlot(1);
    // The action at clock speed 4, played out; the briefing saved.
    play += "char e\nwait 1000\nchar y\nwait 6000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\nchar s\n";
    for (int i = 0; i < 20; i++)
        play += "wait 10000\nmove " + std::to_string(500 + i % 2) + " 300\n";
    play += SaveIntoSlot(2) + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    // The route's summary, the lead list and the escort list were on screen.
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 16000), 20, 700, 860, 750), 1500) << "the route's points";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 18900), 30, 560, 860, 750), 3000) << "the units that can lead";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 27900), 30, 560, 860, 750), 3000) << "the escorts";

    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {"save001.vel", "save002.vel"})
        fs::copy_file(vel / name, kept / name, fs::copy_options::overwrite_existing);
    const std::string planned = LineStarting(Loaded(dir, kept / "save001.vel"), "loaded raid 1 ");
    ASSERT_FALSE(planned.empty()) << "the raid is planned";
    EXPECT_EQ(ValueAfter(planned, " kind "), 1);
    EXPECT_GE(ValueAfter(planned, " lead "), 1);
    EXPECT_EQ(ValueAfter(planned, " target "), 1554) << "North Foreland";
    EXPECT_EQ(ValueAfter(planned, " escorts "), 1) << "one close escort";
    EXPECT_NE(planned.find(" escorts 1/1 "), std::string::npos) << "and one high: " << planned;
    // The schedule: 06:00, departing as the slowest unit needs to reach the form-up point.
    const int start = ValueAfter(planned, " start "), depart = ValueAfter(planned, " depart ");
    EXPECT_EQ(start, 360);
    EXPECT_EQ((depart - (start - ValueAfter(planned, " assembly ")) + 1440) % 1440, 0) << planned;
    EXPECT_GT(ValueAfter(planned, " planes "), 0);

    const std::string briefed = Loaded(dir, kept / "save002.vel");
    const std::string day = LineStarting(briefed, "loaded day   1");
    EXPECT_GT(ValueAfter(day, " sorties "), ValueAfter(planned, " planes "))
        << "bombers and escorts flew: " << day;
    EXPECT_NE(LineStarting(briefed, "loaded flights defender").find("planes 0"), std::string::npos)
        << "nothing is left in the air";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
