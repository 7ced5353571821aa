// How the viewing side splits a raid's estimated strength into fighters and
// bombers.
#pragma once

#include <cstdint>

void CountRaidAircraft(int16_t flight, int16_t* fighters, int16_t* bombers);
