// Patrols and interceptions handed to groups: the launch of a patrol flight
// that the patrol screen and the computer defender share, and a group's
// patrol already in the air.
#pragma once

#include <cstdint>

// Forms a patrol flight from the group's ready planes over its patrol point;
// the assigned tally is the number to take (0 = every ready plane).
void LaunchGroupFlight(int16_t group);
// The group's first patrol flight with planes aboard, -1 none.
int16_t FindGroupFlight(int16_t group);
