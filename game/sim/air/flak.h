// Flak and searchlights.
#pragma once

#include <cstdint>

struct Location;

void FlakAttackUnit(int32_t flight);
// The fire strength of one site against a flight of the class at (x, y) and the altitude.
int32_t FlakStrength(int32_t location, int32_t altitude, int32_t x, int32_t y, int32_t planeClass);
// The cover at (x, y) as a flight at the altitude meets it: 0 below the
// zone's cloud base, four times inside the layer, the plain cover above.
int32_t CloudValueAt(int32_t x, int32_t y, int32_t altitude, int32_t zone);
