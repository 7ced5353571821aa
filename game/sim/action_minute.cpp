/*
 * Holds the storage for the tick counter, which starts at zero.
 */
#include "game/sim/action_minute.h"

uint32_t gTickCount;
