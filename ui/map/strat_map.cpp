#include "ui/map/strat_map.h"

#include <cstring>

#include "engine/engine.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "ui/kit/loading_screen.h"
#include "ui/map/map_effects.h"
#include "ui/map/map_icons.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/symbol_cache.h"

StratMap gStratMap;
uint32_t gStratMapShown = 0;
MapSectionTable gMapSections;
MapGrid gMapGrid;
int32_t gMapViewZoom = -1;

namespace {
constexpr int32_t kMapArtBases40[8] = {20000, 21000, 22000, 23000, 30000, 31000, 32000, 33000};
constexpr int32_t kMapArtPerBase = 1024;
constexpr int32_t kKey = int32_t(RGB_MAGENTA);
// The 1943/44 map is 8 tiles across and 7 down; no tile beyond them is read.
constexpr int32_t kTilesAcross43 = 8, kTilesDown43 = 7;

// Outlined copies of a sheet's cells, numbered from base; step 3 and first
// pick one state of each icon type.
void OutlineCells(int32_t sheet, int32_t cells, int32_t base, uint32_t rgb, int32_t first, int32_t step) {
    for (int32_t c = first, n = 0; c < cells; c += step, n++) {
        int32_t slot = FindImage(sheet + c);
        if (slot < 1) continue;
        int32_t id = base + (step == 1 ? c : n);
        if (FindImage(id) > 0) continue;
        int32_t out = MakeOutlinedImage(&gImage[slot], id, rgb);
        if (out > 0) {
            gImage[out].hotX = gImage[out].width / 2;
            gImage[out].hotY = gImage[out].height / 2;
        }
    }
}

void CentreCells(int32_t base, int32_t cells) {
    for (int32_t c = 0; c < cells; c++)
        if (int32_t s = FindImage(base + c); s > 0) {
            gImage[s].hotX = gImage[s].width / 2;
            gImage[s].hotY = gImage[s].height / 2;
        }
}

int32_t LoadCentredCells(const char* file, int32_t base, int32_t w, int32_t h, int32_t key,
                         bool required = false) {
    int32_t n = required ? LoadRequiredImageCells(file, base, w, h, key) : LoadImageCells(file, base, w, h, key);
    CentreCells(base, n);
    return n;
}

void LoadPlaceIcons() {
    static constexpr const char* kFiles[5] = {"build0.bmp", "build1.bmp", "build2.bmp", "build4.bmp",
                                              "build8.bmp"};
    static constexpr int32_t kCell[5] = {16, 16, 28, 55, 110};
    static constexpr int32_t kOrange[5] = {54000, 54200, 54600, 54800, 55000};
    for (int32_t k = 0; k < 5; k++) {
        const int32_t sheet = kPlaceIconSheets[k];
        // The marks of the places: without them the map shows none.
        int32_t n = LoadCentredCells(kFiles[k], sheet, kCell[k], kCell[k], kKey, true);
        OutlineCells(sheet, n, sheet + 800, 0xe00000, 0, 1);
        OutlineCells(sheet, n, sheet + 600, 0xe0e0, 0, 1);
        OutlineCells(sheet, n, sheet + 400, 0xe000, 0, 3);
        OutlineCells(sheet, n, kOrange[k], 0xa0f0, 1, 3);
        OutlineCells(sheet, n, sheet + 200, 0xf0, 2, 3);
    }
}

void LoadAircraftSheet(const char* file, int32_t base, int32_t h, bool defender) {
    int32_t n = LoadCentredCells(file, base, 75, h, kKey);
    if (defender) {
        OutlineCells(base, n, base + 600, 0, 0, 1);
        OutlineCells(base, n, base + 800, 0xee0000, 0, 1);
        OutlineCells(base, n, base + 1000, 0x77ee77, 0, 1);
    } else {
        OutlineCells(base, n, base + 400, 0xaaff, 0, 1);
        OutlineCells(base, n, base + 200, 0xee, 0, 1);
    }
}

TileMapLayer Section(int32_t base, int32_t k, int32_t w, int32_t h, int32_t cw, int32_t ch) {
    TileMapLayer s{};
    s.left = (k % 2) * w;
    s.top = (k / 2) * h;
    s.right = s.left + w;
    s.bottom = s.top + h;
    s.cellWidth = cw;
    s.cellHeight = ch;
    s.columns = w / cw;
    s.rows = h / ch;
    s.ids[0] = base;
    s.slots[0] = FindImage(base);
    return s;
}

void SetGrid(int32_t cw, int32_t ch, int32_t across, int32_t down, int32_t width, int32_t height) {
    gMapGrid.x1 = gMapGrid.y1 = 0;
    gMapGrid.cellWidth = cw;
    gMapGrid.cellHeight = ch;
    gMapGrid.across = across;
    gMapGrid.down = down;
    gMapGrid.x2 = width;
    gMapGrid.y2 = height;
    gMapWidth = width;
    gMapHeight = height;
}

void SetOverviewRect(int32_t x2, int32_t y2) {
    gStratMap.x1 = gStratMap.y1 = 0;
    gStratMap.x2 = x2;
    gStratMap.y2 = y2;
    LoadStratMapArt(&gStratMap);
    gStratMapShown = 1;
}
} // namespace

void LoadMapArt40() {
    static constexpr const char* kSmall[4] = {"\\mapart\\vmapa01.bmp", "\\mapart\\vmapa02.bmp",
                                              "\\mapart\\vmapa03.bmp", "\\mapart\\vmapa04.bmp"};
    static constexpr const char* kLarge[4] = {"\\mapart\\Velmap000.bmp", "\\mapart\\Velmap001.bmp",
                                              "\\mapart\\Velmap002.bmp", "\\mapart\\Velmap003.bmp"};
    auto cut = [](const char* const* files, int32_t firstBase, int32_t cw, int32_t ch, int32_t cells) {
        for (int32_t k = 0; k < 4; k++)
            if (LoadImageCells(files[k], firstBase + k * 1000, cw, ch, kKey) < cells) {
                char text[kFormatLimit];
                Sprintf(text, "Error failed to load %s", files[k]);
                FatalError(text, nullptr);
            }
    };
    if (FindImage(20000) < 1) cut(kSmall, 20000, 75, 101, 20);
    if (FindImage(30000) < 1) cut(kLarge, 30000, 100, 202, 120);
}

void LoadMapTiles43() {
    if (FindImage(kTileImageBase) > 0) return;
    char name[64];
    for (int32_t t = 0; t < kTilesAcross43 * kTilesDown43; t++) {
        Sprintf(name, "\\mapart\\KSVMap%3.3d.bmp", t);
        int32_t slot = LoadImageFile(name, kTileImageBase + t, kKey);
        if (slot > 0) gImage[slot].hotX = gImage[slot].hotY = 0;
        gMapGrid.slots[t] = slot > 0 ? slot : 0;
        if (t % 20 == 19) AdvanceLoadingBar(1);
    }
    if (gMapGrid.slots[6] < 1) FatalError("Fatal Error : Unable to load KSV map.", nullptr);
}

void LoadMapArt(int32_t kind) {
    const int32_t zoom = int32_t(gZoomLevel > 4 ? 4 : gZoomLevel);
    const int32_t id = kind == 1 ? kTileImageBase : (zoom == 0 ? 20000 : 30000);
    if (FindImage(id) > 0) return;
    if (kind == 1)
        LoadMapTiles43();
    else
        LoadMapArt40();
}

void SetupMapView(int32_t kind) {
    const int32_t zoom = int32_t(gZoomLevel);
    gMapSections.count = 0;
    if (kind == 0 && zoom == 0) {
        for (int32_t k = 0; k < 4; k++)
            gMapSections.sections[gMapSections.count++] = Section(20000 + k * 1000, k, 375, 404, 75, 101);
        SetGrid(75, 101, 10, 8, 750, 808);
        SetOverviewRect(750, 808);
    } else if (kind == 0 && zoom >= 1 && zoom <= 4) {
        for (int32_t k = 0; k < 4; k++)
            gMapSections.sections[gMapSections.count++] = Section(30000 + k * 1000, k, 1500, 1616, 100, 202);
        // The grid covers the whole large art (30 x 16 cells), not a third of it.
        SetGrid(100, 202, 30, 16, 3000, 3232);
    } else if (kind == 1) {
        int32_t slot = FindImage(kTileImageBase);
        int32_t w = slot > 0 ? gImage[slot].width : 512, h = slot > 0 ? gImage[slot].height : 512;
        SetGrid(w, h, kTilesAcross43, kTilesDown43, kTilesAcross43 * w - 128, kTilesDown43 * h);
        // Art stays loaded across games while a reset clears the slot table.
        for (int32_t t = 0; t < kTilesAcross43 * kTilesDown43; t++) {
            int32_t ts = FindImage(kTileImageBase + t);
            gMapGrid.slots[t] = ts > 0 ? ts : 0;
        }
        SetOverviewRect(gMapGrid.x2, gMapGrid.y2);
    } else {
        char text[kFormatLimit];
        Sprintf(text, "Error: No CASE for map %d, zoom %d", kind, zoom);
        FatalError(text, nullptr);
    }
}

void EnsureMapView() {
    if (gZoomLevel > 4) gZoomLevel = 4;
    if (gMapViewZoom == int32_t(gZoomLevel)) return;
    LoadMapArt(gDataSet43);
    SetupMapView(gDataSet43);
    SetViewScale();
    gMapViewZoom = int32_t(gZoomLevel);
}

bool CreateStratMapSurfaces(StratMap* map) {
    ReleaseSurface(map->image.surface);
    ReleaseSurface(map->art);
    const int32_t w = map->picture.right, h = map->picture.bottom;
    map->image = Image{};
    map->image.id = 1;
    map->image.width = w;
    map->image.height = h;
    map->image.surface = CreateSurface(w, h);
    map->art = CreateSurface(w, h);
    if (!map->image.surface || !map->art) return false;
    const uint16_t key = RgbTo565(0xff00ff);
    for (Surface* s : {map->image.surface, map->art}) {
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                s->pixels[y * s->pitch + x] = key;
        s->colourKey = key;
        s->hasColourKey = 1;
    }
    return true;
}

void ReleaseStratMapSurfaces() {
    ReleaseSurface(gStratMap.image.surface);
    ReleaseSurface(gStratMap.art);
    gStratMap.image.surface = nullptr;
    gStratMap.art = nullptr;
}

void LoadStratMapArt(StratMap* map) {
    FreeImage(kOverviewMapImage, true);
    // The overview map is the map screens' way round the theatre.
    int32_t slot =
        LoadRequiredImageFile(gDataSet43 == 1 ? "ksv_strat.bmp" : "vel_strat.bmp", kOverviewMapImage, kKey);
    if (slot < 1 || !map->art) return;
    // Loaded while inactive, the picture is copied once it is made.
    AfterPendingArt([map, slot] {
        if (gImage[slot].id != kOverviewMapImage || !gImage[slot].surface || !map->art) return;
        EngRect r{0, 0, map->picture.right, map->picture.bottom};
        CopySurface(gImage[slot].surface, map->art, nullptr, &r);
    });
}

namespace {
void PlaceOverview(bool game43) {
    gStratMap.picture = EngRect{0, 0, game43 ? 124 : 119, game43 ? 124 : 128};
    if (!CreateStratMapSurfaces(&gStratMap)) FatalError("Error: can't init strat map%9@", nullptr);
}
} // namespace

void ToggleStratMap() {
    if (gPanelSize != 3 && !gStratMapShown) return;
    gStratMap.screenX = gStratMapShown ? 898 : gScreenWidth - 125;
    gStratMap.screenY = gPanelSize == 3 ? gScreenHeight - 139 : 642;
    gStratMapShown = !gStratMapShown;
    gStratMap.picture = EngRect{0, 0, 124, 124};
    ReleaseStratMapSurfaces();
    if (!CreateStratMapSurfaces(&gStratMap)) FatalError("Error: can't init strat map", nullptr);
    LoadStratMapArt(&gStratMap);
}

void InitStratMap() {
    AdvanceLoadingBar(0);
    FreeImage(112000, true);
    AdvanceLoadingBar(2);
    // The one-time sheets stay loaded for the run unless the image table was emptied.
    if (FindImage(kPlaceIconSheets[0]) < 1) {
        LoadPlaceIcons();
        LoadImageCells("toolbut.bmp", 102000, 25, 25, -1);
        LoadImageCells("radio_ac.bmp", 105000, 9, 9, -1);
        AdvanceLoadingBar(3);
        LoadCentredCells("clouds8.bmp", kCloudSheet, 160, 160, -1);
        AdvanceLoadingBar(2);
        LoadImageCells("pref_but.bmp", 116000, 25, 25, -1);
    } else {
        AdvanceLoadingBar(20);
    }
    const bool game43 = gGameSelect == 1;
    LoadCentredCells(game43 ? "ksv_roundels.bmp" : "vel_roundels.bmp", kRoundelBase, 180, 180, kKey);
    AdvanceLoadingBar(3);
    LoadAircraftSheet(game43 ? "ksv_axtopm45.bmp" : "vel_aitopm45.bmp", 141201, 66, true);
    AdvanceLoadingBar(3);
    LoadAircraftSheet(game43 ? "ksv_axtopm00.bmp" : "vel_aitopm00.bmp", 142401, 60, true);
    AdvanceLoadingBar(3);
    LoadAircraftSheet(game43 ? "ksv_aitopm45.bmp" : "vel_axtopm45.bmp", 140001, 66, false);
    AdvanceLoadingBar(3);
    LoadAircraftSheet(game43 ? "ksv_aitopm00.bmp" : "vel_axtopm00.bmp", 140601, 60, false);
    AdvanceLoadingBar(3);
    gStratMap.screenX = 898;
    gStratMap.screenY = 642;
    PlaceOverview(game43);
    AdvanceLoadingBar(5);
    AdvanceLoadingBar(3);
    for (int32_t f = 0; f < 100; f++)
        SelectFlightSprite(f);
    LoadCentredCells("paxon_unkraid.bmp", kUnknownRaidSheet, 32, 32, -1);
    AdvanceLoadingBar(4);
    AdvanceLoadingBar(2);
    PauseFor(99);
    gMapArtReady = 1;
}

void ResetStratMap() {
    if (gGameSelect == 0)
        for (int32_t base : kMapArtBases40)
            for (int32_t i = 0; i < kMapArtPerBase; i++)
                FreeImage(base + i, true);
    FreeImage(kOverviewMapImage, true);
    std::memset(gTypeIconSlot, 0, sizeof gTypeIconSlot);
    std::memset(&gMapGrid, 0, sizeof gMapGrid);
    gMapSections.count = 0;
    gMapViewZoom = -1;
    ReleaseMapCache();
    ClearSymbolCache();
    ReleaseStratMapSurfaces();
}
