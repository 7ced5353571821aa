#include "game/sim/air/airfield_traffic.h"

uint32_t gGroupPlaneIndex[2000][kGroupPlaneIndexSize];

// The sweep arrives with take-off and landing.
void TakeOffAndLand(int32_t) {}
