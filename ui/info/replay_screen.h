// The replay of the last action phase.
#pragma once

#include <cstdint>

void ReplayScreen(int16_t side);
