// Pilots and morale.
#pragma once

#include <cstdint>

void ValidatePilot(int32_t pilot);
