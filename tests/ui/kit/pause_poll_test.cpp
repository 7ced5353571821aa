// Pauses and the keep-alive poll: on the live map a pause ends when the game
// is halted or a key is pressed, the poll runs at most every 125 ms, and a
// suspend with no live map below it is no live map.
#include <gtest/gtest.h>

#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/sound_effects.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_overlays.h"
#include "ui/map/strat_map.h"

namespace {

class PausePollTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gLiveMapUpdate = 0;
        gPaused = 0;
        gNextPollTime = 0;
    }
    void TearDown() override {
        gLiveMapUpdate = 0;
        gPaused = 1;
        ScreenTest::TearDown();
    }
    // Virtual milliseconds PauseFor(ms) took.
    static uint32_t Timed(int32_t ms) {
        const uint32_t start = GetTickMs();
        PauseFor(ms);
        return GetTickMs() - start;
    }
};

TEST_F(PausePollTest, APauseEndsOnItsClockOnAHaltOfTheLiveMapOrOnAKey) {
    struct Case {
        const char* what;
        uint32_t live;
        uint8_t paused;
        uint32_t keyAt; // 0: no key
        uint32_t atLeast, below;
    };
    for (const Case& c : {
             Case{"no live map", 0, 0, 0, 500, 560},
             Case{"no live map, halted", 0, 1, 0, 500, 560},
             Case{"live map running", 1, 0, 0, 500, 560},
             Case{"live map halted", 1, 1, 0, 0, 5},
             Case{"a key on the live map", 1, 0, 200, 200, 260},
             Case{"a key with no live map", 0, 0, 200, 200, 260},
         }) {
        gLiveMapUpdate = c.live;
        gPaused = c.paused;
        gKeyCode = 0;
        if (c.keyAt) Queue(PLAT_EV_CHAR, 0, 0, 'k', c.keyAt);
        const uint32_t took = Timed(500);
        EXPECT_GE(took, c.atLeast) << c.what;
        EXPECT_LT(took, c.below) << c.what;
        FlushMessages();
    }
}

// Inactive, a pause sleeps in long steps: it still ends on its clock, and
// once the window comes back a key ends it as promptly as ever.
TEST_F(PausePollTest, InactiveAPauseKeepsItsClockAndSeesTheWindowComeBack) {
    struct Case {
        const char* what;
        uint32_t live;
        uint32_t activeAt, keyAt; // 0: none
        uint32_t atLeast, below;
    };
    for (const Case& c : {
             Case{"live map, left inactive", 1, 0, 0, 3000, 3005},
             Case{"no live map, left inactive", 0, 0, 0, 3000, 3005},
             Case{"live map, back at 1500, a key at 2300", 1, 1500, 2300, 2300, 2430},
             Case{"no live map, back at 1500, a key at 2300", 0, 1500, 2300, 2300, 2330},
         }) {
        EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 0, 0);
        gLiveMapUpdate = c.live;
        gKeyCode = 0;
        if (c.activeAt) Queue(PLAT_EV_ACTIVATE, 0, 0, 1, c.activeAt);
        if (c.keyAt) Queue(PLAT_EV_CHAR, 0, 0, 'k', c.keyAt);
        const uint32_t took = Timed(3000);
        EXPECT_GE(took, c.atLeast) << c.what;
        EXPECT_LT(took, c.below) << c.what;
        EngineWindowProc(gMainWindow, ENG_MSG_ACTIVATEAPP, 1, 0);
        FlushMessages();
    }
}

TEST_F(PausePollTest, ASuspendWithNoLiveMapBelowItIsNoLiveMap) {
    SuspendMapUpdate(); // the counter wraps below 0
    gPaused = 1;
    EXPECT_FALSE(LiveMapRuns());
    EXPECT_GE(Timed(300), 300u);
    ResumeMapUpdate();
    EXPECT_EQ(gLiveMapUpdate, 0u);
    // Around a screen over the live map the halt no longer ends pauses.
    gLiveMapUpdate = 1;
    SuspendMapUpdate();
    EXPECT_GE(Timed(300), 300u);
    ResumeMapUpdate();
    EXPECT_LT(Timed(300), 5u);
}

TEST_F(PausePollTest, ThePollRunsAtMostEvery125MsAndTakesTheControlChosen) {
    AddButtonKey(40, 100, 100, 101000, 'g');
    Queue(PLAT_EV_CHAR, 0, 0, 'g', 0);
    EXPECT_EQ(PollInputTick(), 40);
    EXPECT_EQ(gLastPollId, 40);
    // Within 125 ms nothing is polled: the key stays queued.
    Queue(PLAT_EV_CHAR, 0, 0, 'g', 0);
    SleepMs(100);
    EXPECT_EQ(PollInputTick(), 0);
    EXPECT_EQ(gLastPollId, 40);
    SleepMs(30);
    EXPECT_EQ(PollInputTick(), 40);
}

// A choice made during a pause runs nothing there: its callback would run in
// the middle of the step that paused (a question box opened inside a
// movement pass). It waits for the screen's own next poll, pressed once; a
// key ends the pause, a click does not. Between a step's passes, out of any
// pause, the keep-alive poll runs the callback at once.
TEST_F(PausePollTest, AChoiceMadeDuringAPauseRunsOnlyAtTheScreensNextPoll) {
    enum Wait { kPause, kMessage, kKeepAlive };
    struct Case {
        const char* what;
        Wait wait;
        uint32_t live;
        bool byKey;
        uint32_t atLeast, below; // the wait's virtual milliseconds
    };
    static int presses;
    constexpr auto kOnPress = [](int32_t) { presses++; };
    for (const Case& c : {
             Case{"a click in a pause on the live map", kPause, 1, false, 500, 560},
             Case{"a key in a pause on the live map", kPause, 1, true, 200, 330},
             Case{"a click in a pause with no live map", kPause, 0, false, 500, 560},
             Case{"a key in a pause with no live map", kPause, 0, true, 200, 260},
             Case{"a click in a level-0 message's pause", kMessage, 1, false, 500, 800},
             Case{"a key in a level-0 message's pause", kMessage, 0, true, 200, 330},
             Case{"a click between the passes", kKeepAlive, 1, false, 210, 400},
         }) {
        ResetButtons(-500, 330, -1, "");
        AddButtonCallbackKey(41, 300, 300, 101000, kOnPress, 'g');
        presses = 0;
        gLiveMapUpdate = c.live;
        gNextPollTime = 0;
        gPrefs.word[PREF_MESSAGE_PAUSE] = 50;
        if (c.byKey) {
            Queue(PLAT_EV_CHAR, 0, 0, 'g', 200);
        } else {
            Queue(PLAT_EV_MOUSE_MOVE, 305, 305, 0, 200);
            Queue(PLAT_EV_LBUTTON_DOWN, 305, 305, 0, 201);
            Queue(PLAT_EV_LBUTTON_UP, 305, 305, 0, 202);
        }
        const uint32_t start = GetTickMs();
        if (c.wait == kPause) {
            PauseFor(500);
        } else if (c.wait == kMessage) {
            ShowMessageIfLevel(0, "%s", "the message");
        } else {
            SleepMs(210);
            PollInputTick();
        }
        const uint32_t took = GetTickMs() - start;
        EXPECT_GE(took, c.atLeast) << c.what;
        EXPECT_LT(took, c.below) << c.what;
        if (c.wait == kKeepAlive) {
            EXPECT_EQ(presses, 1) << c.what << ": the poll pressed it";
            EXPECT_EQ(GetInput(true, true, 1), -1) << c.what << ": nothing left for the screen";
        } else {
            EXPECT_EQ(presses, 0) << c.what << ": nothing ran inside the pause";
            EXPECT_EQ(GetInput(true, true, 1), ID_HANDLED) << c.what << ": the screen's poll presses it";
            EXPECT_EQ(presses, 1) << c.what;
            EXPECT_EQ(GetInput(true, true, 1), -1) << c.what << ": pressed once";
        }
        FlushMessages();
    }
}

// A click on the overview map while the live map runs is the poll's; any
// other click waits for the screen, which may pick a flight with it.
TEST_F(PausePollTest, OnlyTheLiveMapsOverviewMapTakesAClickInAPoll) {
    const StratMap kept = gStratMap;
    gStratMap.screenX = 880;
    gStratMap.screenY = 620;
    gStratMap.picture = {0, 0, 124, 124};
    struct Case {
        const char* what;
        uint32_t live;
        int32_t x, y;
        int32_t result;
        uint8_t clickLeft;
    };
    for (const Case& c : {
             Case{"no live map, on the overview map", 0, 940, 680, -1, 1},
             Case{"live map, on the overview map", 1, 940, 680, -999, 0},
             Case{"live map, on the map", 1, 400, 300, -1, 1},
         }) {
        gLiveMapUpdate = c.live;
        gNextPollTime = 0;
        Click(c.x, c.y);
        SleepMs(1);
        EXPECT_EQ(PollInputTick(), c.result) << c.what;
        EXPECT_EQ(gLeftClick, c.clickLeft) << c.what;
        FlushMessages();
    }
    gStratMap = kept;
}

} // namespace
