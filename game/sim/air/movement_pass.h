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
extern uint8_t gPassMoved; // some flight can still move in another pass
extern uint8_t gMapMoved;  // some flight changed cell this tick

// A pass over the plane table polls the input once per this many slots: a
// clock read per plane cost more than most planes' work, and the polls still
// come far more often than the input is due.
constexpr uint32_t kPlanePollStride = 64;
inline bool PlanePollDue(uint32_t slot) {
    return slot % kPlanePollStride == 0;
}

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
