// The phases of the turn loop, its day advance and autosaves, and how quit,
// load and victory end it.
#include <gtest/gtest.h>

#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"

#include <filesystem>
#include <vector>

#include "game/save/save_block_table.h"
#include "game/save/save_game.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "platform/platform.h"
#include "tests/game/data/record_fixture.h"
#include "ui/info/end_game.h"

namespace fs = std::filesystem;

namespace {

// Runs GameLoop without a player and checks the order of phases it went through, the day and the
// saves it left behind. RecordPhase, installed as the loop's phase hook, logs each phase here and
// then calls the test's own gOnPhase, which can ask for a quit or a load in mid-run. A full day
// reads 0, 1, 4, 2, 3: attacker planning, action, end of day, defender planning, briefing. SetUp
// prepares a one-day campaign, and tests lengthen it through gLastDay.
std::vector<uint16_t> gSeen;
void (*gOnPhase)(uint16_t phase);

void RecordPhase(uint16_t phase) {
    if (phase != kLoopEntry) gSeen.push_back(phase);
    // The action screen opens halted: the player starts the clock.
    if (phase == PHASE_ACTION) gPaused = 0;
    // Comes last, so the phase is already logged when a test asks to leave during it.
    if (gOnPhase) gOnPhase(phase);
}

class TurnLoopTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        base = fs::path(KSV_BINARY_DIR) / "test-tmp" / "turnloop" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run may have left, as a stale save would make Saved answer
        // true.
        fs::remove_all(base);
        fs::create_directories(base / "dat" / "save");
        setenv("KSV_CONFIG", (base / "settings.conf").c_str(), 1);
        PlatReloadSettings();
        SetDataFolders(base.c_str(), (base / "alt").c_str());
        SaveBlockTable[FindSaveBlock(22)].data = gPilot;
        SaveBlockTable[FindSaveBlock(23)].data = gPlane;
        gSeen.clear();
        gOnPhase = nullptr;
        gPhaseHook = RecordPhase;
        // The action screen's map view counts as set up: these runs load no map art.
        gMapViewZoom = int32_t(gZoomLevel);
        gQuitGame = gLoadRequest = 0;
        gEndGameResult = -1;
        // A game that ended in an earlier test leaves the end-game review on.
        gEndGameReview = 0;
        gControlMode = 3;
        gContinuousPlay = 1;
        gYear = 40;
        gMonth = 8;
        gDayOfMonth = 12;
        gClock = 270;
        gHour = 4;
        gMinute = 30;
        gDay = 1;
        gLastDay = 1;
        gPhase = PHASE_ATTACKER_PLANNING;
    }
    void TearDown() override {
        // Unhooks the recorder first, so that loops run by other tests do not write to this log.
        gPhaseHook = nullptr;
        SetDataFolders(nullptr, nullptr);
        fs::remove_all(base);
    }
    // Accepts a save in the VEL folder or directly in the save folder; slot 39 is looked up as
    // save039.vel.
    bool Saved(int32_t slot) const {
        char name[32];
        std::snprintf(name, sizeof name, "save%03d.vel", slot);
        return fs::exists(base / "dat" / "save" / "VEL" / name) || fs::exists(base / "dat" / "save" / name);
    }
    fs::path base;
};

using Phases = std::vector<uint16_t>;

TEST_F(TurnLoopTest, QuitRequestOnEntryChangesNothing) {
    gQuitGame = 1;
    gPaused = 0;
    GameLoop();
    EXPECT_TRUE(gSeen.empty());
    EXPECT_EQ(gPaused, 0);
    EXPECT_EQ(gPhase, PHASE_ATTACKER_PLANNING);
}

// Phase 4 is passed through, but its work is skipped on the last day: the operations stay at 0
// instead of being refilled to 100.
TEST_F(TurnLoopTest, OneDayCampaignEndsInDefenderPlanningWithoutAnEndOfDay) {
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1, 4, 2, 3}));
    EXPECT_EQ(gOperationsLeft[0], 0) << "the end-of-day list did not run";
    EXPECT_EQ(gDay, 1);
    EXPECT_NE(gEndGameResult, -1);
    EXPECT_FALSE(Saved(0)) << "no day advance on the last day";
}

// The log splits into 2, 3 for the rest of day 3, then two full rounds for days 4 and 5.
TEST_F(TurnLoopTest, GameLoadedAtDefenderPlanningRunsTheRestOfItsDayThenWholeDays) {
    gDay = 3;
    gLastDay = 5;
    gPhase = PHASE_DEFENDER_PLANNING;
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{2, 3, 0, 1, 4, 2, 3, 0, 1, 4, 2, 3}));
    EXPECT_EQ(gDay, 5);
    EXPECT_EQ(gOperationsLeft[0], 100) << "the end of day ran on day 4";
    EXPECT_TRUE(Saved(0));
}

// August 31 turns into September 1 on the only day advance, which fills slot 39 besides the usual
// slot 0.
TEST_F(TurnLoopTest, FirstOfTheMonthKeepsASaveOfItsOwn) {
    gDayOfMonth = 31;
    gLastDay = 2;
    GameLoop();
    EXPECT_EQ(gMonth, 9);
    EXPECT_EQ(gDayOfMonth, 1);
    EXPECT_TRUE(Saved(0));
    EXPECT_TRUE(Saved(39));
    EXPECT_FALSE(Saved(38));
}

// The loop has already moved gPhase on to the end of day when it leaves, but that phase is neither
// logged nor run.
TEST_F(TurnLoopTest, QuitDuringTheActionSkipsTheEndOfDay) {
    gLastDay = 5;
    gOnPhase = [](uint16_t phase) {
        if (phase == PHASE_ACTION) gQuitGame = 1;
    };
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1}));
    EXPECT_EQ(gPhase, PHASE_END_OF_DAY);
    EXPECT_EQ(gOperationsLeft[0], 0);
}

// Unlike a quit during the action, a load request leaves gPhase where it was, and the request
// stays set after the loop returns.
TEST_F(TurnLoopTest, LoadRequestLeavesAtTheEndOfThePhase) {
    gLastDay = 5;
    gOnPhase = [](uint16_t phase) {
        if (phase == PHASE_DEFENDER_PLANNING) gLoadRequest = 1;
    };
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1, 4, 2}));
    EXPECT_EQ(gPhase, PHASE_DEFENDER_PLANNING);
    EXPECT_EQ(gLoadRequest, 1);
}

// The last day is decided in defender planning, so the pending quit takes effect only after the
// briefing has been entered.
TEST_F(TurnLoopTest, VictoryWithAQuitPendingLeavesInTheBriefing) {
    gOnPhase = [](uint16_t phase) {
        if (phase == PHASE_DEFENDER_PLANNING) gQuitGame = 1;
    };
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1, 4, 2, 3}));
    EXPECT_EQ(gPhase, PHASE_BRIEFING);
    EXPECT_NE(gEndGameResult, -1);
}

TEST_F(TurnLoopTest, LastDayLeftUndecidedStillEndsTheGame) {
    // A parameter block whose end check lets the game go on after the
    // end-of-game screen: the last day must not repeat.
    gScenarioFile[0] = 1;
    uint8_t* block = gScenarioFile + 8;
    // Thresholds of 1000 cannot be met by this world, so neither side wins on points. The log must
    // hold exactly two rounds, one for each day.
    const int32_t big = 1000;
    std::memcpy(block + SB_WIN_SCORE, &big, 4);
    std::memcpy(block + SB_WIN_SCORE_SHORT, &big, 4);
    std::memcpy(block + SB_LOSS_RATIO_LIMIT, &big, 4);
    gLastDay = 2;
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1, 4, 2, 3, 0, 1, 4, 2, 3}));
    EXPECT_EQ(gDay, 2);
}

// 9 is none of the phase codes 0 to 4, so the loop begins at attacker planning and plays the whole
// day.
TEST_F(TurnLoopTest, PhaseCodeFromADamagedSaveStartsTheDayAfresh) {
    gPhase = 9;
    GameLoop();
    EXPECT_EQ(gSeen, (Phases{0, 1, 4, 2, 3}));
}

} // namespace
