// The first week of the 1943 night offensive (the short Nachtjagd I
// scenario) played by the real program headless to its end screen, once on
// each side against the computer; every day's saves are read back by the
// campaign runner and checked against the orders the script gave.
//   - Allied: each night a raid on Oberhausen planned with 'n', led by the
//     unit with the most ready bombers (the lead list sorted by "ready") and
//     joined by more from Add Bomber Units; a night intruder on two nights;
//     the mission list reviewed; the action at clock speed 4; the briefing's
//     action reports; saved in the planning and in the briefing.
//   - Axis, a night a run from the day before's save: every night the raid
//     list's first raid intercepted ('i' on the list) by the first unit's
//     "launch 4", over and over while the stream comes in; on the first
//     night a patrol and Recall All, and in the defender's phase a unit
//     rebased and a rail-flak unit sent by rail.
// The planning menus centre the map on a place that moves, so the map is
// first centred by a click on the overview map; the Axis side's clock runs
// with the message level at 0, which lets the night pass without pauses.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::LineStarting;
using gamerun::ValueAfter;

// A script and its clock: each step's time is known, so a frame can be
// looked up by what was on screen rather than by a number worked out by hand.
struct Script {
    std::string text;
    uint32_t ms = 0;
    std::map<std::string, uint32_t> marks;
    Script& Add(const std::string& steps) {
        size_t at = 0;
        while (at < steps.size()) {
            const size_t end = steps.find('\n', at);
            const std::string line = steps.substr(at, end - at);
            if (line.rfind("wait ", 0) == 0) ms += uint32_t(std::stoul(line.substr(5)));
            at = end == std::string::npos ? steps.size() : end + 1;
        }
        text += steps;
        return *this;
    }
    // The time just before the next step.
    Script& Mark(const std::string& name) {
        marks[name] = ms - 100;
        return *this;
    }
};

std::string Slot(int slot) {
    return std::to_string(283 + 32 * (slot - 1));
}
// CTRL-S, a slot, SAVE, the menu closed: in the action the save also halts the clock.
std::string SaveInto(int slot) {
    return "char CTRL+S\nwait 4000\nclick 40 " + Slot(slot) +
           "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}
// The 1943/44 list's Nachtjagd I row (349; Nachtjagd II is 363), its short
// version, START; side 685 Allied, 701 Axis.
std::string NewNachtjagdWeek(int side, int row = 349) {
    return "wait 3000\nchar k\nwait 500\nclick 504 " + std::to_string(side) + "\nwait 1000\nclick 57 " +
           std::to_string(row) + "\nwait 500\nclick 120 706\nwait 500\nclick 567 708\nwait 8000\n";
}
// A night whose raid the weather holds back in 20-minute steps runs on
// until dawn: the waits cover the longest night, and the briefing after an
// early end only waits.
// The overview map's point over the Ruhr: the map view then always shows
// the same ground, whatever the menu centred it on.
constexpr const char* kCentreOnRuhr = "click 934 665\nwait 2000\n";
// Pick Lead Unit, its "ready" header (most first), the first row, Done.
constexpr const char* kReadiestLead =
    "click 450 20\nwait 2000\nclick 405 550\nwait 1500\nclick 36 567\nwait 1500\nchar ESC\nwait 2000\n";
// 'n', Oberhausen (first on the pick list of the Ruhr cluster), the lead;
// Add Bomber Units sorted by "ready", its first two rows (one of them may be
// the lead, which stays as it is); Done twice.
const std::string kNightRaid = std::string(kCentreOnRuhr) +
                               "char n\nwait 3000\nclick 540 340\nwait 2000\nclick 57 568\nwait 2000\n" +
                               kReadiestLead +
                               "click 450 36\nwait 2000\nclick 405 550\nwait 1500\nclick 36 567\nwait 1500\n"
                               "click 36 581\nwait 1500\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n";
// 'i' and a point over Holland; the lead; Done.
const std::string kIntruder =
    std::string("char i\nwait 3000\nclick 483 295\nwait 2000\n") + kReadiestLead + "char ESC\nwait 2000\n";

// One line of the runner's figures for a day: "loaded day N date raids R
// sorties A/D losses A/D ... campaign sorties A/D", and the report's tallies.
struct Day : gamerun::DayLine {
    int destroyed[3] = {-1, -1, -1}, ground = -1;
};
Day ReadDay(const std::string& out) {
    Day d;
    static_cast<gamerun::DayLine&>(d) = gamerun::ReadDayLine(out);
    std::sscanf(LineStarting(out, "loaded report ").c_str(),
                "loaded report destroyed %d/%d/%d damaged %*d/%*d/%*d ground %d", &d.destroyed[0],
                &d.destroyed[1], &d.destroyed[2], &d.ground);
    return d;
}

struct RaidRead {
    int raid = -1, kind = -1, target = -1, start = -1, bombers = -1, fighters = -1, launched = -1;
};
std::vector<RaidRead> ReadRaids(const std::string& out) {
    std::vector<RaidRead> raids;
    for (size_t at = out.find("loaded raid "); at != std::string::npos;
         at = out.find("loaded raid ", at + 1)) {
        // "loaded raid tally N" lines are the reports' counts, not a raid.
        if (!std::isdigit(static_cast<unsigned char>(out[at + std::strlen("loaded raid ")]))) continue;
        RaidRead r;
        const std::string line = out.substr(at, out.find('\n', at) - at);
        std::sscanf(line.c_str(), "loaded raid %d kind %d lead %*d target %d at %*d,%*d start %d", &r.raid,
                    &r.kind, &r.target, &r.start);
        const size_t p = line.find(" planes ");
        if (p != std::string::npos) std::sscanf(line.c_str() + p, " planes %d/%d", &r.bombers, &r.fighters);
        r.launched = ValueAfter(line, "", " launched ");
        raids.push_back(r);
    }
    return raids;
}

// Fighters counted against the raids: those sent and those that met them.
int Interceptors(const std::string& out) {
    int n = 0;
    for (size_t at = out.find("loaded intercepted raid "); at != std::string::npos;
         at = out.find("loaded intercepted raid ", at + 1))
        n += ValueAfter(out.substr(at, out.find('\n', at) - at), "", " interceptors ");
    return n;
}

// Each saved slot copied aside (the runner writes autosaves where it
// plays), then read back.
std::map<int, std::string> ReadSlots(const fs::path& dir, std::initializer_list<int> slots) {
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    std::map<int, std::string> read;
    for (const int slot : slots) {
        char name[16];
        std::snprintf(name, sizeof name, "save%03d.ksv", slot);
        std::error_code ec;
        fs::copy_file(dir / "dat/save/KSV" / name, kept / name, fs::copy_options::overwrite_existing, ec);
        read[slot] = ec ? std::string("no save in slot ") + name : gamerun::ReadSave(dir, kept / name);
    }
    return read;
}

// The figures every day's read-back must agree on, on either side: the
// campaign's sorties are the days' added up, and the attacker's losses are
// what the action reports tally.
void ExpectDaysAddUp(const std::vector<Day>& days) {
    int campaign[2] = {0, 0};
    for (const Day& d : days) {
        SCOPED_TRACE("day " + std::to_string(d.day));
        for (int side : {0, 1}) {
            campaign[side] += d.sorties[side];
            EXPECT_EQ(d.campaign[side], campaign[side]) << "side " << side;
        }
        EXPECT_EQ(d.losses[0], d.destroyed[0] + d.destroyed[1]) << "the attacker's losses are the reports'";
        EXPECT_GE(d.losses[1], d.destroyed[2] + d.ground) << "the defender's losses hold the reports'";
    }
}

TEST(OffensiveWeekRun, TheAlliedAttackerPlansANightRaidEveryNightAndEveryPlannedPlaneFlies) {
    const fs::path dir = gamerun::MakeRunFolder("offensive-week", "allied");
    Script s;
    // February 1944, when Bomber Command's Serrate squadrons fly: the
    // intruders' lead list is theirs.
    s.Add(NewNachtjagdWeek(685, 363));
    // Days 1-6 end in the briefing, saved into slot d; the planning of days
    // 1-4 is saved into slots 8-11. The seventh night's action ends the
    // scenario: its score screen's ALLIED DATA opens the briefing as a
    // review of the final data, saved into slot 7.
    for (int d = 1; d <= 7; d++) {
        s.Add(kNightRaid);
        if (d == 1 || d == 5) s.Add(kIntruder);
        s.Add("char CTRL+R\nwait 3000\n").Mark("missions " + std::to_string(d)).Add("char ESC\nwait 2000\n");
        if (d <= 4) s.Add(SaveInto(7 + d));
        s.Add(
            "char e\nwait 1000\nchar y\nwait 6000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\nchar s\n");
        s.Add(gamerun::ClockRuns(120));
        if (d == 7) s.Mark("score").Add("click 34 674\nwait 3000\n");
        s.Add("char r\nwait 3000\n").Mark("reports " + std::to_string(d)).Add("char ESC\nwait 2000\n");
        s.Add(SaveInto(d));
        s.Add(d < 7 ? "char e\nwait 1000\nchar y\nwait 8000\n" : "char e\nwait 3000\n");
    }
    s.Add("click 904 754\nwait 5000\nchar q\n");

    std::string out;
    ASSERT_EQ(gamerun::RunGame(dir, "play", s.text, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The mission list's two rows on the first day (the raid and the
    // intruder), the reports' rows, and the score screen's story and figures.
    const scripted::Frame missions = gamerun::FrameAt(dir, "play", s.marks["missions 1"]);
    EXPECT_GT(gamerun::TextPixels(missions, 20, 560, 700, 575), 300) << "the night raid's row";
    EXPECT_GT(gamerun::TextPixels(missions, 20, 575, 700, 589), 300) << "the intruder's row";
    EXPECT_GT(gamerun::TextPixels(gamerun::FrameAt(dir, "play", s.marks["reports 1"]), 30, 560, 700, 589),
              500)
        << "the day's two reports";
    const scripted::Frame score = gamerun::FrameAt(dir, "play", s.marks["score"]);
    EXPECT_GT(gamerun::TextPixels(score, 50, 282, 430, 380), 400) << "the outcome's story";
    EXPECT_GT(gamerun::TextPixels(score, 50, 510, 430, 540), 300) << "both sides' losses";

    const std::map<int, std::string> read = ReadSlots(dir, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    std::vector<Day> days;
    for (int d = 1; d <= 7; d++) {
        SCOPED_TRACE("day " + std::to_string(d));
        const std::string& briefed = read.at(d);
        const Day day = ReadDay(briefed);
        ASSERT_EQ(day.day, d) << briefed;
        days.push_back(day);
        const std::vector<RaidRead> raids = ReadRaids(briefed);
        ASSERT_EQ(raids.size(), d == 1 || d == 5 ? 2u : 1u) << briefed;
        // Every plane planned flew: the raids' planes are the day's sorties.
        // (A unit that takes off in the lead's tick but before it in the
        // walk is not in the raid's launched tally: the sorties count it.)
        int planned = 0;
        for (const RaidRead& r : raids) {
            EXPECT_GE(r.launched, 1) << "raid " << r.raid << " flew";
            EXPECT_LE(r.launched, r.bombers + r.fighters) << "raid " << r.raid;
            planned += r.bombers + r.fighters;
        }
        // A unit the form-up weather held too long is sent home unflown, and says so.
        if (briefed.find("HEAVY WEATHER over form-up area") == std::string::npos)
            EXPECT_EQ(day.sorties[0], planned) << briefed;
        else
            EXPECT_LE(day.sorties[0], planned) << briefed;
        EXPECT_EQ(raids[0].kind, 2) << "a night raid";
        EXPECT_EQ(raids[0].target, ReadRaids(read.at(1))[0].target) << "Oberhausen every night";
        EXPECT_NE(LineStarting(briefed, "loaded day   ").find(" city 1 "), std::string::npos) << "a city";
        // The lead list sorted by "ready" puts a full unit first; unsorted,
        // its first row is the nearest unit, which some nights has none.
        EXPECT_GT(raids[0].bombers, 20) << "more than one unit of heavy bombers";
        if (raids.size() > 1) {
            EXPECT_EQ(raids[1].kind, 5) << "the intruder";
        }
        if (d <= 4) {
            // As planned: the same raids, nothing flown, and the planes that flew.
            const std::vector<RaidRead> plan = ReadRaids(read.at(7 + d));
            ASSERT_EQ(plan.size(), raids.size()) << read.at(7 + d);
            for (size_t k = 0; k < plan.size(); k++) {
                EXPECT_EQ(plan[k].launched, 0) << "nothing flies before the action";
                EXPECT_EQ(plan[k].bombers, raids[k].bombers);
                EXPECT_EQ(plan[k].start, 1140) << "19:00, the night raid's start";
                EXPECT_GE(raids[k].start, plan[k].start) << "weather may hold a raid back, not bring it on";
                EXPECT_EQ((raids[k].start - plan[k].start) % 20, 0) << "in steps of twenty minutes";
            }
            EXPECT_EQ(ReadDay(read.at(7 + d)).sorties[0], 0);
        }
    }
    ExpectDaysAddUp(days);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The raid list, its first raid, 'i': the intercept list, whose first unit's
// "launch 4"; Done, and the raid list closed. With no raid plotted yet the
// clicks find nothing and the list closes again.
constexpr const char* kInterceptFirstRaid =
    "click 200 24\nwait 1500\nclick 27 568\nwait 1200\nchar i\nwait 2000\nclick 195 567\nwait 1500\n"
    "char ESC\nwait 1200\nchar ESC\nwait 1000\n";

// The Axis week is played a night a run: each run loads the day before's
// save in the defender's phase (the first starts the game), ends the phase
// and plays the night. The computer may send no stream on a night (the
// weather can hold every raid back), and with nothing in the air the
// action ends at once and the keys meant for it would fall on the next
// screen. So a first run of each night only ends the phase and saves the
// action screen before its clock starts: the raids planned there are what
// the night's own run, given the same keys up to then, faces.
// The start of night d: the action screen of its day, the clock halted.
std::string AxisNightStart(int d) {
    if (d == 1)
        // The set-up menu ended; the first action's message level set to 0
        // (two clicks) and the clock speed to 4 (two clicks), both kept after.
        return NewNachtjagdWeek(701) +
               "char e\nwait 1000\nchar y\nwait 5000\n"
               "click 500 8\nwait 1000\nclick 500 8\nwait 1000\nclick 500 24\nwait 1000\n"
               "click 500 24\nwait 1000\n";
    // Load Saved Game on the start-up menu (the list starts at the autosave),
    // the day before's slot, LOAD; End Phase, yes.
    return "wait 3000\nchar k\nwait 500\nclick 504 733\nwait 3000\nclick 40 " +
           std::to_string(283 + 32 * (d - 1)) +
           "\nwait 1000\nclick 37 683\nwait 8000\nchar e\nwait 1000\nchar y\nwait 6000\n";
}

constexpr const char* kQuitGame = "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";

// Night d's own run: the clock started; when a stream is on its way, the
// raid list's first raid intercepted over and over while it comes in (the
// first night also a patrol and Recall All, and saves during nights 1-4);
// the night run out; the first defender's phase moves a unit and a rail-flak
// unit. Nights 1-6 are saved in the defender's phase; the seventh ends the
// scenario, and AXIS DATA opens the defender's menu as a review.
Script AxisNight(int d, bool stream) {
    Script s;
    s.Add(AxisNightStart(d) + "char s\nwait 6000\n");
    if (stream) {
        for (int k = 0; k < 14; k++) {
            s.Add(kInterceptFirstRaid);
            // The first night is saved while the first fighters are out.
            if (d == 1 && k == 3) s.Add(SaveInto(8) + "char s\nwait 500\n");
        }
        if (d == 1) {
            // 'p' and a point over the Ruhr: the patrol list, its first
            // unit's "launch 4", Done. Then the raid list's Recall All
            // Missions sends every fighter home; the list and the halted
            // clock left.
            s.Add("char p\nwait 1000\nclick 560 330\nwait 3000\n")
                .Mark("patrol")
                .Add("click 200 567\nwait 2000\nchar ESC\nwait 2000\nclick 200 24\nwait 2000\nclick 200 8\n"
                     "wait 2000\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n");
        } else if (d <= 4) {
            s.Add(SaveInto(7 + d) + "char s\nwait 500\n");
        }
    }
    s.Add(gamerun::ClockRuns(90));
    if (d == 1) {
        // The defender's phase: Move Air Units, the airfield in the north
        // of Holland (a flak tower moved there shares its point: the pick
        // list's second row), its first unit, an airfield on the German coast;
        // Move Rail-Flak Units, the list, its first unit, the areas, the first.
        s.Add(std::string(kCentreOnRuhr) +
              "char a\nwait 3000\nclick 512 202\nwait 2000\nclick 57 582\nwait 2000\nclick 22 573\n"
              "wait 2000\nclick 598 192\nwait 3000\nchar ESC\nwait 2000\n"
              "char f\nwait 2000\nclick 8 8\nwait 2000\nclick 15 570\nwait 2000\n"
              "click 8 8\nwait 2000\nclick 47 563\nwait 2000\nclick 15 570\nwait 3000\n")
            .Mark("rail flak")
            .Add("char ESC\nwait 2000\n");
    }
    if (d < 7) {
        s.Add(SaveInto(d) + kQuitGame);
    } else {
        s.Mark("score").Add("click 244 674\nwait 3000\n" + SaveInto(7) +
                            "char e\nwait 3000\nclick 904 754\nwait 5000\nchar q\n");
    }
    return s;
}

TEST(OffensiveWeekRun, TheAxisDefenderSendsNightFightersAgainstEveryNightsStreamAndMovesUnitsByDay) {
    const fs::path dir = gamerun::MakeRunFolder("offensive-week", "axis");
    std::string out;
    // Each night's planned raids as its first run saved them (slot 7, which
    // the last night's review saves into at the end), then the night itself.
    std::vector<int> planned(8, -1);
    std::vector<std::string> atNight(8);
    Script first, last;
    for (int d = 1; d <= 7; d++) {
        SCOPED_TRACE("night " + std::to_string(d));
        const std::string probe = "planned-" + std::to_string(d), night = "night-" + std::to_string(d);
        ASSERT_EQ(gamerun::RunGame(dir, probe, AxisNightStart(d) + SaveInto(7) + kQuitGame, &out, false), 0)
            << out;
        atNight[size_t(d)] = ReadSlots(dir, {7}).at(7);
        // Gone, so that a night that fails to save its review leaves no day 7 there.
        fs::remove(dir / "dat/save/KSV/save007.ksv");
        const Day at = ReadDay(atNight[size_t(d)]);
        ASSERT_EQ(at.day, d) << "the night's action screen";
        EXPECT_EQ(at.sorties[0] + at.sorties[1], 0) << "nothing flown before the clock starts";
        planned[size_t(d)] = at.raids;
        const Script s = AxisNight(d, at.raids > 0);
        // Frames only where a screen is looked at.
        ASSERT_EQ(gamerun::RunGame(dir, night, s.text, &out, d == 1 || d == 7), 0) << out;
        EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
        if (d == 1) first = s;
        if (d == 7) last = s;
    }
    const bool firstStream = planned[1] > 0;
    if (firstStream) {
        EXPECT_GT(
            gamerun::TextPixels(gamerun::FrameAt(dir, "night-1", first.marks["patrol"]), 40, 560, 850, 730),
            3000)
            << "the units that can patrol";
    }
    EXPECT_GT(
        gamerun::TextPixels(gamerun::FrameAt(dir, "night-1", first.marks["rail flak"]), 40, 695, 600, 710),
        800)
        << "... will arrive in ...";
    EXPECT_GT(gamerun::TextPixels(gamerun::FrameAt(dir, "night-7", last.marks["score"]), 50, 282, 430, 380),
              400)
        << "the outcome's story";

    const std::map<int, std::string> read = ReadSlots(dir, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    // A night's stream came in the dark unless the weather over its form-up
    // point held every raid until after 05:00 (its start then lies past 29:00
    // in the night's save): the night fighters then had nothing to meet.
    std::vector<bool> stream(8, false);
    for (int d = 1; d <= 7; d++) {
        if (planned[size_t(d)] < 1) continue;
        for (const RaidRead& r : ReadRaids(read.at(d)))
            stream[size_t(d)] = stream[size_t(d)] || (r.start >= 0 && r.start < 29 * 60);
    }
    // The first fighters sent are on their way to the raid.
    const std::string& early = read.at(8);
    if (firstStream) {
        EXPECT_GE(ValueAfter(early, "loaded flights", " intercepting "), 1) << early;
        EXPECT_GE(ValueAfter(early, "loaded flights", " planes "), 4) << early;
        EXPECT_GT(Interceptors(early), 0) << early;
    }
    // The saves in the actions of nights 2-4 fall at a fixed time of the
    // script: a night whose stream came early has its fighters down again by
    // then. Each night's sorties are checked below; here fighters are aloft
    // at one of them at least.
    int aloft = 0, streams = 0;
    std::string during;
    for (int d : {2, 3, 4}) {
        if (!stream[size_t(d)]) continue;
        streams++;
        during += read.at(7 + d);
        aloft += ValueAfter(read.at(7 + d), "loaded flights", " defender ") >= 1;
    }
    if (streams > 0) {
        EXPECT_GE(aloft, 1) << during;
    }

    std::vector<Day> days;
    int nights = 0;
    for (int d = 1; d <= 7; d++) {
        SCOPED_TRACE("day " + std::to_string(d));
        const std::string& saved = read.at(d);
        const Day day = ReadDay(saved);
        ASSERT_EQ(day.day, d) << saved;
        days.push_back(day);
        // The computer commands no defender here: every defender sortie is
        // one the script ordered, four a launch.
        if (stream[size_t(d)]) {
            nights++;
            EXPECT_GE(day.sorties[1], 8) << "night fighters went up" << saved;
            EXPECT_GT(day.sorties[0], 0) << "the computer's bombers came";
            EXPECT_GT(Interceptors(saved), 0) << "fighters were counted against the raids: " << saved;
        } else if (planned[size_t(d)] < 1) {
            EXPECT_EQ(day.sorties[0] + day.sorties[1], 0) << "no stream planned, nothing flew: " << saved;
        }
        EXPECT_EQ(ValueAfter(saved, "loaded flights", " defender "), 0) << "all landed after the night";
    }
    EXPECT_GT(nights, 0) << "some night a stream came";
    ExpectDaysAddUp(days);

    // The first defender's phase: the unit's ready planes in transit, the
    // move and the rail-flak move paid for; the next day it has arrived.
    // (Units of either side with planes on the way from the factories are
    // listed too: the moved one is the one that had none that night.)
    const std::string& moved = read.at(1);
    const std::string& before = atNight[1];
    int group = -1, transit = -1, opsAttacker = -1, opsDefender = -1;
    for (size_t at = moved.find("loaded rebased "); at != std::string::npos && group < 0;
         at = moved.find("loaded rebased ", at + 1)) {
        int g = -1, b = -1, n = -1;
        std::sscanf(moved.c_str() + at, "loaded rebased %d base %d transit %d", &g, &b, &n);
        if (before.find("loaded rebased " + std::to_string(g) + " ") == std::string::npos) {
            group = g;
            transit = n;
        }
    }
    ASSERT_GT(group, 0) << moved;
    std::sscanf(LineStarting(moved, "loaded moves ").c_str(), "loaded moves operations %d/%d", &opsAttacker,
                &opsDefender);
    EXPECT_GT(transit, 0) << moved;
    EXPECT_LE(opsDefender, 500 - transit - 1)
        << "each plane moved and the rail move cost operations: " << moved;
    EXPECT_EQ(read.at(2).find("loaded rebased " + std::to_string(group) + " "), std::string::npos)
        << "arrived the next day: " << read.at(2);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
