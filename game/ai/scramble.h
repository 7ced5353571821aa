// The computer defender's scrambles: patrols sent up over threatened places,
// the night-fighter patrols of both games, and the questions they share.
#pragma once

#include <cstdint>

// Patrols over the radar sites and secondary airfields near a forming raid (1940/41).
void AIScrambleNearPoint(int32_t x, int32_t y);
// The nearest free night-fighter group patrols near the point.
void AILaunchNightPatrol(int32_t x, int32_t y, int32_t distance);
// Night fighters sent after the strongest night raid's guessed target (1943/44).
void AINightScramble43();
// A patrol covering the point: a flight index, a group index + 1000, or -1.
int16_t FindPatrolNear(int32_t x, int32_t y);
// The strength the defender sees round the raid's lead flight.
int16_t EstimateRaidStrength(int16_t raid);

// A night fighter by day or any other class at night stays down.
bool GroundedByDaylight(int32_t planeClass);
// Ready planes that a group launched through its assigned tally: all of them.
void AssignAllReady(int32_t group);
// Raid flights a defender may go after: a slot above 0 in a raid that is in use.
bool IsRaidFlightTarget(int32_t flight);
// The raid's lead flight when it is a flight of its own, else -1.
int32_t RaidLeadFlight(int32_t raid);
// Scrambles every ready plane of the group against the enemy flight and
// counts them against it; returns the planes that went up.
int32_t ScrambleGroupAgainst(int32_t group, int32_t enemy);
