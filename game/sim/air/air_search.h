// Air search and sighting.
#pragma once

#include <cstdint>

void AirSearchUnit(int32_t flight);
