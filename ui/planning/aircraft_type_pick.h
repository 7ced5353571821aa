// The aircraft types that a side has in its units; one picked opens their list.
#pragma once

#include <cstdint>

void PickAircraftType(int16_t side);
