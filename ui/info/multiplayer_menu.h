// The hot-seat and e-mail game screen.
#pragma once

#include <cstdint>

// Starting a game here runs its set-up and returns when that game ends.
void MultiPlayerMenu(int32_t fromStartup, int32_t reserved);
