// The tile draw list with which the map painter turns a scrolled, zoomed grid
// of map tiles into image draws, and the view origin it is seen from.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/surface.h"

constexpr int32_t TILE_LIST_MAX = 4000;

struct TileDrawEntry {
    int32_t slot; // image slot, checked before drawing
    int32_t id;   // finds the slot again when it is out of range
    int32_t x, y; // screen position
    int32_t tag;  // the caller's, carried along
    int32_t angle;
};

struct TileDrawList {
    int32_t count = 0;
    TileDrawEntry entries[TILE_LIST_MAX];
};

// A grid repeating one table of image slots over its extent (map units).
struct TileGrid {
    int32_t left, top, right, bottom;
    int32_t cellWidth, cellHeight;
    int32_t columns, rows; // size of the slot table
    int32_t tag;
    const int32_t* slots; // columns x rows, row by row
};

struct TileMapLayer {
    int32_t left, top, right, bottom;
    int32_t tag;
    int32_t cellWidth, cellHeight;
    int32_t columns, rows;
    int32_t slots[20];
    int32_t ids[20];
};
static_assert(sizeof(TileMapLayer) == 49 * 4);

struct TileMap {
    int32_t layerCount;
    const TileMapLayer* layers;
};

extern TileDrawList gTileDrawList;
// Map coordinates of the screen rectangle's top-left, set by the map code.
extern int32_t gViewX, gViewY;
// 0 in the 1940/41 game; the game's own setting when it is linked in.
extern uint8_t gGameSelect;

void AddGridTiles(int32_t count, const TileGrid* grids, int32_t scale, const EngRect* rect);
void AddMapTiles(const TileMap* map, int32_t scale, const EngRect* rect);
bool AddDrawListEntry(TileDrawList* list, const TileDrawEntry* entry);
void DrawTileList(TileDrawList* list, const EngRect* clip, int32_t scale, bool update, Surface* target);
