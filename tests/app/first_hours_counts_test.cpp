// The first hours' faults of figures that disagree between screens: the
// losses list and the action reports, read from their frames, against what
// the saved tables hold (as the campaign runner reads them back).
#include "tests/app/first_hours_faults.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

namespace first_hours {
namespace {

using gamerun::TextPixels;

// The RAF in the week's campaign: the set-up ends, the clock runs fast and
// the first day is played out by the computer's raids (its defender menu
// stands by 265000). 270000 'l' the losses list (until 273000), 275000 'r'
// the action reports (until 278000), then a save into slot 1 and the end.
constexpr uint32_t kLossesShown = 272900, kReportsShown = 277900;
std::string RafFirstDay() {
    return "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
           "wait 5000\nchar e\nwait 1000\nchar y\nwait 5000\nclick 500 24\nwait 1000\nclick 500 24\n"
           "wait 1000\nchar s\nwait 252000\nchar l\nwait 3000\nchar ESC\nwait 2000\nchar r\nwait 3000\n"
           "char ESC\nwait 2000\n" +
           gamerun::SaveIntoSlot(1) + "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
}

std::string SavedDay(const RunResult& run) {
    const fs::path save = run.dir / "dat/save/VEL/save001.vel";
    EXPECT_TRUE(fs::exists(save)) << run.output;
    return gamerun::ReadSave(run.dir, save);
}

// The types listed for a side on "loaded type losses SIDE t:campaign:today ...".
std::vector<int> LostTypes(const std::string& read, const char* side) {
    std::vector<int> types;
    std::istringstream in(gamerun::LineStarting(read, std::string("loaded type losses ") + side));
    std::string word;
    in >> word >> word >> word >> word;
    while (in >> word) types.push_back(std::atoi(word.c_str()));
    return types;
}

// Rows of text in a column of the losses list: its pane's rows are 12
// pixels apart from y 90.
int RowsWithText(const gamerun::Frame& f, int32_t left, int32_t right) {
    int rows = 0;
    for (int32_t y = 90; y + 12 <= 640; y += 12)
        rows += TextPixels(f, left, y, right, y + 12) > 15;
    return rows;
}

// Each side's types stand in its own column, above its own captions:
// the RAF's on the left, the Luftwaffe's (the Bf 109E-4 among them) on the
// right, however many types each side lost.
void EachSidesTypesInItsColumn(const RunResult& run) {
    const std::string read = SavedDay(run);
    const std::vector<int> defender = LostTypes(read, "defender"), attacker = LostTypes(read, "attacker");
    ASSERT_FALSE(attacker.empty()) << read;
    const gamerun::Frame list = run.FrameAt(kLossesShown);
    EXPECT_EQ(RowsWithText(list, 45, 280), int(defender.size())) << "the RAF's column\n" << read;
    EXPECT_EQ(RowsWithText(list, 280, 520), int(attacker.size())) << "the Luftwaffe's column\n" << read;
    // The rows stand from the top of each column, one under the other.
    for (size_t k = 0; k < attacker.size(); k++)
        EXPECT_GT(TextPixels(list, 280, int32_t(90 + 12 * k), 520, int32_t(102 + 12 * k)), 15) << k;
}

// The light pixels of a report cell, as the offsets from its corner: two
// cells show the same figure exactly when these are the same.
std::vector<int32_t> CellInk(const gamerun::Frame& f, int32_t x, int32_t top) {
    std::vector<int32_t> ink;
    for (int32_t y = top; y < top + 14; y++)
        for (int32_t dx = -2; dx < 30; dx++) {
            const scripted::Rgb c = f.At(x + dx, y);
            if (c.r > 150 && c.g > 150 && c.b > 150) ink.push_back((y - top) * 64 + dx + 2);
        }
    return ink;
}

// The reports' "f/lost", "b/lost" and "i/lost" of each raid give the planes
// the raid lost and downed, as the losses list counts them: the raids'
// destroyed tallies, never the planes hit that came home.
void ReportsCountTheLosses(const RunResult& run) {
    const std::string read = SavedDay(run);
    const int raids = gamerun::ValueAfter(read, "loaded day   ", " raids ");
    ASSERT_GT(raids, 0) << read;
    // Each row's three figures, as the save's tallies give them.
    std::vector<int> figures;
    int attackerLost = 0;
    for (int r = 1; r <= raids; r++) {
        int d[3] = {0, 0, 0};
        const std::string line = gamerun::LineStarting(read, "loaded raid tally " + std::to_string(r) + " ");
        if (!line.empty()) {
            ASSERT_EQ(std::sscanf(line.c_str(), "loaded raid tally %*d destroyed %d/%d/%d", &d[0], &d[1], &d[2]),
                      3)
                << line;
        }
        figures.insert(figures.end(), {d[0], d[1], d[2]});
        attackerLost += d[0] + d[1];
    }
    EXPECT_EQ(attackerLost, gamerun::ReadDayLine(read).losses[0])
        << "the attacker's losses all fall on a raid\n" << read;
    ASSERT_GT(attackerLost, 0) << read;
    const gamerun::Frame reports = run.FrameAt(kReportsShown);
    std::vector<std::vector<int32_t>> cells;
    const int shown = raids < 13 ? raids : 13;
    for (int r = 1; r <= shown; r++)
        for (const int32_t x : {180, 215, 250})
            cells.push_back(CellInk(reports, x, 560 + 14 * (r - 1)));
    for (size_t a = 0; a < cells.size(); a++) {
        EXPECT_FALSE(cells[a].empty()) << "raid " << a / 3 + 1 << " column " << a % 3;
        for (size_t b = a + 1; b < cells.size(); b++)
            EXPECT_EQ(cells[a] == cells[b], figures[a] == figures[b])
                << "raid " << a / 3 + 1 << " column " << a % 3 << " (" << figures[a] << ") against raid "
                << b / 3 + 1 << " column " << b % 3 << " (" << figures[b] << ")\n"
                << read;
    }
}

// Campaign 43 as the Allies: 'b', List Targets, the synthetic-fuel row,
// Gelsenberg's "target"; Pick Lead Unit and its fourth row (the 93rd BG's
// B-24s), Done (the mission panel, 30500 to 33500); Done; CTRL-R Review
// Missions (36500 to 39500), then the end.
constexpr uint32_t kPanelShown = 33400, kMissionListShown = 39400;
std::string B24RaidPlanned() {
    return "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
           "wait 8000\nclick 934 665\nwait 2000\nchar b\nwait 3000\nclick 464 8\nwait 3000\nclick 46 663\n"
           "wait 3000\nclick 568 637\nwait 3000\nclick 450 20\nwait 2000\nclick 36 609\nwait 1500\n"
           "char ESC\nwait 3000\nchar ESC\nwait 3000\nchar CTRL+R\nwait 3000\nchar ESC\nwait 2000\n"
           "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
}

// The light pixels of a rectangle, from the corner of their own bounds:
// the same text drawn anywhere in the same face gives the same set.
std::vector<int32_t> TextShape(const gamerun::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    std::vector<std::pair<int32_t, int32_t>> lit;
    int32_t x0 = right, y0 = bottom;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            if (c.r > 150 && c.g > 150 && c.b > 150) {
                lit.push_back({x, y});
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
            }
        }
    std::vector<int32_t> shape;
    for (const auto& [x, y] : lit)
        shape.push_back((y - y0) * 256 + x - x0);
    return shape;
}

// The mission panel's "Over Target" and Review Missions' TOT are one time
// for one raid, whatever the lead unit's type.
void OneTimeOverTarget(const RunResult& run) {
    const std::vector<int32_t> panel = TextShape(run.FrameAt(kPanelShown), 748, 724, 792, 736),
                               listed = TextShape(run.FrameAt(kMissionListShown), 428, 561, 472, 574);
    EXPECT_GT(panel.size(), 40u) << "the panel's time";
    EXPECT_GT(listed.size(), 40u) << "the list's time";
    EXPECT_EQ(panel, listed) << "the same time in both";
}

// Campaign 43 as the Allies: Campaign Summary (13000 to 16000), then the end.
constexpr uint32_t kSummaryShown = 15900;
std::string CampaignSummary43() {
    return "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
           "wait 8000\nclick 660 40\nwait 3000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 5000\n"
           "char q\n";
}

// Industry Damage and Terror count whole steps of the strategic and the
// terror bombing points (500 and 10000 a step), so a term stays 0 while its
// points rise: the summary says so beside each term.
void ScoreTermsSayTheirStep(const RunResult& run) {
    const gamerun::Frame summary = run.FrameAt(kSummaryShown);
    EXPECT_GT(TextPixels(summary, 50, 145, 180, 190), 400) << "the score summary";
    EXPECT_GT(TextPixels(summary, 300, 169, 560, 179), 250) << "Industry Damage: 1 per 500 points";
    EXPECT_GT(TextPixels(summary, 300, 180, 560, 190), 250) << "Terror: 1 per 10000 points";
}

INSTANTIATE_TEST_SUITE_P(Counts, FirstHoursFaults,
                         ::testing::Values(FaultRun{"losses by side", RafFirstDay, EachSidesTypesInItsColumn},
                                           FaultRun{"reports count losses", RafFirstDay,
                                                    ReportsCountTheLosses},
                                           FaultRun{"one time over target", B24RaidPlanned, OneTimeOverTarget},
                                           FaultRun{"score terms say their step", CampaignSummary43,
                                                    ScoreTermsSayTheirStep}),
                         RunName);

} // namespace
} // namespace first_hours
