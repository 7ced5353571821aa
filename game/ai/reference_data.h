// Figures of the aircraft types that the reference screens and the raid
// builders share.
#pragma once

#include <cstdint>

// The type's fuel plus what its default drop tanks add.
int16_t GetTypeTotalFuel(int32_t type);
// The summed effectiveness of the type's default guns.
int16_t GetTypeGunValue(int32_t type);
// The bomb-load hover text of a unit flying to the radius (miles out and
// back) at the altitude; text holds 512 characters.
void FormatBombLoad(int32_t group, int32_t radius, int32_t altitude, char* text);
