// The list of units that can lead a planned raid, and the choice of its lead.
#pragma once

#include <cstdint>
#include <vector>

extern uint8_t gFighterAttack; // a day raid's lead list offers fighters and fighter-bombers

struct LeadCandidate {
    int16_t group;
    int32_t distance; // from the raid's form-up point to the unit's base
    int32_t range;
};

// List kinds: 0 fighters, 1 recon, 2 bombers.
int32_t LeadListKind(int32_t effectiveClass);
// The lead's role in raid r for list kind k.
uint8_t LeadRole(int16_t r, int32_t k, int32_t effectiveClass);
// The units able to lead raid r, nearest first.
std::vector<LeadCandidate> GatherLeadCandidates(int16_t r, int32_t k);
// A row chosen: with no lead the unit leads; the present lead's own row
// releases it; another row while a lead is set changes nothing.
void ChooseLeadRow(int16_t r, int32_t k, int16_t g);
// The "PICK LEAD GROUP" screen over the map.
void PickLeadGroup(int16_t r, int32_t k);
