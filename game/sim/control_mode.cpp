#include "game/sim/control_mode.h"

uint16_t gControlMode = 0;
