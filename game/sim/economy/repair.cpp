/*
 * Runs the nightly mending of the map and then the ageing of what has been reported about it.
 * RepairDamage is the sole entry point and works in place on the global location, marker and
 * target-type tables. With gLastDay under 50 nothing decays or mends, and just the reported
 * figures age. The ageing comes last because it compares reports with the damage left after the
 * night's repairs.
 */
#include "game/sim/economy/repair.h"

#include <algorithm>
#include <cstdint>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/markers.h"

namespace {

// Most damage points a place of each type mends in one night.
constexpr int32_t kRepairCeiling[30] = {2, 4, 1, 50, 25, 1, 1, 2, 1, 3, 2, 2, 2, 3, 2,
                                        2, 2, 3, 3,  3,  3, 3, 3, 2, 6, 2, 2, 4, 4, 1};

// A product with a factor below 1, truncated toward zero.
int16_t Scaled(int32_t v, double f) {
    return static_cast<int16_t>(static_cast<double>(v) * f);
}

bool OnMap(int32_t i) {
    return InMapBounds(gLocationPos[i].x, gLocationPos[i].y);
}

// A larger reference wins its draw more often, so high ones sink faster. Truncation makes a step
// cost at least a point: 60 becomes 59.
void DecayReferences() {
    for (int32_t t = 0; t < 31; ++t) {
        int32_t& ref = gTargetTypeReference[t];
        if (ref <= gTargetTypeValue[t] || ref <= 50) continue;
        const int32_t a = Random(static_cast<uint32_t>(ref) + 1);
        const int32_t b = Random(200);
        if (a > b) ref = static_cast<int32_t>(static_cast<double>(ref) * 0.99);
    }
}

void FadeMarkers() {
    for (uint32_t i = 0; i < gMarkerCount && i < static_cast<uint32_t>(kMarkerSlots); ++i) {
        Marker& m = gMarker[i];
        // While a marker burns, its destruction and damage wait; they start to fade on a later
        // night, once fire has reached 0.
        if (m.fire > 0) {
            m.fire = Scaled(m.fire, 0.99);
            continue;
        }
        if (m.destruction + m.damage <= 0) continue;
        const int32_t li = m.location;
        const bool atPlace = IsLocationIndex(li) && m.x == gLocation[li].x && m.y == gLocation[li].y &&
                             gLocation[li].capacity > 0 && OnMap(li);
        if (atPlace) {
            m.destruction = Scaled(m.destruction, 0.95);
            m.damage = Scaled(m.damage, 0.95);
        } else if (Random(2000) < m.destruction) {
            m.destruction = Scaled(m.destruction, 0.99);
            m.damage = Scaled(m.damage, 0.99);
        }
    }
}

// The capacity widens the draw, so larger places mend less often.
uint32_t RepairOdds(const Location& l) {
    // The floor at 0 keeps a negative sum from turning into a huge unsigned bound.
    return static_cast<uint32_t>(std::max(l.capacity + 95, 0));
}

void RepairPlaces() {
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        // Out-of-range values are reset before the mending below, which scales whatever it finds.
        if (l.railDamage < 0 || l.railDamage > 99) l.railDamage = 99;
        if (l.railDamage > 0 && Random(RepairOdds(l)) < 50 && OnMap(i))
            l.railDamage = Scaled(l.railDamage, 0.97);
        // The type is range-checked first because it indexes the 30-entry ceiling table.
        if (l.type >= 0 && l.type < 30 && l.damage >= 1 && Random(RepairOdds(l)) < 60 && OnMap(i)) {
            const int32_t d = l.damage - RandomFrom1(static_cast<uint32_t>(kRepairCeiling[l.type]));
            l.damage = static_cast<int16_t>(std::clamp(d, 0, 100));
        }
        if (l.damage < 0) l.damage = 99;
    }
}

void AgeIntelligence() {
    for (Location& l : gLocation) {
        if (l.reconAge < INT16_MAX) ++l.reconAge;
        if (l.damage < 0) l.damage = 99;
        if (l.railDamage < 0) l.railDamage = 99;
        if (l.reportedDamage < 0) l.reportedDamage = l.damage;
        if (l.reportedRailDamage < 0) l.reportedRailDamage = l.railDamage;
        // The older the last reconnaissance, the wider the gap that is tolerated. At age 10 the
        // allowance is 2, so a report of 40 against 5 service and 30 actual damage exceeds it and
        // drops to 39.
        const int32_t a = l.reconAge / 5;
        if (l.reportedDamage - l.serviceDamage - l.damage > a) --l.reportedDamage;
        if (l.reportedRailDamage - l.railDamage > a) --l.reportedRailDamage;
    }
}

} // namespace

void RepairDamage() {
    if (gLastDay >= 50) {
        DecayReferences();
        FadeMarkers();
        RepairPlaces();
    }
    AgeIntelligence();
}
