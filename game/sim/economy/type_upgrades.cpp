#include "game/sim/economy/type_upgrades.h"

// The upgrade rules arrive with the end-of-day processes.
void UpgradePlaneType() {}
