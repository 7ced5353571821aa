#include "ui/info/action_reports.h"

// The screen comes with the action reports; until then it shows nothing.
void DefenderRaidList() {}
void BriefingRaidReports() {}
