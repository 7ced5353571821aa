#include <algorithm>
#include <vector>

#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "tests/ui/map/map_fixture.h"
#include "ui/map/symbol_cache.h"

namespace {
constexpr uint32_t kRed = 0x0000f0, kGreen = 0x00f000, kBlue = 0xf00000, kWhite = 0xffffff,
                   kOrange = 0x00a0f0;
} // namespace

class MapLayersTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        std::memset(gLocation, 0, sizeof gLocation);
        std::memset(gLocationPos, 0, sizeof gLocationPos);
        Clear();
    }
    // A place of the given type at map point (x, y).
    static void PlaceAt(int32_t i, int16_t type, int16_t side, int32_t x, int32_t y, int32_t iconType) {
        gLocation[i].type = type;
        gLocation[i].side = side;
        gLocation[i].x = int16_t(x);
        gLocation[i].y = int16_t(y);
        gLocation[i].size = 10;
        gLocationPos[i] = LocationPos{x, y, side, iconType, 0};
        if (gLocationCount <= uint32_t(i)) gLocationCount = uint32_t(i) + 1;
        RebuildLocationIndex();
    }
    // The colour's bounding box is w x h and centred on (x, y), within the
    // pixel that turning a sprite may cost.
    static void ExpectFootprint(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        int32_t left = 9999, top = 9999, right = -1, bottom = -1, count = 0;
        for (int32_t py = y - 60; py <= y + 60; py++)
            for (int32_t px = x - 60; px <= x + 60; px++)
                if (Pixel(px, py) == Held(colour)) {
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                    count++;
                }
        EXPECT_NEAR(right - left + 1, w, 1);
        EXPECT_NEAR(bottom - top + 1, h, 1);
        EXPECT_GE(count, (w - 1) * (h - 1));
        EXPECT_NEAR(left + w / 2, x, 1);
        EXPECT_NEAR(top + h / 2, y, 1);
    }
    // An image under id whose pixels all differ, with a keyed pixel every
    // eleventh, so that a pixel taken from the wrong place shows.
    static Image& Patterned(int32_t id, int32_t w, int32_t h, uint16_t seed) {
        Image& img = Solid(id, w, h, 0);
        for (int32_t i = 0; i < w * h; i++) {
            uint16_t p = uint16_t(seed + i * 37);
            if (i % 11 == 5)
                p = img.surface->colourKey;
            else if (p == img.surface->colourKey)
                p = 1;
            img.surface->pixels[i] = p;
        }
        return img;
    }
    // The colour covers exactly the w x h block whose top-left is (x, y).
    static void ExpectBlock(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour) {
        for (int32_t py = y - 1; py <= y + h; py++)
            for (int32_t px = x - 1; px <= x + w; px++) {
                const bool inside = px >= x && px < x + w && py >= y && py < y + h;
                EXPECT_EQ(Pixel(px, py) == Held(colour), inside) << px << "," << py;
            }
    }
};

TEST_F(MapLayersTest, PlaceSymbolShowsItsStateAndMark) {
    // Cells of icon type 2 at zoom 0: states 0..2, and the outlined copies.
    Solid(49000 + 6, 8, 8, kGreen);
    Solid(49000 + 8, 8, 8, kRed);
    Solid(54000 + 2, 8, 8, kOrange); // orange outline of the damaged state
    Solid(49800 + 6, 8, 8, kBlue);   // blue outline (bases with units)
    struct Case {
        const char* what;
        int16_t reportedDamage;
        int32_t prefTargetDamage;
        uint32_t colour;
    };
    const Case cases[] = {
        {"undamaged", 0, 0, kGreen},
        {"heavily damaged as reported", 60, 0, kRed},
        {"damage shown as a mark", 30, 1, kOrange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        PlaceAt(5, 3, 1, 100, 50, 2);
        gLocation[5].reportedDamage = c.reportedDamage;
        gPrefs.word[12] = 1;
        gPrefs.word[7] = c.prefTargetDamage;
        DrawPlaces(0);
        ExpectBlock(1 + 100 - 4, 66 + 50 - 4, 8, 8, c.colour);
    }
    // The other-places layer off hides it; a hidden place of the other side is not drawn.
    Clear();
    gLocation[5].reportedDamage = 0;
    gPrefs.word[7] = 0;
    gPrefs.word[12] = 0;
    DrawPlaces(0);
    EXPECT_EQ(Pixel(101, 116), 0u);
    gPrefs.word[12] = 1;
    gLocationPos[5].hidden = 1;
    DrawPlaces(0);
    EXPECT_EQ(Pixel(101, 116), 0u);
    DrawPlaces(1);
    EXPECT_EQ(Pixel(101, 116), Held(kGreen));
}

TEST_F(MapLayersTest, FlightSymbolFollowsItsHeadingOrShowsItsRoundel) {
    UseView(3, 3000, 3232); // symbols at full scale from zoom 3
    gPlaneType[250].picture = 4;
    Solid(140004, 10, 4, kRed);    // attacker 45-degree view
    Solid(140604, 10, 4, kGreen);  // attacker axis-aligned view
    Solid(141004, 10, 4, kOrange); // its orange outline: task not done
    Solid(143602, 80, 80, kBlue);  // roundel of nationality 2
    gGroup[7].nationality = 2;
    gFlight[3] = Flight{};
    gFlight[3].group = 7;
    gFlight[3].planeType = 250;
    gFlight[3].planeCount = 6;
    gFlightPos[3] = FlightPos{60, 40, 0, 0, 0};
    const int32_t x = MapToWindowX(60), y = MapToWindowY(40);
    struct Case {
        const char* what;
        int32_t heading, roundels, marks;
        int32_t w, h;
        uint32_t colour;
    };
    const Case cases[] = {
        {"north: axis-aligned, unturned", 0, 0, 0, 10, 4, kGreen},
        {"80 degrees: axis-aligned turned 90", 80, 0, 0, 4, 10, kGreen},
        {"45 degrees: the diagonal view", 45, 0, 0, 10, 4, kRed},
        {"marked: the outlined copy", 0, 0, 1, 10, 4, kOrange},
        {"roundels: at an eighth scale", 80, 1, 0, 10, 10, kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        gFlightHeading[3].heading = c.heading;
        gPrefs.word[39] = c.roundels;
        gPrefs.word[4] = c.marks;
        gFlightSprite[3].imageId = -1;
        UpdateFlightSprites(-1);
        DrawFlights(0, 0);
        if (c.heading == 80 && !c.roundels)
            ExpectFootprint(x, y, c.w, c.h, c.colour);
        else
            ExpectBlock(x - c.w / 2, y - c.h / 2, c.w, c.h, c.colour);
    }
}

TEST_F(MapLayersTest, SpriteChoiceByHeading) {
    gPlaneType[200].picture = 1;
    gPlaneType[201].picture = 1;
    struct Case {
        int16_t type;
        int32_t heading, id, rotation;
    };
    const Case cases[] = {
        {200, 45, 141201, 0},    {201, 45, 140001, 0},  {200, 80, 142401, 90},
        {200, 300, 141201, 270}, {201, 350, 140601, 0}, {201, 100, 140601, 90},
    };
    for (const Case& c : cases) {
        gFlight[1].planeType = c.type;
        gFlightHeading[1].heading = c.heading;
        SelectFlightSprite(1);
        EXPECT_EQ(gFlightSprite[1].imageId, c.id) << c.type << " at " << c.heading;
        EXPECT_EQ(gFlightSprite[1].rotation, c.rotation) << c.type << " at " << c.heading;
    }
}

TEST_F(MapLayersTest, RouteLineAndBoxArePlacedInMapUnits) {
    UseView(1, 3000, 3232); // two pixels a map unit
    ASSERT_EQ(AddMapLine(10, 10, 40, 10, int32_t(kWhite)), 1);
    ASSERT_TRUE(AddMapBox(100, 50, kRed, 15));
    DrawMapLines();
    DrawMapBoxes();
    for (int32_t x = 21; x <= 81; x++)
        EXPECT_EQ(Pixel(x, 86), Held(kWhite)) << x;
    EXPECT_EQ(Pixel(20, 86), 0u);
    EXPECT_EQ(Pixel(82, 86), 0u);
    // A 15-pixel outline centred on window pixel (201, 166).
    const int32_t cx = 201, cy = 166;
    EXPECT_EQ(Pixel(cx - 7, cy - 7), Held(kRed));
    EXPECT_EQ(Pixel(cx + 7, cy + 7), Held(kRed));
    EXPECT_EQ(Pixel(cx - 7, cy + 3), Held(kRed));
    EXPECT_EQ(Pixel(cx, cy), 0u);
    EXPECT_EQ(Pixel(cx - 8, cy), 0u);
}

TEST_F(MapLayersTest, OverlayListsHoldAThousandEntries) {
    for (int32_t i = 0; i < kMapOverlaySlots; i++)
        ASSERT_EQ(AddMapLine(5 + i, 5, 9, 9, 0), 1);
    EXPECT_EQ(AddMapLine(3, 3, 4, 4, 0), 0);
    EXPECT_EQ(gMapLines[0].x1, 5);
    ClearMapLines();
    EXPECT_EQ(gMapLineCount, kMapOverlaySlots); // the count stays, the entries are free
    EXPECT_EQ(AddMapLine(3, 3, 4, 4, 0), 1);
    EXPECT_EQ(gMapLines[0].x1, 3);
    for (int32_t i = 0; i < kMapOverlaySlots; i++)
        ASSERT_TRUE(AddMapBox(5, 5, 0, 3));
    EXPECT_FALSE(AddMapBox(5, 5, 0, 3));
}

TEST_F(MapLayersTest, CloudCellDrawsItsSevenPuffs) {
    UseView(1, 3000, 3232); // puffs at GetMapScale / 4 = 2000: half size
    Solid(kCloudSheet, 8, 8, kWhite);
    Solid(kCloudSheet + 1, 8, 8, kBlue);
    CloudCell& c = gCloudCell[2][0];
    c.x = 100;
    c.y = 80;
    c.imageId = kCloudSheet;
    c.puffs[0] = 1; // the centre puff uses the next sprite
    gZoneCloudCount[2] = 1;
    DrawClouds();
    EXPECT_EQ(Pixel(100, 100), 0u) << "clouds are off";
    gPrefs.word[24] = 1;
    DrawClouds();
    const int32_t offsets[7][2] = {{0, 0}, {-15, 0}, {-5, -12}, {5, -12}, {15, 0}, {5, 12}, {-5, 12}};
    for (int32_t s = 0; s < 7; s++) {
        const int32_t x = MapToWindowX(100 + offsets[s][0]), y = MapToWindowY(80 + offsets[s][1]);
        const uint32_t colour = s == 0 ? kBlue : kWhite;
        ExpectBlock(x - 2, y - 2, 4, 4, colour);
    }
}

namespace {
std::vector<uint16_t> Screen() {
    return std::vector<uint16_t>(gBackBuffer->pixels,
                                 gBackBuffer->pixels + size_t(gBackBuffer->pitch) * gBackBuffer->height);
}
} // namespace

TEST_F(MapLayersTest, BackgroundFromItsCacheIsTheArtDrawnDirectly) {
    gMapArtReady = 1;
    gPrefs.word[37] = 1;
    const int32_t cell = 100, size = 2 * Scale(cell, gViewScale);
    TileMapLayer& l = gMapSections.sections[0];
    l = TileMapLayer{0, 0, 40 * cell, 40 * cell, 0, cell, cell, 2, 2, {}, {}};
    ASSERT_LT(size, 500); // the gap below lies inside the window
    for (int32_t k = 0; k < 4; k++) {
        l.ids[k] = 128000 + k;
        l.slots[k] = FindImage(Patterned(l.ids[k], size, size, uint16_t(k * 5000)).id);
        // The art is solid: only the pattern test wants keyed pixels elsewhere.
        for (int32_t i = 0; i < size * size; i++)
            if (gImage[l.slots[k]].surface->pixels[i] == gImage[l.slots[k]].surface->colourKey)
                gImage[l.slots[k]].surface->pixels[i] = 2;
    }
    gMapSections.count = 1;
    struct Case {
        int32_t viewX, viewY;
        int16_t daylight;
    };
    for (const Case& c :
         {Case{0, 0, 100}, Case{0, 0, 100}, Case{37, 11, 100}, Case{37, 11, 30}, Case{0, 0, 30}}) {
        gViewX = c.viewX;
        gViewY = c.viewY;
        gDaylight = c.daylight;
        FillRectColour(nullptr, 0xffffff, false, nullptr, nullptr);
        DrawMapBackground(0);
        const std::vector<uint16_t> cached = Screen();
        EngRect whole = gMapWindow; // a clip draws the art directly
        gMapClip = &whole;
        FillRectColour(nullptr, 0xffffff, false, nullptr, nullptr);
        DrawMapBackground(0);
        gMapClip = nullptr;
        EXPECT_EQ(cached, Screen()) << c.viewX << "," << c.viewY << " daylight " << c.daylight;
    }
    // Art that leaves a gap lets the screen under it show, whatever lay
    // there when the art was last drawn.
    l.right = l.bottom = cell;
    gViewX = gViewY = 0;
    gDaylight = 100;
    for (uint32_t under : {kRed, kGreen}) {
        FillRectColour(nullptr, under, false, nullptr, nullptr);
        DrawMapBackground(0);
        EXPECT_EQ(Pixel(700, 600), Held(under));
    }
}

TEST_F(MapLayersTest, CloudCellsDrawAsTheirPuffsOneByOne) {
    ClearSymbolCache();
    gPrefs.word[24] = 1;
    Patterned(kCloudSheet, 40, 32, 100);
    Patterned(kCloudSheet + 1, 24, 36, 9000);
    Patterned(kCloudSheet + 2, 52, 20, 30000);
    // Cells inside the window, overlapping each other and across its edges.
    const int32_t at[][2] = {{100, 80}, {110, 86}, {3, 40}, {740, 300}, {300, 2}, {400, 400}};
    for (int32_t c = 0; c < 6; c++) {
        CloudCell& cell = gCloudCell[1][c];
        cell.x = at[c][0];
        cell.y = at[c][1];
        cell.imageId = kCloudSheet;
        for (int32_t p = 0; p < 7; p++)
            cell.puffs[p] = uint8_t((c + p) % 3);
    }
    gZoneCloudCount[1] = 6;
    const int32_t offsets[7][2] = {{0, 0}, {-15, 0}, {-5, -12}, {5, -12}, {15, 0}, {5, 12}, {-5, 12}};
    for (uint32_t zoom : {0u, 1u, 2u}) {
        UseView(zoom, 3000, 3232);
        // Built; from the kept layer over another ground; a cell moved; the view moved.
        for (int32_t frame = 0; frame < 4; frame++) {
            if (frame == 2) gCloudCell[1][0].x += 3;
            if (frame == 3) gViewX += 8;
            const uint32_t under = frame == 1 ? kGreen : 0;
            FillRectColour(nullptr, under, false, nullptr, nullptr);
            DrawClouds();
            const std::vector<uint16_t> drawn = Screen();
            FillRectColour(nullptr, under, false, nullptr, nullptr);
            for (int32_t c = 0; c < 6; c++) {
                const CloudCell& cell = gCloudCell[1][c];
                for (int32_t p = 0; p < 7; p++)
                    DrawSymbol(cell.imageId + cell.puffs[p], MapToWindowX(cell.x + offsets[p][0]),
                               MapToWindowY(cell.y + offsets[p][1]), 0, GetMapScale() / 4, &gMapWindow);
            }
            EXPECT_EQ(drawn, Screen()) << "zoom " << zoom << " frame " << frame;
        }
        gCloudCell[1][0].x -= 3;
        gViewX = 0;
    }
    ClearSymbolCache();
}

TEST_F(MapLayersTest, ShadowsFromTheirCopiesAreTheBlendedSprites) {
    ClearSymbolCache();
    Patterned(140001, 40, 32, 700);
    Patterned(kUnknownRaidSheet + 1, 24, 20, 20000);
    for (int32_t id : {140001, kUnknownRaidSheet + 1})
        for (int32_t scale : {4000, 2000}) {
            const Image& picture = gImage[FindImage(id)];
            // Inside the window, across its edges and outside it.
            for (const auto& [x, y] : {std::pair{300, 200}, {2, 70}, {1020, 637}, {500, 60}, {1100, 300}}) {
                for (int32_t pass = 0; pass < 2; pass++) { // prepared, then kept
                    FillRectColour(nullptr, 0x336699, false, nullptr, nullptr);
                    DrawSymbolBlended(id, x, y, 96, scale, &gMapWindow);
                    const std::vector<uint16_t> drawn = Screen();
                    FillRectColour(nullptr, 0x336699, false, nullptr, nullptr);
                    DrawImageBlended(&picture, x, y, 96, &gMapWindow, 0, scale, false, nullptr, nullptr);
                    EXPECT_EQ(drawn, Screen()) << id << " scale " << scale << " at " << x << "," << y;
                }
            }
        }
    EXPECT_FALSE(DrawSymbolBlended(140002, 300, 200, 96, 4000, &gMapWindow)) << "not loaded";
    ClearSymbolCache();
}

TEST_F(MapLayersTest, NightShadesTheBackground) {
    gMapArtReady = 1;
    gPrefs.word[37] = 1;
    struct Case {
        int16_t daylight;
        uint32_t expect;
    };
    // Colour level 128 keeps a component; level 64 halves it.
    for (const Case& c : {Case{100, 0xc0c0c0}, Case{0, 0x606060}}) {
        FillRectColour(nullptr, 0xc0c0c0, false, nullptr, nullptr);
        gDaylight = c.daylight;
        DrawMapBackground(0);
        EXPECT_EQ(Pixel(500, 300), Held(c.expect)) << c.daylight;
    }
}

TEST_F(MapLayersTest, CachedFrameRestoresTheStaticLayers) {
    gMapArtReady = 1;
    PlaceAt(5, 3, 1, 100, 50, 2);
    gPrefs.word[12] = 1;
    Solid(49006, 8, 8, kGreen);
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(101, 116), Held(kGreen));
    gLocationPos[5].x = 300; // a change the cache does not see until invalidated
    Clear();
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(101, 116), Held(kGreen));
    RequestMapRedraw();
    Clear();
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(101, 116), 0u);
    EXPECT_EQ(Pixel(301, 116), Held(kGreen));
}

// Minimised, the map draws nothing, and on return every layer is composed
// again: a change made meanwhile shows without an explicit redraw request.
TEST_F(MapLayersTest, MinimisedMapDrawsNothingAndComposesAgainOnReturn) {
    gMapArtReady = 1;
    PlaceAt(5, 3, 1, 100, 50, 2);
    gPrefs.word[12] = 1;
    Solid(49006, 8, 8, kGreen);
    DrawMap(0, 0, 0);
    ASSERT_EQ(Pixel(101, 116), Held(kGreen));
    gLocationPos[5].x = 300;
    Clear();
    gGraphicsActive = 0;
    gMapScale = 0;
    DrawMap(0, 0, 0);
    gGraphicsActive = 1;
    EXPECT_EQ(Pixel(101, 116), 0u);
    EXPECT_EQ(Pixel(301, 116), 0u);
    EXPECT_EQ(gMapScale, uint32_t(gViewScale)); // the saved zoom still follows the view
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(101, 116), 0u);
    EXPECT_EQ(Pixel(301, 116), Held(kGreen));
}

namespace {
std::vector<std::vector<int32_t>> gFrames;
void RecordFrames(const int32_t* frames, int32_t n) {
    gFrames.emplace_back(frames, frames + n);
}
} // namespace

TEST_F(MapLayersTest, ExplosionsRunSixteenFramesEachAndLeaveTheGameDrawsAlone) {
    for (int32_t f = 0; f < 16; f++)
        Solid(122016 + f, 40, 40, 0x000010 * uint32_t(f + 1));
    gMapArtReady = 1;
    gExplosionFrameHook = RecordFrames;
    gFrames.clear();
    ShowExplosions(200, 200, 50);
    EXPECT_TRUE(gFrames.empty()) << "explosions are off";

    gPrefs.word[27] = 1;
    RandomGenerator before;
    before.CopyStateFrom(gRandom);
    ShowExplosions(200, 200, 50);
    EXPECT_TRUE(gRandom.SameStateAs(before));
    ASSERT_FALSE(gFrames.empty());
    ASSERT_EQ(gFrames.back().size(), 30u);
    // Every explosion steps through frames 0..15 one at a time and ends on 15.
    for (size_t e = 0; e < 30; e++) {
        int32_t last = -1;
        for (const auto& step : gFrames) {
            EXPECT_TRUE(step[e] == last || step[e] == last + 1) << "explosion " << e;
            last = step[e];
        }
        EXPECT_EQ(last, 15);
    }
    EXPECT_EQ(gMapCacheKey, 0xFFFFFFFFu);
}

TEST_F(MapLayersTest, OverviewShowsFlightDotsBoundsAndTheView) {
    gStratMap.picture = EngRect{0, 0, 124, 124};
    gStratMap.screenX = 898;
    gStratMap.screenY = 642;
    ASSERT_TRUE(CreateStratMapSurfaces(&gStratMap));
    gStratMap.x2 = 1240; // ten units a pixel
    gStratMap.y2 = 1240;
    gFlight[4].planeCount = 3;
    gFlightPos[4] = FlightPos{500, 300, 0, 0, 0}; // attacker, task not done: orange
    gFlight[5].planeCount = 3;
    gFlightPos[5] = FlightPos{700, 300, 1, 0, 1}; // hidden defender: no dot for side 0
    gMapBounds = MapBounds{100, 100, 1100, 1100};
    UseView(0, 1240, 1240);
    gMapWindow = EngRect{1, 66, 1023, 639};
    DrawOverviewMap(&gStratMap, 0, 0);
    EXPECT_EQ(Pixel(898 + 50, 642 + 30), Held(0x88ff));
    EXPECT_EQ(Pixel(898 + 51, 642 + 31), Held(0x88ff));
    EXPECT_NE(Pixel(898 + 70, 642 + 30), Held(0xffffff));
    EXPECT_EQ(Pixel(898 + 10, 642 + 60), Held(0xe0));  // the bounds' left edge
    EXPECT_EQ(Pixel(898 + 0, 642 + 20), Held(0xe0e0)); // the view's left edge
    EXPECT_EQ(Pixel(898 - 2, 642 - 15), 0u);           // the dark frame
    gMapBounds = MapBounds{};
    DrawOverviewMap(&gStratMap, 0, 0);
    EXPECT_NE(Pixel(898 + 10, 642 + 60), Held(0xe0));
    // A dot on the picture's last column and row keeps to the picture.
    gFlightPos[4] = FlightPos{1235, 1235, 0, 0, 0};
    DrawOverviewMap(&gStratMap, 0, 0);
    EXPECT_EQ(Pixel(898 + 123, 642 + 123), Held(0x88ff));
    EXPECT_EQ(Pixel(898 + 124, 642 + 124), 0u); // the frame beyond it
}
