#include "game/ai/new_groups.h"

#include <iterator>

#include "app/trace_stack.h"
#include "game/ai/ai_common.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"

namespace {

constexpr uint16_t kHeldBack = 999;
constexpr int32_t kTries = 19999;

constexpr int16_t kNewGroupHQ40[] = {2501, 2501, 2501, 2501, 2501, 503, 503, 504,
                                     504,  504,  503,  503,  504,  504, 504};
constexpr int16_t kNewGroupHQ43[] = {508, 502, 507, 504, 508, 2519, 2519, 2519, 2519, 2519, 2536};

bool IsOffMap(const Location& hq) {
    return hq.x < 1 || hq.y < 1 || (gMapBounds.right > 0 && hq.x > gMapBounds.right) ||
           (gMapBounds.bottom > 0 && hq.y > gMapBounds.bottom);
}

bool IsFreeFieldUnder(int32_t i, int32_t hq) {
    const Location& l = gLocation[i];
    return l.parent == hq && l.delay == 0 && IsAirfieldLocationType(l.type);
}

} // namespace

int16_t NewGroupHQ(int32_t nationality) {
    if (gYear >= 43) {
        if (nationality >= 0 && nationality < static_cast<int32_t>(std::size(kNewGroupHQ43)))
            return kNewGroupHQ43[nationality];
        return 2519;
    }
    if (nationality >= 0 && nationality < static_cast<int32_t>(std::size(kNewGroupHQ40)))
        return kNewGroupHQ40[nationality];
    // Nationalities past the table fly with the British.
    return kNewGroupHQ40[NAT_BRITISH];
}

void AddNewGroups() {
    PushDStack("in AddNewGroups%60@");
    for (int32_t i = 0; i < kGroupSlots; ++i) {
        Group& g = gGroup[i];
        if (g.arrivalDelay >= 2 || g.base >= 1 || g.hq == 0 || g.planeType < 1) continue;
        // A headquarters outside the table lies nowhere on the map.
        if (!IsLocationIndex(g.hq) || IsOffMap(gLocation[g.hq])) {
            g.arrivalDelay = kHeldBack;
            continue;
        }
        int32_t hq = gLocation[g.hq].type == LOC_HQ ? g.hq : NewGroupHQ(g.nationality);
        const bool defender = gYear >= 43 ? g.nationality < 5 : g.nationality >= 5;
        int32_t cursor, limit;
        if (defender) {
            cursor = Random(500);
            limit = 500;
        } else {
            cursor = 2500 + Random(500);
            limit = 6000;
        }
        int32_t n = 0, found = -1;
        for (int32_t t = 0; t < kTries && found < 0; ++t) {
            const Location& l = gLocation[cursor];
            if (IsFreeFieldUnder(cursor, hq) && InMapBounds(l.x, l.y) && l.groupCount <= n / 2 + 2) {
                found = cursor;
                break;
            }
            cursor += n < 2 ? RandomFrom1(5) : n < 6 ? RandomFrom1(3) : 1;
            if (cursor < limit) continue;
            cursor -= 500;
            ++n;
            if (gYear < 43) {
                if (n > 9) hq = hq < 600 ? 504 : hq > 2400 ? 2501 : hq;
            } else {
                if (n > 3 && hq < 600) hq = 508;
                if (n > 6 && hq > 2499) hq = g.hq;
            }
        }
        if (found < 0 && IsFreeFieldUnder(cursor, hq)) found = cursor;
        for (int32_t j = 1; found < 0 && j < kLocationSlots; ++j)
            if (IsFreeFieldUnder(j, hq)) found = j;
        if (found < 0) continue;
        RebaseGroup(i, found);
        g.arrivalDelay = 0;
    }
    PopDStack();
}
