// The first hours' faults of figures that disagree between screens, read
// from their frames.
#include "tests/app/first_hours_faults.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <string>
#include <vector>

namespace first_hours {
namespace {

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

// Campaign 43 as the Axis: in the doctrine screen Luft.Reich and Luftflotte
// 3 handed to the computer, the first day played out at clock speed 4 with
// no messages; in the defender menu after it "Action Reports": the day's
// raids a row each (14 apart from 561), the raid's number at 40 right-aligned
// in three places ("%-3d") and the mission word at 60.
std::string DefenderReportsShown() {
    return "wait 3000\nchar k\nwait 500\nclick 560 701\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
           "wait 8000\nclick 60 56\nwait 3000\nclick 67 93\nwait 1000\nclick 418 107\nwait 1000\n"
           "click 67 93\nwait 1000\nchar ESC\nwait 2000\nchar e\nwait 1000\nchar y\nwait 6000\n"
           "click 500 24\nwait 1000\nclick 500 24\nwait 1000\nclick 500 8\nwait 1000\nclick 500 8\n"
           "wait 1000\nchar s\n" +
           gamerun::ClockRuns(150) + "wait 2000\nclick 360 40\nwait 3000\n";
}
std::string DefenderReportsScript() {
    return DefenderReportsShown() + "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
}

int32_t LitPixels(const gamerun::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r > 150 && c.g > 150 && c.b > 150;
        }
    return n;
}

// Every row with a mission word shows its raid's number before it: the
// number's padding did not crowd the figure out, nor cut 10 to "1.".
void RaidNumbersStandBesideTheirMissions(const RunResult& run) {
    const gamerun::Frame f = run.FrameAt(gamerun::ScriptMs(DefenderReportsShown()) - 100);
    int32_t missions = 0, twoDigits = 0;
    for (int32_t slot = 1; slot <= 13; slot++) {
        const int32_t top = 561 + 14 * (slot - 1);
        if (LitPixels(f, 60, top, 100, top + 12) < 20) continue;
        missions++;
        EXPECT_GT(LitPixels(f, 40, top, 58, top + 12), 8) << "no number for raid " << slot;
        // The second figure of 10 and above, where a cut left a full stop.
        if (slot >= 10) twoDigits += LitPixels(f, 50, top, 58, top + 12) > 8;
    }
    EXPECT_GT(missions, 5) << "the day's raids";
    EXPECT_GT(twoDigits, 0) << "raids 10 and above";
}

INSTANTIATE_TEST_SUITE_P(Counts, FirstHoursFaults,
                         ::testing::Values(FaultRun{"one time over target", B24RaidPlanned,
                                                    OneTimeOverTarget},
                                           FaultRun{"raid numbers beside missions", DefenderReportsScript,
                                                    RaidNumbersStandBesideTheirMissions}),
                         RunName);

} // namespace
} // namespace first_hours
