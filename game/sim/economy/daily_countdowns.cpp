#include "game/sim/economy/daily_countdowns.h"

#include <cstring>
#include <iterator>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/sim/ground/ground_fronts.h"

namespace {
bool IsAirfield(int16_t type) {
    return type == LOC_PRIMARY_AIRFIELD || type == LOC_SECONDARY_AIRFIELD;
}

// Whether a place whose delay has just fallen to d comes onto the map.
bool ShowsAtDelay(int16_t type, uint16_t d) {
    if (d < 2) return true;
    if (d == 7) return IsAirfield(type);
    if (d == 30) return !IsAirfield(type) && type != LOC_AA_SITE && type != LOC_TROOPS;
    return false;
}

// Each slot's output count down by one to 0: eight slots to a lane, a true
// test (all ones) added being one taken off.
void CountDownOutputs(uint16_t (&out)[10]) {
    using Lanes = uint16_t __attribute__((vector_size(16)));
    Lanes v;
    std::memcpy(&v, out, sizeof v);
    v += reinterpret_cast<Lanes>(v != 0);
    std::memcpy(out, &v, sizeof v);
    for (size_t k = sizeof v / sizeof out[0]; k < std::size(out); ++k)
        if (out[k] > 0) --out[k];
}
} // namespace

void ReduceTimeDelay() {
    if (gDay > 0)
        for (int16_t& d : gFrontDelay)
            if (d > 0) --d;
    if (gYear == 43) {
        gLocationPos[2584].x = 0;
        gLocationPos[2594].x = 0;
        gLocation[2584].delay = 240;
        gLocation[2594].delay = 100;
    }
    bool shown = false;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        Location& l = gLocation[i];
        CountDownOutputs(l.slotOutput);
        uint16_t delay = static_cast<uint16_t>(l.delay);
        if (delay > 0) {
            --delay;
            l.delay = static_cast<int16_t>(delay);
            if (ShowsAtDelay(l.type, delay)) {
                gLocationPos[i].x = l.x;
                gLocationPos[i].y = l.y;
                shown = true;
            }
        }
        if (l.captureTimer > 1) {
            --l.captureTimer;
            if (l.captureTimer == 1) {
                l.captureTimer = 0;
                // A troop unit's link names the place it holds, not a capturing command.
                if (l.groundLink > 0 && l.type != LOC_TROOPS)
                    ChangeAirfieldHands(i);
                else
                    LosePlace(i);
            }
        }
        if (l.type == LOC_PRIMARY_AIRFIELD && l.facilityName == 0) l.facilityName = 51;
        if (l.type == LOC_SECONDARY_AIRFIELD && l.facilityName == 0) l.facilityName = 61;
    }
    // One rebuild after the pass gives the same index as one per place shown.
    if (shown) RebuildLocationIndex();
    for (Group& g : gGroup) {
        if (g.arrivalDelay == 0) continue;
        --g.arrivalDelay;
        if (g.arrivalDelay == 0 && gDay > 0) {
            *PlanesByStatusRef(g, PLANE_REPAIRING) = 1;
            *PlanesByStatusRef(g, PLANE_READY) = 1;
        }
    }
    if (gPilot)
        for (int32_t i = 0; i < kPilotSlots; ++i)
            if (gPilot[i].unavailable > 0) --gPilot[i].unavailable;
}
