// A person commanding the RAF through the whole 1940 week against the
// computer, played by the real program headless. In the set-up menu a
// squadron is rebased, two 3in guns go to an airfield, 11 Group's doctrine
// and alert radii change and 13 Group is handed to the computer. Every day
// a patrol goes up over Kent and a squadron is sent against the nearest
// plotted raid; on the second day that interception is recalled. The game
// is saved during each day and at its end. Three runs of the program play
// the week: days 1-2, then days 3-5 and days 6-7 each loaded from the
// start-up menu, the last played to the end screen. What the saves hold is
// read back by the campaign runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::LineStarting;
using gamerun::ReadSave;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::ValueAfter;

// CTRL-S, the slot, SAVE and the menu closed; the wait lets a running
// minute's messages through first.
std::string Save(int slot, int wait = 4000) {
    return "char CTRL+S\nwait " + std::to_string(wait) + "\nclick 40 " +
           std::to_string(283 + 32 * (slot - 1)) +
           "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}

// The raid list sorted by range, nearest first, and its first raid picked;
// a day with no raid plotted leaves the list empty and the keys unanswered.
constexpr const char* kNearestRaid =
    "wait 2000\nclick 410 551\nwait 1000\nclick 410 551\nwait 1000\nclick 27 "
    "568\nwait 2000\n";
// With the clock running CTRL-R lists the raids; Intercept, the launch
// buttons of the four nearest squadrons (the nearest may have fewer than
// three ready), Done, and the list left.
const std::string kIntercept = "char CTRL+R\n" + std::string(kNearestRaid) +
                               "char i\nwait 3000\nclick 190 568\nwait 1000\nclick 190 582\nwait 1000\n"
                               "click 190 596\nwait 1000\nclick 190 610\nwait "
                               "2000\nchar ESC\nwait 2000\nchar ESC\n"
                               "wait 2000\n";
// The map's view brought to the south, 'p', a point over Kent, the first
// squadron's "launch 4", Done, CONTINUE.
const std::string kPatrol = gamerun::ViewTheSouth() +
                            "char p\nwait 1000\nclick 290 420\nwait 3000\nclick 200 568\nwait 2000\n"
                            "char ESC\nwait 2000\nchar ESC\nwait 2000\n";
// With the clock halted CTRL-L lists the raids, sorted by their
// interceptors, most first: the raid the squadron was sent against (by then
// another may be nearer); Recall and the recall list's first flight.
const std::string kRecall = "char CTRL+L\nwait 2000\nclick 465 551\nwait 1000\nclick 27 568\nwait 2000\n"
                            "click 30 24\nwait 2000\nclick 90 568\nwait "
                            "2000\nchar ESC\nwait 2000\nchar ESC\n"
                            "wait 2000\n";
constexpr const char* kHalt = "wait 5000\nchar s\nwait 4000\n";
constexpr const char* kEndPhase = "char e\nwait 1000\nchar y\nwait 6000\n";

// The slots one day's saves went into (0: none).
struct DaySlots {
    int day = 0, during = 0, recalled = 0, chased = 0, closed = 0;
};

// One day's action: the clock started (in a new game first set to speed 4;
// a loaded game keeps its speed), the
// patrol, the interception, the clock halted and saved. On day 2 the
// interception is then recalled and saved again; on the other days the
// clock runs on a little and is saved again, the interceptors closing on
// their raid. Then the clock runs well past the day's end, and the
// defender's menu after it is saved and ended; after day 7 the end screen
// comes instead.
std::string Day(DaySlots* d, int* slot, bool first) {
    std::string s = first ? "click 450 20\nwait 500\nclick 450 20\nwait 500\nchar s\n" : "char s\n";
    // On 13 and 16 August the first raid is plotted later (on the 16th close
    // to the squadron sent): the squadron is sent once it is, and the clock
    // is halted soon after the launch, before the three meet it.
    const bool late = d->day == 5 || d->day == 2;
    const char* lateWait = d->day == 2 ? "wait 15000\n" : "wait 7500\n";
    s += gamerun::ClockRuns(2) + kPatrol + gamerun::ClockRuns(3) + (late ? lateWait : "") + kIntercept +
         (late ? "wait 1000\nchar s\nwait 4000\n" : kHalt) + Save(d->during = (*slot)++, 6000);
    if (d->day == 2)
        s += kRecall + Save(d->recalled = (*slot)++, 6000);
    else
        s += "char s\n" + gamerun::ClockRuns(2) + kHalt + Save(d->chased = (*slot)++, 6000);
    s += "char s\n" + gamerun::ClockRuns(70);
    if (d->day < 7) s += Save(d->closed = (*slot)++) + kEndPhase;
    return s;
}

// The virtual time at the end of a script.
uint32_t ScriptTime(const std::string& script) {
    uint32_t t = 0;
    for (size_t at = script.find("wait "); at != std::string::npos; at = script.find("wait ", at + 1))
        t += uint32_t(std::atoi(script.c_str() + at + 5));
    return t;
}

constexpr const char* kQuit = "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";

// The "loaded intercept F group G planes N target T raid R target-planes P
// range D engaged E kills K" lines of a save.
struct Intercept {
    int flight = -1, group = -1, planes = -1, target = -1, raid = -1, targetPlanes = -1, range = -1,
        engaged = -1, kills = -1;
};
std::vector<Intercept> Intercepts(const std::string& out) {
    std::vector<Intercept> list;
    for (size_t at = out.find("loaded intercept "); at != std::string::npos;
         at = out.find("loaded intercept ", at + 1)) {
        Intercept i;
        if (std::sscanf(out.c_str() + at,
                        "loaded intercept %d group %d planes %d target %d raid %d "
                        "target-planes %d range %d "
                        "engaged %d kills %d",
                        &i.flight, &i.group, &i.planes, &i.target, &i.raid, &i.targetPlanes, &i.range,
                        &i.engaged, &i.kills) == 9)
            list.push_back(i);
    }
    return list;
}

using DayRead = gamerun::DayLine;
constexpr auto ReadDay = gamerun::ReadDayLine;

// The "loaded guns L D:N ..." lines: each place's guns.
std::map<int, std::string> Guns(const std::string& out) {
    std::map<int, std::string> guns;
    for (size_t at = out.find("loaded guns "); at != std::string::npos;
         at = out.find("loaded guns ", at + 1)) {
        const std::string line = out.substr(at, out.find('\n', at) - at);
        guns[std::atoi(line.c_str() + 12)] = line.substr(line.find(' ', 12));
    }
    return guns;
}

int GunsOf(const std::string& list, int device) {
    const size_t at = list.find(" " + std::to_string(device) + ":");
    return at == std::string::npos ? 0 : std::atoi(list.c_str() + list.find(':', at) + 1);
}

// The save of a slot, kept apart so that the next run may reuse the slot.
std::string Kept(const fs::path& dir, const std::string& run, int slot) {
    const fs::path kept = dir / ("kept-" + run);
    fs::create_directories(kept);
    char name[32];
    std::snprintf(name, sizeof name, "save%03d.vel", slot);
    std::error_code ec;
    fs::copy_file(dir / "dat/save/VEL" / name, kept / name, fs::copy_options::overwrite_existing, ec);
    if (ec) return "no save in slot " + std::to_string(slot) + " of " + run;
    return ReadSave(dir, kept / name);
}

// A day's save taken during its action: the day the script thinks it is,
// the patrol of four ordered and flights of three sent against a raid. By
// the save one may have turned home, or patrol where its raid left the plot
// (its link still names the raid's flight it was sent against), or all may
// have been shot down or landed: the raid still counts the fighters sent
// against it.
void ExpectOrdersCarriedOut(const std::string& read, int day) {
    SCOPED_TRACE("day " + std::to_string(day));
    EXPECT_EQ(ReadDay(read).day, day) << read;
    EXPECT_NE(read.find(" planes 4 from "), std::string::npos) << "the patrol: " << read;
    for (const Intercept& i : Intercepts(read)) {
        EXPECT_GT(i.raid, 0) << "each interceptor has a raid to meet";
        EXPECT_GT(i.targetPlanes, 0) << "and a flight of it with planes";
    }
    bool three = false;
    const char* const kFlight = "loaded flight ";
    for (size_t at = read.find(kFlight); at != std::string::npos; at = read.find(kFlight, at + 1)) {
        int flight = -1, group = -1, planes = -1, mission = -1, link = -1;
        if (std::sscanf(read.c_str() + at,
                        "loaded flight %d group %d planes %d from %*d,%*d base %*d at %*d,%*d "
                        "mission %d link %d",
                        &flight, &group, &planes, &mission, &link) == 5)
            three |= planes == 3 && link > 0;
    }
    bool sent = false;
    const char* const kIntercepted = "loaded intercepted raid ";
    for (size_t at = read.find(kIntercepted); at != std::string::npos; at = read.find(kIntercepted, at + 1)) {
        int fighters = -1;
        if (std::sscanf(read.c_str() + at, "loaded intercepted raid %*d interceptors %d", &fighters) == 1)
            sent |= fighters >= 3;
    }
    EXPECT_TRUE(three || sent) << "a launch button's three: " << read;
    EXPECT_GE(ReadDay(read).sorties[1], 7) << "the patrol's four and the three sent";
}

// The defender's menu after a day: every plane landed, the day's sorties
// and losses in its line.
void ExpectDayClosed(const std::string& read, int day, const std::string& during) {
    SCOPED_TRACE("end of day " + std::to_string(day));
    const DayRead d = ReadDay(read), was = ReadDay(during);
    EXPECT_EQ(d.day, day) << read;
    EXPECT_EQ(ValueAfter(read, "loaded flights", " planes "), 0) << "nothing left in the air: " << read;
    EXPECT_GT(d.sorties[0], was.sorties[0]) << "the raids flew on: " << read;
    EXPECT_GE(d.sorties[1], was.sorties[1]) << read;
    EXPECT_GE(d.losses[0], was.losses[0]) << read;
    EXPECT_GE(d.losses[1], was.losses[1]) << read;
}

// Whether the three sent during a day, at the first save or a little
// later, were within five miles of the raid's flight they were sent
// against, in a fight, or had kills for their unit, or that flight has
// fewer planes; what was seen of them goes to *seen.
bool InterceptorsMetTheirRaid(const std::string& during, const std::string& chased, std::string* seen) {
    bool met = false;
    for (const Intercept& sent : Intercepts(during)) {
        if (sent.planes != 3) continue;
        *seen += " flight " + std::to_string(sent.flight) + " range " + std::to_string(sent.range);
        met |= sent.range <= 5 || sent.engaged > 0;
        bool still = false;
        for (const Intercept& now : Intercepts(chased)) {
            if (now.flight != sent.flight) continue;
            still = true;
            *seen += " then " + std::to_string(now.range) + " engaged " + std::to_string(now.engaged);
            met |= now.range <= 5 || now.engaged > 0 || now.kills > sent.kills ||
                   (now.target == sent.target && now.targetPlanes < sent.targetPlanes);
        }
        if (!still) *seen += " then no longer intercepting";
    }
    return met;
}

TEST(DefenderWeekRun, TheRafCommandedByHandThroughTheWeekToTheEndScreen) {
    const fs::path dir = gamerun::MakeRunFolder("defender-week", "raf");
    std::string out;

    // The first run: New RAF Campaign, the week's row, START GAME; the set-up
    // menu saved as it opens (slot 1). 'a', Wick, its first squadron, then
    // Grangemouth as its new base; 'g', Dyce, "+1" twice on the 3in guns;
    // 'd': 11 Group's first type to "Bounce Fighter" and "Radius +10", then
    // 13 Group and its computer control on. Saved into slot 2.
    std::string play = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait "
                       "1000\nclick 57 293\nwait 500\n"
                       "click 567 708\nwait 6000\n" +
                       Save(1);
    play += "char a\nwait 3000\nclick 145 150\nwait 2000\nclick 22 573\nwait "
            "2000\nclick 113 318\nwait 3000\n"
            "char ESC\nwait 2000\n";
    play += "char g\nwait 3000\nclick 175 240\nwait 2000\nclick 247 632\nwait "
            "1000\nclick 247 632\nwait 1000\n"
            "char ESC\nwait 2000\nchar ESC\nwait 2000\n";
    play += "char d\nwait 2000\nclick 40 271\nwait 1000\nclick 674 455\nwait "
            "1000\nclick 246 121\nwait 1000\n"
            "click 418 122\nwait 1000\nclick 66 91\nwait 1500\nchar ESC\nwait 1500\n";
    play += Save(2) + kEndPhase;
    // Days 1 and 2 into slots 3 to 8.
    int slot = 3;
    std::vector<DaySlots> days(7);
    for (int d = 0; d < 7; d++)
        days[size_t(d)].day = d + 1;
    play += Day(&days[0], &slot, true);
    play += Day(&days[1], &slot, false);
    play += kQuit;
    ASSERT_EQ(RunGame(dir, "first", play, &out, false), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;

    const std::string opened = Kept(dir, "first", 1), ordered = Kept(dir, "first", 2);
    {
        SCOPED_TRACE("the set-up menu's moves and doctrine");
        // The squadron's twelve ready planes on their way, one operation a
        // plane of it and five a gun.
        int group = -1, base = -1, transit = -1;
        const std::string rebased = LineStarting(ordered, "loaded rebased ");
        ASSERT_EQ(
            std::sscanf(rebased.c_str(), "loaded rebased %d base %d transit %d", &group, &base, &transit), 3)
            << ordered;
        EXPECT_EQ(transit, 12);
        EXPECT_EQ(
            LineStarting(opened, "loaded rebased ").find("loaded rebased " + std::to_string(group) + " "),
            std::string::npos);
        EXPECT_EQ(ValueAfter(ordered, "loaded moves", "operations 100/"), 100 - 18 - 2 * 5) << ordered;
        // One place has two more guns of one type, nothing else changed.
        const std::map<int, std::string> before = Guns(opened), after = Guns(ordered);
        int changed = 0;
        for (const auto& [place, guns] : after) {
            const auto was = before.find(place);
            if (was != before.end() && was->second == guns) continue;
            changed++;
            int more = 0;
            for (int d = 1; d < 200; d++)
                more += GunsOf(guns, d) - (was == before.end() ? 0 : GunsOf(was->second, d));
            EXPECT_EQ(more, 2) << "place " << place << ":" << guns;
        }
        EXPECT_EQ(changed, 1) << ordered;
        // 11 Group stays under the player's hand with its new doctrine and
        // radii; 13 Group is the computer's.
        EXPECT_NE(ordered.find("loaded hq 503 control 0 radii 60/110 doctrines 1:2 "), std::string::npos)
            << ordered;
        EXPECT_NE(opened.find("loaded hq 503 control 0 radii 50/100 doctrines 1:4 "), std::string::npos)
            << opened;
        EXPECT_NE(ordered.find("loaded hq 505 control 1 "), std::string::npos) << ordered;
        EXPECT_NE(ordered.find("loaded hq 504 control 0 "), std::string::npos) << ordered;
    }

    // Each day's saves as the run that played it left them.
    struct DaySaves {
        std::string during, recalled, chased, closed;
    };
    std::vector<DaySaves> read(7);
    auto keep = [&](const std::string& run, int from, int to) {
        for (int d = from; d <= to; d++) {
            const DaySlots& s = days[size_t(d - 1)];
            DaySaves& r = read[size_t(d - 1)];
            r.during = Kept(dir, run, s.during);
            if (s.recalled) r.recalled = Kept(dir, run, s.recalled);
            if (s.chased) r.chased = Kept(dir, run, s.chased);
            if (s.closed) r.closed = Kept(dir, run, s.closed);
        }
    };
    keep("first", 1, 2);

    // The second and third runs each load the last day's end from the
    // start-up menu (Load and its slot) and play on: days 3 to 5 into slots
    // 1 to 9, then days 6 and 7; the last day ends on the score screen,
    // whose CONTINUE returns to the start-up menu.
    auto loadFrom = [](int from) {
        return "wait 3000\nchar v\nwait 500\nclick 356 733\nwait 3000\nclick 40 " +
               std::to_string(283 + 32 * from) + "\nwait 1000\nclick 37 683\nwait 8000\n" + kEndPhase;
    };
    play = loadFrom(days[1].closed);
    slot = 1;
    for (int d = 3; d <= 5; d++)
        play += Day(&days[size_t(d - 1)], &slot, false);
    play += kQuit;
    ASSERT_EQ(RunGame(dir, "second", play, &out, false), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    keep("second", 3, 5);

    play = loadFrom(days[4].closed);
    slot = 1;
    for (int d = 6; d <= 7; d++)
        play += Day(&days[size_t(d - 1)], &slot, false);
    play += "wait 20000\nclick 904 754\nwait 3000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "third", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    keep("third", 6, 7);

    int defenderSorties = 0, met = 0;
    std::string chases;
    for (int d = 1; d <= 7; d++) {
        const DaySaves& r = read[size_t(d - 1)];
        ExpectOrdersCarriedOut(r.during, d);
        if (!r.chased.empty()) {
            EXPECT_EQ(ReadDay(r.chased).day, d) << r.chased;
            std::string seen;
            met += InterceptorsMetTheirRaid(r.during, r.chased, &seen);
            chases += "day " + std::to_string(d) + ":" + seen + "\n";
        }
        if (d == 7) break;
        ExpectDayClosed(r.closed, d, r.during);
        // The campaign's defender sorties are the days' sums.
        defenderSorties += ReadDay(r.closed).sorties[1];
        EXPECT_EQ(ValueAfter(LineStarting(r.closed, "loaded day   "), "campaign sorties ", "/"),
                  defenderSorties)
            << r.closed;
    }
    // A squadron sent may find its raid gone from the plot and patrol where
    // it is, or be caught on the ground by the raid on its own airfield;
    // over the week some met theirs.
    EXPECT_GT(met, 0) << chases;
    // The rebased squadron has arrived at its new base overnight.
    const int rebasedGroup = std::atoi(LineStarting(ordered, "loaded rebased ").c_str() + 15);
    EXPECT_EQ(read[0].closed.find("loaded rebased " + std::to_string(rebasedGroup) + " "), std::string::npos)
        << read[0].closed;
    {
        // Day 2: the interception is called off; the patrol of four flies on.
        SCOPED_TRACE("the recall");
        const std::vector<Intercept> sent = Intercepts(read[1].during), left = Intercepts(read[1].recalled);
        // The recall list's first flight, whichever of those sent it lists
        // first, is the one no longer intercepting.
        ASSERT_FALSE(sent.empty());
        ASSERT_EQ(left.size() + 1, sent.size()) << read[1].recalled;
        int recalled = -1;
        for (const Intercept& i : sent)
            if (std::none_of(left.begin(), left.end(),
                             [&](const Intercept& l) { return l.flight == i.flight; }))
                recalled = i.flight;
        ASSERT_GT(recalled, 0) << read[1].recalled;
        // It patrols where it is, sent against nothing.
        const std::string flight =
            LineStarting(read[1].recalled, "loaded flight " + std::to_string(recalled) + " ");
        EXPECT_NE(flight.find(" mission 11 link 0 "), std::string::npos) << read[1].recalled;
        EXPECT_NE(read[1].recalled.find(" planes 4 from "), std::string::npos) << read[1].recalled;
    }

    // The score screen before CONTINUE: the outcome's story, the losses and
    // scores, then the start-up menu.
    const uint32_t atContinue = ScriptTime(play) - 3000;
    const scripted::Frame score = FrameAt(dir, "third", atContinue), menu = FrameAt(dir, "third", ~0u);
    EXPECT_GT(TextPixels(score, 50, 282, 430, 380), 400) << "the story";
    EXPECT_GT(TextPixels(score, 50, 478, 430, 560), 150) << "losses and scores";
    EXPECT_GT(TextPixels(score, 920, 750, 1020, 766), 30) << "CONTINUE";
    EXPECT_GT(gamerun::Differing(score, menu), 3000) << "the start-up menu after CONTINUE";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
