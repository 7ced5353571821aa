#include "game/sim/air/attrition.h"

// This arrives with in-flight attrition.
void AirborneMinute() {}
