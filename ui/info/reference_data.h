// Figures of the aircraft types that the reference screens and the raid
// builders share.
#pragma once

#include <cstdint>

// The type's fuel plus what its default drop tanks add.
int16_t GetTypeTotalFuel(int32_t type);
