// The day's action reports of the defender and of the attacker's briefing.
#pragma once

#include <cstdint>

void DefenderRaidList();
void BriefingRaidReports();
