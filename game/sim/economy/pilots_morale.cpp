#include "game/sim/economy/pilots_morale.h"

// The pilot rules arrive with the end-of-day processes.
void ValidatePilot(int32_t) {}
void AdjustMorale(uint8_t) {}
void AssignPilotsToPlanes() {}
