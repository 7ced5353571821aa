// The game calendar: start date and length, the day advance, the moon's
// times and phase, and the daylight level of the current minute.
#pragma once

#include <cstdint>

constexpr int32_t kMoonTableMonths = 26; // August 1943 to September 1945

// Moonrise and moonset (HHMM) per month since August 1943 and day of month;
// days a month does not have hold 0.
extern const uint16_t kMoonTable[kMoonTableMonths][31][2];

// The parameter block of a scenario in the loaded scenario file, or null.
const uint8_t* GetScenarioOptions(int32_t scenarioId);
// Start date and length from a parameter block, when the file is loaded.
void ApplyScenarioOptions(const uint8_t* block);
// Puts the date on the day before the block's start day, when the file is loaded.
void SetDayBeforeStart(const uint8_t* block);
// Months since August 1943.
int16_t GetCampaignMonth();
int32_t MonthLength(int32_t month);

void NextDay();
void UpdateMoon();
void ComputeDaylight();
void SetMoonTimes();
