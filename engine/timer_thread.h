// The pause gate of the timer thread: the main thread holds it around work
// that the timer thread also touches.
#pragma once

#include <cstdint>

extern volatile int32_t gStreamRefillBusy;  // 1 while the timer thread refills the stream

void PauseTimerThread();
void ResumeTimerThread();
