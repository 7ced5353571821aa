// The screens benchmark must keep measuring every screen: a screen that no
// longer opens on the bench's state, refuses Escape, or ignores its redraw
// request would leave the figures blind to it. One rebuild each, no timing.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tests/autoplay/run_fixture.h"

namespace {

using autoplay_fixture::MakeRunFolder;
using autoplay_fixture::RunAutoplay;

// A table row: the screen's name (words up to the game column), then game,
// zoom, open, rebuild median and worst, fresh-map worst, frame median and
// worst, the rebuilds and frames timed, and any remark.
struct TableRow {
    std::string screen, game, zoom;
    int rebuilds = 0, frames = 0;
    std::string remark;
};

bool ParseRow(const std::string& line, TableRow* row) {
    const size_t game =
        line.find(" 40/41 ") != std::string::npos ? line.find(" 40/41 ") : line.find(" 43/44 ");
    if (game == std::string::npos) return false;
    row->screen = line.substr(0, line.find_last_not_of(' ', game) + 1);
    std::istringstream in(line.substr(game));
    std::string open, median, worst, fresh, frame, frameWorst;
    in >> row->game >> row->zoom >> open >> median >> worst >> fresh >> frame >> frameWorst >>
        row->rebuilds >> row->frames;
    if (!in) return false;
    std::getline(in, row->remark);
    return true;
}

TEST(ScreensBench, TimesEveryScreenOfBothGamesAndEndsWithTheSlowest) {
    const fs::path dir = MakeRunFolder("screens", "bench");
    const auto run = RunAutoplay(dir, "1", fs::path(KSV_BINARY_DIR) / "ksv-bench-screens");
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::map<std::string, std::set<std::string>> zooms; // screen and game: the zooms timed
    int setups = 0;
    for (const std::string& line : run.lines) {
        if (line.rfind("Campaign", 0) == 0) {
            // The state the screens open on has the day's raids in the air.
            ++setups;
            EXPECT_NE(line.find("flights in the air"), std::string::npos) << line;
            EXPECT_EQ(line.find(" 0 flights"), std::string::npos) << line;
            continue;
        }
        TableRow row;
        if (!ParseRow(line, &row)) continue;
        SCOPED_TRACE(line);
        EXPECT_GE(row.rebuilds, 1);
        EXPECT_GE(row.frames, 1);
        EXPECT_EQ(row.remark.find("did not open"), std::string::npos);
        zooms[row.screen + " " + row.game].insert(row.zoom);
    }
    EXPECT_EQ(setups, 2);

    // A screen with a map is timed at the closest and the widest zoom, and
    // each screen in both games.
    for (const char* screen :
         {"mission list", "bombing raid planning", "intercept list", "attacker planning menu"})
        for (const char* game : {"40/41", "43/44"})
            EXPECT_EQ(zooms[std::string(screen) + " " + game], (std::set<std::string>{"0", "4"})) << screen;
    for (const char* screen : {"doctrine", "weapons database", "save and load", "end screen"})
        for (const char* game : {"40/41", "43/44"})
            EXPECT_EQ(zooms[std::string(screen) + " " + game], (std::set<std::string>{"-"})) << screen;
    EXPECT_EQ(zooms.count("rail flak 43/44"), 1u);

    int summaries = 0;
    for (const std::string& line : run.lines)
        summaries += line.rfind("slowest five by worst", 0) == 0;
    EXPECT_EQ(summaries, 3);
}

} // namespace
