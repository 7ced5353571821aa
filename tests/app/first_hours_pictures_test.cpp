// Rows of the first hours' faults: what the map strip's pictures show.
#include <algorithm>

#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

// The glyph of a 25 x 25 strip button whose top-left is (left, top): its
// light pixels (white, or yellow when lit) on the dark face.
std::vector<bool> Glyph(const gamerun::Frame& f, int32_t left, int32_t top) {
    std::vector<bool> ink(25 * 25);
    for (int32_t y = 2; y < 23; y++)
        for (int32_t x = 2; x < 23; x++) {
            const scripted::Rgb p = f.At(left + x, top + y);
            ink[size_t(y * 25 + x)] = p.r > 190 && p.g > 190;
        }
    return ink;
}

// The share of a glyph's ink that its mirror image (left to right, or top to
// bottom, about the middle of its ink) does not cover within a pixel.
double Asymmetry(const std::vector<bool>& ink, bool leftRight) {
    int32_t lo = 25, hi = -1;
    for (int32_t y = 0; y < 25; y++)
        for (int32_t x = 0; x < 25; x++)
            if (ink[size_t(y * 25 + x)]) {
                const int32_t v = leftRight ? x : y;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
    int32_t all = 0, unmatched = 0;
    for (int32_t y = 0; y < 25; y++)
        for (int32_t x = 0; x < 25; x++) {
            if (!ink[size_t(y * 25 + x)]) continue;
            all++;
            const int32_t mx = leftRight ? lo + hi - x : x, my = leftRight ? y : lo + hi - y;
            bool near = false;
            for (int32_t dy = -1; dy <= 1 && !near; dy++)
                for (int32_t dx = -1; dx <= 1 && !near; dx++) {
                    const int32_t qx = mx + dx, qy = my + dy;
                    near = qx >= 0 && qx < 25 && qy >= 0 && qy < 25 && ink[size_t(qy * 25 + qx)];
                }
            if (!near) unmatched++;
        }
    return all > 0 ? double(unmatched) / all : 1.0;
}

// The 1940 planning menu's strip (the raid planning and the briefing show
// the same pictures): Show Ports is an anchor, upright and the same both
// sides; the music toggle a note, a head low on one side and a flag high on
// the other (it showed the music note for the ports and the sun for music).
std::string PlanningStrip() {
    return std::string(gamerun::kNewLuftWeek) + "move 10 10\nwait 2000\nchar ESC\nwait 1000\nchar q\nwait 1000\n"
                                                "char y\nwait 3000\nchar q\n";
}

void PortsAndMusicShowWhatTheyDo(const RunResult& run) {
    const gamerun::Frame f = run.FrameAt(14500);
    ASSERT_GT(f.width, 0);
    constexpr int32_t kStripLeft = 725, kStripTop = 66, kPortsY = 175, kMusicY = 325;
    const std::vector<bool> ports = Glyph(f, kStripLeft, kStripTop + kPortsY),
                            music = Glyph(f, kStripLeft, kStripTop + kMusicY);
    EXPECT_GT(std::count(ports.begin(), ports.end(), true), 20) << "a picture on Show Ports";
    EXPECT_LT(Asymmetry(ports, true), 0.15) << "Show Ports: an anchor, the same both sides";
    EXPECT_GT(Asymmetry(ports, false), 0.3) << "an anchor is not the same upside down";
    EXPECT_GT(Asymmetry(music, true), 0.3) << "the music toggle: a note, not the sun";
    EXPECT_GT(Asymmetry(music, false), 0.3) << "the music toggle: a note, not the sun";
}

INSTANTIATE_TEST_SUITE_P(Pictures, FirstHoursFaults,
                         ::testing::Values(FaultRun{"strip pictures", PlanningStrip, PortsAndMusicShowWhatTheyDo}),
                         RunName);

} // namespace
} // namespace first_hours
