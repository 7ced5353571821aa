// What the map screens draw over the strategic map: the route lines and the
// box list, the layers of the map itself and the marks they carry.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "ui/map/flight_marks.h"
#include "game/screen_calls.h"

constexpr int32_t kMapOverlaySlots = 1000;

struct MapLine {
    int32_t x1, y1, x2, y2; // map units; free while x1 is below 1
    uint32_t colour;
};
struct MapBox {
    int32_t x, y; // map units; free while x is below 1
    uint32_t colour;
    int32_t size; // pixels
};
extern MapLine gMapLines[kMapOverlaySlots];
extern int32_t gMapLineCount; // highest used entry + 1; only grows
extern MapBox gMapBoxes[kMapOverlaySlots];
extern int32_t gMapBoxCount;

extern const EngRect* gMapClip; // null: the map window
extern int16_t gHighlightFlight;
extern int16_t gHighlightLocation;
extern uint16_t gUnitListType;
extern uint8_t gShowRadarRanges;
extern uint8_t gShowUrbanAreas;

bool AddMapBox(int32_t x, int32_t y, uint32_t colour, int32_t size);
void DrawMapBackground(int32_t present);
void DrawPlaces(int32_t side);
void DrawClouds();
void DrawFlights(int32_t side, int32_t stepFlight);
void DrawMapLines();
void DrawMapBoxes();
int32_t PlaceIconState(int32_t location);
int32_t DamageMark(int32_t location);
// The map layers draw only once the map art of a game has been set up.
extern uint8_t gMapArtReady;
// Forgets the cached base layers (tests, a new game).
void ReleaseMapCache();
