// The ground war's fronts: the scripted Allied advance, captures, lost places
// and airfields changing hands, the defence lines and road junctions.
#pragma once

#include <cstdint>

#include "game/sim/ground/divisions.h"

constexpr int16_t kFrontLineSize = 102;
constexpr int16_t kRoadJunctionSize = 103;

void AlliedAdvance();
void CapturePlace(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t command);
// Days until the Allies take a place scheduled today.
int32_t CaptureDelay(int32_t place);
void ChangeAirfieldHands(int32_t place);
void LosePlace(int32_t place);
void ItalySurrenders();
void ReassignCommandZones();
// The first slot off the map, kLocationSlots when there is none.
int32_t FindFreeLocation();

void MakeAnzioFront();
void MakeGothicLine();
void MakeGustavLine();
void MakeWestWall();
void MakeNormandyFront();
void MakeItalyRoadJunctions();
void MakeFranceRoadJunctions();
