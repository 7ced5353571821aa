// The streamed-music service that the timer thread runs every 100 ms.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<int32_t> gStreamActive; // 1 while a stream plays

// Timer thread only, in this order, while a stream plays.
void RefillStream();
void CheckStreamEnd();
