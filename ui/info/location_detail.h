// One place's detail box, opened from the map or a list.
#pragma once

#include <cstdint>

extern uint8_t gDetailFromMap; // 1 while a detail opened from a map click runs

void ShowLocationDetail(int16_t place);

// Marks a place on the map as the lists do: a white line from the attacker
// airfield nearest to it (none when no airfield qualifies) and a white box.
void MarkPlaceFromNearestAirfield(int32_t place);
