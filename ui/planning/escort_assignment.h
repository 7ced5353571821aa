// Further units for a planned raid: bombers beside its lead, and close, high
// or sweep escorts with their take-off delays and altitudes.
#pragma once

#include <cstdint>
#include <vector>

struct EscortCandidate {
    int16_t group;
    int32_t distance; // from the raid's form-up point to the unit's base
    int32_t range;
};

// What the next unit added gets.
struct EscortSettings {
    bool high = false;
    int32_t delay = 0;            // minutes, never below 0
    int32_t altitudeAbove = 2000; // feet over the raid, 100 to 10000
};

// The units able to join raid r: k 0 the escort list, else the bomber list
// for the lead's plane class k. Nearest first.
std::vector<EscortCandidate> GatherEscortCandidates(int16_t r, int32_t k);
// A row chosen: the lead stays, a unit of the raid leaves it, any other
// joins with the settings. True when the unit joined.
bool ChooseEscortRow(int16_t r, int32_t k, int16_t g, const EscortSettings& settings);
// A stepper of the escort list applied to the settings; false for another id.
bool StepEscortSettings(EscortSettings& settings, int32_t id);
// The "ASSIGN GROUPS TO MISSION" screen over the map.
void AssignGroupsToMission(int16_t r, int32_t k);
