// The computer defender's placing of flak guns and balloons from the national
// stock, and its moves of whole AA units to the places that need them.
#pragma once

#include <cstdint>

// The 1940/41 set-up variant; under the 1943/44 rules it hands over to AIFlakMove43.
void AIFlakMove(int32_t budget);
// Places flak until the spent cost reaches the budget.
void AIFlakMove43(int32_t budget);
// Sets gFlakPriorityType from the level-bomber raids of the day.
void ChooseFlakPriorityType();
// Moves one heavy AA unit to the location; the caller mends the place index.
void MoveFlakUnitTo(int16_t location);
