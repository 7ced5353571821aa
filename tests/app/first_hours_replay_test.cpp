// Rows of the first hours' faults: what the replay leaves behind.
#include "tests/app/first_hours_faults.h"

namespace first_hours {
namespace {

using gamerun::ScriptMs;

// The map area of the planning and briefing screens.
constexpr int32_t kMapLeft = 0, kMapTop = 66, kMapRight = 724, kMapBottom = 640;

// The day played to its briefing; the briefing's map; the replay played and
// left; the briefing's map again; the game quit to the start-up menu and a
// new one begun: its map as at the run's start.
uint32_t gBriefing, gAfterReplay, gFirstPlanning, gNewPlanning;
std::string ReplayThenNewGame() {
    gFirstPlanning = ScriptMs(gamerun::kNewLuftWeek) - 100;
    std::string play = gamerun::PlayedLuftDay() + "move 600 700\nwait 2000\n";
    gBriefing = ScriptMs(play);
    play += "click 650 22\nwait 3000\nchar s\n" + gamerun::ClockRuns(24, 700) +
            "char e\nwait 6000\nchar ESC\nwait 3000\nmove 600 700\nwait 2000\n";
    gAfterReplay = ScriptMs(play);
    play += "char q\nwait 1000\nchar y\nwait 5000\n" + std::string(gamerun::kNewLuftWeek) + "wait 1000\n";
    gNewPlanning = ScriptMs(play);
    return play + "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
}

void TheLiveMapKeepsNoReplayBox(const RunResult& run) {
    const gamerun::Frame briefing = run.FrameAt(gBriefing), after = run.FrameAt(gAfterReplay);
    ASSERT_GT(briefing.width, 0);
    ASSERT_GT(after.width, 0);
    EXPECT_LT(gamerun::ChangedPixels(briefing, after, kMapLeft, kMapTop, kMapRight, kMapBottom), 20)
        << "the briefing's map after the replay is the map before it";
    const gamerun::Frame first = run.FrameAt(gFirstPlanning), fresh = run.FrameAt(gNewPlanning);
    EXPECT_LT(gamerun::ChangedPixels(first, fresh, kMapLeft, kMapTop, kMapRight, kMapBottom), 20)
        << "a new game's map holds nothing of the last game's replay";
}

INSTANTIATE_TEST_SUITE_P(Replay, FirstHoursFaults,
                         ::testing::Values(FaultRun{"replay leaves no box", ReplayThenNewGame,
                                                    TheLiveMapKeepsNoReplayBox}),
                         RunName);

} // namespace
} // namespace first_hours
