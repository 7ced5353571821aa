#include "game/sim/air/flak.h"

// This arrives with flak and searchlights.
void FlakAttackUnit(int32_t) {}
