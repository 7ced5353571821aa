// The movement pass of the action minute.
#pragma once

#include <cstdint>

extern int16_t gTimeStep; // game minutes per tick: 1, 2, 4 or 8
