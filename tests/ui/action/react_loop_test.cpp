// The action screen's loop and control panel: the clock speed and message
// level cycles, the halt button, a save request that keeps the day going,
// and the click modes of the defender's picks.
#include <gtest/gtest.h>

#include "game/sim/air/action_minute.h"
#include "game/data/map_geometry.h"
#include "game/sim/air/movement_pass.h"
#include "game/data/groups.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/action/action_screen.h"
#include "ui/kit/map_pick.h"
#include "ui/action/react_loop.h"
#include "ui/kit/sound_effects.h"
#include "game/screen_state/map_picking.h"
#include "ui/map/strat_map.h"

namespace {

class ReactTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gTimeStep = 1;
        gTimeStepSetting = 1;
        gSaveRequest = gLoadRequest = gQuitGame = 0;
        gPaused = 1;
        gReactClickMode = CLICK_NONE;
        gCommandLoopActive = 0;
        // The day's action is over at the first tick.
        gClock = 2160;
    }
};

TEST_F(ReactTest, ClockSpeedAndMessageLevelCycle) {
    std::vector<int32_t> speeds;
    for (int i = 0; i < 4; i++) {
        OnGameSpeed(22);
        speeds.push_back(gTimeStepSetting);
    }
    EXPECT_EQ(speeds, (std::vector<int32_t>{2, 4, 1, 2}));
    gPrefs.word[3] = 3;
    OnMessageLevel(21);
    EXPECT_EQ(gPrefs.word[3], 0);
    EXPECT_EQ(gPrefs.word[2], 0);
    OnMessageLevel(21);
    EXPECT_EQ(gPrefs.word[3], 1);
    EXPECT_EQ(gPrefs.word[2], 120);
    // Each change is the side's preference at once.
    EXPECT_EQ(gSidePrefs[1].word[3], 1);
}

TEST_F(ReactTest, AStartedDayRunsToItsEndAndTheScreenLetsGoOfTheLiveMap) {
    // START once the screen is built: the character alone, and the whole key
    // as a window delivers it (the key code of 'S', the character, the release).
    for (bool wholeKey : {false, true}) {
        gPaused = 1;
        gClock = 2160;
        const uint32_t ticks = gTickCount;
        if (wholeKey) Queue(PLAT_EV_KEY_DOWN, 0, 0, 'S', 100);
        Queue(PLAT_EV_CHAR, 0, 0, 's', 100);
        if (wholeKey) Queue(PLAT_EV_KEY_UP, 0, 0, 'S', 180);
        ReactMenu();
        EXPECT_GT(gTickCount, ticks) << wholeKey;
        EXPECT_EQ(gLiveMapUpdate, 0u) << wholeKey;
        EXPECT_EQ(gMenuMode, 0u) << wholeKey;
    }
}

TEST_F(ReactTest, AClickOnTheOverviewMapHeldDownKeepsTheClockRunning) {
    ASSERT_TRUE(CreateDragLayer(0x0000E0));
    gDragEnabled = 1;
    const StratMap saved = gStratMap;
    gStratMap.screenX = 900;
    gStratMap.screenY = 640;
    gStratMap.picture = EngRect{0, 0, 124, 124};
    gStratMap.x1 = gStratMap.y1 = 0;
    gStratMap.x2 = gStratMap.y2 = 4000;
    // Ten ticks of 200 ms to the end of the day.
    gPaused = 0;
    gClock = 2150;
    const uint32_t start = GetTickMs();
    // The overview map takes the press; the release comes much later.
    Queue(PLAT_EV_MOUSE_MOVE, 950, 700, 0, 100);
    Queue(PLAT_EV_LBUTTON_DOWN, 950, 700, 0, 100);
    Queue(PLAT_EV_LBUTTON_UP, 950, 700, 0, 5000);
    ReactMenu();
    gDragEnabled = 0;
    gStratMap = saved;
    EXPECT_LT(GetTickMs() - start, 5000u) << "the held button stopped the clock";
    FlushMessages();
    gLeftHeld = 0;
}

TEST_F(ReactTest, ASaveRequestHaltsTheDayWhichGoesOnAfterStart) {
    gPaused = 0;
    gSaveRequest = 1;
    const uint32_t ticks = gTickCount;
    // The saved-games screen opens at once and is left unsaved.
    MakeButtonArt(115000, 1024, 768, {0x202020});
    Queue(PLAT_EV_CHAR, 0, 0, 27, 200);
    Queue(PLAT_EV_CHAR, 0, 0, 's', 500);
    ReactMenu();
    EXPECT_EQ(gSaveRequest, 0);
    EXPECT_EQ(gLoadRequest, 0);
    // The save halted the clock; the day went on to its end after START.
    EXPECT_GT(gTickCount, ticks);
}

TEST_F(ReactTest, ASaveAskedForAsTheGameQuitsIsStillTaken) {
    gSaveRequest = 1;
    gQuitGame = 1;
    MakeButtonArt(115000, 1024, 768, {0x202020});
    Queue(PLAT_EV_CHAR, 0, 0, 27, 200);
    ReactMenu();
    EXPECT_EQ(gSaveRequest, 0);
    gQuitGame = 0;
}

TEST_F(ReactTest, ComputerDefenderGamesShowTheAttackersView) {
    struct Case {
        uint16_t mode;
        int16_t side;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{3, 1}}) {
        gControlMode = c.mode;
        gQuitGame = 1;
        ReactMenu();
        EXPECT_EQ(gCurrentSide, c.side) << c.mode;
    }
    gQuitGame = 0;
}

TEST_F(ReactTest, MovePatrolSelectsOnlyDefenderPatrolsAndMovesThemOneAfterAnother) {
    gFlightPos[5] = FlightPos{300, 300, 0, 0, 0};   // a raid lead flight
    gFlightPos[230] = FlightPos{300, 300, 0, 0, 0}; // an attacker flight in a patrol slot
    gFlightPos[240] = FlightPos{300, 300, 1, 0, 0}; // a defender patrol
    gFlightCount = 241;
    gReactClickMode = CLICK_SELECT_PATROL;
    for (int32_t f : {5, 230}) {
        HandleReactPick(MapPickRecord{300, 300, 0, 0, f, -1}, false, false);
        EXPECT_EQ(gReactClickMode, CLICK_SELECT_PATROL) << f;
        EXPECT_EQ(gPickMapPoint, 0) << f;
    }
    HandleReactPick(MapPickRecord{300, 300, 0, 0, 240, -1}, false, false);
    EXPECT_EQ(gReactClickMode, CLICK_MOVE_PATROL);
    EXPECT_EQ(gSelectedPatrol, 240);
    // A defender airfield 20 away makes the new patrol point the defender's airspace.
    const int32_t x = 350, y = 320;
    PlacePlace(60, x, y + 20, 1, LOC_PRIMARY_AIRFIELD);
    RebuildLocationIndex();
    ASSERT_FALSE(IsAttackerAirspaceOrOffMap(x, y));
    HandleReactPick(MapPickRecord{x, y, 0, 0, -1, -1}, false, false);
    EXPECT_EQ(gFlight[240].patrolX, x);
    EXPECT_EQ(gFlight[240].patrolY, y);
    EXPECT_EQ(gReactClickMode, CLICK_SELECT_PATROL);
    EXPECT_EQ(gSelectedPatrol, -1);
}

TEST_F(ReactTest, ARecallBoxSendsHomeTheDefendersInItOnly) {
    gFlightPos[7] = FlightPos{300, 300, 0, 0, 0};
    gFlightPos[250] = FlightPos{301, 300, 1, 0, 0};
    gFlightPos[251] = FlightPos{302, 300, 1, 0, 0};
    gFlightCount = 252;
    gPickFlights[0] = 7;
    gPickFlights[1] = 250;
    gPickFlights[2] = 251;
    gPickFlightCount = 3;
    for (int32_t f : {7, 250, 251})
        gFlight[f].group = 3;
    gReactClickMode = CLICK_RECALL;
    HandleReactPick(MapPickRecord{-1, -1, 0, 0, -1, -1}, true, true);
    EXPECT_EQ(gFlight[250].missionType, 12);
    EXPECT_EQ(gFlight[251].missionType, 12);
    EXPECT_NE(gFlight[7].missionType, 12);
}

} // namespace

namespace {

TEST_F(ReactTest, RecallAllAsksAndOnYesSendsEveryDefenderHome) {
    gPrefs.word[36] = 1;
    PlacePlace(11, 200, 200, 1, 1);
    gGroup[1].base = 11;
    gGroup[1].side = 1;
    for (auto [key, home] : {std::pair{'n', false}, {'y', true}}) {
        PlaceFlight(300, 400, 100, 1);
        gFlight[300].group = 1;
        gFlight[300].planeType = 1;
        gFlight[300].planeCount = 2;
        gFlight[300].missionType = MISSION_PATROL;
        Queue(PLAT_EV_CHAR, 0, 0, key, 50);
        OnRecallAll(888);
        EXPECT_EQ(gFlight[300].missionType, home ? MISSION_RETURNING : MISSION_PATROL) << key;
    }
}

} // namespace
