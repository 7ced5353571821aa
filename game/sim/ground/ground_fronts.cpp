#include "game/sim/ground/ground_fronts.h"

// The ground war arrives with its own processes.
void CapturePlace(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ChangeAirfieldHands(int32_t) {}
void LosePlace(int32_t) {}
void MakeAnzioFront() {}
void MakeGustavLine() {}
void MakeItalyRoadJunctions() {}
void MakeFranceRoadJunctions() {}
void GetNewTroops44() {}
void AdvanceDivisions() {}
