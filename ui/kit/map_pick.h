// Picking on the strategic map: the flights near a click or inside a dragged
// box, and the one map pick of a frame.
#pragma once

#include <cstdint>

#include "ui/map/map_view.h"

struct MapPickRecord {
    int32_t mapX, mapY;       // -1 off the map
    int32_t screenX, screenY; // of the click
    int32_t flight;           // first flight found, -1 none
    int32_t location;         // first place found, -1 none
};

extern uint8_t gPickMapPoint; // a click counts as a map point even where nothing lies
// Clicks may pick places: the flag the place search reads.
inline uint8_t& gPickLocationsOn = gMapPickEnabled;
extern uint8_t gDragBoxOn; // a selection box may be dragged

// Map units within which a click finds a flight, by gMapScale.
int32_t FlightSearchDistance();
// The first flight near the screen point, -1 none; the flights found are
// listed in gPickFlights.
int32_t FindFlightsNear(int32_t side, int32_t screenX, int32_t screenY, uint32_t* count);
// true when flights lie in gDragRect; with openList and two or more found
// the choice list opens.
bool FindFlightsInBox(int32_t side, MapPickRecord* pick, bool openList);
// Takes a pending left click: true when something was picked.
bool PickMapObject(int32_t side, MapPickRecord* pick, int32_t a, int32_t b);
