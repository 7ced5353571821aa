// The industry value tables by target type.
#pragma once

void InitTargetValueTotals();
void RecalcTargetValues();
