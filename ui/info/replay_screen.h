// The replay of the last action phase on the strategic map.
#pragma once

#include <cstdint>

// Modal: plays the recording back for side's view; the flight tables, the
// daylight, the map view and the preferences come back as they were.
void ReplayScreen(int16_t side);
