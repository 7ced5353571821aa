// The attacker's missions planned by hand, played by the real program
// headless, each saved in the planning phase, flown through the action
// phase and saved again at the briefing; the campaign runner reads both
// saves back ("loaded raid" lines: kind, lead, target, schedule, planes,
// escorts, what was launched).
//   - 1940: 'b', a click on the North Foreland radar station (two stations
//     lie under the cursor: the pick list takes the first), inbound way-point
//     2 dragged with the right button, Pick Lead Unit and its nearest unit,
//     Add Fighter Escorts with a close and a high escort, Done.
//   - 1943, Nachtjagd I: a night raid on Oberhausen with a second bomber unit.
//   - 1944, Big Week: a day raid with escorts in three waves, delays 0, 20, 30.
//   - 1940: a reconnaissance of North Foreland and a fighter sweep over Kent;
//     1943: a night intruder over Holland.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::LineStarting;
using gamerun::RunGame;
using gamerun::SaveIntoSlot;
using gamerun::TextPixels;

using gamerun::kNewLuftWeek;
// The 1943/44 list: Nachtjagd I at y 349, Big Week at 377.
std::string NewAllied(int row) {
    return "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 " + std::to_string(row) +
           "\nwait 500\nclick 567 708\nwait 8000\n";
}
// Pick Lead Unit and the list's first row; Done.
constexpr const char* kFirstLead = "click 450 20\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\nwait 2000\n";

// The planning saved into slot 1; the action at clock speed 4 (or 1) played
// out; the briefing saved into slot 2; quit.
std::string SaveFlySave(bool fast = true) {
    std::string s = SaveIntoSlot(1) + "char e\nwait 1000\nchar y\nwait 6000\n" +
                    (fast ? "click 450 20\nwait 500\nclick 450 20\nwait 500\n" : "") + "char s\n";
    // Ten minutes of the headless clock at clock speed 4, forty at 1: a busy
    // night of the 1943 data set takes more than five at 4.
    return s + gamerun::ClockRuns(fast ? 60 : 240) + SaveIntoSlot(2) +
           "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
}

// What the campaign runner says of the planning save and of the briefing save.
struct Saves {
    std::string planned, briefed;
};
Saves PlayAndRead(const fs::path& dir, const std::string& play, const char* folder, const char* ext) {
    std::string out;
    EXPECT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    Saves s;
    for (int slot : {1, 2}) {
        const std::string name = "save00" + std::to_string(slot) + ext;
        std::error_code ec;
        fs::copy_file(dir / "dat/save" / folder / name, kept / name, fs::copy_options::overwrite_existing,
                      ec);
        (slot == 1 ? s.planned : s.briefed) = gamerun::ReadSave(dir, kept / name);
    }
    return s;
}

// A planned raid's line in both saves: planned with planes, flown with all of them.
void ExpectPlannedAndFlown(const Saves& s, int raid, int kind) {
    const std::string head = "loaded raid " + std::to_string(raid) + " ";
    const std::string planned = LineStarting(s.planned, head), flown = LineStarting(s.briefed, head);
    ASSERT_FALSE(planned.empty()) << "raid " << raid << " planned: " << s.planned;
    EXPECT_EQ(gamerun::ValueAfter(planned, "", " kind "), kind) << planned;
    EXPECT_GE(gamerun::ValueAfter(planned, "", " lead "), 1) << planned;
    EXPECT_EQ(gamerun::ValueAfter(planned, "", " launched "), 0) << "nothing flown before the action";
    const int start = gamerun::ValueAfter(planned, "", " start "),
              depart = gamerun::ValueAfter(planned, "", " depart ");
    EXPECT_EQ((depart - (start - gamerun::ValueAfter(planned, "", " assembly ")) + 2880) % 1440, 0)
        << "departs as the slowest unit needs to reach the form-up point: " << planned;
    const size_t planes = planned.find(" planes ");
    const int bombers = std::atoi(planned.c_str() + planes + 8);
    const int fighters = std::atoi(planned.c_str() + planned.find('/', planes) + 1);
    EXPECT_GT(bombers + fighters, 0) << planned;
    ASSERT_FALSE(flown.empty()) << s.briefed;
    EXPECT_EQ(gamerun::ValueAfter(flown, "", " launched "), bombers + fighters)
        << "every planned plane took off: " << flown;
}

TEST(RaidPlanningRun, AKentRaidPlannedByHandIsScheduledWithItsEscortsAndFlies) {
    const fs::path dir = gamerun::MakeRunFolder("raid-planning", "kent");
    // 11000 the planning screen; 13000 the click on the radar stations, 15000
    // the first of the pick list: the route, the tab half open. 16000-17200
    // inbound way-point 2 dragged from (326, 294) to (300, 304); 18700 Pick
    // Lead Unit, 20700 its first row; 24200 Add Fighter Escorts, 26200 a
    // close escort, 27200 High Escort, 28200 a high escort; Done twice.
    const std::string play = std::string(kNewLuftWeek) +
                             "char b\nwait 2000\nclick 318 405\nwait 2000\nclick 57 568\nwait 1000\n"
                             "rdown 326 294\nwait 300\nmove 316 298\nwait 300\nmove 306 302\nwait 300\n"
                             "move 300 304\nwait 300\nrup 300 304\nwait 1500\n" +
                             kFirstLead +
                             "click 450 52\nwait 2000\nclick 36 567\nwait 1000\nclick 302 6\nwait 1000\n"
                             "click 36 581\nwait 1500\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n" +
                             SaveFlySave();
    const Saves s = PlayAndRead(dir, play, "VEL", ".vel");

    // The route's summary, the lead list and the escort list were on screen.
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 15900), 20, 700, 860, 750), 1500) << "the route's points";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 22100), 30, 560, 860, 750), 3000) << "the units that can lead";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 29600), 30, 560, 860, 750), 3000) << "the escorts";

    ExpectPlannedAndFlown(s, 1, 1);
    const std::string planned = LineStarting(s.planned, "loaded raid 1 ");
    EXPECT_EQ(gamerun::ValueAfter(planned, "", " target "), 1554) << "North Foreland";
    EXPECT_NE(planned.find(" escorts 1/1 "), std::string::npos) << "a close and a high escort: " << planned;
    EXPECT_NE(planned.find(" inbound2 299,600 "), std::string::npos) << "the dragged way-point: " << planned;
    EXPECT_EQ(gamerun::ValueAfter(planned, "", " start "), 360) << "06:00, the day raid's earliest start";
    EXPECT_NE(LineStarting(s.briefed, "loaded flights defender").find("planes 0"), std::string::npos)
        << "nothing is left in the air";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(RaidPlanningRun, A1943NightRaidOnACityAndA1944DayRaidWithEscortWavesFly) {
    {
        SCOPED_TRACE("Nachtjagd I: a night raid on Oberhausen");
        const fs::path dir = gamerun::MakeRunFolder("raid-planning", "night-city");
        // 'n'; the Ruhr cluster, Oberhausen first on the pick list (the map
        // opens over the Friedrichshain flak tower, place 1001, in Berlin: held
        // at the scenario map's east edge, the cluster stands at 524,383); the lead;
        // Add Bomber Units and its first row. Flown at clock speed 1: faster,
        // the lead takes off in the tick before the start and the second unit
        // (no delay) in the next, so weather reaching the form-up point in
        // between holds only that unit back, and one held back without a delay
        // is never launched. At speed 1 both go in one tick under one sky.
        const std::string play = NewAllied(349) +
                                 "char n\nwait 3000\nclick 524 383\nwait 2000\nclick 57 568\n"
                                 "wait 2000\n" +
                                 kFirstLead +
                                 "click 450 36\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\n"
                                 "wait 2000\nchar ESC\nwait 2000\n" +
                                 SaveFlySave(false);
        const Saves s = PlayAndRead(dir, play, "KSV", ".ksv");
        ExpectPlannedAndFlown(s, 1, 2);
        EXPECT_NE(LineStarting(s.planned, "loaded day   ").find(" city 1 "), std::string::npos) << s.planned;
        EXPECT_EQ(gamerun::ValueAfter(LineStarting(s.planned, "loaded raid 1 "), "", " start "), 1140)
            << "19:00";
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
    {
        SCOPED_TRACE("Big Week: a day raid with escorts in three waves");
        const fs::path dir = gamerun::MakeRunFolder("raid-planning", "day-waves");
        // 'b' on Gilze-Rijen (the map opens over the Friedrichshain flak tower
        // in Berlin, which puts the field at 122,359); the lead; a close escort at
        // delay 0, then +10 +10 and High Escort for a second unit, +10 for a third.
        const std::string play =
            NewAllied(377) + "char b\nwait 3000\nclick 122 359\nwait 2000\nclick 57 568\nwait 2000\n" +
            kFirstLead +
            "click 450 52\nwait 2000\nclick 36 567\nwait 1000\nclick 566 20\nwait 1000\nclick 566 20\n"
            "wait 1000\nclick 302 6\nwait 1000\nclick 36 581\nwait 1000\nclick 566 20\nwait 1000\n"
            "click 36 595\nwait 1500\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n" +
            SaveFlySave();
        const Saves s = PlayAndRead(dir, play, "KSV", ".ksv");
        ExpectPlannedAndFlown(s, 1, 1);
        const std::string planned = LineStarting(s.planned, "loaded raid 1 ");
        EXPECT_NE(planned.find(" escorts 1/2 "), std::string::npos) << planned;
        // The waves' take-off delays, in the order the raid lists its units.
        int d[3] = {-1, -1, -1};
        const size_t at = planned.find(" delays ");
        ASSERT_NE(at, std::string::npos) << planned;
        ASSERT_EQ(std::sscanf(planned.c_str() + at, " delays %d %d %d", &d[0], &d[1], &d[2]), 3) << planned;
        std::sort(d, d + 3);
        EXPECT_EQ(d[0], 0) << planned;
        EXPECT_EQ(d[1], 20) << planned;
        EXPECT_EQ(d[2], 30) << planned;
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

TEST(RaidPlanningRun, AReconnaissanceAFighterSweepAndANightIntruderArePlannedAndFlown) {
    {
        SCOPED_TRACE("1940: a reconnaissance and a fighter sweep");
        const fs::path dir = gamerun::MakeRunFolder("raid-planning", "recon-sweep");
        // 'r' on North Foreland; 'f' and a map point over Kent; each its first lead.
        const std::string play = std::string(kNewLuftWeek) +
                                 "char r\nwait 2000\nclick 318 405\nwait 2000\nclick 57 568\nwait 2000\n" +
                                 kFirstLead +
                                 "char ESC\nwait 2000\nchar f\nwait 2000\nclick 300 430\nwait 2000\n" +
                                 kFirstLead + "char ESC\nwait 2000\n" + SaveFlySave();
        const Saves s = PlayAndRead(dir, play, "VEL", ".vel");
        ExpectPlannedAndFlown(s, 1, 3);
        ExpectPlannedAndFlown(s, 2, 4);
        EXPECT_EQ(gamerun::ValueAfter(LineStarting(s.planned, "loaded raid 1 "), "", " target "), 1554);
        EXPECT_LT(gamerun::ValueAfter(LineStarting(s.planned, "loaded raid 2 "), "", " target "), 1)
            << "a sweep flies to a point";
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
    {
        // February 1944: Bomber Command's Serrate squadrons, due in the December
        // before, fly.
        SCOPED_TRACE("Nachtjagd II: a night intruder");
        const fs::path dir = gamerun::MakeRunFolder("raid-planning", "intruder");
        const std::string play = NewAllied(363) + "char i\nwait 3000\nclick 470 340\nwait 2000\n" +
                                 kFirstLead + "char ESC\nwait 2000\n" + SaveFlySave();
        const Saves s = PlayAndRead(dir, play, "KSV", ".ksv");
        ExpectPlannedAndFlown(s, 1, 5);
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

} // namespace
