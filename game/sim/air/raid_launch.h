// Raid launch: planned raids turn into flights at their departure minute.
#pragma once

#include <cstdint>

void LaunchDueRaids();
void CompleteRaidData(int32_t raid);
