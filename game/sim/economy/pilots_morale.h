// Pilots and morale.
#pragma once

#include <cstdint>

void ValidatePilot(int32_t pilot);
void AdjustMorale(uint8_t showMessages);
void AssignPilotsToPlanes();
