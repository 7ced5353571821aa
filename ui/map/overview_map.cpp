#include "ui/map/overview_map.h"

#include "engine/engine.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/map_geometry.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/sound_effects.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"

namespace {
// Colours by flight mark; defender flights on other missions take the
// defender's white.
constexpr uint32_t kDotColour[5] = {0xaa, 0x88ff, 0xffffff, 0xee0000, 0x99ee99};

struct OverviewScale {
    int32_t f, rx, ry;
};
OverviewScale ScaleOf(const StratMap* map) {
    OverviewScale s{gDataSet43 == 1 ? 200 : 100, 1, 1};
    GetOverviewScale(map, &s.rx, &s.ry);
    if (s.rx < 1) s.rx = 1;
    if (s.ry < 1) s.ry = 1;
    return s;
}
int32_t PicX(const StratMap* map, const OverviewScale& s, int32_t x) {
    return (x - map->x1) * s.f / s.rx;
}
int32_t PicY(const StratMap* map, const OverviewScale& s, int32_t y) {
    return (y - map->y1) * s.f / s.ry;
}
} // namespace

void GetOverviewScale(const StratMap* map, int32_t* rx, int32_t* ry) {
    const int32_t w = map->picture.right - map->picture.left, h = map->picture.bottom - map->picture.top;
    *rx = w > 0 ? (map->x2 - map->x1) * 100 / w : 0;
    *ry = h > 0 ? (map->y2 - map->y1) * 100 / h : 0;
}

void DrawOverviewFlights(StratMap* map, int32_t side) {
    Surface* s = map->image.surface;
    if (!s) return;
    const OverviewScale sc = ScaleOf(map);
    EngRect clip = map->picture;
    // Each colour is matched once a frame, not once for each of a thousand dots.
    uint16_t pixel[5] = {};
    bool matched[5] = {};
    for (int32_t f = 0; f < kFlightSprites; f++) {
        const FlightPos& p = gFlightPos[f];
        if (p.x <= 0 || gFlight[f].planeCount <= 0 || (p.side != side && p.hidden)) continue;
        int32_t mark = FlightMark(f);
        if (mark < 0) mark = 2;
        const int32_t x = PicX(map, sc, p.x), y = PicY(map, sc, p.y);
        EngRect r{x, y, x + 2, y + 2};
        if (!matched[mark]) {
            ColourRecord c;
            MatchColour(kDotColour[mark], &c);
            pixel[mark] = c.pixel16;
            matched[mark] = true;
        }
        FillRectPixel(&r, pixel[mark], s, &clip);
    }
}

void DrawOverviewMap(StratMap* map, int32_t side, int32_t present) {
    Surface* s = map->image.surface;
    if (!s || !map->art || !gBackBuffer) return;
    CopySurface(map->art, s, nullptr, nullptr);
    DrawOverviewFlights(map, side);
    const OverviewScale sc = ScaleOf(map);
    EngRect clip = map->picture;
    if (gMapBounds.right > 0) {
        EngRect b{PicX(map, sc, gMapBounds.left), PicY(map, sc, gMapBounds.top),
                  PicX(map, sc, gMapBounds.right), PicY(map, sc, gMapBounds.bottom)};
        DrawRectangle(&b, 0xe0, &clip, s);
    }
    const int32_t ww = gMapWindow.right - gMapWindow.left, wh = gMapWindow.bottom - gMapWindow.top;
    // The view rectangle is converted in map units, like the dots, in both kinds.
    const int32_t vx = ScaleToMap(gViewX), vy = ScaleToMap(gViewY);
    const int32_t vw = Unscale(ww, GetMapScale()), vh = Unscale(wh, GetMapScale());
    EngRect v{PicX(map, sc, vx), PicY(map, sc, vy), PicX(map, sc, vx + vw), PicY(map, sc, vy + vh)};
    if (gDataSet43 != 1) v.bottom -= 12 / (int32_t(gZoomLevel) + 1);
    DrawRectangle(&v, 0xe0e0, &clip, s);
    const int32_t pw = map->picture.right, ph = map->picture.bottom;
    EngRect frame{map->screenX - 2, map->screenY - 15, map->screenX + pw + 2, map->screenY + ph + 15};
    FillRectColour(&frame, 0, false, nullptr, nullptr);
    map->image.width = pw;
    map->image.height = ph;
    map->image.hotX = map->image.hotY = 0;
    DrawImage(&map->image, map->screenX, map->screenY, nullptr, 4000, nullptr);
    if (present) UpdateScreen();
}

bool ClickMiniMap(const StratMap* map, int32_t x, int32_t y, int32_t act) {
    const int32_t left = map->screenX, top = map->screenY;
    if (x < left || y < top || x >= left + map->picture.right || y >= top + map->picture.bottom) return false;
    if (!act) return true;
    FlushMessages();
    PlayClick();
    const int32_t fx = (x - left) * 1000 / 124, fy = (y - top) * 1000 / 124;
    const int32_t d = gGameSelect == 1 ? 2000 : 1000;
    CenterMap(gCurrentSide, 0, map->x1 + (map->x2 - map->x1) * fx / d,
              map->y1 + (map->y2 - map->y1) * fy / d);
    return true;
}
