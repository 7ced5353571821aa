// Small questions the computer attacker's mission requests share.
#pragma once

#include <cstdint>

#include "game/data/campaign_block.h"
#include "game/data/locations.h"
#include "game/sim/turn_loop.h"

// A table of the target class of each TargetType.
using TargetClassTable = int8_t[kLocationTypeCount];

inline int32_t ClassOf(const TargetClassTable& table, int32_t type) {
    return type >= 0 && type < kLocationTypeCount ? table[type] : 0;
}

// The attacker command planning, or 0 when none is current.
inline int32_t CurrentCommand() {
    return gCurrentHQ >= 1 && IsLocationIndex(gCurrentHQ) ? gCurrentHQ : 0;
}

// A campaign, not one of the scenario games.
inline bool InCampaign() {
    return gScenarioId < 100;
}

// The days the Eighth sent its bombers deep whatever their escort: 17 August
// 1943 and the Introductory scenario's raid.
inline bool MaximumEffortDay() {
    return (gYear == 43 && gMonth == 8 && gDayOfMonth == 17) || gScenarioId == 110;
}

// One past the last place in use.
inline int32_t LocationsInUse() {
    return gLocationCount < static_cast<uint32_t>(kLocationSlots) ? static_cast<int32_t>(gLocationCount)
                                                                  : kLocationSlots;
}
