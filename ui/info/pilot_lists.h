// The leading pilots of a side, a unit's pilots and the honour roll.
#pragma once

#include <cstdint>
#include <vector>

// The lists over the map; each leaves the side tab at the size its callers
// expect (closed, full and half).
void LeadingPilots(int16_t side);
void UnitPilotList(int16_t group);
void HonourRoll(int16_t group);

// The pilots each list shows, in its first order: the side's pilots with
// victories and sorties, most victories first; a unit's active pilots; a
// unit's killed, missing and wounded.
std::vector<int32_t> CollectLeadingPilots(int16_t side);
std::vector<int32_t> CollectUnitPilots(int16_t group);
std::vector<int32_t> CollectHonourRoll(int16_t group);
