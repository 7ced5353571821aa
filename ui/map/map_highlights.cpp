#include "game/screen_calls.h"

#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/map/map_marks.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

uint8_t gHighlightNoMark = 0;

namespace {
constexpr int32_t kPrefFlightLines = 33;
constexpr uint32_t kBoxDark = 0x111111, kWhite = 0xffffff;

// With flight lines on the boxes build up as a plot; otherwise only the
// newest highlight shows.
void StartBoxes() {
    if (gPrefs.word[kPrefFlightLines] == 0) ClearMapBoxes();
}

void AddHighlightBoxes(int32_t x, int32_t y) {
    AddMapBox(x, y, kBoxDark, 20);
    AddMapBox(x, y, kWhite, 19);
}

// Only a position on the map moves the view, and only once a game's map is
// set up: the simulation run without its screens has no view to move.
bool CanCentreOn(int32_t x, int32_t y) {
    return x > 0 && y > 0 && gMapArtReady;
}

// Centres the map on a flight drawn as the selected one for that redraw.
void CentreOnFlight(int32_t flight, int16_t mark, int32_t present) {
    const FlightPos& p = gFlightPos[flight];
    gHighlightFlight = mark;
    CenterMap(gCurrentSide, present, p.x, p.y);
    gHighlightFlight = 0;
}
} // namespace

void HighlightFlight(int32_t flight, int32_t present) {
    if (!IsFlightIndex(flight)) return;
    StartBoxes();
    const FlightPos& p = gFlightPos[flight];
    AddHighlightBoxes(p.x, p.y);
    if (!CanCentreOn(p.x, p.y)) return;
    CentreOnFlight(flight, gHighlightNoMark ? 0 : int16_t(flight), present);
}

void HighlightRaid(int32_t raid) {
    if (!IsRaidIndex(raid)) return;
    StartBoxes();
    for (int32_t f = 1; f < kFlightSlots; f++) {
        const Flight& fl = gFlight[f];
        if (fl.raid != raid || fl.planeCount <= 0 || fl.missionType == MISSION_RETURNING) continue;
        AddMapSpot(gFlightPos[f].x, gFlightPos[f].y, kWhite);
    }
    const int32_t lead = gRaid[raid].leadFlight;
    if (!IsFlightIndex(lead) || !CanCentreOn(gFlightPos[lead].x, gFlightPos[lead].y)) return;
    CentreOnFlight(lead, int16_t(lead), 1);
}

void HighlightTarget(int32_t location, int32_t present) {
    if (!IsLocationIndex(location)) return;
    StartBoxes();
    const LocationPos& p = gLocationPos[location];
    AddHighlightBoxes(p.x, p.y);
    if (!CanCentreOn(p.x, p.y)) return;
    CenterMap(gCurrentSide, present, p.x, p.y);
    MarkBase(location);
}
