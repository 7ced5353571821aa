// The day's action reports of the defender and of the attacker's briefing.
#pragma once

#include <cstdint>

// Lists over the map, one row per raid slot up to the highest in use; the
// map shows only the places the day's raids went for until the mask is
// turned off or the list closes.
void DefenderRaidList();
void BriefingRaidReports();
// The rows the lists show: raid slots 1 to the highest with a lead group.
int32_t RaidReportRows();
