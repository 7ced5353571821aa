#include "game/sim/production.h"

// Production arrives with the end-of-day processes.
void Production() {}
void InitFactoryGrowth() {}
