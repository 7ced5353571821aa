// Raid plane bookkeeping: groups booked into and out of raids.
#pragma once

#include <cstdint>

// Frees the raid's groups and targets.
void CancelRaid(int32_t raid);
