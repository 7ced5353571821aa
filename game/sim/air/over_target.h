// Over the target: target checks, strafing and targets of opportunity, and
// the returning and intercepting flights' checks.
#pragma once

#include <cstdint>

void OverTargetCheck(int32_t flight);
void CheckStraffTarget(int32_t flight);
void CheckTargetOfOpportunity(int32_t flight);
void CheckInterceptTarget(int32_t flight);
// Flights 200..999: a returning flight gets its way home again, then the intercept check.
void ReturnAndInterceptChecks();
