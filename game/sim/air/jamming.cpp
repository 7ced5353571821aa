#include "game/sim/air/jamming.h"

// This arrives with radar jamming.
void ApplyJamming() {}
