#include "game/sim/air/raid_bookkeeping.h"

// The booking arrives with the raid bookkeeping.
void CancelRaid(int32_t) {}
