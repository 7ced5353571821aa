// The engine's one extra thread: animation updates and the stream refill,
// and the pause gate with which the main thread keeps it idle while it works
// on surfaces or on the stream.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint8_t> gTimerRunning; // set by StartTimerThread, cleared by the thread as it ends
extern std::atomic<uint32_t> gTimerQuit;   // 1 asks the thread to end
extern std::atomic<int32_t> gPauseCount;   // changed by the main thread only
extern std::atomic<int32_t> gPauseAck;     // the pause request the thread last saw while idle
extern std::atomic<int32_t> gStreamRefillBusy;
extern std::atomic<uint32_t> gNextRefillTime;
extern std::atomic<int32_t> gAnimationBusy;
extern std::atomic<uint32_t> gAnimationRuns; // busy cycles so far (diagnostics)

bool StartTimerThread();
// Quit handshake: asks the thread to end and waits until it has, then joins
// it. On the timer thread itself only the request is made.
void StopTimerThread();
bool OnTimerThread();

// The gate: calls nest; both do nothing on the timer thread or while it is
// not running. After PauseTimerThread returns, the thread runs no work until
// the matching ResumeTimerThread brings the count back to 0.
void PauseTimerThread();
void ResumeTimerThread();

void AnimationUpdate(bool toScreen);
