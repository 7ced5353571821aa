#include "game/sim/economy/defender_moves.h"

// The moves arrive with the defender build-up rules.
void DefenderMoveGroups() {}
