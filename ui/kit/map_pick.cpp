/*
 * Turns a click or a dragged box into lists of flights and places. The flight searches refill
 * gPickFlights and gPickFlightCount from the start, and PickUnit then reads those globals, so a
 * search must run just before the choice list opens. A click with one find is answered directly;
 * with two or more the player chooses, unless gPickMapPoint makes the map point itself the answer.
 */
#include "ui/kit/map_pick.h"

#include <cstdlib>

#include "engine/engine.h"
#include "game/data/locations.h"
#include "game/data/raids_flights.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/pick_unit.h"
#include "game/screen_state/map_picking.h"
#include "ui/map/map_view.h"

uint8_t gPickMapPoint = 0;
uint8_t gDragBoxOn = 0;

namespace {
constexpr uint32_t kRecallPick = 10;
constexpr uint32_t kInterceptPick = 13;
constexpr int32_t kMissionReturning = 12;

// The side and screen tests every flight search shares.
bool FlightPickable(int32_t side, int32_t f) {
    const FlightPos& p = gFlightPos[f];
    // A hidden flight can be picked only by its own side; this comes before the tests of the
    // recall and intercept screens.
    if (p.side != side && p.hidden != 0) return false;
    if (gScreenMode == kRecallPick) return p.side == 1 && gFlight[f].missionType != kMissionReturning;
    if (gScreenMode == kInterceptPick) return p.side == 0;
    return true;
}
} // namespace

// The search compares with a strict less-than, so 1 accepts only the exact map unit and 5 reaches
// 4 units to each side.
int32_t FlightSearchDistance() {
    if (gMapScale >= 32000) return 1;
    if (gMapScale >= 16000) return 2;
    if (gMapScale >= 8000) return 4;
    return 5;
}

int32_t FindFlightsNear(int32_t side, int32_t screenX, int32_t screenY, uint32_t* count) {
    gPickFlightCount = 0;
    if (count) *count = 0;
    int32_t x = -1, y = -1;
    ScreenToMap(screenX, screenY, &x, &y);
    // Off the map, the list and the count have already been set to zero, so no earlier find
    // remains.
    if (x < 0 || y < 0) return -1;
    const int32_t d = FlightSearchDistance();
    for (int32_t f = 0; f < kFlightSlots; f++) {
        const FlightPos& p = gFlightPos[f];
        if (p.x < 1 || p.y < 1) continue;
        if (std::abs(x - p.x) >= d || std::abs(y - p.y) >= d) continue;
        if (!FlightPickable(side, f)) continue;
        gPickFlights[gPickFlightCount++] = uint32_t(f);
    }
    if (count) *count = gPickFlightCount;
    // The first flight is the one with the lowest index, not the nearest.
    return gPickFlightCount > 0 ? int32_t(gPickFlights[0]) : -1;
}

bool FindFlightsInBox(int32_t side, MapPickRecord* pick, bool openList) {
    int32_t x1 = -1, y1 = -1, x2 = -1, y2 = -1;
    ScreenToMap(gDragRect.left, gDragRect.top, &x1, &y1);
    ScreenToMap(gDragRect.right, gDragRect.bottom, &x2, &y2);
    pick->mapX = -1;
    gPickFlightCount = 0;
    const int32_t n = gFlightCount < uint32_t(kFlightSlots) ? int32_t(gFlightCount) : kFlightSlots;
    for (int32_t f = 0; f < n; f++) {
        const FlightPos& p = gFlightPos[f];
        // The left and top edges belong to the box, the right and bottom edges do not.
        if (p.x < x1 || p.x >= x2 || p.y < y1 || p.y >= y2) continue;
        if (!FlightPickable(side, f)) continue;
        gPickFlights[gPickFlightCount++] = uint32_t(f);
    }
    if (openList && !gPickMapPoint && gPickFlightCount >= 2) PickUnit(pick, 1, 0);
    // Tells whether flights were found, not whether one was chosen. The record's flight is written
    // only if the list opens; otherwise the finds are read from gPickFlights.
    return gPickFlightCount > 0;
}

bool PickMapObject(int32_t side, MapPickRecord* pick, int32_t a, int32_t b) {
    // While a drag rectangle is set the click stays pending; otherwise it is used up here, even if
    // nothing lies under it.
    if (!gLeftClick || gDragRect.left != -1) return false;
    gLeftClick = 0;
    uint32_t flights = 0, places = 0;
    pick->flight = FindFlightsNear(side, gClickX, gClickY, &flights);
    pick->location = PickLocations(side, gClickX, gClickY, &places);
    pick->screenX = gClickX;
    pick->screenY = gClickY;
    ScreenToMap(gClickX, gClickY, &pick->mapX, &pick->mapY);
    if (flights + places >= 2 && !gPickMapPoint) {
        CloseListPanes();
        // PickUnit sets both finds to -1 and then fills in the one chosen, so leaving the list
        // without a choice makes this call return false.
        PickUnit(pick, a, b);
    }
    return pick->flight >= 0 || pick->location >= 0 || gPickMapPoint;
}
