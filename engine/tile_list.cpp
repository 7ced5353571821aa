/*
 * Builds and draws the list of map tiles seen through the current view. AddGridTiles and
 * AddMapTiles turn the screen rectangle into map units from gViewX, gViewY and the scale, then add
 * an entry with a screen position for each cell in view; DrawTileList checks each entry's image
 * slot and draws it. Both builders start by emptying the shared gTileDrawList, so one's tiles must
 * be drawn before the other is called.
 */
#include "engine/tile_list.h"

#include "engine/engine_maths.h"
#include "engine/image_draw.h"
#include "engine/image_table.h"
#include "engine/present.h"

TileDrawList gTileDrawList;
int32_t gViewX = 0, gViewY = 0;
// The game data defines the real one; this default serves the engine alone.
__attribute__((weak)) uint8_t gGameSelect = 0;

namespace {

struct View {
    int32_t left, top, right, bottom;
};

View ViewOf(int32_t scale, const EngRect* rect) {
    int32_t w = rect ? rect->right - rect->left : 0, h = rect ? rect->bottom - rect->top : 0;
    // The view is held in map units, so cells can be compared with it unscaled.
    return View{gViewX, gViewY, gViewX + Unscale(w, scale), gViewY + Unscale(h, scale)};
}

bool Visible(const View& v, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return left < v.right && right >= v.left && top < v.bottom && bottom >= v.top;
}

// The first cell edge at or before the view's edge.
int32_t FirstEdge(int32_t start, int32_t viewEdge, int32_t cell) {
    // Start 0, view edge 250 and cell 100 give 200, the cell that straddles the edge. The callers
    // make sure cell is above zero.
    return start < viewEdge ? start + ((viewEdge - start) / cell) * cell : start;
}

// Screen offset of a cell edge, rounded half up: rounding half away from zero
// would pull a cell that straddles the view's origin a pixel left of its
// neighbour and leave a seam between them.
int32_t EdgeOffset(int32_t units, int32_t scale) {
    // Widened to 64 bits because units * scale can pass the 32-bit range.
    const int64_t v = int64_t(units) * scale + 2000;
    // Division truncates toward zero, so negative values take the second form to round down: -3
    // units at scale 2000 are -1.5 pixels, v is -4000 and the result -1.
    return int32_t(v >= 0 ? v / 4000 : -((-v + 3999) / 4000));
}

} // namespace

bool AddDrawListEntry(TileDrawList* list, const TileDrawEntry* entry) {
    // Entries beyond TILE_LIST_MAX are dropped.
    if (list && entry && list->count >= 0 && list->count < TILE_LIST_MAX)
        list->entries[list->count++] = *entry;
    return false;
}

void AddGridTiles(int32_t count, const TileGrid* grids, int32_t scale, const EngRect* rect) {
    // Emptied before the checks, so a rejected call leaves no tiles from the last one.
    gTileDrawList.count = 0;
    if (!grids || !rect || scale <= 0) return;
    View v = ViewOf(scale, rect);
    for (int32_t g = 0; g < count; g++) {
        const TileGrid& grid = grids[g];
        // Zero sizes would divide by zero below.
        if (grid.cellWidth <= 0 || grid.cellHeight <= 0 || grid.columns <= 0 || grid.rows <= 0 || !grid.slots)
            continue;
        if (!Visible(v, grid.left, grid.top, grid.right, grid.bottom)) continue;
        int32_t x0 = FirstEdge(grid.left, v.left, grid.cellWidth);
        int32_t y0 = FirstEdge(grid.top, v.top, grid.cellHeight);
        for (int32_t y = y0; y < v.bottom + grid.cellHeight; y += grid.cellHeight) {
            // Each cell sits at its own scaled offset, so rounding never
            // piles up along a row: neighbours stay within a pixel.
            int32_t sy = EdgeOffset(y - gViewY, scale);
            for (int32_t x = x0; x < v.right + grid.cellWidth; x += grid.cellWidth) {
                if (x >= grid.right || y >= grid.bottom) continue;
                // Column and row count from the grid's own corner, not the view's, so the pattern
                // stays fixed to the map while scrolling.
                int32_t c = (x - grid.left) / grid.cellWidth, r = (y - grid.top) / grid.cellHeight;
                // In a table of 4 columns and 2 rows, column 5 of row 3 wraps to (3 % 2) * 4 + 5 %
                // 4 = 5.
                int32_t k = (r % grid.rows) * grid.columns + (c % grid.columns);
                TileDrawEntry e{grid.slots[k],  1,        rect->left + EdgeOffset(x - gViewX, scale),
                                rect->top + sy, grid.tag, 0};
                AddDrawListEntry(&gTileDrawList, &e);
            }
        }
    }
}

void AddMapTiles(const TileMap* map, int32_t scale, const EngRect* rect) {
    gTileDrawList.count = 0;
    if (!map || !map->layers || !rect || scale <= 0) return;
    View v = ViewOf(scale, rect);
    for (int32_t n = 0; n < map->layerCount; n++) {
        const TileMapLayer& l = map->layers[n];
        if (l.cellWidth <= 0 || l.cellHeight <= 0) continue;
        if (!Visible(v, l.left, l.top, l.right, l.bottom)) continue;
        int32_t x0 = FirstEdge(l.left, v.left, l.cellWidth);
        int32_t y0 = FirstEdge(l.top, v.top, l.cellHeight);
        // The steps are scaled once and then added up, so neighbouring tiles of a layer lie
        // equally far apart.
        int32_t stepX = Scale(l.cellWidth, scale), stepY = Scale(l.cellHeight, scale);
        int32_t sy = Scale(y0 - gViewY, scale);
        int32_t k = 0;
        for (int32_t y = y0; y < v.bottom; y += l.cellHeight, sy += stepY) {
            int32_t sx = Scale(x0 - gViewX, scale);
            for (int32_t x = x0; x < v.right; x += l.cellWidth, sx += stepX) {
                if (x >= l.right || y >= l.bottom) continue;
                // Without a table size k stays 0 and each cell uses the first entry.
                if (l.columns > 0 && l.rows > 0) {
                    int32_t c = (x - l.left) / l.cellWidth, r = (y - l.top) / l.cellHeight;
                    k = (r % l.rows) * l.columns + (c % l.columns);
                }
                TileDrawEntry e{0, 0, rect->left + sx, rect->top + sy, l.tag, 0};
                // Testing k first keeps ids[k] inside its 20 entries. Otherwise slot and id count
                // on from entry 0: k 23 with slots[0] 100 gives slot 123.
                if (k < 20 && l.ids[k] > 0) {
                    e.slot = l.slots[k];
                    e.id = l.ids[k];
                } else {
                    e.slot = l.slots[0] + k;
                    e.id = l.ids[0] + k;
                }
                AddDrawListEntry(&gTileDrawList, &e);
            }
        }
    }
}

void DrawTileList(TileDrawList* list, const EngRect* clip, int32_t scale, bool update, Surface* target) {
    if (!gGraphicsActive || !list) return;
    // Only the image scale grows, not the entries' positions: 2000 becomes 2050, while exactly
    // 4000 stays.
    if (gGameSelect == 0) {
        // The 1940/41 map art is drawn a little enlarged so that tiles overlap.
        if (scale > 4000)
            scale = scale * 101 / 100;
        else if (scale < 400)
            scale = scale * 5 / 4;
        else if (scale < 4000)
            scale = scale * 41 / 40;
    }
    int32_t n = list->count < 0 ? 0 : (list->count > TILE_LIST_MAX ? TILE_LIST_MAX : list->count);
    // More than 32 entries are needed because entry 32 gives the row height.
    bool atlas = target && n > 32;
    for (int32_t i = 0; i < n; i++) {
        TileDrawEntry& e = list->entries[i];
        if (!ValidateImageSlot(&e.slot, e.id)) continue;
        int32_t x = e.x, y = e.y;
        if (atlas) {
            // Positions are rebuilt from the spacing of the first entries, 32 to a row: with steps
            // of 16 pixels, entry 70 lands at x 6 * 16 = 96, y 2 * 16 = 32.
            x = (list->entries[1].x - list->entries[0].x) * (i % 32);
            y = (list->entries[32].y - list->entries[0].y) * (i / 32);
        }
        DrawImageEx(&gImage[e.slot], x, y, clip, e.angle, scale, false, target);
    }
    if (update) UpdateScreen();
}
