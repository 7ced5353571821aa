#include "game/sim/economy/production.h"

// Production arrives with the end-of-day processes.
void Production() {}
void InitFactoryGrowth() {}
