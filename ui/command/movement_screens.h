// The defender's moves of the planning phases: AA guns, air units and rail flak.
#pragma once

#include <cstdint>

void MoveAAGunsMenu(int16_t side);
void SelectAirfieldMenu(int16_t side);
void RailFlakMenu();
