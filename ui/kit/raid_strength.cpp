/*
 * Puts the lead flight's whole estimate under the lead's own kind, then moves the strength of
 * accompanying flights of the other kind across, so the two counts together stay at the lead's
 * estimate.
 */
#include "ui/kit/raid_strength.h"

#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"

namespace {
bool IsFighterFlight(const Flight& f) {
    return f.planeType >= 0 && f.planeType < kPlaneTypeSlots && gPlaneType[f.planeType].planeClass == 0;
}
} // namespace

void CountRaidAircraft(int16_t flight, int16_t* fighters, int16_t* bombers) {
    *fighters = *bombers = 0;
    if (!IsFlightIndex(flight)) return;
    const Flight& lead = gFlight[flight];
    const bool fighterLead = IsFighterFlight(lead);
    int32_t f = fighterLead ? lead.estStrength : 0;
    int32_t b = fighterLead ? 0 : lead.estStrength;
    const int32_t n = gFlightCount < uint32_t(kFlightSlots) ? int32_t(gFlightCount) : kFlightSlots;
    for (int32_t j = 0; j < n; j++) {
        const Flight& o = gFlight[j];
        // The lead itself may pass this test; being of its own kind, it moves nothing.
        if (o.raid != lead.raid || o.withLead != 1 || (o.idLevel == 0 && lead.idLevel == 0)) continue;
        const bool fighter = IsFighterFlight(o);
        if (fighter && !fighterLead) {
            b -= o.estStrength;
            f += o.estStrength;
        } else if (!fighter && fighterLead) {
            f -= o.estStrength;
            b += o.estStrength;
        }
    }
    // A bomber lead of 10 with fighter flights of 14 leaves b at -4 and f at 14, which ends as 10
    // fighters and 0 bombers.
    if (f < 0) {
        b += f;
        f = 0;
    }
    if (b < 0) {
        f += b;
        b = 0;
    }
    *fighters = int16_t(f);
    *bombers = int16_t(b);
}
