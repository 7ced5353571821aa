#include "game/sim/score.h"

// The points arrive with the score rules.
void AddScore() {}
