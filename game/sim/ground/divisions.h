// The German divisions of the ground war: arrivals, marches, wear and the
// daily Allied pressure on them.
#pragma once

#include <cstdint>

constexpr int16_t kItalianFront = 0;
constexpr int16_t kWesternFront = 1;
constexpr int16_t kEasternFront = 2;

void AddNewTroops();
void GetNewTroops44();
void AdvanceDivisions();
void RetreatDivisions();
void ClearOccupiedMarks();
void AlliedAssaults();
void DivisionWear(int32_t division, int32_t miles);
void DivisionHit(int32_t division, int32_t points);
void DelayNearbyCaptures(int32_t place);
void PlayBattleSound();

// Supply: the cost 0-200 of a division's route to the rear (division + 6000
// also credits the route's rail traffic), and the daily supply step.
int32_t TraceSupplyRoute(int32_t division);
void DivisionSupply();

// True for a slot holding a division.
bool IsDivision(int32_t location);
// A division's troop kind 0-5.
int32_t DivisionKind(int32_t division);
// The count of the dug-in slot.
int32_t DugInLevel(int32_t division);
// The front (Italian or western) a division's command belongs to.
int32_t DivisionFront(int32_t division);
