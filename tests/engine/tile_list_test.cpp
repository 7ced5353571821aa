#include <memory>

#include "draw_fixture.h"

using namespace drawtest;

namespace {

class TileListTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        gViewX = gViewY = 0;
        gGameSelect = 1;
    }
    void TearDown() override {
        gGameSelect = 0;
        gViewX = gViewY = 0;
        DrawTest::TearDown();
    }
    static std::vector<std::vector<int32_t>> Entries() {
        std::vector<std::vector<int32_t>> out;
        for (int32_t i = 0; i < gTileDrawList.count; i++) {
            const TileDrawEntry& e = gTileDrawList.entries[i];
            out.push_back({e.slot, e.id, e.x, e.y, e.tag});
        }
        return out;
    }
};

TEST_F(TileListTest, GridCellsRepeatTheSlotTableOverTheView) {
    int32_t table[4] = {11, 12, 13, 14}; // 2 x 2
    TileGrid grid{0, 0, 100, 100, 10, 10, 2, 2, 7, table};
    EngRect screen{5, 6, 25, 16}; // 20 x 10 pixels
    gViewX = 15;                  // the first cell is the one holding x = 15
    gViewY = 0;
    AddGridTiles(1, &grid, 4000, &screen);
    // Columns from 10 while x < 35 + 10, rows from 0 while y < 10 + 10.
    EXPECT_EQ(Entries(), (std::vector<std::vector<int32_t>>{
                             {12, 1, 0, 6, 7},
                             {11, 1, 10, 6, 7},
                             {12, 1, 20, 6, 7},
                             {11, 1, 30, 6, 7},
                             {14, 1, 0, 16, 7},
                             {13, 1, 10, 16, 7},
                             {14, 1, 20, 16, 7},
                             {13, 1, 30, 16, 7},
                         }));
    // A grid wholly outside the view adds nothing; a second call starts empty.
    TileGrid away{200, 0, 300, 100, 10, 10, 2, 2, 7, table};
    AddGridTiles(1, &away, 4000, &screen);
    EXPECT_EQ(gTileDrawList.count, 0);
}

TEST_F(TileListTest, HalfScaleStepsStayWithinAPixel) {
    int32_t table[1] = {5};
    TileGrid grid{0, 0, 1000, 10, 15, 10, 1, 1, 0, table}; // 15 map units: 7.5 pixels
    EngRect screen{0, 0, 40, 5};
    AddGridTiles(1, &grid, 2000, &screen);
    ASSERT_GE(gTileDrawList.count, 5);
    for (int32_t i = 1; i < gTileDrawList.count; i++) {
        int32_t step = gTileDrawList.entries[i].x - gTileDrawList.entries[i - 1].x;
        EXPECT_TRUE(step == 7 || step == 8) << i;
        EXPECT_EQ(gTileDrawList.entries[i].x, Scale(15 * i, 2000)) << i;
    }
}

TEST_F(TileListTest, HalfScaleCellsMeetAcrossAnOddViewOrigin) {
    // 512-unit cells at half scale are 256 pixels; an odd origin puts the
    // first cell's edge at -77.5 pixels and the next at 178.5.
    int32_t table[4] = {1, 2, 3, 4};
    TileGrid grid{0, 0, 4096, 4096, 512, 512, 2, 2, 0, table};
    EngRect screen{1, 66, 1023, 639};
    gViewX = 667;
    gViewY = 667;
    AddGridTiles(1, &grid, 2000, &screen);
    ASSERT_GE(gTileDrawList.count, 4);
    const TileDrawEntry* e = gTileDrawList.entries;
    EXPECT_EQ(e[0].x, 1 - 77);
    EXPECT_EQ(e[1].x - e[0].x, 256);
    EXPECT_EQ(e[0].y, 66 - 77);
    int32_t across = 0;
    while (across < gTileDrawList.count && e[across].y == e[0].y)
        across++;
    ASSERT_LT(across, gTileDrawList.count);
    EXPECT_EQ(e[across].y - e[0].y, 256);
}

TEST_F(TileListTest, MapLayersPickListedOrConsecutiveSlots) {
    TileMapLayer layer{};
    layer.left = 0;
    layer.top = 0;
    layer.right = 30;
    layer.bottom = 10;
    layer.tag = 3;
    layer.cellWidth = 10;
    layer.cellHeight = 10;
    layer.columns = 3;
    layer.rows = 1;
    layer.slots[0] = 50;
    layer.ids[0] = 900;
    layer.slots[1] = 77;
    layer.ids[1] = 0; // not listed: consecutive from the first
    layer.slots[2] = 60;
    layer.ids[2] = 960;
    TileMap map{1, &layer};
    EngRect screen{0, 0, 30, 10};
    AddMapTiles(&map, 4000, &screen);
    EXPECT_EQ(Entries(), (std::vector<std::vector<int32_t>>{
                             {50, 900, 0, 0, 3}, {51, 901, 10, 0, 3}, {60, 960, 20, 0, 3}}));
}

TEST_F(TileListTest, ListHoldsAtMostFourThousandEntries) {
    auto list = std::make_unique<TileDrawList>();
    TileDrawEntry e{1, 1, 0, 0, 0, 0};
    for (int32_t i = 0; i < TILE_LIST_MAX + 5; i++)
        EXPECT_FALSE(AddDrawListEntry(list.get(), &e));
    EXPECT_EQ(list->count, TILE_LIST_MAX);

    int32_t table[1] = {1};
    TileGrid grid{0, 0, 1000, 1000, 1, 1, 1, 1, 0, table};
    EngRect screen{0, 0, 100, 100}; // about 10,000 visible cells
    AddGridTiles(1, &grid, 4000, &screen);
    EXPECT_EQ(gTileDrawList.count, TILE_LIST_MAX);
    EXPECT_EQ(gTileDrawList.entries[TILE_LIST_MAX - 1].y, 39); // rows of 101 cells: the 40th row is cut
}

TEST_F(TileListTest, DrawingChecksSlotsAndEnlargesTheFirstGamesArt) {
    Surface* px = Blank(40, 16, kRed);
    Image* img = MakeImage(4100, px, kMagenta, 0, 0);
    int32_t slot = int32_t(img - gImage);
    auto list = std::make_unique<TileDrawList>();
    TileDrawEntry good{slot, 4100, 0, 0, 0, 0};
    TileDrawEntry stale{9999999, 4100, 0, 20, 0, 0}; // out of range: found again by id
    TileDrawEntry gone{-1, 4242, 0, 40, 0, 0};
    AddDrawListEntry(list.get(), &good);
    AddDrawListEntry(list.get(), &stale);
    AddDrawListEntry(list.get(), &gone);

    struct Case {
        uint8_t game;
        int32_t scale, width;
    } cases[] = {{1, 2000, 20}, {0, 2000, 21}, {0, 4000, 40}, {0, 6000, 61}, {0, 200, 3}};
    for (const Case& c : cases) {
        gGameSelect = c.game;
        FillRectColour(nullptr, 0, false, gBackBuffer, nullptr);
        DrawTileList(list.get(), nullptr, c.scale, false, nullptr);
        int32_t w = 0;
        while (w < gBackBuffer->width && gBackBuffer->pixels[w] == kRed)
            w++;
        EXPECT_EQ(w, c.width) << int(c.game) << " at " << c.scale;
        EXPECT_EQ(gBackBuffer->pixels[20 * gBackBuffer->pitch], kRed) << c.scale;
    }
    EXPECT_EQ(list->entries[1].slot, slot); // corrected in place
    EXPECT_EQ(list->entries[2].slot, -1);
}

} // namespace
