// The fighters sent against one raid: recalled, put on patrol, or sent
// against it again.
#pragma once

#include <cstdint>

// May return with 10000 added to gSelectedItem: the intercept screen is wanted.
void RecallMenu(int16_t raidFlight);
