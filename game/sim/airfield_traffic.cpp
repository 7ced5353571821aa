#include "game/sim/airfield_traffic.h"

uint32_t gGroupPlaneIndex[2000][kGroupPlaneIndexSize];
