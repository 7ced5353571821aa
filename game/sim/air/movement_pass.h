// The movement pass of the action minute: every flight's movement for the
// tick cell by cell, the per-cell checks, and the ordered minute step.
#pragma once

#include <cstdint>

#include "engine/draw_primitives.h"

extern int16_t gTimeStep; // game minutes per tick: 1, 2, 4 or 8

struct FlightHeading {
    int32_t heading; // whole degrees 0..359
};
extern FlightHeading gFlightHeading[1000];
// The cells of the leg being stepped, from leg start to leg end.
extern LinePointList gLinePoints;
extern uint8_t gPassMoved; // some flight can still move in another pass
extern uint8_t gMapMoved;  // some flight changed cell this tick

void MoveAll();
// Moves one flight by at most one cell: followers 0 steps own-course
// flights, 1 the flights that follow a leader.
void StepFlight(int32_t flight, uint8_t followers);
void MoveLeadCompanions(int32_t flight);
void ArriveAtLegEnd(int32_t flight);
void UnitMoveList(int32_t flight);
void MinuteStep();
void FlightMinuteChecks();
int32_t CountVisibleRaidLeads();
