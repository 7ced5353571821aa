// The computer's raid builders: from one target and one mission kind a
// complete raid with its route, schedule, groups and escorts.
#pragma once

#include <cstdint>

// The raid index (1..199), or -1 when no raid could be built.
int32_t AIBuildRaid(int16_t target, int16_t kind, int16_t follow);
int32_t AIBuildRaid43(int16_t target, int16_t kind, int16_t follow);

// Lay the raid's targets and route; the form-up airfield (1940/41) or the
// home airfield (1943/44).
int32_t BuildRaidRoute40(int16_t raid, int16_t target, int16_t kind);
int32_t BuildRaidRoute43(int16_t raid, int16_t target, int16_t kind);
