#include "game/ai/target_selection.h"

// The mission selection arrives with the computer player's raid planning.
void AISelectTargets() {}
