#include "game/sim/air/recon_reports.h"

int32_t gLastReportFlight = -1;

// This arrives with reconnaissance and target reports.
void SearchForMarkers(int32_t) {}
