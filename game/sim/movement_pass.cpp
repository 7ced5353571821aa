/*
 * Defines the shared clock step, which starts at 1.
 */
#include "game/sim/movement_pass.h"

int16_t gTimeStep = 1;
