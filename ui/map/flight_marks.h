// The outlined aircraft symbols that mark a flight's task on the map, and
// which flights each screen marks.
#pragma once

#include <cstdint>

// -1 none; 0 red (attacker, task done), 1 orange (attacker on its task),
// 2 dark (intercepting), 3 blue (returning home), 4 green (on patrol).
int32_t FlightMark(int32_t flight);
// The mark the open screen gives the flight: the patrol and intercept
// assignment screens mark defender patrols, the recall pick defender flights
// still on their task, every other screen the sides the preferences ask for.
int32_t FlightMarkForScreen(int32_t flight, int32_t side);
