// The defender's orders in the action phase as the reaction screens give
// them: which units may go, how many planes a launch button offers, and the
// tallies kept between a raid and the fighters sent against it.
#pragma once

#include <cstdint>
#include <vector>

constexpr int32_t kFirstDefenderSlot = 200; // below: the raids' lead flights
constexpr int32_t kMaxPatrolAltitude = 50000;
constexpr int32_t kFirstPatrolAltitude = 15000;

// The planes a "launch" button offers from r ready planes.
int32_t PatrolLaunchCount(int32_t ready);
int32_t InterceptLaunchCount(int32_t ready);

// One unit or patrol that could go: a group row (flight -1) or a patrol row.
struct DefenderCandidate {
    int32_t group = -1;
    int32_t flight = -1;
    int32_t distance = 0; // map units to the patrol point or the raid
    int32_t launch = 0;   // the launch button's count, 0 none
};
// The units within reach of the point, nearest first.
std::vector<DefenderCandidate> GatherPatrolCandidates(int32_t x, int32_t y);
// The units and patrols within reach of the raid flight, nearest first
// (groups before patrols at one distance).
std::vector<DefenderCandidate> GatherInterceptCandidates(int32_t raidFlight);

// A defender flight (slot 200 up, side 1, planes aboard).
bool IsDefenderFlight(int32_t flight);
// An attacker flight that a defender may chase.
bool IsRaidFlight(int32_t flight);

// The flight stops chasing its raid: its planes leave the raid's tallies,
// which never go below 0, and its link is cleared.
void LeaveIntercept(int32_t flight);
// The flight flies the box round its patrol point again.
void ReturnToPatrol(int32_t flight);
// Every defender flight in the air goes home; the raids' tallies lose the
// planes that chased them.
void RecallAllDefenders();

// The patrol screen's altitude after button id (40-45), within its limits.
int32_t StepPatrolAltitude(int32_t altitude, int32_t id);

// "DF", "BF", ... for a group's attack doctrine, "" none.
const char* DoctrineCode(int32_t group);
