// The air units of one aircraft type.
#pragma once

#include <cstdint>

void UnitList(int16_t type);
