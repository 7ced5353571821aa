#include "engine/timer_thread.h"

volatile int32_t gStreamRefillBusy = 0;

// No timer thread runs yet, so the gate has nothing to hold.
void PauseTimerThread() {}
void ResumeTimerThread() {}
