#include "game/sim/air/recon_reports.h"

int32_t gLastReportFlight = -1;
