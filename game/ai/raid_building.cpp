#include "game/ai/raid_building.h"

// The builders arrive with the computer's raid planning; until then no raid is built.
int32_t AIBuildRaid(int16_t, int16_t, int16_t) { return -1; }
int32_t AIBuildRaid43(int16_t, int16_t, int16_t) { return -1; }
int32_t BuildRaidRoute40(int16_t, int16_t, int16_t) { return -1; }
int32_t BuildRaidRoute43(int16_t, int16_t, int16_t) { return -1; }
