#include "game/sim/air/raid_launch.h"

// These arrive with the raid launch.
void LaunchDueRaids() {}
void CompleteRaidData(int32_t) {}
