#include "game/ai/hq_targets.h"

#include "engine/format.h"

#include <initializer_list>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/raids_flights.h"
#include "game/setup/scenario_import.h"
#include "game/sim/air/raid_bookkeeping.h"
#include "game/sim/turn_loop.h"

namespace {

constexpr int32_t kNightCommand40 = 2514;
constexpr int32_t kUBoatPen = 23;
constexpr int32_t kFirstCommandSlot = 2500, kCommandSlots = 100;

bool IsOneOf(int32_t v, std::initializer_list<int32_t> set) {
    for (const int32_t s : set)
        if (v == s) return true;
    return false;
}

bool IsRegionType(int32_t type) {
    return type == LOC_REGION_AVALANCHE || type == LOC_REGION_OVERLORD;
}

bool IsAirfieldType(int32_t type) {
    return type == LOC_PRIMARY_AIRFIELD || type == LOC_SECONDARY_AIRFIELD;
}

} // namespace

void CancelHQRaids(int32_t h) {
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const int32_t lead = gRaid[r].leadGroup;
        if (lead < 1 || !IsGroupIndex(lead)) continue;
        const Group& g = gGroup[lead];
        const bool ours =
            GetLocationCommand(g.base) == h || (h == kNightCommand40 && g.hq == kNightCommand40);
        if (!ours) continue;
        CancelRaid(r);
        TallyGroupPlanes(lead);
    }
}

int32_t CountTargetsOfType(int32_t type, int32_t* damaged) {
    int32_t n = 0, hit = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.delay != 0 || l.side != 1 || !IsTargetOfType(i, type)) continue;
        ++n;
        if (l.reportedDamage > 0 || l.reportedRailDamage > 0) ++hit;
    }
    if (damaged) *damaged = hit;
    return n;
}

void TwoDigitText(int32_t n, char (&tens)[8], char (&units)[2]) {
    // Two digits for 0..99; a larger number keeps all its digits, the last
    // of them in units.
    if (n < 0) n = 0;
    Sprintf(tens, sizeof tens, "%d", n / 10);
    units[0] = static_cast<char>('0' + n % 10);
    units[1] = 0;
}

void SetSubHQControl(int32_t h) {
    if (!IsLocationIndex(h)) return;
    const uint8_t control = gHQDoctrine[h].computerControl;
    for (int32_t i = kFirstCommandSlot; i < kFirstCommandSlot + kCommandSlots; ++i)
        if (gLocation[i].type == LOC_HQ && gLocation[i].parent == h) gHQDoctrine[i].computerControl = control;
}

bool TargetAllowed(int32_t h, int32_t type) {
    if ((type == kUBoatPen || type == LOC_TROOPS) &&
        IsOneOf(gScenarioId, {102, 103, 104, 105, 106, 107, 110}))
        return false;
    if (IsRegionType(type) && !GroundWarActive()) return false;
    if (type == LOC_REGION_OVERLORD && IsOneOf(h, {2536, 2502, 2519, 2520, 2531})) return false;
    if (type == LOC_REGION_AVALANCHE && IsOneOf(h, {2501, 2534, 2535, 2503, 2537, 2531})) return false;
    return true;
}

int32_t GetTargetTypeDamage(int32_t type) {
    // Capacities times 100 over 6,000 places pass the range of 32 bits.
    int64_t weight = 0, value = 0;
    const bool defender = gCurrentSide == 1;
    for (int32_t i = 1; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.delay != 0 || !IsTargetOfType(i, type)) continue;
        if (!defender && l.reportedCapacity <= 0) continue;
        if (type == LOC_AREA) {
            weight += l.size;
            value += l.size * (defender ? l.damage : l.reportedDamage) / 100;
        } else if (IsRegionType(type) && l.type == LOC_TROOPS) {
            weight += l.capacity;
            value += l.capacity * l.damage / 100;
        } else if (defender) {
            int32_t d = l.damage;
            if (IsAirfieldType(type) || (IsRegionType(type) && IsAirfieldType(l.type)))
                d = l.serviceDamage;
            else if (l.type == LOC_AREA)
                d = l.railDamage;
            weight += l.capacity * 100;
            value += static_cast<int64_t>(l.capacity) * d;
        } else {
            const int32_t d = l.type == LOC_AREA ? l.reportedRailDamage : l.reportedDamage;
            weight += l.reportedCapacity * 100;
            value += static_cast<int64_t>(l.reportedCapacity) * d;
        }
    }
    if (weight < 1) return 0;
    return static_cast<int32_t>(value * 100 / weight);
}
