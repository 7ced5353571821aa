// The action minute's tick count.
#pragma once

#include <cstdint>

extern uint32_t gTickCount; // ticks run so far
