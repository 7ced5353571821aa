/*
 * Picks the image that stands for an aircraft type or a flight and keeps its slot for drawing.
 * MapTypeIcons clears both tables and fills the one for types, so flights have no symbol until
 * UpdateFlightSprites has run. That calls SelectFlightSprite, which takes either a roundel by
 * nationality or the type's picture, turned to the nearest of eight directions from one straight
 * and one diagonal sheet.
 */
#include "ui/map/map_icons.h"

#include <cstring>

#include "engine/engine.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "ui/map/map_view.h"
#include "ui/map/strat_map.h"

int32_t gTypeIconSlot[kTypeIconCount];
FlightSprite gFlightSprite[kFlightSprites];

namespace {
constexpr int32_t kPrefShowRoundels = 39;

bool RoundelsOn() {
    return gPrefs.word[kPrefShowRoundels] != 0;
}
void SetSprite(int32_t flight, int32_t id) {
    gFlightSprite[flight].imageId = id;
    int32_t slot = FindImage(id);
    gFlightSprite[flight].slot = slot > 0 ? slot : -1;
}
} // namespace

// Defender types (up to 200) and attacker types use their side's top-view sheet.
int32_t TypeIconImageId(int32_t type, int32_t picture) {
    bool defenderType = type <= 200;
    if (gGameSelect == 1) return picture + (defenderType ? 135001 : 133001);
    return picture + (defenderType ? 137001 : 139001);
}

void MapTypeIcons() {
    std::memset(gTypeIconSlot, 0, sizeof gTypeIconSlot);
    for (FlightSprite& s : gFlightSprite)
        s = FlightSprite{-1, -1, -1, -1, -1};
    for (int32_t t = 0; t < kTypeIconCount; t++) {
        int32_t slot = FindImage(TypeIconImageId(t, gPlaneType[t].picture));
        gTypeIconSlot[t] = slot > 0 ? slot : 0;
    }
}

void SelectFlightSprite(int32_t flight) {
    if (flight < 0 || flight >= kFlightSprites) return;
    const int32_t group = gFlight[flight].group;
    if (RoundelsOn()) {
        // A roundel already chosen is kept. UpdateFlightSprites sets imageId to -1 first, which
        // forces a new choice.
        if (gFlightSprite[flight].imageId > 0) return;
        if (group >= 0 && group < kGroupSlots) SetSprite(flight, kRoundelBase + gGroup[group].nationality);
        gFlightSprite[flight].rotation = 0;
        return;
    }
    const int32_t heading = WrapAngle(gFlightHeading[flight].heading);
    const int32_t base = heading > 270 ? 270 : heading > 180 ? 180 : heading > 90 ? 90 : 0;
    const int32_t rest = heading - base;
    // Heading 130 gives base 90 and rest 40: the diagonal sheet turned by 90. Heading 160 gives
    // rest 70: the straight sheet turned by 180. Exactly 90 leaves base 0 and rest 90, which also
    // ends at 90.
    const bool diagonal = rest >= 23 && rest <= 66;
    const int32_t type = gFlight[flight].planeType;
    const bool defenderType = type >= 0 && type <= 200;
    const int32_t sheet = defenderType ? (diagonal ? 141200 : 142400) : (diagonal ? 140000 : 140600);
    const int32_t picture = type >= 0 && type < kTypeIconCount ? gPlaneType[type].picture : 0;
    SetSprite(flight, sheet + picture);
    gFlightSprite[flight].rotation = rest >= 67 && rest <= 90 ? WrapAngle(base + 90) : base;
}

void UpdateFlightSprites(int32_t flight) {
    const int32_t first = flight < 0 ? 0 : flight, last = flight < 0 ? kFlightSprites - 1 : flight;
    for (int32_t f = first; f <= last && f < kFlightSprites; f++) {
        // Only the pass over all flights skips empty ones; a flight asked for by number is
        // refreshed even without planes.
        if (flight < 0 && gFlight[f].planeCount <= 0) continue;
        if (RoundelsOn()) gFlightSprite[f].imageId = -1;
        SelectFlightSprite(f);
        if (gFlightPos[f].x <= 0 || gFlightSprite[f].imageId <= 0 || gFlightPos[f].typeCode > 599) continue;
        gFlightSprite[f].heading = gFlightHeading[f].heading;
        gFlightSprite[f].zoom = int32_t(gZoomLevel);
    }
}
