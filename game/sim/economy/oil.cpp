#include "game/sim/economy/oil.h"

// The supply network arrives with the end-of-day processes.
void OilOperations() {}
