// The strategic map's art: background sheets and tiles, the symbol sheets,
// the section table and grid that lay the art out in view units, and the
// overview map record.
#pragma once

#include <cstdint>

#include "engine/image_table.h"
#include "engine/tile_list.h"
#include "game/screen_calls.h"

struct StratMap {
    int32_t screenX, screenY; // top-left of the picture on the screen
    EngRect picture;          // 0, 0, width, height
    int32_t x1, y1, x2, y2;   // view-unit rectangle of the whole map it shows
    Image image;              // the composed picture
    Surface* art;             // copy of the overview art
};
extern StratMap gStratMap;
extern uint32_t gStratMapShown;

constexpr int32_t kMapSectionsMax = 1000;
constexpr int32_t kGridSlotsMax = 1024;
struct MapSectionTable {
    int32_t count;
    TileMapLayer sections[kMapSectionsMax];
};
struct MapGrid {
    int32_t x1, y1, x2, y2; // map extent in view units
    int32_t cellWidth, cellHeight;
    int32_t across, down;
    int32_t reserved;
    int32_t slots[kGridSlotsMax];
};
extern MapSectionTable gMapSections;
extern MapGrid gMapGrid;
// The zoom the view was last set up for; -1 after a reset.
extern int32_t gMapViewZoom;

constexpr int32_t kOverviewMapImage = 106000;
constexpr int32_t kTileImageBase = 128000;
constexpr int32_t kCloudSheet = 117000;
constexpr int32_t kRoundelBase = 143600;
constexpr int32_t kUnknownRaidSheet = 123000;
constexpr int32_t kPlaceIconSheets[5] = {49000, 50000, 51000, 52000, 53000};

// Loads the current game's map art (gDataSet43 picks the set).
void InitStratMap();
void LoadMapArt40();
void LoadMapTiles43();
void LoadMapArt(int32_t kind);
void SetupMapView(int32_t kind);
void EnsureMapView();
bool CreateStratMapSurfaces(StratMap* map);
// Releases the overview map's two display surfaces.
void ReleaseStratMapSurfaces();
void LoadStratMapArt(StratMap* map);
// Moves the overview between its corner places and shows or hides it.
void ToggleStratMap();
