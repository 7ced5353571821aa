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

// The defaults of a new raid of the kind gRaidKind names.
void PresetRaidDefaults(int16_t r);
// The altitude steppers (ids 11-16): false when the step is refused.
bool StepRaidAltitude(int16_t r, int32_t id);
// The start-time steppers (ids 111-113, 121-123), the time then held in the
// mission's window (day 06-17, night from 18 to 01).
bool StepRaidStartTime(int16_t r, int32_t id);
// A night intruder flies one plane (single) or part of its unit.
void SetSinglePlane(int16_t r, bool single);
