#include "game/sim/action_minute.h"

uint16_t gTimeStep = 1;
uint32_t gTickCount;
