// A headless screen with the map state of a fresh program: no art loaded,
// the standard map window, the widest zoom, cleared overlays and flights.
#pragma once

#include <cstring>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "tests/engine/ui_fixture.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/map/symbol_cache.h"

// An entry of the overlay box list, for comparing whole lists.
struct OverlayBox {
    int32_t x, y;
    uint32_t colour;
    int32_t size;
    bool operator==(const OverlayBox&) const = default;
};
// The used entries of the box list, in list order.
inline std::vector<OverlayBox> UsedMapBoxes() {
    std::vector<OverlayBox> out;
    for (int32_t i = 0; i < gMapBoxCount; i++)
        if (gMapBoxes[i].x >= 1)
            out.push_back({gMapBoxes[i].x, gMapBoxes[i].y, gMapBoxes[i].colour, gMapBoxes[i].size});
    return out;
}

class MapTest : public uitest::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        ReleaseMapCache();
        std::memset(&gPrefs, 0, sizeof gPrefs);
        std::memset(&gCampaignBlock, 0, sizeof gCampaignBlock);
        std::memset(gFlight, 0, sizeof gFlight);
        std::memset(gFlightPos, 0, sizeof gFlightPos);
        std::memset(gFlightHeading, 0, sizeof gFlightHeading);
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        std::memset(gZoneCloudCount, 0, sizeof gZoneCloudCount);
        std::memset(&gMapBounds, 0, sizeof gMapBounds);
        ClearMapLines();
        ClearMapBoxes();
        for (FlightSprite& s : gFlightSprite)
            s = FlightSprite{-1, -1, -1, -1, -1};
        gGameSelect = 0;
        gDataSet43 = 0;
        gCurrentSide = 0;
        gDaylight = 100;
        gZoomLevel = 0;
        gViewX = gViewY = 0;
        gMapArtReady = 0;
        gMapClip = nullptr;
        gExplosionFrameHook = nullptr;
        gStratMap = StratMap{};
        gStratMapShown = 0;
        gMapSections.count = 0;
        gPanelSize = 0;
        gMapWindow = EngRect{1, 66, 1023, kStdMapBottom};
        // A zoom of an earlier test leaves its art change noted, and symbols turned and scaled from
        // that test's images.
        gZoomArtChanged = 0;
        ClearSymbolCache();
        // The view counts as set up for this zoom, so no art is looked for.
        UseView(0, 750, 808);
    }
    void TearDown() override {
        ReleaseMapCache();
        ReleaseStratMapSurfaces();
        gMapArtReady = 0;
        UiTest::TearDown();
    }
    static void UseView(uint32_t zoom, int32_t width, int32_t height) {
        gZoomLevel = zoom;
        gMapViewZoom = int32_t(zoom);
        SetViewScale();
        gMapWidth = width;
        gMapHeight = height;
    }
    // A solid w x h image under id with its hot spot centred.
    static Image& Solid(int32_t id, int32_t w, int32_t h, uint32_t colour) {
        int32_t slot = AllocImageSlot();
        Image& img = gImage[slot];
        CreateBlankImage(&img, w, h);
        SetImageId(slot, id);
        img.hotX = w / 2;
        img.hotY = h / 2;
        FillRectColour(nullptr, colour, false, img.surface, nullptr);
        return img;
    }
    static uint32_t Pixel(int32_t x, int32_t y) {
        ColourRecord c;
        GetSurfacePixel(gBackBuffer, x, y, &c);
        return Rgb565ToRgb(c.pixel16);
    }
    // The 0x00BBGGRR colour as the back buffer holds it.
    static uint32_t Held(uint32_t bgr) {
        const uint32_t rgb = ((bgr & 0xff) << 16) | (bgr & 0xff00) | ((bgr >> 16) & 0xff);
        return Rgb565ToRgb(RgbTo565(rgb));
    }
    static void Clear() { FillRectColour(nullptr, 0, false, nullptr, nullptr); }
    static void FlightAt(int32_t f, int16_t side, int32_t x, int32_t y, int16_t planes, uint16_t mission) {
        gFlight[f].planeCount = planes;
        gFlight[f].missionType = mission;
        gFlightPos[f] = FlightPos{x, y, side, 0, 0};
    }
};
