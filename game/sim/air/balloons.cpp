#include "game/sim/air/balloons.h"

// This arrives with the balloon barrages.
void BalloonAttackUnit(int32_t) {}
