// Reconnaissance and target reports.
#pragma once

#include <cstdint>

extern int32_t gLastReportFlight; // the last reporting flight, -1 none

void TakeReconPhotos(int32_t flight);
// An estimate of the place into the flight's sighting report slot 0..2.
void ReportTargetSighting(int32_t flight, int32_t slot, int32_t location);
void SearchForMarkers(int32_t flight);
