// The map questions the computer's mission planning asks again and again:
// alternative targets, radars, V-weapons sites, cities, intruder airfields,
// radar gaps, form-up points and the cloud forecast around a point.
#pragma once

#include <cstdint>

// Location index, or -1 when no place qualifies.
int32_t FindAlternateTarget(int32_t x, int32_t y, int16_t code);
int32_t FindNearbyTarget(int32_t x, int32_t y);
int32_t FindRadarTarget43(int32_t x, int32_t y);
int32_t FindVWeaponSite(int32_t x, int32_t y);
int32_t FindAreaTarget(int32_t x, int32_t y);
int32_t FindIntruderAirfield(int32_t x, int32_t y);
int32_t FindScreenedRadar(int32_t location);
int32_t FindNearestRadar(int32_t location);
int32_t FindRadarGap(int32_t location);
// The argument itself when no bigger place qualifies.
int32_t FindNightDiversion(int32_t location);

// Mean cloud cover 0..99 around a point at a minute of the day.
int32_t AverageCloud(int32_t x, int32_t y, int32_t minute);

void SetRaidFormUp(int32_t raid);
void RetargetToBusiestAirfield(int32_t raid);
void SetDogLeg(int32_t raidA, int32_t raidB, int32_t locationA, int32_t locationB);
