// The 1940 week played as the Luftwaffe against the computer, through the
// screens as a person plays it, by the real program headless. Each day, on
// the planning menu: a bombing raid with a close and a high escort ('b'), a
// reconnaissance ('r') and a fighter sweep ('f') planned by hand on the
// planning screen; the mission list shows them and reopens the first with
// "Modify Raid"; the phase ended, the action flown at clock speed 4; in the
// briefing the action reports and the replay (stepped, closed); the next
// day. The first run plays days 1 to 3 and quits after saving day 3's
// briefing; the second loads that save from the start-up menu and plays on
// to the end screen, whose picture is the outcome the runner reads from the
// final data saved in the end-of-game review. The saves of days 1, 3, 4 and
// 7, read back by the campaign runner, hold the raids as planned and then
// as flown, with the day's sorties and losses. Each step of the scripts is
// commented below; the marks name the screens in the script files too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::LineStarting;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::ValueAfter;

using gamerun::Script;

// CTRL-S opens the save menu; the slot's row (1 is the first below the
// autosave), SAVE, ESC closes the menu.
void Save(Script& s, int32_t slot) {
    s.Char("CTRL+S", 4000).Click(40, 283 + 32 * (slot - 1), 1000).Click(37, 683, 5000).Char("ESC", 2000);
}

// The map brought to the same view before each click on a place in it.
void ViewTheSouth(Script& s) {
    s.Click(gamerun::kSouthViewX, gamerun::kSouthViewY, 2000);
}

// The lead list's first unit: Pick Lead Unit, its first row, the list closed.
void FirstLead(Script& s) {
    s.Click(450, 20, 2000).Click(36, 567, 1500).Char("ESC", 2000);
}

// One day of the human attacker from its planning menu to the next day's,
// or on the last day to the end screen, which follows the last action (the
// victory check runs before a briefing would). planSlot and briefSlot are
// the save slots of the planning and the briefing, 0 for none. The marks are
// named "<day> <screen>".
void PlayDay(Script& s, int32_t day, int32_t planSlot, int32_t briefSlot, bool endBriefing = true,
             bool last = false) {
    const std::string d = std::to_string(day) + " ";
    s.Mark(d + "planning menu");
    // The map's view brought to the south; 'b': the planning screen of a
    // bombing raid; a click on the North Foreland radar stations opens the
    // pick list of the places there, whose first row is the target (the
    // list runs west to east, a place before the gun sites that share its
    // point); the route is drawn.
    ViewTheSouth(s);
    s.Char("b", 2000).Mark(d + "bombing").Click(318, 405, 2000).Mark(d + "target pick");
    s.Click(57, 568, 1000).Mark(d + "route");
    FirstLead(s);
    // Add Fighter Escorts: the escort list; its first unit as close escort,
    // High Escort, the second as high escort; the list closed, Done.
    s.Click(450, 52, 2000).Mark(d + "escorts").Click(36, 567, 1000).Click(302, 6, 1000);
    s.Click(36, 581, 1500).Mark(d + "escorts chosen").Char("ESC", 2000).Char("ESC", 2000);
    // 'r': a reconnaissance of the same place; its lead; Done.
    ViewTheSouth(s);
    s.Char("r", 2000).Click(318, 405, 2000).Click(57, 568, 2000);
    FirstLead(s);
    s.Char("ESC", 2000);
    // 'f': a fighter sweep to a map point over Kent; its lead; Done.
    ViewTheSouth(s);
    s.Char("f", 2000).Click(300, 430, 2000);
    FirstLead(s);
    s.Char("ESC", 2000).Mark(d + "planned");
    // CTRL-R: the mission list with the three raids; the first row chosen
    // and reopened by "Modify Raid" on the planning screen, which Done
    // leaves back to the list; the list closed.
    s.Char("CTRL+R", 2000).Mark(d + "mission list").Click(57, 567, 1000).Click(8, 24, 2000);
    s.Mark(d + "modify").Char("ESC", 2000).Mark(d + "mission list again").Char("ESC", 1500);
    if (planSlot > 0) Save(s, planSlot);
    // End Phase, yes: the action screen; the clock button twice (speed 4),
    // START; ten minutes of the headless clock see the day through.
    s.Char("e", 1000).Char("y", 6000).Mark(d + "action").Click(450, 20, 500).Click(450, 20, 500);
    s.Char("s", 0);
    for (int32_t i = 0; i < 60; i++)
        s.Wait(10000).Move(500 + i % 2, 300);
    if (last) {
        s.Mark("end screen");
        return;
    }
    // The briefing: Action Reports and back; Replay Turn, ten frames on
    // three times, the replay closed.
    s.Mark(d + "briefing").Char("r", 2000).Mark(d + "reports").Char("ESC", 1500);
    s.Click(650, 22, 3000).Mark(d + "replay");
    for (int32_t i = 0; i < 3; i++)
        s.Click(552, 23, 1000);
    s.Mark(d + "replay stepped").Char("ESC", 3000);
    if (briefSlot > 0) Save(s, briefSlot);
    if (!endBriefing) return;
    // End Phase, yes: the day's end, the next day's planning menu.
    s.Char("e", 1000).Char("y", 8000);
}

constexpr int32_t kDays = 7;

// The start-up menu to the 1940 week (its row at y 293) with the Luftwaffe
// human, START GAME: the first planning menu.
void NewLuftWeek(Script& s) {
    s.Wait(3000).Char("v", 500).Click(356, 701, 1000).Click(57, 293, 500).Click(567, 708, 6000);
}

void Quit(Script& s) {
    s.Char("q", 1000).Char("y", 5000).Char("q", 0);
}

// What the runner reads of the saves, from copies: it plays a day on and
// autosaves where the game does.
std::string Read(const fs::path& dir, const std::string& name) {
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    std::error_code ec;
    fs::copy_file(dir / "dat/save/VEL" / name, kept / name, fs::copy_options::overwrite_existing, ec);
    EXPECT_FALSE(ec) << name << " " << ec.message();
    return gamerun::ReadSave(dir, kept / name);
}

// The n-th (from 0) of the numbers "A/B/C" after word in line; -1 when missing.
int32_t Nth(const std::string& line, const std::string& word, int32_t n) {
    size_t at = line.find(word);
    if (at == std::string::npos) return -1;
    at += word.size();
    for (int32_t i = 0; i < n; i++) {
        at = line.find_first_not_of("0123456789 ", at);
        if (at == std::string::npos || line[at] != '/') return -1;
        at++;
    }
    return std::atoi(line.c_str() + at);
}

// All the planes of "planes B/F" on a raid's line.
int32_t Planes(const std::string& line) {
    return Nth(line, " planes ", 0) + Nth(line, " planes ", 1);
}

// The day's planning save holds the three raids as planned by the script
// (kind, a lead, planes, the bombing raid's two escorts), nothing launched;
// the briefing save the same raids, each flown with all its planes, and the
// day's sorties and losses.
// Returns the day's losses of both sides.
int32_t ExpectDay(const std::string& planned, const std::string& briefed, int32_t day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string dayHead = "loaded day " + std::string(day < 10 ? "  " : " ") + std::to_string(day);
    const std::string plannedDay = LineStarting(planned, dayHead + " "),
                      briefedDay = LineStarting(briefed, dayHead + " ");
    if (plannedDay.empty() || briefedDay.empty()) {
        ADD_FAILURE() << "no day line:\n" << planned << "\n" << briefed;
        return 0;
    }
    EXPECT_EQ(ValueAfter(plannedDay, "", " raids "), 3) << plannedDay;
    EXPECT_EQ(ValueAfter(plannedDay, "", " sorties "), 0) << "nothing flown before the action";
    EXPECT_EQ(ValueAfter(briefedDay, "", " raids "), 3) << briefedDay;

    struct Kind {
        int32_t raid, kind;
        const char* what;
    };
    static constexpr Kind kRaids[] = {
        {1, 1, "the bombing raid"}, {2, 3, "the reconnaissance"}, {3, 4, "the sweep"}};
    int32_t launched = 0;
    for (const Kind& k : kRaids) {
        SCOPED_TRACE(k.what);
        const std::string head = "loaded raid " + std::to_string(k.raid) + " ";
        const std::string p = LineStarting(planned, head), b = LineStarting(briefed, head);
        if (p.empty() || b.empty()) {
            ADD_FAILURE() << "no raid line:\n" << planned << "\n" << briefed;
            return 0;
        }
        EXPECT_EQ(ValueAfter(p, "", " kind "), k.kind) << p;
        EXPECT_GE(ValueAfter(p, "", " lead "), 1) << p;
        EXPECT_GT(Planes(p), 0) << p;
        EXPECT_EQ(ValueAfter(p, "", " launched "), 0) << p;
        EXPECT_EQ(ValueAfter(b, "", " lead "), ValueAfter(p, "", " lead ")) << b;
        EXPECT_EQ(ValueAfter(b, "", " launched "), Planes(p)) << "every planned plane took off: " << b;
        launched += ValueAfter(b, "", " launched ");
    }
    const std::string bombing = LineStarting(planned, "loaded raid 1 ");
    EXPECT_EQ(ValueAfter(bombing, "", " target "), 1554) << "North Foreland: " << bombing;
    EXPECT_NE(bombing.find(" escorts 1/1 "), std::string::npos) << "a close and a high escort: " << bombing;
    EXPECT_EQ(ValueAfter(LineStarting(planned, "loaded raid 2 "), "", " target "), 1554);

    // The attacker's sorties of the day are the planes the raids launched;
    // the computer defender went up against them. The planes that the action
    // reports tally as shot down with a raid are among the day's losses of
    // each side (which also hold planes written off on landing).
    EXPECT_EQ(ValueAfter(briefedDay, "", " sorties "), launched) << briefedDay;
    EXPECT_GT(Nth(briefedDay, " sorties ", 1), 0) << "the defender scrambled: " << briefedDay;
    const std::string report = LineStarting(briefed, "loaded report ");
    const int32_t attackerLost = Nth(briefedDay, " losses ", 0),
                  defenderLost = Nth(briefedDay, " losses ", 1);
    EXPECT_LE(Nth(report, " destroyed ", 0) + Nth(report, " destroyed ", 1), attackerLost)
        << briefedDay << "\n"
        << report;
    EXPECT_LE(Nth(report, " destroyed ", 2) + ValueAfter(report, "", " ground "), defenderLost)
        << briefedDay << "\n"
        << report;
    EXPECT_NE(LineStarting(briefed, "loaded flights defender").find(" planes 0"), std::string::npos)
        << "nothing is left in the air";
    return attackerLost + defenderLost;
}

// The three end pictures of the human attacker, by the runner's outcome.
struct EndPicture {
    const char* outcome;
    const char* file;
};
constexpr EndPicture kEndPictures[] = {{"attacker-won", "VeL_Axis_Victory.bmp"},
                                       {"defender-won", "VeL_Axis_Defeat.bmp"},
                                       {"draw", "VeL_Draw.bmp"}};

// Pixels of the frame's top band (every fourth of every fourth row) unlike a
// 24-bit bottom-up 1024x768 picture file beyond what the 16-bit screen
// rounds away; every pixel when the file cannot be read.
int32_t UnlikePicture(const scripted::Frame& f, const fs::path& file) {
    const std::string bmp = gamerun::Bytes(file);
    constexpr size_t kHeader = 54, kRow = 1024 * 3;
    int32_t n = 0;
    for (int32_t y = 0; y < 260; y += 4)
        for (int32_t x = 0; x < 1024; x += 4) {
            const size_t at = kHeader + size_t(767 - y) * kRow + size_t(x) * 3;
            if (bmp.size() < kHeader + 768 * kRow) {
                n++;
                continue;
            }
            const scripted::Rgb c = f.At(x, y);
            const int32_t b = uint8_t(bmp[at]), g = uint8_t(bmp[at + 1]), r = uint8_t(bmp[at + 2]);
            n += std::abs(c.r - r) > 12 || std::abs(c.g - g) > 12 || std::abs(c.b - b) > 12;
        }
    return n;
}

// The outcome of the runner's line "digest HASH OUTCOME".
std::string Outcome(const std::string& out) {
    const std::string line = LineStarting(out, "digest ");
    const size_t at = line.rfind(' ');
    return at == std::string::npos ? "" : line.substr(at + 1);
}

TEST(AttackerWeekRun, AWeekPlannedByHandFliesItsRaidsThroughASaveAndLoadToTheEndScreen) {
    const fs::path dir = gamerun::MakeRunFolder("attacker-week", "luft-week");
    std::string out;

    // Run 1: days 1 to 3; day 1 saved at planning (slot 1) and briefing (2),
    // day 3 likewise (3, 4); quit in day 3's briefing.
    Script first;
    NewLuftWeek(first);
    PlayDay(first, 1, 1, 2);
    PlayDay(first, 2, 0, 0);
    PlayDay(first, 3, 3, 4, false);
    Quit(first);
    ASSERT_EQ(RunGame(dir, "first", first.Text(), &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const std::string planned1 = Read(dir, "save001.vel"), briefed1 = Read(dir, "save002.vel");
    const std::string planned3 = Read(dir, "save003.vel"), briefed3 = Read(dir, "save004.vel");
    // The fighting costs planes over the days checked, if not on each.
    int32_t lost = ExpectDay(planned1, briefed1, 1);
    lost += ExpectDay(planned3, briefed3, 3);

    // What each screen showed, by its marks.
    for (int32_t day : {1, 3}) {
        SCOPED_TRACE("day " + std::to_string(day));
        const std::string d = std::to_string(day) + " ";
        auto frame = [&](const std::string& mark) { return FrameAt(dir, "first", first.At(d + mark)); };
        EXPECT_GT(TextPixels(frame("planning menu"), 0, 0, 900, 64), 2000) << "the planning menu's strip";
        EXPECT_GT(TextPixels(frame("target pick"), 50, 560, 300, 590), 200) << "the places under the click";
        EXPECT_GT(TextPixels(frame("route"), 20, 700, 860, 750), 1500) << "the route's points";
        EXPECT_GT(TextPixels(frame("escorts chosen"), 30, 560, 860, 750), 3000) << "the escorts";
        // The mission list: a row of text for each raid, none below them.
        const scripted::Frame list = frame("mission list");
        for (int32_t row = 0; row < 3; row++)
            EXPECT_GT(TextPixels(list, 20, 560 + 14 * row, 630, 574 + 14 * row), 150) << "raid " << row + 1;
        EXPECT_LT(TextPixels(list, 20, 602, 630, 616), 5) << "three raids, no more";
        // "Modify Raid" reopens raid 1 on the planning screen with its route
        // and its escorts, and Done returns to the list.
        const scripted::Frame modify = frame("modify");
        EXPECT_GT(TextPixels(modify, 20, 700, 860, 750), 1500) << "raid 1's route";
        EXPECT_GT(TextPixels(modify, 440, 560, 860, 580), 200) << "raid 1's escorts";
        EXPECT_GT(gamerun::Differing(list, modify), 2000);
        // (Right of the row buttons: the first is pressed now, as chosen.)
        EXPECT_EQ(gamerun::Differing(list, frame("mission list again"), 68, 560, 862, 750), 0)
            << "the same rows after Done";
        // The briefing's reports: one row a raid; the replay steps on: its
        // clock moves and so do the flights.
        const scripted::Frame reports = frame("reports");
        for (int32_t row = 0; row < 3; row++)
            EXPECT_GT(TextPixels(reports, 30, 560 + 14 * row, 630, 574 + 14 * row), 150) << "report " << row;
        const scripted::Frame replay = frame("replay"), stepped = frame("replay stepped");
        EXPECT_GT(TextPixels(replay, 50, 654, 220, 670), 30) << "the replay's clock";
        EXPECT_GT(gamerun::ChangedPixels(replay, stepped, 50, 654, 220, 670), 20) << "stepped on";
    }

    // Run 2: Load Saved Game on the start-up menu, slot 4 (the load list
    // starts at the autosave, slot 0), LOAD: day 3's briefing; ended, and
    // days 4 to 7 played, day 4 saved at planning (5) and briefing (6), day
    // 7 at planning (7); the last action brings the end screen, whose final
    // data is saved from a review (8); CONTINUE the start-up menu, whose 'q'
    // ends the program.
    Script second;
    second.Wait(3000).Char("v", 500).Click(356, 733, 3000).Mark("load menu").Click(40, 283 + 32 * 4, 2000);
    second.Click(37, 683, 8000).Mark("loaded briefing").Char("e", 1000).Char("y", 8000);
    PlayDay(second, 4, 5, 6);
    for (int32_t day = 5; day < kDays; day++)
        PlayDay(second, day, 0, 0);
    PlayDay(second, kDays, 7, 0, false, true);
    // GERMAN DATA: the briefing as a review of the final data, saved into
    // slot 8, End Review; CONTINUE.
    second.Click(34, 674, 3000).Mark("review");
    Save(second, 8);
    second.Char("e", 2000).Mark("end screen again").Click(904, 754, 3000).Mark("start-up menu").Char("q", 0);
    ASSERT_EQ(RunGame(dir, "second", second.Text(), &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    const std::string planned4 = Read(dir, "save005.vel"), briefed4 = Read(dir, "save006.vel");
    lost += ExpectDay(planned4, briefed4, 4);
    const int32_t sorties3 = ValueAfter(briefed3, "", "campaign sorties ");
    EXPECT_GT(sorties3, 0) << briefed3;
    EXPECT_EQ(ValueAfter(planned4, "", "campaign sorties "), sorties3)
        << "the loaded game goes on from day 3's sorties";
    EXPECT_EQ(ValueAfter(briefed4, "", "campaign sorties "),
              sorties3 + ValueAfter(LineStarting(briefed4, "loaded day   4 "), " raids ", " sorties "))
        << "day 4's sorties added to them";
    // The last day: planned (slot 7) and, after the game, its final data
    // saved from the review (slot 8).
    const std::string planned7 = Read(dir, "save007.vel"), final7 = Read(dir, "save008.vel");
    lost += ExpectDay(planned7, final7, kDays);
    EXPECT_GT(lost, 0) << "the fighting cost planes";

    // The end screen: its picture is the outcome that the runner, playing
    // from the final data saved in the review, reads; the story, the losses
    // and scores, the data buttons and CONTINUE are on it.
    const scripted::Frame end = FrameAt(dir, "second", second.At("end screen"));
    EXPECT_GT(TextPixels(end, 50, 282, 430, 380), 400) << "the story";
    EXPECT_GT(TextPixels(end, 50, 508, 430, 556), 150) << "losses and scores";
    EXPECT_GT(TextPixels(end, 920, 750, 1020, 766), 30) << "CONTINUE";
    int code = -1;
    const std::string played = gamerun::Shell(
        "cd '" + dir.string() + "' && env KSV_DRIVES= KSV_CONFIG='" + (dir / "settings.conf").string() +
            "' '" KSV_BINARY_DIR "/kessavar-autoplay' --load '" + (dir / "kept/save008.vel").string() + "'",
        &code);
    const std::string outcome = Outcome(played);
    std::string shown;
    int32_t best = 1 << 30;
    for (const EndPicture& p : kEndPictures) {
        const int32_t unlike = UnlikePicture(end, fs::path(KSV_RUNTIME_DIR) / "dat/art" / p.file);
        if (unlike < best) {
            best = unlike;
            shown = p.outcome;
        }
    }
    EXPECT_LT(best, 200) << "the end screen shows one of the pictures";
    EXPECT_EQ(shown, outcome) << played;
    EXPECT_GT(gamerun::Differing(end, FrameAt(dir, "second", second.At("review"))), 3000) << "the review";
    EXPECT_EQ(gamerun::Differing(end, FrameAt(dir, "second", second.At("end screen again")), 0, 0, 1024, 250),
              0)
        << "End Review returns to the end screen";
    EXPECT_GT(gamerun::Differing(end, FrameAt(dir, "second", second.At("start-up menu"))), 3000)
        << "CONTINUE left the end screen";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
