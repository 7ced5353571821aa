// Pilots and morale: the pilot record check, the folding of empty
// detachments, the daily re-dealing of pilots to planes and the morale step.
#pragma once

#include <cstdint>

// The first rank of a nationality's band of ten.
int32_t FirstRankOf(int32_t nationality);
// Manned ready planes a group aims for, by its role.
int32_t ReadyPlaneTarget(int32_t group, bool americanException);

void ValidatePilot(int32_t pilot);
void FoldEmptyDetachments();
void AssignPilotsToPlanes();
void AdjustMorale(uint8_t showMessages);
