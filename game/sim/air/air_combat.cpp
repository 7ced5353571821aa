#include "game/sim/air/air_combat.h"

// This arrives with air combat.
void AirAttack(int32_t, int32_t) {}
