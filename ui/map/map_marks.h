// Range circles and round markers drawn over the strategic map: a radar
// station's cover, a headquarters' target range, and the discs that single
// out a base, a patrol point or a flight.
#pragma once

#include <cstdint>

// The station's range, red for a set that cannot see low flyers (penetration
// below 1500), else white; only while the viewing side believes it works.
void DrawRadarRange(int32_t location);
// The farthest target the place's command may send raids to, in red.
void DrawTargetRange(int32_t location);
// Discs of radius 10 in an outline of radius 11; indexes below 1 draw nothing.
void MarkBase(int32_t location);
void MarkPatrolPoint(int32_t flight);
void MarkFlight(int32_t flight);
