/*
 * Defines one shared flight number that starts at -1.
 */
#include "game/sim/recon_reports.h"

int32_t gLastReportFlight = -1;
