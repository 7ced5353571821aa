#include "engine/timer_thread.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/display.h"
#include "engine/sound_stream.h"
#include "platform/platform.h"

std::atomic<uint8_t> gTimerRunning{0};
std::atomic<uint32_t> gTimerQuit{0};
std::atomic<int32_t> gPauseCount{0};
std::atomic<int32_t> gPauseAck{0};
std::atomic<int32_t> gStreamRefillBusy{0};
std::atomic<uint32_t> gNextRefillTime{0};
std::atomic<int32_t> gAnimationBusy{0};
std::atomic<uint32_t> gAnimationRuns{0};

namespace {

// Never destroyed: a thread left running at exit must not abort the process.
std::thread* gTimerThread = nullptr;
thread_local bool tOnTimerThread = false;
// Number of the current outer pause. The thread acknowledges by storing the
// number it read before it found the count raised, so an answer to an
// earlier pause can never end the wait for a later one.
std::atomic<int32_t> gPauseRequest{0};

// The thread waits here instead of spinning, and a pause, a resume or a quit
// wakes it at once, so the main thread never waits out a sleep at the gate.
std::mutex gWakeMutex;
std::condition_variable gWakeSignal;
uint32_t gWakeCount = 0; // guarded by gWakeMutex
// The thread sits in its wait, guarded by gWakeMutex. A pause raised while
// it sits there is answered at once by the pausing thread: on waking the
// thread looks at the count before it does any work.
bool gParked = false;
// The outer pause was answered that way (main thread only): the thread never
// saw it, so its resume need not wake the thread.
bool gPauseUnseen = false;
// A pause waits here for its answer instead of yielding in a loop: each
// yield was a system call, and art loading pauses the thread thousands of times.
std::condition_variable gAckSignal;
// With no stream to refill the thread only runs the animation list, which
// needs no millisecond cadence; a pause, a resume or a quit wakes it at once,
// and so does a stream, which starts inside the gate.
constexpr int32_t kIdleCycleMs = 10;
constexpr int32_t kStreamCycleMs = 1;

uint32_t WakeCount() {
    std::lock_guard<std::mutex> lock(gWakeMutex);
    return gWakeCount;
}

void WakeTimerThread() {
    {
        std::lock_guard<std::mutex> lock(gWakeMutex);
        ++gWakeCount;
    }
    gWakeSignal.notify_all();
}

// Sleeps up to ms unless a wake came after seen was read.
void WaitForWake(uint32_t seen, int32_t ms) {
    std::unique_lock<std::mutex> lock(gWakeMutex);
    gParked = true;
    gWakeSignal.wait_for(lock, std::chrono::milliseconds(ms), [seen] { return gWakeCount != seen; });
    gParked = false;
}

// Taking the mutex between the store and the signal means a pause that
// found no answer under the mutex is already waiting when the signal comes.
void StoreAck(int32_t ack) {
    gPauseAck.store(ack);
    { std::lock_guard<std::mutex> lock(gWakeMutex); }
    gAckSignal.notify_all();
}

bool GraphicsActive() {
    return std::atomic_ref<int32_t>(*const_cast<int32_t*>(&gGraphicsActive)).load() != 0;
}

void TimerThreadMain() {
    tOnTimerThread = true;
    while (gTimerRunning.load()) {
        const uint32_t seen = WakeCount();
        if (!GraphicsActive()) {
            int32_t request = gPauseRequest.load();
            StoreAck(gPauseCount.load() > 0 ? request : 0);
            if (gTimerQuit.load()) break;
            WaitForWake(seen, kIdleCycleMs);
            continue;
        }
        int32_t request = gPauseRequest.load();
        bool idle = gPauseCount.load() > 0;
        if (idle) {
            StoreAck(request);
        } else {
            gPauseAck.store(0);
            AnimationUpdate(false);
        }
        if (gTimerQuit.load()) break;
        if (idle) {
            WaitForWake(seen, 10);
            continue;
        }
        if (gStreamActive.load() == 1) {
            uint32_t now = GetTickMs();
            if (now > gNextRefillTime.load()) {
                gStreamRefillBusy.store(1);
                RefillStream();
                CheckStreamEnd();
                gStreamRefillBusy.store(0);
                gNextRefillTime.store(GetTickMs() + 100);
                continue;
            }
        }
        WaitForWake(seen, gStreamActive.load() == 1 ? kStreamCycleMs : kIdleCycleMs);
    }
    gTimerRunning.store(0);
    { std::lock_guard<std::mutex> lock(gWakeMutex); }
    gAckSignal.notify_all();
}

} // namespace

bool OnTimerThread() {
    return tOnTimerThread;
}

namespace {
void JoinEndedThread() {
    if (!gTimerThread) return;
    gTimerThread->join();
    delete gTimerThread;
    gTimerThread = nullptr;
}
} // namespace

bool StartTimerThread() {
    if (gTimerRunning.load()) return true;
    JoinEndedThread();
    gTimerQuit.store(0);
    // A thread that ended inside a pause left its count behind; the pair
    // that raised it can no longer hold the new thread idle.
    gPauseCount.store(0);
    gPauseAck.store(0);
    gTimerRunning.store(1);
    try {
        gTimerThread = new std::thread(TimerThreadMain);
    } catch (const std::exception&) {
        gTimerRunning.store(0);
        return false;
    }
    return true;
}

void StopTimerThread() {
    gTimerQuit.store(1);
    WakeTimerThread();
    // The thread cannot wait for itself (a fatal error raised on it).
    if (tOnTimerThread) return;
    while (gTimerRunning.load())
        PlatSleep(0);
    JoinEndedThread();
}

void PauseTimerThread() {
    if (!gTimerRunning.load() || tOnTimerThread) return;
    if (gPauseCount.fetch_add(1) > 0) return; // the outer pause holds the gate already
    int32_t request = gPauseRequest.fetch_add(1) + 1;
    if (request == 0) request = gPauseRequest.fetch_add(1) + 1; // 0 means "no answer"
    {
        std::lock_guard<std::mutex> lock(gWakeMutex);
        if (gParked) {
            gPauseAck.store(request);
            gPauseUnseen = true;
            return;
        }
    }
    gPauseUnseen = false;
    WakeTimerThread();
    std::unique_lock<std::mutex> lock(gWakeMutex);
    while (gPauseAck.load() != request && gTimerRunning.load())
        gAckSignal.wait_for(lock, std::chrono::milliseconds(1));
}

void ResumeTimerThread() {
    if (!gTimerRunning.load() || tOnTimerThread) return;
    int32_t n = gPauseCount.load();
    gPauseCount.store(n > 0 ? n - 1 : 0);
    if (n != 1) return;
    if (gPauseUnseen)
        gPauseUnseen = false;
    else
        WakeTimerThread();
}

void AnimationUpdate(bool) {
    if (gAnimationBusy.exchange(1)) return;
    // The animation list stays empty: nothing in the game adds to it.
    gAnimationRuns.fetch_add(1);
    gAnimationBusy.store(0);
}
