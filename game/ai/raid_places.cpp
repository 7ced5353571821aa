#include "game/ai/raid_places.h"

// The searches arrive with the computer's raid builders; until then none finds a place.
int32_t FindAlternateTarget(int32_t, int32_t, int16_t) { return -1; }
int32_t FindNearbyTarget(int32_t, int32_t) { return -1; }
int32_t FindRadarTarget43(int32_t, int32_t) { return -1; }
int32_t FindVWeaponSite(int32_t, int32_t) { return -1; }
int32_t FindAreaTarget(int32_t, int32_t) { return -1; }
int32_t FindIntruderAirfield(int32_t, int32_t) { return -1; }
int32_t FindScreenedRadar(int32_t) { return -1; }
int32_t FindNearestRadar(int32_t) { return -1; }
int32_t FindRadarGap(int32_t) { return -1; }
int32_t FindNightDiversion(int32_t location) { return location; }
int32_t AverageCloud(int32_t, int32_t, int32_t) { return 0; }
void SetRaidFormUp(int32_t) {}
void RetargetToBusiestAirfield(int32_t) {}
void SetDogLeg(int32_t, int32_t, int32_t, int32_t) {}
