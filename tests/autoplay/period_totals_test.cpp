// Plays set-ups with the campaign runner and compares their totals with the
// period's published figures: the data set must give each set-up the
// believable course of its battle, not only a game that runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/autoplay/run_fixture.h"

using namespace autoplay_fixture;

namespace {

// The first figures of a totals row ("totals <what>  a/b ..."); false when the row is missing.
bool TotalsPair(const RunResult& r, const std::string& what, int* a, int* b) {
    const std::string head = "totals " + what + " ";
    for (const std::string& line : r.lines)
        if (line.rfind(head, 0) == 0) return std::sscanf(line.c_str() + head.size(), " %d/%d", a, b) == 2;
    return false;
}

// A day's line: "day   3 14/08/40 raids  13 sorties   919/532 ... | day 6 night 0 ...".
struct DayLine {
    int sorties = 0, dayRaids = 0;
};

bool ParseDay(const std::string& line, DayLine* d) {
    if (line.rfind("day ", 0) != 0) return false;
    const size_t s = line.find("sorties"), m = line.find("| day ");
    if (s == std::string::npos || m == std::string::npos) return false;
    return std::sscanf(line.c_str() + s, "sorties %d", &d->sorties) == 1 &&
           std::sscanf(line.c_str() + m, "| day %d", &d->dayRaids) == 1;
}

// 10 July - 31 October 1940: about 1,900 attacker and 1,000 defender aircraft
// lost, few of the defender's on the ground; the attacker flew its bomber
// raids on the days the weather allowed.
TEST(PeriodTotals, TheBattleOf1940LosesAtThePeriodsRatio) {
    const fs::path dir = MakeRunFolder("period-1940");
    const RunResult r = RunAutoplay(dir, "Campaign40-full");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int attacker = 0, defender = 0, none = 0, ground = 0;
    ASSERT_TRUE(TotalsPair(r, "aircraft lost", &attacker, &defender)) << r.output;
    ASSERT_TRUE(TotalsPair(r, "  on the ground", &none, &ground)) << r.output;
    ASSERT_GT(defender, 0);
    EXPECT_GE(attacker * 10, defender * 13) << r.output;
    EXPECT_LE(attacker * 10, defender * 25) << r.output;
    EXPECT_LE(ground * 100, defender * 15) << r.output;
    int flown = 0, withBombers = 0;
    for (const std::string& line : r.lines) {
        DayLine d;
        if (!ParseDay(line, &d) || d.sorties == 0) continue; // a day the weather kept everyone down
        ++flown;
        withBombers += d.dayRaids > 0;
    }
    EXPECT_GT(flown, 20);
    EXPECT_GT(withBombers * 2, flown) << "day bomber raids on most flying days";
    fs::remove_all(dir);
}

// 14 October 1943: 291 heavy bombers sent against the ball-bearing works,
// 60 shot down over the continent, 35-38 defending fighters lost.
TEST(PeriodTotals, TheIntroductoryScenarioFliesItsDeepRaid) {
    const fs::path dir = MakeRunFolder("period-intro");
    const RunResult r = RunAutoplay(dir, "Introductory");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int lost = 0, sent = 0;
    ASSERT_TRUE(TotalsPair(r, "  day bombers lost", &lost, &sent)) << r.output;
    EXPECT_GE(sent, 150) << r.output;
    // Its loss against the period's one in five is the planning rules' (where
    // the raids go), reported in data/README.md.
    bool beside = false;
    for (const std::string& line : r.lines)
        beside |= line.rfind("totals (attacker/defender)", 0) == 0 &&
                  line.find("raid of 14 Oct 1943") != std::string::npos;
    EXPECT_TRUE(beside) << "printed beside its own raid's figures\n" << r.output;
    fs::remove_all(dir);
}

// From May 1941 the Luftwaffe's bombers over Britain flew by night (the
// Blitz); by day the fighters and fighter-bombers came over.
TEST(PeriodTotals, TheSpringOf1941IsTheNightBlitz) {
    const fs::path dir = MakeRunFolder("period-1941");
    const RunResult r = RunAutoplay(dir, "Campaign41-full");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    int lost = 0, day = 0, night = 0;
    ASSERT_TRUE(TotalsPair(r, "  day bombers lost", &lost, &day)) << r.output;
    ASSERT_TRUE(TotalsPair(r, "  night bombers lost", &lost, &night)) << r.output;
    EXPECT_GE(night, day) << r.output;
    EXPECT_GE(night, 900) << "about 30 bombers a night over the month\n" << r.output;
    fs::remove_all(dir);
}

} // namespace
