// What the action reports say of a raid: its aircraft lost and damaged,
// summed by kind, and the place nearest to a point.
#pragma once

#include <cstdint>

// Over Raid.destroyedByType: attacker fighters (types above 200 of the
// fighter class), other attacker aircraft, and defender aircraft.
void SumRaidFateTally(int16_t raid, int16_t* first, int16_t* second, int16_t* third);
// The same over Raid.damagedByType.
void SumRaidLossTally(int16_t raid, int16_t* first, int16_t* second, int16_t* third);
// The place nearest to the map point, the lower index at equal distance;
// -1 when no place lies nearer than 9,999.
int16_t FindNearestAnyLocation(int32_t x, int32_t y);
