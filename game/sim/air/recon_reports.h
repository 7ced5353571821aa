// Reconnaissance and target reports.
#pragma once

#include <cstdint>

extern int32_t gLastReportFlight; // the last reporting flight, -1 none

void SearchForMarkers(int32_t flight);
