// What the planning screens and the computer's planners hand each other while
// a raid is being planned: the raid, the player's fixed choices and the passes
// of the daily planner. Working state, 0 outside planning.
#pragma once

#include <cstdint>

extern int16_t gPlannedRaid;     // the raid being planned, -1 none
extern uint16_t gAiForcedTarget; // a target the player chose, 0 none
extern uint8_t gAiKeepRaidTime;  // the builder keeps the prepared slot and its time
extern uint8_t gAiKeepRoute;
extern uint8_t gAiKeepAltitude;
// While one is set the planner runs its reconnaissance pass or its airfield pass.
extern uint8_t gPlanReconMissions;
extern uint8_t gPlanSweepMissions;
extern uint16_t gRaidKind;          // the RaidKind being planned: 1 day, 2 night, 3 recon, 4 sweep, 5 intruder
extern uint8_t gReviewingMission;   // the mission list reopened an existing raid
extern uint8_t gTargetOnlyPlanning; // the player picks only the target; the builders do the rest
