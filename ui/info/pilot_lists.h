// The leading pilots of a side, a unit's pilots and the honour roll.
#pragma once

#include <cstdint>

void LeadingPilots(int16_t side);
