// A troop unit's strength from its equipment.
#pragma once

#include <cstdint>

// Raw strength (slots 0-3 by effectiveness), flak count (slots 4-7) and the
// combat value after disruption.
void RecountTroopStrength(int32_t location);
