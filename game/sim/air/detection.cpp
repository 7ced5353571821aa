#include "game/sim/air/detection.h"

// This arrives with ground observation and radar.
void GroundSearchUnit(int32_t) {}
