// What the map screens draw over the strategic map: the route lines and the
// box list, the layers of the map itself and the marks they carry.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "ui/map/flight_marks.h"
#include "ui/map/map_highlights.h"

constexpr int32_t kNoFlight = -1;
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

// 1 when the line is stored, 0 when the list is full.
int32_t AddMapLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour);
bool AddMapBox(int32_t x, int32_t y, uint32_t colour, int32_t size);
// A box of size 15 at the map point.
void AddMapSpot(int32_t x, int32_t y, uint32_t colour);
void ClearMapLines();
void ClearMapBoxes();
// Draws the side's map view; flight is the one to show as moved, or kNoFlight.
void DrawMap(int32_t side, int32_t flag, int32_t flight);
void DrawMapBackground(int32_t present);
void DrawPlaces(int32_t side);
void DrawClouds();
void DrawFlights(int32_t side, int32_t stepFlight);
void DrawMapLines();
void DrawMapBoxes();
int32_t PlaceIconState(int32_t location);
int32_t DamageMark(int32_t location);
// Heading in whole degrees 0..359 from the first point to the second.
int32_t GetHeading(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Reads input at most every 125 ms so the window stays alive during a tick;
// -999 when the map view was scrolled or recentred. The early return is
// inline: the movement and combat loops call it for every flight.
int32_t PollInputTickDue();
extern uint32_t gNextPollTime;
inline int32_t PollInputTick() {
    if (!gEngineUp || int32_t(GetTickMs() - gNextPollTime) < 0) return 0;
    return PollInputTickDue();
}
// The id the last poll returned, -1 none: long loops stop when a control was chosen.
extern int32_t gLastPollId;
// The map layers draw only once the map art of a game has been set up.
extern uint8_t gMapArtReady;
// Forgets the cached base layers (tests, a new game).
void ReleaseMapCache();
