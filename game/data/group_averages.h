// A unit's averages over its active pilots, read from the unit's pilot list,
// for the callers that ask for a few units at a time.
#pragma once

#include <cstdint>

// What GetGroupFatigue and GetGroupSkill give, without a pass over the whole
// pilot table.
int16_t GetListedGroupFatigue(int32_t group);
int16_t GetListedGroupSkill(int32_t group);
