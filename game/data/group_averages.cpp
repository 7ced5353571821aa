#include "game/data/group_averages.h"

#include "game/data/groups.h"
#include "game/data/planes_pilots.h"

namespace {

template <typename Value> int16_t AverageOverListedPilots(int32_t group, Value value) {
    if (!IsGroupIndex(group) || gPilot == nullptr) return 0;
    const uint32_t count = gPilotCount <= static_cast<uint32_t>(kPilotSlots) ? gPilotCount : kPilotSlots;
    int32_t sum = 0, n = 0;
    // The list is ascending and may hold pilots that have left the unit.
    for (const uint32_t i : PilotsOfGroup(group)) {
        if (i >= count) break;
        const Pilot& p = gPilot[i];
        if (p.group != group || p.status != PILOT_ACTIVE || p.unavailable != 0) continue;
        sum += value(static_cast<int32_t>(i));
        ++n;
    }
    return n == 0 ? static_cast<int16_t>(0) : static_cast<int16_t>(sum / n);
}

} // namespace

int16_t GetListedGroupFatigue(int32_t group) {
    return AverageOverListedPilots(group, [](int32_t p) { return static_cast<int32_t>(gPilot[p].fatigue); });
}

int16_t GetListedGroupSkill(int32_t group) {
    return AverageOverListedPilots(group, [](int32_t p) { return static_cast<int32_t>(GetPilotSkill(p)); });
}
