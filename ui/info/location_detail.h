// One place's detail box, opened from the map or a list.
#pragma once

#include <cstdint>

extern uint8_t gDetailFromMap; // 1 while a detail opened from a map click runs

void ShowLocationDetail(int16_t place);
