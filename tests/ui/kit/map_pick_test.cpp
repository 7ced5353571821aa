// Picking on the map: the flights near a click by zoom, the screens that
// narrow the search, a dragged box, the one pick of a frame, and the list
// that lets the player choose when a click finds several things.
#include <gtest/gtest.h>

#include <cstring>

#include "game/data/plane_types_devices.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_pick.h"
#include "ui/kit/pick_unit.h"
#include "ui/map/map_frame.h"
#include "game/screen_state/map_picking.h"

namespace {

class MapPickTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(ScreenPointOf(300, 300, &sx_, &sy_));
        gMapScale = 4000;
        gPickMapPoint = 0;
        gPickLocationsOn = 1;
        gDragRect.left = -1;
    }
    int32_t sx_ = 0, sy_ = 0;
};

TEST_F(MapPickTest, SearchDistanceFollowsTheScaleTheArtWasDrawnAt) {
    struct Case {
        uint32_t scale;
        int32_t distance;
    };
    for (Case c : {Case{4000, 5}, Case{7999, 5}, Case{8000, 4}, Case{15999, 4}, Case{16000, 2},
                   Case{31999, 2}, Case{32000, 1}, Case{64000, 1}}) {
        gMapScale = c.scale;
        EXPECT_EQ(FlightSearchDistance(), c.distance) << c.scale;
        // A flight just inside the distance is found, one at it is not.
        ClearRecordTables();
        PlaceFlight(210, 300 + c.distance - 1, 300, 1);
        PlaceFlight(211, 300, 300 + c.distance, 1);
        uint32_t n = 9;
        EXPECT_EQ(FindFlightsNear(1, sx_, sy_, &n), 210) << c.scale;
        EXPECT_EQ(n, 1u) << c.scale;
    }
}

TEST_F(MapPickTest, ScreensAndSidesNarrowTheFlightsFound) {
    PlaceFlight(5, 301, 300, 0);      // attacker raid flight
    PlaceFlight(6, 300, 301, 0, 1);   // attacker flight the defender has not seen
    PlaceFlight(220, 299, 300, 1);    // defender patrol
    PlaceFlight(221, 300, 299, 1, 1); // defender on its way home, unseen by the attacker
    gFlight[221].missionType = 12;
    struct Case {
        uint32_t screen;
        int16_t side;
        std::vector<uint32_t> found;
    };
    for (const Case& c :
         {Case{0, 1, {5, 220, 221}}, Case{0, 0, {5, 6, 220}}, Case{13, 1, {5}}, Case{10, 1, {220}}}) {
        gScreenMode = c.screen;
        uint32_t n = 0;
        FindFlightsNear(c.side, sx_, sy_, &n);
        std::vector<uint32_t> got(gPickFlights, gPickFlights + n);
        EXPECT_EQ(got, c.found) << "screen " << c.screen << " side " << c.side;
    }
}

TEST_F(MapPickTest, APointOffTheMapFindsNothing) {
    PlaceFlight(5, 1, 1, 1);
    int32_t mx = 0, my = 0;
    ScreenToMap(-50, -50, &mx, &my);
    ASSERT_LT(mx, 0);
    uint32_t n = 7;
    EXPECT_EQ(FindFlightsNear(1, -50, -50, &n), -1);
    EXPECT_EQ(n, 0u);
}

TEST_F(MapPickTest, AClickPicksAFlightOrAPlaceAndIsConsumed) {
    PlaceFlight(220, 301, 300, 1);
    PlacePlace(1200, 500, 500, 1, 5);
    int32_t px = 0, py = 0;
    ASSERT_TRUE(ScreenPointOf(500, 500, &px, &py));
    RebuildLocationIndex();
    struct Case {
        int32_t x, y;
        bool picked;
        int32_t flight, location;
    };
    for (Case c :
         {Case{sx_, sy_, true, 220, -1}, Case{px, py, true, -1, 1200}, Case{700, 100, false, -1, -1}}) {
        MapPickRecord pick{};
        gLeftClick = 1;
        gClickX = c.x;
        gClickY = c.y;
        EXPECT_EQ(PickMapObject(1, &pick, 1, 0), c.picked) << c.x;
        EXPECT_EQ(pick.flight, c.flight) << c.x;
        EXPECT_EQ(pick.location, c.location) << c.x;
        EXPECT_EQ(gLeftClick, 0) << c.x;
    }
    // Without a pending click nothing is picked.
    MapPickRecord pick{};
    EXPECT_FALSE(PickMapObject(1, &pick, 1, 0));
}

TEST_F(MapPickTest, WithMapPointPickingEmptyMapCountsAsAPick) {
    gPickMapPoint = 1;
    MapPickRecord pick{};
    gLeftClick = 1;
    gClickX = sx_;
    gClickY = sy_;
    EXPECT_TRUE(PickMapObject(1, &pick, 1, 0));
    EXPECT_EQ(pick.flight, -1);
    EXPECT_EQ(pick.location, -1);
    EXPECT_EQ(pick.mapX, 300);
    EXPECT_EQ(pick.mapY, 300);
    gPickMapPoint = 0;
}

TEST_F(MapPickTest, ADraggedBoxPicksEveryFlightInsideIt) {
    PlaceFlight(210, 310, 310, 1);
    PlaceFlight(211, 330, 340, 1);
    PlaceFlight(212, 360, 310, 1); // right of the box
    PlaceFlight(7, 320, 320, 0);   // an attacker in the box, seen
    int32_t x2 = 0, y2 = 0;
    ASSERT_TRUE(ScreenPointOf(350, 350, &x2, &y2));
    gDragRect = EngRect{sx_, sy_, x2, y2};
    MapPickRecord pick{};
    EXPECT_TRUE(FindFlightsInBox(1, &pick, false));
    std::vector<uint32_t> got(gPickFlights, gPickFlights + gPickFlightCount);
    EXPECT_EQ(got, (std::vector<uint32_t>{7, 210, 211}));
    gScreenMode = 10; // the recall pick takes only defenders
    EXPECT_TRUE(FindFlightsInBox(1, &pick, false));
    got.assign(gPickFlights, gPickFlights + gPickFlightCount);
    EXPECT_EQ(got, (std::vector<uint32_t>{210, 211}));
    gDragRect.left = -1;
}

// The chooser's rows: list pane 1 at its half-size rectangle, 14 pixels
// apart, each with its round button at x 50.
constexpr int32_t kRowButtonX = 57, kFirstRowY = 568, kRowStep = 14;

class PickUnitTest : public MapPickTest {
  protected:
    void SetUp() override {
        MapPickTest::SetUp();
        gScreenExit = 0;
        gRedrawScreen = 0;
        gPanelSize = 0;
        std::strcpy(gPlaneType[7].name, "Spitfire I");
        // Around the click: a plotted raid, a raid radar has not seen, a patrol.
        PlaceFlight(5, 301, 300, 0);
        gFlight[5].plotNumber = 3;
        gFlight[5].estStrength = 12;
        gFlight[5].estAltitude = 18000;
        gFlight[5].estSpeed = 220;
        PlaceFlight(6, 300, 301, 0);
        gFlight[6].estStrength = 30;
        PlaceFlight(220, 299, 300, 1);
        gFlight[220].planeType = 7;
        gFlight[220].planeCount = 12;
        gFlight[220].altitude = 15000;
        gFlight[220].speed = 300;
    }
    // A click at the flights, then, once the list is up, a click on (x, y)
    // or Escape when x is negative.
    void ClickThenChoose(int32_t x, int32_t y, MapPickRecord* pick) {
        gLeftClick = 1;
        gClickX = sx_;
        gClickY = sy_;
        if (x >= 0) {
            Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 50);
            Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 50);
            Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 51);
        } else {
            Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
        }
        *pick = MapPickRecord{};
        PickMapObject(1, pick, 1, 0);
    }
};

TEST_F(PickUnitTest, EachRowReturnsTheFlightItShowsAndAnUnseenRaidIsNotOffered) {
    MapPickRecord pick{};
    ClickThenChoose(kRowButtonX, kFirstRowY + kRowStep, &pick);
    // Flight 6 (no plot) has no row, so the second row is the patrol.
    EXPECT_EQ(pick.flight, 220);
    EXPECT_EQ(pick.location, -1);
    EXPECT_EQ(gPanelSize, 0u);
    const char* raid = FindHelpText(100);
    const char* patrol = FindHelpText(102);
    ASSERT_TRUE(raid && patrol);
    EXPECT_STREQ(raid, "Pick Raid 3 x 12 --- alt 18000  spd 220");
    EXPECT_STREQ(patrol, "Pick Spitfire I x 12 --- alt 15000  spd 300");
    EXPECT_EQ(FindHelpText(101), nullptr);

    ClickThenChoose(kRowButtonX, kFirstRowY, &pick);
    EXPECT_EQ(pick.flight, 5);
}

TEST_F(PickUnitTest, LeavingTheListPicksNothing) {
    MapPickRecord pick{};
    ClickThenChoose(-1, -1, &pick);
    EXPECT_EQ(pick.flight, -1);
    EXPECT_EQ(pick.location, -1);
    EXPECT_EQ(gPanelSize, 0u);
}

TEST_F(PickUnitTest, WithNoFlightsFoundThePlacesAreListed) {
    for (int32_t f : {5, 6, 220})
        gFlightPos[f] = FlightPos{};
    PlacePlace(1200, 300, 300, 1, 5);
    PlacePlace(1201, 300, 300, 1, 2);
    std::strcpy(gLocation[1200].name, "Kenley");
    std::strcpy(gLocation[1201].name, "Pevensey");
    RebuildLocationIndex();
    MapPickRecord pick{};
    ClickThenChoose(kRowButtonX, kFirstRowY + kRowStep, &pick);
    ASSERT_EQ(gPickLocationCount, 2u);
    // The second row is the second place the search found.
    const int32_t second = int32_t(gLocationPickList[1]);
    EXPECT_EQ(pick.flight, -1);
    EXPECT_EQ(pick.location, second);
    EXPECT_TRUE(second == 1200 || second == 1201);
    const char* row = FindHelpText(100001);
    ASSERT_TRUE(row);
    EXPECT_EQ(std::string(row), std::string("Pick ") + gLocation[second].name + " : " +
                                    kLocationTypeCodes[gLocation[second].type]);
}

TEST_F(PickUnitTest, TheMissionReviewKeepsTheRecordAsItIs) {
    gScreenMode = 17;
    MapPickRecord pick{1, 2, 3, 4, 5, 6};
    PickUnit(&pick, 1, 0);
    EXPECT_EQ(pick.flight, 5);
    EXPECT_EQ(pick.location, 6);
    gScreenMode = 0;
}

} // namespace
