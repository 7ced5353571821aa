#include "game/ai/new_groups.h"

// The arrivals arrive with the computer player.
void AddNewGroups() {}
