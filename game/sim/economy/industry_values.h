// The industry's worth: the true and estimated value of every target place,
// the totals by target type, and troop strength from equipment.
#pragma once

#include <cstdint>

void InitTargetValueTotals();
void RecalcTargetValues();
int32_t TargetValue(int32_t location, int32_t targetType);
int32_t ReportedTargetValue(int32_t location, int32_t targetType);
void RecalcTroopStrength(int32_t location);
