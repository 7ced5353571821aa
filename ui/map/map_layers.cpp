// The layers of the strategic map: background art with night shading,
// places, clouds, flights, the line and box overlays, and the cache that
// keeps the static layers between frames.
#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "ui/map/flight_animation.h"
#include "ui/map/flight_plots.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/place_marks.h"
#include "ui/map/strat_map.h"
#include "ui/map/symbol_cache.h"

uint8_t gMapArtReady = 0;

namespace {
enum : int32_t {
    kPrefStragglers = 6,
    kPrefAirfields = 11,
    kPrefOtherPlaces = 12,
    kPrefPorts = 14,
    kPrefShadows = 23,
    kPrefClouds = 24,
    kPrefLeadsOnly = 26,
    kPrefFlightLines = 33,
    kPrefNight = 37,
    kPrefRoundels = 39,
};
// A flight centred up to this far outside the window is still drawn, since its symbol can reach
// in.
constexpr int32_t kFlightCullPixels = 90;

// Holds the finished background, places and clouds of one view. The view's x is kept outside, in
// gMapCacheKey, and setting that to 0xFFFFFFFF makes the next DrawMap draw the layers again.
struct MapCache {
    Image image;
    int32_t viewY = 0;
    int32_t zoom = -1;
    int32_t daylight = -1;
};
MapCache gCache;
int32_t gNightLevel = 100; // daylight the last background was shaded for

// The small 1940/41 art is 750 units wide: the window ends with it.
void FitWindowToNarrowMap() {
    if (gDataSet43 != 1 && gZoomLevel == 0 && gMapWindow.right > gMapWidth && gMapWindow.left >= 0)
        gMapWindow.right = 750;
}

int32_t Pref(int32_t word) {
    return gPrefs.word[word];
}
// A set gMapClip narrows what is drawn, while positions still follow from gMapWindow.
const EngRect& LayerClip() {
    return gMapClip ? *gMapClip : gMapWindow;
}
bool WindowEmpty() {
    const EngRect& w = gMapWindow;
    return w.left < 0 || w.left >= w.right || w.top >= w.bottom;
}
bool SeenBy(int32_t ownerSide, uint8_t hidden, int32_t side) {
    return ownerSide == side || hidden == 0;
}
void DrawId(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale) {
    DrawSymbol(id, x, y, angle, scale, &LayerClip());
}

int32_t PlaceSheet() {
    static constexpr int32_t kSheet[5] = {49000, 49000, 51000, 52000, 53000};
    return kSheet[gZoomLevel > 4 ? 4 : gZoomLevel];
}

// The outlined copy that a mark puts in place of a place icon.
int32_t MarkedIcon(int32_t sheet, int32_t iconType, int32_t mark) {
    static constexpr int32_t kOrange[5] = {54000, 54200, 54600, 54800, 55000};
    // The index is 0, 2, 3 or 4, because PlaceSheet goes from 49000 straight to 51000. Marks 1 and
    // 4 step three ids per icon type, marks 2, 3 and 5 only one, and no marked icon takes the
    // damage state into account.
    const int32_t k = (sheet - 49000) / 1000;
    switch (mark) {
    case 1:
        return sheet + 800 + iconType * 3;
    case 2:
        return sheet + 200 + iconType;
    case 3:
        return kOrange[k] + iconType;
    case 4:
        return sheet + 600 + iconType * 3;
    case 5:
        return sheet + 400 + iconType;
    default:
        return sheet + iconType * 3;
    }
}

bool IconLayerOn(int32_t type) {
    if (type == 2) return true;
    if (type == 5 || type == 6) return Pref(kPrefAirfields) != 0;
    if (type == 26) return Pref(kPrefPorts) != 0;
    return Pref(kPrefOtherPlaces) != 0;
}

void DrawUrbanMarkers() {
    static constexpr int32_t kSide[5] = {1, 2, 4, 8, 16};
    const int32_t s = kSide[gZoomLevel > 4 ? 4 : gZoomLevel];
    const uint32_t n = gMarkerCount < uint32_t(kMarkerSlots) ? gMarkerCount : uint32_t(kMarkerSlots);
    for (uint32_t m = 0; m < n; m++) {
        const Marker& mk = gMarker[m];
        // Damage alone does not bring up a marker: destruction or fire must be above zero before
        // the damage test below counts.
        if (mk.location <= 0 || (mk.destruction <= 0 && mk.fire <= 0)) continue;
        const int32_t x = MapToWindowX(mk.x), y = MapToWindowY(mk.y);
        if (mk.destruction > 0) {
            // The extra 1 keeps the square from vanishing when zoomed out: at zoom 0 the side is 1
            // and s / 2 is 0, which leaves one pixel.
            EngRect r{x - s / 2, y - s / 2, x + s / 2 + 1, y + s / 2 + 1};
            // Multiplying by 0x101 puts the same level into the two low colour bytes. Destruction
            // 50 gives 60 + 100 = 160, so 0xa0a0. The level fits its byte up to destruction 129,
            // which gives 254.
            FillRectColour(&r, uint32_t(mk.destruction * 120 / 100 + 100) * 0x101, false, nullptr,
                           &LayerClip());
        }
        if (mk.fire >= 10 || mk.damage >= 91) {
            EngRect r{x - s / 4, y - s / 4, x + s / 4 + 1, y + s / 4 + 1};
            FillRectColour(&r, mk.fire >= 10 ? 0xe0 : 0, false, nullptr, &LayerClip());
        }
    }
}
} // namespace

// Gives 0, 1 or 2, which DrawPlaces adds to the icon id, so a result above 2 would show the next
// icon type. Side 1 is judged by the real damage, the other side by what was reported.
int32_t PlaceIconState(int32_t i) {
    const Location& l = gLocation[i];
    const bool truth = gCurrentSide == 1;
    if (l.type == 0) {
        int32_t d = truth ? l.railDamage : l.reportedRailDamage;
        return d >= 50 ? 2 : d > 24 ? 1 : 0;
    }
    const int32_t d = truth ? l.damage : l.reportedDamage;
    if (l.type == 29) {
        if (d > 49) return 2;
        if (d > 24) return 1;
    } else {
        if (d >= 50) return 2;
        if (d >= 25) return 1;
    }
    // Side 1's airfields can look worse than their plain damage: with damage 10 and service damage
    // 30 the tests above find nothing, and this one gives 1.
    if (truth && l.side == 1 && (l.type == 5 || l.type == 6)) {
        if (l.serviceDamage > 49) return 2;
        if (l.serviceDamage > 24) return 1;
    }
    return l.type == 5 && l.delay > 0 ? 1 : 0;
}

// The number falls as damage rises: 0 gives 5, 1 to 24 give 4, 25 to 49 give 3 and 50 or more
// gives 2. For airfields side 1 reads the service damage alone, unlike PlaceIconState.
int32_t DamageMark(int32_t i) {
    const Location& l = gLocation[i];
    if (l.type < 0) return 5;
    int32_t d;
    if (gCurrentSide == 1)
        d = l.type == 0 ? l.railDamage : (l.type == 5 || l.type == 6) ? l.serviceDamage : l.damage;
    else
        d = l.type == 0 ? l.reportedRailDamage : l.reportedDamage;
    return d < 1 ? 5 : d < 25 ? 4 : d < 50 ? 3 : 2;
}

namespace {
// The background art as last drawn over the whole map window, with what it
// was drawn from: the same tiles in the same places give the same pixels.
struct TileKey {
    // Besides the place of the tile this records the picture's surface, size and hot spot, so
    // another picture loaded into the same slot no longer matches.
    int32_t slot, id, x, y, angle;
    const Surface* surface;
    int32_t width, height, hotX, hotY;
    bool operator==(const TileKey&) const = default;
};
struct BackgroundCache {
    Surface* surface = nullptr; // the back buffer's size; only the window is used
    std::vector<TileKey> tiles;
    EngRect window;
    int32_t scale = 0, tint = -1;
    uint8_t game = 0;
    bool whole = false; // the art covers every pixel of the window
};
BackgroundCache gBackground;

TileKey KeyOf(const TileDrawEntry& e) {
    int32_t slot = e.slot;
    // An entry without a usable slot is looked up by its id, so that the picture behind it is
    // compared too. The key still keeps the slot as listed.
    if ((slot < 0 || slot >= gImageCapacity) && e.id > 0) slot = FindImage(e.id);
    const Image* img = slot >= 0 && slot < gImageCapacity && gImage ? &gImage[slot] : nullptr;
    return TileKey{e.slot,
                   e.id,
                   e.x,
                   e.y,
                   e.angle,
                   img ? img->surface : nullptr,
                   img ? img->width : 0,
                   img ? img->height : 0,
                   img ? img->hotX : 0,
                   img ? img->hotY : 0};
}

void DrawTilesAndNight(int32_t tint) {
    DrawTileList(&gTileDrawList, &LayerClip(), gViewScale, false, nullptr);
    if (tint >= 0) {
        EngRect r = LayerClip();
        TintRect(&r, tint, false, nullptr);
    }
}

// Draws the listed tiles from the cache when they match the last ones drawn
// over the whole window; false when they must be drawn directly.
bool DrawCachedBackground(int32_t tint) {
    const EngRect& w = gMapWindow;
    BackgroundCache& c = gBackground;
    std::vector<TileKey> tiles;
    const int32_t n = std::clamp(gTileDrawList.count, 0, TILE_LIST_MAX);
    tiles.reserve(size_t(n));
    for (int32_t i = 0; i < n; i++)
        tiles.push_back(KeyOf(gTileDrawList.entries[i]));
    const bool same = c.surface && c.surface->width == gBackBuffer->width &&
                      c.surface->height == gBackBuffer->height && c.tiles == tiles && c.scale == gViewScale &&
                      c.tint == tint && c.game == gGameSelect && c.window.left == w.left &&
                      c.window.top == w.top && c.window.right == w.right && c.window.bottom == w.bottom;
    if (!same) {
        if (!c.surface || c.surface->width != gBackBuffer->width ||
            c.surface->height != gBackBuffer->height) {
            // The surface takes the back buffer's size because it stands in for it below: the
            // tiles then land at the same coordinates and the window can be copied straight
            // across.
            ReleaseSurface(c.surface);
            c.surface = CreateSurface(gBackBuffer->width, gBackBuffer->height);
            if (!c.surface) return false;
        }
        // The tiles are drawn exactly as on the screen, onto the key colour:
        // a key pixel left over is a gap through which the screen shows.
        const uint16_t key = RgbTo565(RGB_MAGENTA);
        EngRect area = w;
        EngRect bounds{0, 0, c.surface->width, c.surface->height};
        // The fill below writes raw pixels without a bounds check, so the area has to be cut to
        // the surface first.
        ClipRect(nullptr, &bounds, &area);
        for (int32_t y = area.top; y < area.bottom; y++)
            std::fill_n(c.surface->pixels + size_t(y) * c.surface->pitch + area.left, area.right - area.left,
                        key);
        // DrawTileList is given no target and draws to gBackBuffer, so that is swapped for the
        // call. It must be put back before any return, or later layers would land in the cache.
        Surface* screen = gBackBuffer;
        gBackBuffer = c.surface;
        DrawTileList(&gTileDrawList, &w, gViewScale, false, nullptr);
        gBackBuffer = screen;
        c.whole = area.right > area.left && area.bottom > area.top;
        for (int32_t y = area.top; y < area.bottom && c.whole; y++) {
            const uint16_t* row = c.surface->pixels + size_t(y) * c.surface->pitch;
            // std::find returns the row's end when no key pixel is left. One gap in the window is
            // enough to make the whole cache unusable.
            c.whole = std::find(row + area.left, row + area.right, key) == row + area.right;
        }
        // The tint has to follow the search for gaps, because it would change the key pixels that
        // mark them.
        if (c.whole && tint >= 0) {
            EngRect r = w;
            TintRect(&r, tint, false, c.surface);
        }
        // The tiles are remembered even when gaps were found. The next redraw of the same view
        // then knows the answer and goes to direct drawing without composing again.
        c.tiles = std::move(tiles);
        c.window = w;
        c.scale = gViewScale;
        c.tint = tint;
        c.game = gGameSelect;
    }
    if (!c.whole) return false;
    return CopySurface(c.surface, gBackBuffer, &w, &w);
}
} // namespace

void DrawMapBackground(int32_t) {
    EnsureMapView();
    gMapScale = uint32_t(gViewScale);
    if (gDataSet43 == 1) {
        TileGrid grid{gMapGrid.x1,         gMapGrid.y1,     gMapGrid.x2,   gMapGrid.y2, gMapGrid.cellWidth,
                      gMapGrid.cellHeight, gMapGrid.across, gMapGrid.down, 0,           gMapGrid.slots};
        AddGridTiles(1, &grid, gViewScale, &gMapWindow);
    } else {
        FitWindowToNarrowMap();
        TileMap map{gMapSections.count, gMapSections.sections};
        AddMapTiles(&map, gViewScale, &gMapWindow);
    }
    int32_t tint = -1;
    if (Pref(kPrefNight) != 0 && gDaylight < 100) {
        const int32_t d = gDaylight < 0 ? 0 : gDaylight;
        // Darkness halves the level at most: daylight 0 gives 50 * 128 / 100 = 64, and daylight 50
        // gives 75 * 128 / 100 = 96. A tint of -1 means none.
        tint = ((100 - d) / 2 + d) * 128 / 100;
    }
    gNightLevel = gDaylight;
    // The cache is composed for the whole window, so a redraw limited by gMapClip goes round it.
    if (gMapClip || !DrawCachedBackground(tint)) DrawTilesAndNight(tint);
}

void DrawPlaces(int32_t side) {
    if (gShowUrbanAreas) DrawUrbanMarkers();
    const int32_t scale = GetMapScale();
    const int32_t sheet = PlaceSheet();
    int32_t iconHalf = 8;
    if (int32_t s = FindImage(sheet); s > 0) iconHalf = gImage[s].width / 2;
    const EngRect& w = gMapWindow;
    // The start lies half an icon left of the view, so a place just outside still shows the part
    // that reaches in. The list runs by rising x, which lets the loop begin here and stop at the
    // first icon wholly past the right edge.
    const int32_t leftX = ScaleToMap(gViewX) - Unscale(iconHalf, scale);
    const uint32_t n =
        gLocationByXCount < uint32_t(kLocationSlots) ? gLocationByXCount : uint32_t(kLocationSlots);
    for (uint32_t k = uint32_t(FindLocationByX(leftX)); k < n; k++) {
        const int32_t i = int32_t(gLocationByX[k]);
        if (i < 0 || i >= kLocationSlots) continue;
        const Location& l = gLocation[i];
        const LocationPos& p = gLocationPos[i];
        const int32_t x = MapToWindowX(p.x), y = MapToWindowY(p.y);
        if (x - iconHalf >= w.right) break;
        if (!SeenBy(p.side, p.hidden, side) || p.x <= 0 || l.type < 0 || l.size == 102 || l.size == 103)
            continue;
        if (x + iconHalf < w.left || y + iconHalf < w.top || y - iconHalf >= w.bottom) continue;
        DrawPlaceRanges(i);
        // The urban view has circles in place of icons, so each place leaves the loop here. Size
        // 350 gives a radius of 3 map units, as the division drops the rest.
        if (gShowUrbanAreas) {
            if (l.size >= 200 && l.type != 29)
                DrawCircle(x, y, Scale(l.size / 100, scale), 0xff, &LayerClip(), nullptr, false);
            else if (l.type == 0 && l.size == 102)
                DrawCircle(x, y, scale * 2 / 4000, 0xffffff, &LayerClip(), nullptr, false);
            continue;
        }
        if (!IconLayerOn(l.type)) continue;
        const int32_t mark = PlaceMark(i, side);
        // Plain icons take three ids per type, one for each damage state: on sheet 51000, icon
        // type 5 in state 2 is 51000 + 15 + 2 = 51017. A mark replaces the state.
        const int32_t id =
            mark == 0 ? sheet + p.iconType * 3 + PlaceIconState(i) : MarkedIcon(sheet, p.iconType, mark);
        DrawId(id, x, y, 0, 4000);
    }
}

namespace {
// The cloud layer as last drawn over the map window, composed onto the
// puffs' key colour, with what it was drawn from: the same cells over the
// same view give the same pixels, so a redraw of the static layers copies
// it instead of drawing every puff again.
struct CloudLayer {
    Surface* surface = nullptr; // the back buffer's size; only the clip is used
    Image image;
    ImageSpans spans;
    std::vector<int32_t> key; // the view, the clip, the cells and the puffs' pictures
    bool valid = false;
};
CloudLayer gClouds;

void ReleaseCloudLayer() {
    ReleaseSurface(gClouds.surface);
    gClouds = CloudLayer{};
}

// What the layer is drawn from: the view and the window that place the
// cells, the cells themselves and the puffs' pictures; false when the puffs
// do not share one key.
bool CloudKey(int32_t scale, const EngRect& clip, std::vector<int32_t>* key) {
    key->clear();
    key->insert(key->end(), {scale, gViewX, gViewY, int32_t(gZoomLevel), int32_t(gDataSet43), gMapWindow.left,
                             gMapWindow.top, clip.left, clip.top, clip.right, clip.bottom, gBackBuffer->width,
                             gBackBuffer->height});
    // The slot each puff's picture was last found in, checked before the table is searched.
    static int32_t slotOf[256];
    bool seen[256] = {};
    int32_t colourKey = -1;
    for (int32_t z = 0; z < kCloudZones; z++) {
        const uint32_t used =
            gZoneCloudCount[z] < uint32_t(kCloudCellsPerZone) ? gZoneCloudCount[z] : kCloudCellsPerZone;
        for (uint32_t c = 0; c < used; c++) {
            const CloudCell& cell = gCloudCell[z][c];
            if (cell.imageId <= 0) continue;
            // Puffs of another sheet are not remembered by their number alone.
            if (cell.imageId != kCloudSheet) return false;
            key->insert(key->end(), {cell.x, cell.y});
            for (uint8_t p : cell.puffs) {
                key->push_back(p);
                // Each puff's number enters the key, but its picture is described only the first
                // time, as repeats would add nothing.
                if (seen[p]) continue;
                seen[p] = true;
                const int32_t id = kCloudSheet + p;
                int32_t& slot = slotOf[p];
                if (slot < 1 || slot >= gImageCount || gImage[slot].id != id) slot = FindImage(id);
                const Surface* pic = slot > 0 ? gImage[slot].surface : nullptr;
                key->insert(key->end(), {id, slot});
                // A missing picture has already left its id and slot in the key. Once it is loaded
                // the key changes and the layer is composed again.
                if (!pic) continue;
                // The layer is one surface with one transparent colour, so puffs with different
                // keys, or with none, cannot share it.
                if (!pic->hasColourKey || (colourKey >= 0 && pic->colourKey != colourKey)) return false;
                colourKey = pic->colourKey;
                // The picture itself: a reloaded sheet is another surface.
                const uintptr_t at = reinterpret_cast<uintptr_t>(pic);
                key->insert(key->end(), {int32_t(at), int32_t(at >> 32), pic->width, pic->height});
            }
        }
    }
    // This must stay the last entry: DrawClouds reads the colour back with key.back(). It is -1
    // when no picture was found.
    key->push_back(colourKey);
    return true;
}

// Every used cell of every zone as its seven puffs.
void DrawCloudCells(int32_t scale, const EngRect& clip) {
    static constexpr int32_t kPuff[7][2] = {{0, 0},  {-15, 0}, {-5, -12}, {5, -12},
                                            {15, 0}, {5, 12},  {-5, 12}};
    static std::vector<SymbolGroup> cells;
    cells.clear();
    for (int32_t z = 0; z < kCloudZones; z++) {
        const uint32_t used =
            gZoneCloudCount[z] < uint32_t(kCloudCellsPerZone) ? gZoneCloudCount[z] : kCloudCellsPerZone;
        for (uint32_t c = 0; c < used; c++) {
            const CloudCell& cell = gCloudCell[z][c];
            if (cell.imageId <= 0) continue;
            SymbolGroup& g = cells.emplace_back();
            g.x = MapToWindowX(cell.x);
            g.y = MapToWindowY(cell.y);
            g.count = 7;
            for (int32_t s = 0; s < 7; s++) {
                g.ids[s] = cell.imageId + cell.puffs[s];
                // The offsets are map units. Converting each puff's own position and then
                // subtracting the centre gives the rounding it would have if placed alone; scaling
                // the bare offset could shift it by a pixel.
                g.dx[s] = MapToWindowX(cell.x + kPuff[s][0]) - g.x;
                g.dy[s] = MapToWindowY(cell.y + kPuff[s][1]) - g.y;
            }
        }
    }
    DrawSymbolGroups(cells.data(), int32_t(cells.size()), scale, &clip);
}

bool ComposeCloudLayer(int32_t scale, const EngRect& clip, uint16_t colourKey) {
    CloudLayer& l = gClouds;
    if (!l.surface || l.surface->width != gBackBuffer->width || l.surface->height != gBackBuffer->height) {
        ReleaseSurface(l.surface);
        l.surface = CreateSurface(gBackBuffer->width, gBackBuffer->height);
        if (!l.surface) return false;
    }
    EngRect area = clip;
    EngRect bounds{0, 0, l.surface->width, l.surface->height};
    ClipRect(nullptr, &bounds, &area);
    // The whole surface is filled, not just the clip, so whatever the puffs do not cover is
    // transparent and nothing of an earlier view is left.
    std::fill_n(l.surface->pixels, size_t(l.surface->pitch) * size_t(l.surface->height), colourKey);
    l.surface->colourKey = colourKey;
    l.surface->hasColourKey = 1;
    Surface* screen = gBackBuffer;
    gBackBuffer = l.surface;
    DrawCloudCells(scale, clip);
    gBackBuffer = screen;
    // The surface is wrapped as an image so that its spans can be found once and reused. It has
    // the back buffer's size, which is why DrawClouds draws it at 0, 0.
    l.image = Image{};
    l.image.id = kCloudSheet;
    l.image.width = l.surface->width;
    l.image.height = l.surface->height;
    l.image.surface = l.surface;
    FindDrawnSpans(&l.image, &l.spans);
    return true;
}
} // namespace

void DrawClouds() {
    if (Pref(kPrefClouds) == 0 || FindImage(kCloudSheet) < 1) return;
    const int32_t scale = GetMapScale() / 4;
    const EngRect& clip = LayerClip();
    static std::vector<int32_t> key;
    // The null test has to come before CloudKey, which reads the back buffer's size. Without a
    // usable key the puffs are drawn one by one.
    if (!gGraphicsActive || !gBackBuffer || !CloudKey(scale, clip, &key)) {
        DrawCloudCells(scale, clip);
        return;
    }
    if (!gClouds.valid || gClouds.key != key) {
        gClouds.valid = ComposeCloudLayer(scale, clip, uint16_t(key.back() < 0 ? 0 : key.back()));
        // The key is stored even if composing failed. As valid is then false, the next call tries
        // again, and this one falls back to the single puffs.
        gClouds.key = key;
    }
    if (gClouds.valid)
        DrawImageSpans(&gClouds.image, gClouds.spans, 0, 0, &clip, nullptr);
    else
        DrawCloudCells(scale, clip);
}

void DrawFlights(int32_t side, int32_t stepFlight) {
    // Flight lines replace the symbols altogether, except while gMenuMode is set.
    if (Pref(kPrefFlightLines) == 1 && gMenuMode == 0) {
        DrawFlightPlots();
        return;
    }
    if (AnimateFlights(side, stepFlight)) return;
    // Flights launch and turn between frames: each frame takes their symbols afresh.
    UpdateFlightSprites(-1);
    static constexpr int32_t kSymbolScale[5] = {2000, 2000, 2000, 4000, 4000};
    static constexpr int32_t kShadowD[13] = {-2000, -4000, -5000, -6000, -8000, -10000, 30000,
                                             10000, 8000,  6000,  5000,  4000,  2000};
    const int32_t zoom = int32_t(gZoomLevel > 4 ? 4 : gZoomLevel);
    const int32_t scale = kSymbolScale[zoom];
    const EngRect& w = gMapWindow;
    const int32_t unknown = kUnknownRaidSheet + (gGameSelect == 1 ? 0 : 1);
    auto visible = [&](int32_t f, int32_t& x, int32_t& y) {
        const FlightPos& p = gFlightPos[f];
        const Flight& fl = gFlight[f];
        if (p.x <= 0 || fl.planeCount <= 0 || gFlightSprite[f].imageId <= 0) return false;
        if (!SeenBy(p.side, p.hidden, side)) return false;
        if (fl.straggler && Pref(kPrefStragglers) == 0) return false;
        // With leads only, a flight still shows if its number is below 200, it belongs to side 1,
        // or it attacks in this minute.
        if (Pref(kPrefLeadsOnly) != 0 && !(f < 200 || p.side == 1 || fl.attacksThisMinute > 0)) return false;
        FlightWindowPos(f, &x, &y);
        return x >= w.left - kFlightCullPixels && x < w.right + kFlightCullPixels &&
               y >= w.top - kFlightCullPixels && y < w.bottom + kFlightCullPixels;
    };
    auto unidentified = [&](int32_t f) {
        // Only side 1 meets unidentified flights: those of side 0 stay a general symbol until
        // their idLevel reaches 2.
        return gCurrentSide == 1 && gFlightPos[f].side == 0 && gFlight[f].idLevel < 2;
    };
    // The flights to draw, found once for the shadows and the symbols.
    struct Seen {
        int32_t f, x, y;
    };
    static std::vector<Seen> shown;
    shown.clear();
    for (int32_t f = 0; f < kFlightSprites; f++) {
        int32_t x = 0, y = 0;
        if (visible(f, x, y)) shown.push_back(Seen{f, x, y});
    }
    // Shadows get a loop of their own ahead of the symbols, so that no shadow falls across another
    // flight's symbol.
    if (Pref(kPrefShadows) != 0 && gHour >= 6 && gHour <= 18) {
        // The divisor sets the shadow's sideways shift by the hour. A scaled altitude of 6000
        // moves it 3 pixels left at 6 o'clock, 0 at 12 and 3 right at 18, and always 1 down. The
        // table has 13 entries, for hours 6 to 18, so the hour test above also guards the index.
        const int32_t d = kShadowD[gHour - 6];
        for (const auto& [f, x, y] : shown) {
            const int32_t alt = Scale(gFlight[f].altitude < 3000 ? 3000 : gFlight[f].altitude, scale);
            const bool unk = unidentified(f);
            DrawSymbolBlended(unk ? unknown + (gFlight[f].taskDone ? 2 : 0) : gFlightSprite[f].imageId,
                              x + alt / d, y + alt / 5000, 96, unk ? scale : 4000, &LayerClip());
        }
    }
    for (const auto& [f, x, y] : shown) {
        if (unidentified(f)) {
            DrawId(unknown + (gFlight[f].taskDone ? 2 : 0), x, y, 0, scale);
            continue;
        }
        int32_t id = gFlightSprite[f].imageId;
        if (Pref(kPrefRoundels) != 0) {
            DrawId(id, x, y, 0, 500);
            continue;
        }
        const int32_t mark = FlightMarkForScreen(f, side);
        // Marked copies of an aircraft sheet follow it at steps of 200: picture 12 on sheet 142400
        // with mark 1 becomes 142412 + 400 = 142812. A negative mark leaves the plain picture.
        if (mark >= 0 && id >= 140000 && id <= 143600) id += (mark + 1) * 200;
        DrawId(id, x, y, gFlightSprite[f].rotation, scale);
    }
}

void DrawMapLines() {
    for (int32_t i = 0; i < gMapLineCount && i < kMapOverlaySlots; i++) {
        const MapLine& l = gMapLines[i];
        if (l.x1 < 1) continue;
        DrawLine(MapToWindowX(l.x1), MapToWindowY(l.y1), MapToWindowX(l.x2), MapToWindowY(l.y2), l.colour,
                 &LayerClip(), nullptr);
    }
}

void DrawMapBoxes() {
    for (int32_t i = 0; i < gMapBoxCount && i < kMapOverlaySlots; i++) {
        const MapBox& b = gMapBoxes[i];
        if (b.x < 1) continue;
        // Halving drops the odd pixel. Size 19 runs from x - 9 to x + 9 and size 20 from x - 10 to
        // x + 9, so a highlight's dark box shows one pixel outside the white one at the left and
        // top.
        const int32_t x = MapToWindowX(b.x), y = MapToWindowY(b.y), h = b.size / 2;
        EngRect r{x - h, y - h, x - h + b.size - 1, y - h + b.size - 1};
        DrawRectangle(&r, b.colour, &LayerClip(), nullptr);
    }
}

void ReleaseMapCache() {
    ReleaseCloudLayer();
    ReleaseSurface(gBackground.surface);
    gBackground = BackgroundCache{};
    ReleaseSurface(gCache.image.surface);
    gCache = MapCache{};
    // No view is taken to match this value, so the next DrawMap composes its layers afresh.
    gMapCacheKey = 0xFFFFFFFFu;
}

namespace {
// The order is the stacking: the background covers what was there, and clouds go over places.
void DrawBaseLayers(int32_t side) {
    DrawMapBackground(0);
    DrawPlaces(side);
    DrawClouds();
}

bool CacheReady() {
    const EngRect& w = gMapWindow;
    // An existing surface is accepted whatever its size, so DrawMap must first release one whose
    // width no longer fits.
    if (gCache.image.surface) return true;
    gCache.image.id = 1;
    gCache.image.width = w.right - w.left;
    gCache.image.height = w.bottom - w.top;
    gCache.image.surface = CreateSurface(gCache.image.width, gCache.image.height);
    return gCache.image.surface != nullptr;
}
} // namespace

void DrawMap(int32_t side, int32_t present, int32_t stepFlight) {
    if (!gMapArtReady || WindowEmpty() || !gBackBuffer) return;
    EnsureMapView();
    FitWindowToNarrowMap();
    if (!gGraphicsActive) {
        // Minimised: nothing would show. Keep what the view saves and compose it all on return.
        gMapScale = uint32_t(gViewScale);
        gNightLevel = gDaylight;
        gMapCacheKey = 0xFFFFFFFFu;
        WaitMapScrollDelay();
        return;
    }
    const EngRect& w = gMapWindow;
    // The static layers are kept only for a window that ends at kStdMapBottom. With any other
    // bottom edge the cache is given up and they are drawn at each call.
    if (w.bottom == kStdMapBottom) {
        if (gCache.image.surface && gCache.image.width != w.right - w.left) ReleaseMapCache();
        if (!CacheReady()) return;
        EngRect whole{0, 0, gCache.image.width, gCache.image.height};
        // Only the view, zoom and daylight are compared. Code that changes a place or a cloud
        // under an unmoved view has to reset gMapCacheKey for the change to show.
        if (gMapCacheKey != uint32_t(gViewX) || gCache.viewY != gViewY ||
            gCache.zoom != int32_t(gZoomLevel) || gCache.daylight != gDaylight) {
            DrawBaseLayers(side);
            // The copy is taken before flights, lines and boxes are drawn; otherwise they would be
            // stored and stay behind when they move.
            CopySurface(gBackBuffer, gCache.image.surface, &w, &whole);
            gMapCacheKey = uint32_t(gViewX);
            gCache.viewY = gViewY;
            gCache.zoom = int32_t(gZoomLevel);
            gCache.daylight = gDaylight;
        } else {
            CopySurface(gCache.image.surface, gBackBuffer, &whole, &w);
        }
    } else {
        if (gCache.image.surface) ReleaseMapCache();
        DrawBaseLayers(side);
    }
    DrawFlights(side, stepFlight);
    DrawMapLines();
    DrawMapBoxes();
    if (gMapViewZoom >= 0) DrawOverviewMap(&gStratMap, side, 0);
    // The map layers have just painted over the window, so controls lying on it are drawn again on
    // top.
    RedrawButtons(nullptr);
    WaitMapScrollDelay();
    // With present 0 the finished map stays in the back buffer, and the caller can add to it
    // before showing it.
    if (present) UpdateScreen();
}
