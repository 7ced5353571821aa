// Day-cycle bookkeeping: the idle-time skip, clearing the day's raids,
// flights and counters, marker damage, recounting the defences of places,
// navigation aids and the daily oil and fuel use.
#pragma once

#include <cstdint>

void SkipIdleTime();
void AlertFatigue(int32_t minutes);
void ClearRaidsAndFlights();
void ClearPlaneFlightLinks();
void ClearDailyPilotCounts();
void RecountPlaceDefences();
void UpdateGroupNavAids();
void CounterNavigationAids();
void ApplyMarkerDamage();
// The day's unmet oil and fuel demand.
int32_t ConsumeOilAndFuel();
