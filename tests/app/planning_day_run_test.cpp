// A person commanding the attacker of the 1940 week, played by the real
// program headless: the planning menu puts Luftflotte 2 under computer
// control and plots its raids, Auto-Plan is switched on, one raid is
// cancelled in the mission list, the day is saved, the raids fly in the
// action phase, the briefing saves again and the next day begins. The saves
// read back by the campaign runner tell what was planned and flown; a second
// run loads the planning save from the start-up menu and plays on from the
// saved phase.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::LoadedState;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::Typed;
using scripted::Frame;

// The saved-games screen's rows: slot s at y 283 + 32 (s - first listed).
std::string SaveIntoSlot(int slot, const std::string& comment) {
    const std::string row = std::to_string(283 + 32 * (slot - 1));
    std::string s = "char CTRL+S\nwait 4000\nclick 40 " + row + "\nwait 1000\n";
    if (!comment.empty()) s += "click 402 683\nwait 1000\n" + Typed(comment) + "key ENTER\nwait 1000\n";
    return s + "click 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}

// What a save holds of its day, as the campaign runner tells it on loading:
// "loaded day N DD/MM/YY raids R sorties A/D ... campaign sorties A/D".
struct DayRead {
    int day = -1, raids = -1, sorties = -1, campaignSorties = -1;
};
DayRead ReadSave(const fs::path& dir, const fs::path& save) {
    const std::string out = gamerun::ReadSave(dir, save);
    DayRead d;
    for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = out.substr(at, end - at);
        if (line.rfind("loaded day ", 0) != 0 || line.find(" raids ") == std::string::npos) continue;
        d.day = std::atoi(line.c_str() + 11);
        d.raids = std::atoi(line.c_str() + line.find(" raids ") + 7);
        d.sorties = std::atoi(line.c_str() + line.find(" sorties ") + 9);
        d.campaignSorties = std::atoi(line.c_str() + line.find("campaign sorties ") + 17);
    }
    return d;
}

using gamerun::kNewLuftWeek;

TEST(PlanningDayRun, PlottedRaidsAreReviewedSavedAndFlownAndTheSaveLoadsAtItsPhase) {
    const fs::path dir = gamerun::MakeRunFolder("planning-day", "luft-week");
    const fs::path vel = dir / "dat/save/VEL";
    std::string out;

    // 11000: the planning menu. 'S': Luftflotte 2's settings; its computer
    // control on, "Plot All Raids", which shows the mission list (19000).
    std::string play = std::string(kNewLuftWeek) +
                       "char s\nwait 2000\nclick 327 82\nwait 1000\nclick 327 220\nwait 5000\n"
                       "char ESC\nwait 1500\nchar ESC\nwait 1500\n";
    // 22000: Auto-Plan on; 26000: the mission list, its first raid cancelled.
    play += "char CTRL+A\nwait 4000\nchar CTRL+R\nwait 2000\nclick 57 567\nwait 1000\nclick 8 8\n"
            "wait 1500\nchar ESC\nwait 1500\n";
    // The planning phase saved into slot 1 with a comment.
    play += SaveIntoSlot(1, "Day one planned");
    // End the phase; the action at clock speed 4, started, played out.
    play += "char e\nwait 1000\nchar y\nwait 6000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\n"
            "char s\n";
    play += gamerun::ClockRuns(32);
    // The briefing saved into slot 2, ended; day 2's planning menu, quit.
    play += SaveIntoSlot(2, "") + "char e\nwait 1000\nchar y\nwait 8000\nchar q\nwait 1000\nchar y\n"
                                  "wait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    // The planning menu's strip and the mission list's rows were on screen.
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 11000), 0, 0, 900, 64), 2000) << "the command strip";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 19000), 20, 560, 600, 590), 100) << "the plotted raids";

    // Read from copies of the saves.
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {"save000.vel", "save001.vel", "save002.vel"})
        fs::copy_file(vel / name, kept / name, fs::copy_options::overwrite_existing);
    const DayRead planned = ReadSave(dir, kept / "save001.vel");
    const DayRead briefed = ReadSave(dir, kept / "save002.vel");
    const DayRead next = ReadSave(dir, kept / "save000.vel");
    EXPECT_EQ(planned.day, 1);
    EXPECT_GE(planned.raids, 1) << "raids planned for the day";
    EXPECT_EQ(planned.sorties, 0) << "nothing flown before the action";
    EXPECT_EQ(briefed.day, 1);
    EXPECT_EQ(briefed.raids, planned.raids) << "the planned raids are the day's raids";
    EXPECT_GT(briefed.sorties, 0) << "the raids flew";
    EXPECT_EQ(next.day, 2);
    EXPECT_EQ(next.campaignSorties, briefed.campaignSorties) << "the autosave keeps the campaign's sorties";

    // Run 2: "Load Saved Game", slot 1 (the load list starts at slot 0): the
    // planning phase of day 1 comes back and is saved at once into slot 3.
    const std::string load = "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\nclick 40 315\n"
                             "wait 2000\nclick 37 683\nwait 8000\n" +
                             SaveIntoSlot(3, "") + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "load", load, &out), 0) << out;
    fs::copy_file(vel / "save003.vel", kept / "save003.vel", fs::copy_options::overwrite_existing);
    const std::vector<std::string> saved = LoadedState(dir, kept / "save001.vel"),
                                   resaved = LoadedState(dir, kept / "save003.vel");
    ASSERT_GT(saved.size(), 40u) << saved[0];
    ASSERT_EQ(resaved.size(), saved.size()) << resaved[0];
    EXPECT_EQ(gamerun::LoadedDay(resaved), gamerun::LoadedDay(saved));
    // Every block the same but the places', whose rail traffic the resumed
    // phase's score pass adds again, as each phase's start does.
    for (size_t i = 1; i < saved.size(); i++)
        if (saved[i].rfind("block 19 ", 0) != 0) {
            EXPECT_EQ(resaved[i], saved[i]);
        }
    EXPECT_EQ(ReadSave(dir, kept / "save003.vel").raids, planned.raids);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// A person commanding the Luftwaffe of the full 1940 campaign: Set Bomber
// Targets opens on Luftflotte 2, its computer control is switched on and
// "Plot All Raids" pressed. The raids plotted are in the saved tables; with
// the maximum target range taken down to 50 nothing is in reach, and the
// screen says so and keeps its place.
struct PlotCase {
    const char* name;
    int rangeClicks; // presses of the range's minus button: 58 take 1500 down to 50
    bool plots;
};
const PlotCase kPlotCases[] = {{"plots", 0, true}, {"out-of-range", 58, false}};

// Auto-Plan switched on while no command is under computer control plans
// nothing and says what it needs; 'e' pressed while it says so ends the
// message and asks to end the phase.
TEST(PlanningDayRun, AutoPlanWithNoCommandUnderComputerControlSaysWhatItNeeds) {
    const fs::path dir = gamerun::MakeRunFolder("planning-day", "auto-plan-needs");
    // CTRL-A at 11000, 'e' at 12000, "no" at 14000, then quit.
    const std::string play = std::string(kNewLuftWeek) +
                             "char CTRL+A\nwait 1000\nchar e\nwait 2000\nchar n\nwait 2000\n"
                             "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    const Frame menu = FrameAt(dir, "play", 10900), said = FrameAt(dir, "play", 11900),
                asked = FrameAt(dir, "play", 13900), answered = FrameAt(dir, "play", 15900);
    EXPECT_GT(gamerun::ChangedPixels(menu, said, 380, 425, 650, 470), 300) << "the message";
    EXPECT_GT(TextPixels(asked, 370, 365, 655, 455), 300) << "End the Planning Phase ?";
    EXPECT_LT(gamerun::ChangedPixels(menu, answered, 0, 66, 750, 640), 200) << "the menu again, nothing plotted";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlanningDayRun, LuftflotteTwosPlotAllRaidsPlotsOrSaysWhyNot) {
    for (const PlotCase& c : kPlotCases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = gamerun::MakeRunFolder("planning-day", std::string("plot-all-") + c.name);
        // New Luft. Campaign, the full campaign's row, START GAME; 's' at 11000, computer control at
        // 13000, the range from 14000, "Plot All Raids" a second after.
        std::string play = "wait 3000\nchar v\nwait 500\nclick 356 701\nwait 1000\nclick 57 323\nwait 500\n"
                           "click 567 708\nwait 6000\nchar s\nwait 2000\nclick 327 82\nwait 1000\n";
        for (int i = 0; i < c.rangeClicks; i++)
            play += "click 329 131\nwait 100\n";
        play += "wait 1000\nclick 327 220\n" + gamerun::ClockRuns(1, 700) + "wait 2000\n";
        const int shown = 14000 + 100 * c.rangeClicks + 1000 + 4000;
        // The mission list, then the screen, closed; the day saved; quit.
        play += c.plots ? "char ESC\nwait 1500\nchar ESC\nwait 1500\n" : "char ESC\nwait 1500\n";
        play += SaveIntoSlot(1, "") + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
        std::string out;
        ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
        const Frame after = FrameAt(dir, "play", shown);
        EXPECT_EQ(TextPixels(after, 20, 560, 600, 590) > 100, c.plots) << "the mission list with the raids";
        // The message box's first line (the command's name) stands where the screen has no text.
        if (!c.plots) {
            EXPECT_GT(TextPixels(after, 406, 438, 618, 452), 30)
                << "\"does not have adequate resources or there are no targets in range\"";
        }
        const fs::path kept = dir / "kept";
        fs::create_directories(kept);
        fs::copy_file(dir / "dat/save/VEL/save001.vel", kept / "save001.vel");
        const DayRead d = ReadSave(dir, kept / "save001.vel");
        EXPECT_EQ(d.day, 1);
        if (c.plots) {
            EXPECT_GE(d.raids, 1) << "Luftflotte 2's raids are in the tables";
        } else {
            EXPECT_EQ(d.raids, 0);
        }
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

// Luftflotte 2's "Plot a Single Raid", List Targets, primary airfield and
// Biggin Hill's "target": the raid screen shows it as the primary target, as
// a pick on the map does, and the list's tab is gone from over the map.
// (Luftflotte 2 has no bombers ready that morning, so the raid is dropped
// once the screen closes: only the screen tells the pick.)
TEST(PlanningDayRun, ATargetPickedFromTheListIsTheRaidsPrimaryTarget) {
    const fs::path dir = gamerun::MakeRunFolder("planning-day", "list-target");
    // 's' at 11000; the raid screen at 13000; the type list at 16000, the
    // airfields at 19000, Biggin Hill (the list's third row) at 22000.
    const std::string play = std::string(kNewLuftWeek) +
                             "char s\nwait 2000\nclick 327 164\nwait 3000\nclick 464 8\nwait 3000\n"
                             "click 46 593\nwait 3000\nclick 566 595\nwait 3000\nchar q\n";
    std::string out;
    RunGame(dir, "play", play, &out);
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The list's tab is dark where the map shows land and sea.
    const auto dark = [](const Frame& f) {
        int32_t n = 0, d = 0;
        for (int32_t y = 560; y < 630; y++)
            for (int32_t x = 100; x < 500; x++, n++) {
                const scripted::Rgb c = f.At(x, y);
                d += c.r < 80 && c.g < 80 && c.b < 80;
            }
        return d * 2 > n;
    };
    EXPECT_TRUE(dark(FrameAt(dir, "play", 21500))) << "the airfields listed";
    const Frame after = FrameAt(dir, "play", 24500);
    EXPECT_FALSE(dark(after)) << "the list's tab left over the map";
    EXPECT_LT(TextPixels(FrameAt(dir, "play", 14000), 128, 700, 290, 712), 10) << "no primary target yet";
    EXPECT_GT(TextPixels(after, 128, 700, 290, 712), 30) << "\"Primary Target:  Biggin Hill : PRI AF\"";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// A save made in the human defender's menu of the moves before the first day
// resumes at the first day's planning: day 1, not a day 0 played again.
TEST(PlanningDayRun, ASaveOfTheMovesBeforeTheFirstDayResumesOnDayOne) {
    const fs::path dir = gamerun::MakeRunFolder("planning-day", "raf-setup");
    std::string out;
    const std::string play = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\nclick 57 278\nwait 500\n"
                             "click 567 708\nwait 5000\n" +
                             SaveIntoSlot(1, "") + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    fs::copy_file(dir / "dat/save/VEL/save001.vel", kept / "save001.vel");
    const DayRead d = ReadSave(dir, kept / "save001.vel");
    EXPECT_EQ(d.day, 1);
    EXPECT_EQ(d.raids, 0);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The mission kinds a scenario's planning menu offers, read off the strip:
// a slot's label is drawn only when its button is offered.
struct OfferRun {
    const char* name;
    int32_t row; // y of the scenario's row in the 1943/44 list
    bool day, night;
};
const OfferRun kOfferRuns[] = {{"nachtjagd-1", 349, false, true}, {"big-week", 377, true, false}};

TEST(PlanningDayRun, AScenarioOffersOnlyItsMissionKinds) {
    for (const OfferRun& c : kOfferRuns) {
        SCOPED_TRACE(c.name);
        const fs::path dir = gamerun::MakeRunFolder("planning-day", c.name);
        std::string out;
        // "New Allied Campaign", the scenario's row, START GAME; the first
        // planning menu at 7000; quit.
        const std::string play = "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 500\nclick 57 " +
                                 std::to_string(c.row) +
                                 "\nwait 500\nclick 567 708\nwait 3000\nchar q\nwait 1000\nchar y\n"
                                 "wait 5000\nchar q\n";
        ASSERT_EQ(RunGame(dir, "offer", play, &out), 0) << out;
        const Frame menu = FrameAt(dir, "offer", 7000);
        // "Bombing Mission" and "Fighter Sweep"; the two night missions.
        EXPECT_EQ(TextPixels(menu, 20, 1, 140, 14) > 30, c.day) << "day bombing";
        EXPECT_EQ(TextPixels(menu, 20, 33, 140, 46) > 30, c.day) << "fighter sweep";
        EXPECT_EQ(TextPixels(menu, 168, 1, 290, 14) > 30, c.night) << "night bombing";
        EXPECT_EQ(TextPixels(menu, 168, 17, 290, 30) > 30, c.night) << "night intruder";
        EXPECT_GT(TextPixels(menu, 316, 1, 440, 14), 30) << "Set Bomber Targets, always";
        EXPECT_GT(TextPixels(menu, 760, 49, 880, 62), 30) << "End Phase, always";
        if (!::testing::Test::HasFailure()) fs::remove_all(dir);
    }
}

} // namespace
