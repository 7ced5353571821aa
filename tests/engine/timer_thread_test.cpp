#include <chrono>
#include <thread>

#include "draw_fixture.h"

using namespace drawtest;
using namespace std::chrono_literals;

namespace {

// Waits in real time (the main thread's own sleeps only move the virtual clock).
template <typename Pred> bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(100us);
    }
    return true;
}

bool RunsAdvance() {
    uint32_t before = gAnimationRuns.load();
    return WaitFor([&] { return gAnimationRuns.load() > before + 2; });
}

// Holds for a while in real time and reports whether the thread did any work.
bool StaysIdle(std::chrono::milliseconds span = 5ms) {
    uint32_t before = gAnimationRuns.load();
    std::this_thread::sleep_for(span);
    return gAnimationRuns.load() == before && gAnimationBusy.load() == 0;
}

class TimerThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartEngine();
        gPauseCount.store(0);
    }
    void TearDown() override {
        InterlockedSet(&gGraphicsActive, 1);
        StopTimerThread();
        gPauseCount.store(0);
    }
};

TEST_F(TimerThreadTest, GateIsANoOpWithoutTheThread) {
    ASSERT_EQ(gTimerRunning.load(), 0);
    PauseTimerThread(); // returns at once
    EXPECT_EQ(gPauseCount.load(), 0);
    ResumeTimerThread();
    EXPECT_EQ(gPauseCount.load(), 0);
    ASSERT_TRUE(StartTimerThread());
    StopTimerThread();
    EXPECT_EQ(gTimerRunning.load(), 0);
    PauseTimerThread(); // after the thread has ended
    EXPECT_EQ(gPauseCount.load(), 0);
}

TEST_F(TimerThreadTest, ThreadStartedAgainAfterEndingInAPauseRuns) {
    ASSERT_TRUE(StartTimerThread());
    PauseTimerThread();
    StopTimerThread(); // ends with the pause still held
    ASSERT_EQ(gTimerRunning.load(), 0);
    ASSERT_TRUE(StartTimerThread());
    EXPECT_EQ(gPauseCount.load(), 0);
    EXPECT_TRUE(RunsAdvance());
    // The gate works on the new thread from a clean count.
    PauseTimerThread();
    EXPECT_TRUE(StaysIdle());
    ResumeTimerThread();
    EXPECT_TRUE(RunsAdvance());
}

TEST_F(TimerThreadTest, ManyPauseCyclesNeverOverlapTheThreadsWork) {
    ASSERT_TRUE(StartTimerThread());
    ASSERT_TRUE(RunsAdvance());
    int32_t lastAck = 0;
    for (int32_t i = 0; i < 3000; i++) {
        PauseTimerThread();
        // Only an answer to this pause ends the wait.
        EXPECT_NE(gPauseAck.load(), lastAck);
        lastAck = gPauseAck.load();
        uint32_t before = gAnimationRuns.load();
        EXPECT_EQ(gAnimationBusy.load(), 0);
        if (i % 500 == 0)
            std::this_thread::sleep_for(2ms);
        else
            std::this_thread::yield();
        EXPECT_EQ(gAnimationRuns.load(), before) << "cycle " << i;
        ResumeTimerThread();
        if (i % 3 == 0) std::this_thread::yield();
    }
    EXPECT_TRUE(RunsAdvance());
}

TEST_F(TimerThreadTest, NestedPausesHoldUntilTheLastResume) {
    ASSERT_TRUE(StartTimerThread());
    PauseTimerThread();
    PauseTimerThread(); // inner pause: the answer is already given
    EXPECT_EQ(gPauseCount.load(), 2);
    ResumeTimerThread();
    EXPECT_EQ(gPauseCount.load(), 1);
    EXPECT_TRUE(StaysIdle());
    ResumeTimerThread();
    EXPECT_EQ(gPauseCount.load(), 0);
    EXPECT_TRUE(RunsAdvance());
    ResumeTimerThread(); // without a pause: stays at 0
    EXPECT_EQ(gPauseCount.load(), 0);
}

TEST_F(TimerThreadTest, InactiveProgramStillAnswersAndDoesNoWork) {
    ASSERT_TRUE(StartTimerThread());
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_TRUE(StaysIdle(3ms) || StaysIdle(3ms)); // a cycle may have been under way
    PauseTimerThread();
    EXPECT_EQ(gPauseCount.load(), 1);
    ResumeTimerThread();
    InterlockedSet(&gGraphicsActive, 1);
    EXPECT_TRUE(RunsAdvance());
}

TEST_F(TimerThreadTest, QuitEndsTheThreadWhilePausedOrInactive) {
    for (bool inactive : {false, true}) {
        ASSERT_TRUE(StartTimerThread());
        PauseTimerThread();
        if (inactive) InterlockedSet(&gGraphicsActive, 0);
        gTimerQuit.store(1);
        EXPECT_TRUE(WaitFor([] { return gTimerRunning.load() == 0; })) << inactive;
        StopTimerThread(); // joins the ended thread
        ResumeTimerThread();
        InterlockedSet(&gGraphicsActive, 1);
        gPauseCount.store(0);
    }
    // A pause that is waiting when the thread ends is released.
    ASSERT_TRUE(StartTimerThread());
    InterlockedSet(&gGraphicsActive, 0);
    gTimerQuit.store(1);
    PauseTimerThread();
    EXPECT_TRUE(WaitFor([] { return gTimerRunning.load() == 0; }));
}

TEST_F(TimerThreadTest, DrawingUnderTheGateWhileTheThreadRuns) {
    ASSERT_TRUE(StartTimerThread());
    Image img;
    for (int32_t i = 0; i < 200; i++) {
        ASSERT_TRUE(CreateBlankImage(&img, 8 + i % 5, 8)); // takes the gate itself
        UpdateScreen();
        FlipPages();
    }
    ReleaseSurface(img.surface);
    EXPECT_EQ(gPauseCount.load(), 0);
}

TEST_F(TimerThreadTest, FatalErrorStopsTheThreadEvenWhilePaused) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            StartEngine();
            StartTimerThread();
            PauseTimerThread();
            FatalError("Error : test", nullptr);
        },
        ::testing::ExitedWithCode(1), "test");
}

} // namespace
