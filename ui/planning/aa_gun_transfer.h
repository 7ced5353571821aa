// The defender's screen that moves flak guns and balloons into or out of one
// place: guns come from the national stock and leave into transit.
#pragma once

#include <cstdint>

void TransferAAGuns(int16_t location);

// The operations one gun of the device costs to move.
int32_t GunMoveCost(int32_t device);
