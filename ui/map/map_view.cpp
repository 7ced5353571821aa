#include "ui/map/map_view.h"

#include "engine/engine.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/map/map_overlays.h"
#include "game/screen_state/map_view_state.h"
#include "ui/map/strat_map.h"

uint32_t gMapScale = 4000;
uint32_t gMapCacheKey = 0xFFFFFFFFu;
uint8_t gMapPickEnabled = 1;
uint32_t gPickListMode = 0;
uint32_t gMenuMode = 0;
uint32_t gPanelMode = 0;
uint32_t gZoomLevel = 0;
int32_t gViewScale = 4000;
uint32_t gPanelSize = 0;
EngRect gMapWindow = {1, 66, 1023, kStdMapBottom};
int32_t gMapWidth = 0;
int32_t gMapHeight = 0;
uint8_t gZoomArtChanged = 0;

namespace {
constexpr int32_t kZoomHelpIn = 1, kZoomHelpOut = 2;
constexpr int32_t kPrefScrollDelay = 40;
uint32_t gZoneCheckMs = 0;
bool gZoneChecked = false;

int32_t ZoomLevel() {
    return gZoomLevel > uint32_t(kMaxZoom) ? kMaxZoom : int32_t(gZoomLevel);
}
// View units per map unit.
int32_t ViewPerMap() {
    if (gDataSet43 == 1) return 2;
    return ZoomLevel() == 0 ? 1 : 4;
}
} // namespace

int32_t GetMapScale() {
    return 4000 << ZoomLevel();
}
int32_t GetHalfMapScale() {
    return GetMapScale() / 2;
}
int32_t ScaleToMap(int32_t value) {
    return value / ViewPerMap();
}
int32_t ScaleFromMap(int32_t value) {
    return value * ViewPerMap();
}

void SetViewScale() {
    static constexpr int32_t kScale40[kMaxZoom + 1] = {4000, 2000, 4000, 8000, 16000};
    gViewScale = gDataSet43 == 1 ? GetHalfMapScale() : kScale40[ZoomLevel()];
}

void ScreenToMap(int32_t screenX, int32_t screenY, int32_t* mapX, int32_t* mapY) {
    const EngRect& w = gMapWindow;
    if (w.left < 0 || screenX < w.left || screenX >= w.right || screenY < w.top || screenY >= w.bottom) {
        *mapX = -1;
        *mapY = -1;
        return;
    }
    *mapX = Unscale(screenX - w.left, GetMapScale()) + ScaleToMap(gViewX);
    *mapY = Unscale(screenY - w.top, GetMapScale()) + ScaleToMap(gViewY);
}

int32_t MapToScreen(int32_t value) {
    return Scale(value, GetMapScale());
}
int32_t MapToWindowX(int32_t x) {
    return MapToScreen(x - ScaleToMap(gViewX)) + gMapWindow.left;
}
int32_t MapToWindowY(int32_t y) {
    return MapToScreen(y - ScaleToMap(gViewY)) + gMapWindow.top;
}

void ClampMapScroll() {
    if (gViewScale <= 0) SetViewScale();
    const int32_t w = Unscale(gMapWindow.right - gMapWindow.left, gViewScale);
    const int32_t h = Unscale(gMapWindow.bottom - gMapWindow.top, gViewScale);
    int32_t heightLimit = gMapHeight;
    if (gDataSet43 != 1) {
        if (gViewX + w >= gMapWidth) gViewX = gMapWidth - w - 1;
    } else {
        int32_t minX = 0, minY = 0, limitX = gMapWidth;
        if (gMapBounds.right >= 1) {
            minX = gMapBounds.left * 2;
            minY = gMapBounds.top * 2;
            limitX = gMapBounds.right * 2;
            heightLimit = gMapBounds.bottom * 2;
        }
        if (gViewX < minX) gViewX = minX;
        if (gViewX + w >= limitX) gViewX = limitX - w - 1;
        if (gViewY < minY) gViewY = minY;
    }
    if (gViewY + h >= heightLimit) gViewY = heightLimit - h - 1;
    if (gViewX < 0) gViewX = 0;
    if (gViewY < 0) gViewY = 0;
}

bool ScrollMapBy(int16_t dx, int16_t dy) {
    const int32_t oldX = gViewX, oldY = gViewY;
    gViewX += dx;
    gViewY += dy;
    ClampMapScroll();
    return gViewX != oldX || gViewY != oldY;
}

bool EdgeScrollMap() {
    if (!gGraphicsActive) return false;
    int32_t sx = 0, sy = 0;
    if (gMouseX < 0 || gMouseY < 0) {
        // no pointer in the window yet
    } else if (gMouseX == 0) {
        sx = -1;
    } else if (gMouseX >= gScreenWidth - 1) {
        sx = 1;
    } else if (gMouseY >= gScreenHeight - 1) {
        sy = 1;
    } else if (gMouseY == 0) {
        sy = -1;
    }
    if (gKeyDown == 37) sx = -1;
    if (gKeyDown == 39) sx = 1;
    if (gKeyDown == 38) sy = -1;
    if (gKeyDown == 40) sy = 1;
    if (sx == 0 && sy == 0) return false;
    if (gViewScale <= 0) SetViewScale();
    const int32_t step = kEdgeScrollPixels * 4000 / gViewScale;
    if (!ScrollMapBy(int16_t(sx * step), int16_t(sy * step))) return false;
    CloseAllPanels();
    return true;
}

void CenterMap(int32_t side, int32_t present, int32_t x, int32_t y) {
    EnsureMapView();
    const int32_t w = Unscale(gMapWindow.right - gMapWindow.left, GetMapScale());
    const int32_t h = Unscale(gMapWindow.bottom - gMapWindow.top, GetMapScale());
    gViewX = ScaleFromMap(x - w / 2);
    gViewY = ScaleFromMap(y - h / 2);
    ClampMapScroll();
    CloseAllPanels();
    DrawMap(side, present, 0);
}

namespace {
void ZoomBy(int32_t present, int32_t step) {
    int32_t x = 0, y = 0;
    const EngRect& w = gMapWindow;
    ScreenToMap((w.right - w.left) / 2 + w.left, (w.bottom - w.top) / 2 + w.top, &x, &y);
    gZoomLevel = uint32_t(ZoomLevel() + step);
    CenterMap(gCurrentSide, present, x, y);
    const bool in = step > 0;
    SetHelpText(kZoomHelpIn,
                in ? "Zoom in the map currently at %d. (Z)%4199@" : "Zoom in the map currently at %d.%4201@",
                int32_t(gZoomLevel));
    SetHelpText(kZoomHelpOut,
                in ? "Unzoom in the map currently at %d. (X)%4200@"
                   : "Unzoom in the map currently at %d.%4202@",
                int32_t(gZoomLevel));
}
} // namespace

void ZoomMapIn(int32_t present) {
    CloseAllPanels();
    if (ZoomLevel() >= kMaxZoom) return;
    gZoomArtChanged = gGameSelect == 0 && ZoomLevel() == 0;
    ZoomBy(present, 1);
}

void ZoomMapOut(int32_t present) {
    CloseAllPanels();
    if (ZoomLevel() > 0) ZoomBy(present, -1);
    gZoomArtChanged = gGameSelect == 0 && ZoomLevel() == 0;
}

void SetPanelSize(uint32_t size) {
    static constexpr EngRect kWindows[4] = {
        {1, 66, 1023, kStdMapBottom}, {1, 66, 1023, 511}, {-1, -1, -1, -1}, {0, 0, 1024, 768}};
    if (size > 3) size = 0;
    if (size <= 2) DrawSideTabArt(size);
    gPanelSize = size;
    gMapWindow = kWindows[size];
    if (ZoomLevel() == 0 && gMapWindow.right > gMapWidth && gMapWidth > 0 && gDataSet43 != 1)
        gMapWindow.right = 750;
}

bool ViewZoneChanged() {
    const uint32_t now = GetTickMs();
    if (gZoneChecked && now - gZoneCheckMs < 2000) return false;
    gZoneChecked = true;
    gZoneCheckMs = now;
    int32_t x = 0, y = 0;
    const EngRect& w = gMapWindow;
    ScreenToMap((w.right - w.left) / 2, (w.bottom - w.top) / 2, &x, &y);
    const int32_t zone = GetWeatherZone(x, y);
    if (zone == gShownWeatherZone) return false;
    gShownWeatherZone = uint16_t(zone);
    return true;
}

void WaitMapScrollDelay() {
    const int32_t word = gPrefs.word[kPrefScrollDelay];
    if (word <= 0) return;
    const uint32_t start = GetTickMs(), wait = uint32_t(word) * 10;
    while (GetTickMs() - start < wait) {
        const uint32_t before = GetTickMs();
        GetInput(false, true, 1);
        if (GetTickMs() == before) SleepMs(1); // a poll with events waiting does not sleep
    }
}
