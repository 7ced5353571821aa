#include "game/sim/day_block.h"

// The per-day screen state arrives with the command screens.
void ClearDayBlock() {}
