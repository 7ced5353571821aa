// Strafing: fighters shooting up airfields, railyards and troops.
#pragma once

#include <cstdint>

void StrafeAirfield(int32_t flight, int32_t location);
