/*
 * Checks how map points, view units and window pixels convert into one another and how the view
 * moves. Zoom level and map kind set the scales; the origin in gViewX and gViewY and the rectangle
 * in gMapWindow then fix where a map point is drawn. Scrolling, centring, zooming and overview
 * clicks change that origin, and the tests compare it with arithmetic on the window size. All of
 * this is global state, so a test that moves the view begins with UseView and then SetPanelSize.
 */
#include "tests/ui/map/map_fixture.h"
#include "ui/planning/turn_menu.h"

class MapViewTest : public MapTest {};

TEST_F(MapViewTest, ScalesFollowTheZoomAndTheMapKind) {
    struct Case {
        uint16_t kind;
        uint32_t zoom;
        // A scale of 4000 is one pixel a unit. The map scale equals the view scale times the view
        // units in a map unit: kind 0 at zoom 1 has 2000 * 4 = 8000, so a map unit covers two
        // pixels.
        int32_t mapScale, viewScale, viewUnitsPerMapUnit;
    };
    const Case cases[] = {
        {0, 0, 4000, 4000, 1},   {0, 1, 8000, 2000, 4},   {0, 2, 16000, 4000, 4}, {0, 3, 32000, 8000, 4},
        {0, 4, 64000, 16000, 4}, {1, 0, 4000, 2000, 2},   {1, 1, 8000, 4000, 2},  {1, 2, 16000, 8000, 2},
        {1, 3, 32000, 16000, 2}, {1, 4, 64000, 32000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " zoom " << c.zoom);
        gDataSet43 = c.kind;
        gZoomLevel = c.zoom;
        SetViewScale();
        EXPECT_EQ(GetMapScale(), c.mapScale);
        EXPECT_EQ(GetHalfMapScale(), c.mapScale / 2);
        EXPECT_EQ(gViewScale, c.viewScale);
        EXPECT_EQ(ScaleFromMap(100), 100 * c.viewUnitsPerMapUnit);
        EXPECT_EQ(ScaleToMap(100 * c.viewUnitsPerMapUnit), 100);
        // A map point drawn at its window pixel converts back to itself.
        gViewX = ScaleFromMap(40);
        gViewY = ScaleFromMap(30);
        // With the origin at map (40, 30), point 75 lies 35 map units right of the window's left
        // edge, which is the distance the next check uses.
        const int32_t sx = MapToWindowX(75), sy = MapToWindowY(62);
        EXPECT_EQ(sx, gMapWindow.left + MapToScreen(35));
        int32_t mx = 0, my = 0;
        ScreenToMap(sx, sy, &mx, &my);
        EXPECT_EQ(mx, 75);
        EXPECT_EQ(my, 62);
    }
}

TEST_F(MapViewTest, PointsOutsideTheMapWindowAreOffTheMap) {
    int32_t mx = 0, my = 0;
    // Each point is the first pixel outside one edge of the window {1, 66, 1023, 639}. Left and
    // top belong to the map, right and bottom do not.
    for (auto [x, y] : {std::pair{0, 100}, {1023, 100}, {500, 65}, {500, 639}}) {
        ScreenToMap(x, y, &mx, &my);
        EXPECT_EQ(mx, -1) << x << "," << y;
        EXPECT_EQ(my, -1);
    }
    ScreenToMap(1, 66, &mx, &my);
    EXPECT_EQ(mx, 0);
    EXPECT_EQ(my, 0);
    SetPanelSize(2); // the full tab leaves no map
    ScreenToMap(500, 300, &mx, &my);
    EXPECT_EQ(mx, -1);
}

TEST_F(MapViewTest, PanelSizesSetTheMapWindow) {
    struct Case {
        uint32_t size, zoom;
        EngRect window;
    };
    const Case cases[] = {
        {0, 0, {1, 66, 750, 639}},  {0, 1, {1, 66, 1023, 639}}, {1, 0, {1, 66, 750, 511}},
        {1, 2, {1, 66, 1023, 511}}, {2, 0, {-1, -1, -1, -1}},   {3, 0, {0, 0, 750, 768}},
        {3, 1, {0, 0, 1024, 768}},
    };
    for (const Case& c : cases) {
        // UseView comes first because the window depends on the zoom: at zoom 0 the map is 750
        // wide and the window ends there. The larger size is the same map at four view units a map
        // unit, 750 * 4 = 3000 and 808 * 4 = 3232.
        UseView(c.zoom, c.zoom == 0 ? 750 : 3000, c.zoom == 0 ? 808 : 3232);
        SetPanelSize(c.size);
        const EngRect& w = gMapWindow;
        EXPECT_EQ(gPanelSize, c.size);
        EXPECT_EQ((std::vector<int32_t>{w.left, w.top, w.right, w.bottom}),
                  (std::vector<int32_t>{c.window.left, c.window.top, c.window.right, c.window.bottom}))
            << "size " << c.size << " zoom " << c.zoom;
    }
}

TEST_F(MapViewTest, ScrollingStaysOnTheMap) {
    // 1940/41 map at zoom 1: 3000 x 3232 view units drawn at half scale.
    UseView(1, 3000, 3232);
    SetPanelSize(0);
    // Window pixels turned into view units: at half scale 1022 pixels show 2044 units, so the
    // furthest origin is 3000 - 2044 - 1 = 955.
    const int32_t w = Unscale(1022, gViewScale), h = Unscale(639 - 66, gViewScale);
    // The result tells whether the view moved, so a step the clamp swallows whole returns false.
    EXPECT_FALSE(ScrollMapBy(-50, -50)); // already at the top-left
    EXPECT_EQ(gViewX, 0);
    EXPECT_TRUE(ScrollMapBy(32000, 32000));
    EXPECT_EQ(gViewX, 3000 - w - 1);
    EXPECT_EQ(gViewY, 3232 - h - 1);

    // A map narrower than the window keeps the origin at 0.
    UseView(0, 750, 808);
    SetPanelSize(3);
    // Forces a window wider than the 750-unit map. The right-hand limit would be 750 - 1024 - 1,
    // below zero, and the origin has to stay at 0 instead.
    gMapWindow.right = 1024;
    gViewX = gViewY = 0;
    EXPECT_FALSE(ScrollMapBy(100, 0));
    EXPECT_EQ(gViewX, 0);
    EXPECT_TRUE(ScrollMapBy(0, 100)); // 808 units high in a 768-pixel window
    EXPECT_EQ(gViewY, 808 - 768 - 1);

    // The 1943/44 map scrolls within twice the scenario's bounds.
    gDataSet43 = 1;
    UseView(2, 3968, 3584);
    SetPanelSize(0);
    gMapBounds = MapBounds{300, 200, 1400, 1500};
    // A step of nothing still applies the limits, which bring the origin to twice the bounds' left
    // and top, 600 and 400.
    ScrollMapBy(0, 0);
    EXPECT_EQ(gViewX, 600);
    EXPECT_EQ(gViewY, 400);
    ScrollMapBy(20000, 20000);
    EXPECT_EQ(gViewX, 2800 - Unscale(1022, gViewScale) - 1);
    EXPECT_EQ(gViewY, 3000 - Unscale(573, gViewScale) - 1);
}

TEST_F(MapViewTest, CentringPutsThePlaceInTheWindowMiddle) {
    UseView(2, 3000, 3232);
    SetPanelSize(0);
    CenterMap(0, 0, 400, 300);
    // The window's size in map units. At zoom 2 a map unit is four pixels, so 573 pixels hold 143
    // units; half of that, 71, taken from 300 puts the top at 229.
    const int32_t W = Unscale(1022, GetMapScale()), H = Unscale(573, GetMapScale());
    EXPECT_EQ(gViewX, ScaleFromMap(400 - W / 2));
    EXPECT_EQ(gViewY, ScaleFromMap(300 - H / 2));
    int32_t mx = 0, my = 0;
    ScreenToMap(1 + 511, 66 + 286, &mx, &my);
    // Halving the window and rounding to whole map units can cost one unit, hence the tolerance.
    EXPECT_NEAR(mx, 400, 1);
    EXPECT_NEAR(my, 300, 1);
    // Near the corner the clamp wins.
    CenterMap(0, 0, 5, 5);
    EXPECT_EQ(gViewX, 0);
    EXPECT_EQ(gViewY, 0);
}

TEST_F(MapViewTest, ZoomKeepsTheCentreAndStopsAtItsEnds) {
    UseView(3, 3000, 3232);
    SetPanelSize(0);
    // The middle of the 750 by 808 map, far enough from its edges that no clamp shifts the view at
    // zoom 3 or 4.
    CenterMap(0, 0, 375, 404);
    gMapViewZoom = 4; // the zoom-4 view needs no art here
    ZoomMapIn(0);
    EXPECT_EQ(gZoomLevel, 4u);
    int32_t mx = 0, my = 0;
    ScreenToMap(512, 352, &mx, &my);
    EXPECT_NEAR(mx, 375, 1);
    EXPECT_NEAR(my, 404, 1);
    const int32_t x = gViewX, y = gViewY;
    ZoomMapIn(0);
    EXPECT_EQ(gZoomLevel, 4u);
    EXPECT_EQ(gViewX, x);
    EXPECT_EQ(gViewY, y);

    UseView(0, 750, 808);
    ZoomMapOut(0);
    EXPECT_EQ(gZoomLevel, 0u);
    EXPECT_EQ(gZoomArtChanged, 1);
}

TEST_F(MapViewTest, EdgeScrollingMovesOneAxisEightyPixels) {
    UseView(2, 3000, 3232); // one view unit a pixel
    SetPanelSize(0);
    gViewX = gViewY = 1000;
    gMouseX = gMouseY = -1; // no pointer seen yet: no edge under it
    EXPECT_FALSE(EdgeScrollMap());
    EXPECT_EQ(gViewX, 1000);
    gMouseX = 0;
    gMouseY = 0; // the top-left corner scrolls left only
    EXPECT_TRUE(EdgeScrollMap());
    EXPECT_EQ(gViewX, 920);
    EXPECT_EQ(gViewY, 1000);
    // The bottom edge is that of the 768-row screen, not of the map window, which already ends at
    // 639.
    gMouseX = 500;
    gMouseY = 767;
    EXPECT_TRUE(EdgeScrollMap());
    EXPECT_EQ(gViewY, 1080);
    gMouseY = 300;
    EXPECT_FALSE(EdgeScrollMap());
    // Key 39 is the right arrow: the origin goes from 920 back to 1000.
    gKeyDown = 39; // an arrow key scrolls as the edge would
    EXPECT_TRUE(EdgeScrollMap());
    EXPECT_EQ(gViewX, 1000);
}

TEST_F(MapViewTest, OverviewClickCentresTheMainMap) {
    struct Case {
        uint8_t game;
        uint32_t zoom;
        // In the first case x2 is in map units, and half of 750 is 375. In the second it is in
        // view units, two to a map unit, so 3968 is halved twice to give 992.
        int32_t mapW, mapH, x2, y2, centreX, centreY;
    };
    // A click at the picture's centre (62, 62) centres the map's middle.
    for (const Case& c :
         {Case{0, 1, 3000, 3232, 750, 808, 375, 404}, Case{1, 0, 3968, 3584, 3968, 3584, 992, 896}}) {
        gGameSelect = c.game;
        gDataSet43 = c.game;
        UseView(c.zoom, c.mapW, c.mapH);
        SetPanelSize(0);
        gStratMap.screenX = 898;
        gStratMap.screenY = 642;
        gStratMap.picture = EngRect{0, 0, 124, 124};
        gStratMap.x2 = c.x2;
        gStratMap.y2 = c.y2;
        // One pixel left of the picture, which starts at 898: the click is not taken.
        EXPECT_FALSE(ClickMiniMap(&gStratMap, 897, 700, 1));
        EXPECT_TRUE(ClickMiniMap(&gStratMap, 898 + 62, 642 + 62, 1));
        const int32_t W = Unscale(gMapWindow.right - gMapWindow.left, GetMapScale());
        const int32_t H = Unscale(gMapWindow.bottom - gMapWindow.top, GetMapScale());
        EXPECT_EQ(gViewX, ScaleFromMap(c.centreX - W / 2)) << int(c.game);
        EXPECT_EQ(gViewY, ScaleFromMap(c.centreY - H / 2)) << int(c.game);
    }
}

TEST_F(MapViewTest, ATurnMenuOpensOverItsPlaceOrKeepsTheViewWithoutIt) {
    UseView(2, 3000, 3232);
    SetPanelSize(0);
    // Slot 1020 is the place the menu opens over. The table is shared, so the slot is put back at
    // the end.
    const LocationPos kept = gLocationPos[1020];
    const int32_t W = Unscale(1022, GetMapScale()), H = Unscale(573, GetMapScale());
    CenterMap(0, 0, 400, 300);
    const int32_t viewX = gViewX, viewY = gViewY;
    // No such place: its empty slot's (0, 0) would be the map's corner.
    gLocationPos[1020].x = 0;
    gLocationPos[1020].y = 0;
    CenterTurnMenuMap(0);
    // The kept view may still shift by up to one map unit.
    EXPECT_NEAR(gViewX, viewX, ScaleFromMap(1));
    EXPECT_NEAR(gViewY, viewY, ScaleFromMap(1));
    gLocationPos[1020].x = 500;
    gLocationPos[1020].y = 350;
    CenterTurnMenuMap(0);
    EXPECT_EQ(gViewX, ScaleFromMap(500 - W / 2));
    EXPECT_EQ(gViewY, ScaleFromMap(350 - H / 2));
    gLocationPos[1020] = kept;
}
