// The attacker's raid planning screen on the strategic map, and its five
// presets, one per mission kind.
#pragma once

#include <cstdint>

extern uint8_t gTargetPickMode; // 1 the primary, 2 the secondary target is being picked

// Edits raid r in place; schedules it when the player leaves, or cancels it
// when it is incomplete.
void SetMissionPaths(int16_t r);
void PlanDayRaid(int16_t r);
void PlanNightRaid(int16_t r);
void PlanReconMission(int16_t r);
void PlanFighterSweep(int16_t r);
void PlanNightIntruder(int16_t r);
