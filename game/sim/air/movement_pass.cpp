#include "game/sim/air/movement_pass.h"

int16_t gTimeStep = 1;
