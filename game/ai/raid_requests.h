// The computer's one request for a mission: a target scored for the class,
// region and kind, reconnaissance where the picture is poor, the raid built
// and timed, and the follow-on raids that go with it.
#pragma once

#include <cstdint>

// The raid built (1..199), below 1 when none could be built, -2 when no target was found.
int32_t AISetRaid(int16_t targetClass, int16_t region, int16_t kind, int16_t hour);
