#include "game/ai/mandatory_targets.h"

// The dated targets arrive with the computer player.
void SetMandatoryTargets() {}
