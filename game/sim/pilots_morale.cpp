#include "game/sim/pilots_morale.h"

// The pilot check arrives with the end-of-day pilot rules.
void ValidatePilot(int32_t) {}
