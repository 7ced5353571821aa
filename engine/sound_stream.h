// Streamed music: one WAVE file at a time plays from a looping ring of four
// quarters, which the timer thread refills a quarter ahead every 100 ms.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/sound_buffer.h"
#include "engine/wave_file.h"

constexpr uint32_t kStreamBufferBytes = 1024000;
constexpr uint32_t kStreamQuarterBytes = 256000;

extern WaveFormat gWaveFormat;
extern SoundBuffer* gStreamBuffer;
extern WaveFile* gStreamFile; // null once its data is used up
extern uint8_t* gStreamStaging;
extern int32_t gStreamQuarter;             // quarter filled last
extern std::atomic<int32_t> gStreamEnd;    // -1 while the file has data, 0 once exhausted
extern std::atomic<int32_t> gStreamActive; // 1 while a stream plays

// Main thread; each holds the timer thread's pause gate.
bool PlayStream(const char* name);
void StopStream();
void SetStreamVolume(int32_t v);

// Timer thread only, in this order, while a stream plays.
void RefillStream();
void CheckStreamEnd();

// Gives the stream's staging block back to the engine heap (at shutdown).
void ReleaseStreamStaging();
