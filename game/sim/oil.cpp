#include "game/sim/oil.h"

// The supply network arrives with the end-of-day processes.
void OilOperations() {}
