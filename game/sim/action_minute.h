// The action minute's clock state.
#pragma once

#include <cstdint>

extern uint16_t gTimeStep;   // game minutes per tick: 1, 2, 4 or 8
extern uint32_t gTickCount;  // ticks run so far
