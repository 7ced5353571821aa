// Day-cycle bookkeeping: clearing the day's raids, flights and counters and
// recounting the defences of the places.
#pragma once

void ClearRaidsAndFlights();
void ClearDailyPilotCounts();
void RecountPlaceDefences();
