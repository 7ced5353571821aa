// Ground observation and radar detection.
#pragma once

#include <cstdint>

void GroundSearchUnit(int32_t flight);
