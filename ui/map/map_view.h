// The strategic map view: zoom, scales between map units, view units and
// screen pixels, the map window, scrolling, centring and the zoom controls.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "game/screen_calls.h"

extern uint32_t gZoomLevel; // 0 (widest) .. 4
extern int32_t gViewScale;  // scale of the map art in 1/4000
extern uint32_t gPanelSize; // side tab: 0 small, 1 half, 2 full, 3 none (full-screen map)
extern EngRect gMapWindow;  // right and bottom exclusive; left -1 when no map shows
extern int32_t gMapWidth;   // map extent in view units, set with the map view
extern int32_t gMapHeight;
extern uint8_t gZoomArtChanged; // the art set changed with the last zoom: map screens rebuild in full

constexpr int32_t kMaxZoom = 4;
constexpr int32_t kEdgeScrollPixels = 80;
constexpr int32_t kStdMapBottom = 639;

int32_t GetMapScale();
int32_t GetHalfMapScale();
// View units to map units and back, by map kind and zoom.
int32_t ScaleToMap(int32_t value);
int32_t ScaleFromMap(int32_t value);
void SetViewScale();
int32_t MapToScreen(int32_t value);
// Window pixel of a map position on each axis.
int32_t MapToWindowX(int32_t x);
int32_t MapToWindowY(int32_t y);
void ClampMapScroll();
bool ScrollMapBy(int16_t dx, int16_t dy);
bool EdgeScrollMap();
void CenterMap(int32_t side, int32_t present, int32_t x, int32_t y);
void ZoomMapIn(int32_t present);
void ZoomMapOut(int32_t present);
void SetPanelSize(uint32_t size);
bool ViewZoneChanged();
// The "Map Scroll Speed" delay after a map draw, polling the engine meanwhile.
void WaitMapScrollDelay();
