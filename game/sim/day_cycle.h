// Day-cycle bookkeeping: the idle-time skip, clearing the day's raids,
// flights and counters, marker damage, recounting the defences of places,
// navigation aids and the daily oil and fuel use.
#pragma once

#include <cstdint>

void SkipIdleTime();
void AlertFatigue(int32_t minutes);
// The part of a stretch from the clock that lies before 18:00, and the rest.
void SplitAlertMinutes(int32_t clock, int32_t minutes, int32_t* day, int32_t* night);
void ClearRaidsAndFlights();
void ClearPlaneFlightLinks();
void ClearDailyPilotCounts();
void RecountPlaceDefences();
void UpdateGroupNavAids();
void CounterNavigationAids();
void ApplyMarkerDamage();
// The day's unmet oil and fuel demand.
int32_t ConsumeOilAndFuel();
