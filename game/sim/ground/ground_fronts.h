// The ground war's fronts, captures and troop units.
#pragma once

#include <cstdint>

void CapturePlace(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t command);
void ChangeAirfieldHands(int32_t place);
void LosePlace(int32_t place);
void MakeAnzioFront();
void MakeGustavLine();
void MakeItalyRoadJunctions();
void MakeFranceRoadJunctions();
void GetNewTroops44();
void AdvanceDivisions();
