// Over the target: look-alike targets and night navigation errors at launch,
// finding or missing the target, strafing and targets of opportunity on the
// way, and the returning and intercepting flights' checks.
#pragma once

#include <cstdint>

// A night flight's target and route with its navigation error; nothing by day.
void AssignFlightTarget(int32_t flight);
// A day raid may take a look-alike place for its primary or secondary target.
void SetWrongTarget(int32_t raid);
// Look-alike class of a location type (places of one class can be taken for each other), -1 none.
int32_t LookAlikeClass(int32_t type);
// The cloud at the flight's point at its altitude.
int32_t EffectiveCover(int32_t flight);
void OverTargetCheck(int32_t flight);
void CheckStraffTarget(int32_t flight);
void CheckTargetOfOpportunity(int32_t flight);
void CheckInterceptTarget(int32_t flight);
// Flights 200..999: a returning flight gets its way home again, then the intercept check.
void ReturnAndInterceptChecks();
