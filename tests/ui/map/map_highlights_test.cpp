// The highlights of a place, a flight and a raid: their boxes, the centring
// of the map and the flight marked during the redraw.
#include <vector>

#include "tests/ui/map/map_fixture.h"
#include "game/screen_calls.h"

namespace {
using Box = OverlayBox;
std::vector<Box> HighlightBoxes(int32_t x, int32_t y) {
    return {{x, y, 0x111111, 20}, {x, y, 0xffffff, 19}};
}
// The map point in the middle of the standard map window.
void WindowMiddle(int32_t* x, int32_t* y) {
    ScreenToMap(1 + 511, 66 + 286, x, y);
}
} // namespace

class MapHighlightsTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        std::memset(gRaid, 0, sizeof gRaid);
        std::memset(gLocationPos, 0, sizeof gLocationPos);
        gMenuMode = 1;
        gHighlightFlight = 0;
        gHighlightNoMark = 0;
        gMapArtReady = 1; // the view below needs no art
        UseView(2, 3000, 3232);
        SetPanelSize(0);
    }
    void TearDown() override {
        gHighlightNoMark = 0;
        MapTest::TearDown();
    }
};

TEST_F(MapHighlightsTest, PlacesAndFlightsGetTwoBoxesAndTheMapCentredOnThem) {
    gLocationPos[40] = LocationPos{400, 300, 1, 5, 0};
    FlightAt(7, 0, 520, 610, 12, 1);
    struct Case {
        const char* what;
        void (*highlight)();
        int32_t x, y;
    };
    const Case cases[] = {
        {"a place", [] { HighlightTarget(40, 0); }, 400, 300},
        {"a flight", [] { HighlightFlight(7, 0); }, 520, 610},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gViewX = gViewY = 0;
        c.highlight();
        EXPECT_EQ(UsedMapBoxes(), HighlightBoxes(c.x, c.y));
        int32_t mx = 0, my = 0;
        WindowMiddle(&mx, &my);
        EXPECT_NEAR(mx, c.x, 1);
        EXPECT_NEAR(my, c.y, 1);
        EXPECT_EQ(gHighlightFlight, 0) << "the mark lasts for the redraw only";
    }
}

TEST_F(MapHighlightsTest, FlightLinesKeepTheBoxesOfEarlierHighlights) {
    gLocationPos[40] = LocationPos{400, 300, 1, 5, 0};
    gLocationPos[41] = LocationPos{450, 330, 1, 5, 0};
    FlightAt(7, 0, 520, 610, 12, 1);
    for (int32_t lines : {0, 1}) {
        SCOPED_TRACE(lines ? "flight lines on" : "flight lines off");
        ClearMapBoxes();
        gPrefs.word[33] = lines;
        HighlightTarget(40, 0);
        HighlightTarget(41, 0);
        HighlightFlight(7, 0);
        std::vector<Box> want;
        if (lines) {
            want = HighlightBoxes(400, 300);
            for (const std::vector<Box>& more : {HighlightBoxes(450, 330), HighlightBoxes(520, 610)})
                want.insert(want.end(), more.begin(), more.end());
        } else {
            want = HighlightBoxes(520, 610);
        }
        EXPECT_EQ(UsedMapBoxes(), want);
    }
}

TEST_F(MapHighlightsTest, WhatIsOffTheMapGetsBoxesButLeavesTheView) {
    CenterMap(0, 0, 400, 300);
    const int32_t viewX = gViewX, viewY = gViewY;
    gLocationPos[40] = LocationPos{0, 300, 1, 5, 0};
    FlightAt(7, 0, 520, 0, 12, 1);
    gRaid[3].leadFlight = 8;
    FlightAt(8, 0, -5, 40, 12, 1);
    gFlight[8].raid = 3;
    HighlightTarget(40, 0);
    HighlightFlight(7, 0);
    HighlightRaid(3);
    EXPECT_EQ(gViewX, viewX);
    EXPECT_EQ(gViewY, viewY);
    // The boxes went in (the drawing ignores entries at x 0).
    EXPECT_EQ(gMapBoxes[0].y, 40);
    EXPECT_EQ(gMapBoxes[0].size, 15);
    // Before a game's map is set up (the simulation run alone) a place on
    // the map gets its boxes and nothing else.
    gMapArtReady = 0;
    gLocationPos[41] = LocationPos{450, 330, 1, 5, 0};
    HighlightTarget(41, 0);
    EXPECT_EQ(UsedMapBoxes(), HighlightBoxes(450, 330));
    EXPECT_EQ(gViewX, viewX);
    EXPECT_EQ(gViewY, viewY);
    // Indexes outside the tables do nothing.
    HighlightTarget(-1, 0);
    HighlightFlight(kFlightSlots, 0);
    HighlightRaid(kRaidSlots);
    EXPECT_EQ(gViewX, viewX);
}

TEST_F(MapHighlightsTest, ARaidSpotsItsFlightsStillOnTheirWayAndCentresOnItsLead) {
    gRaid[3].leadFlight = 10;
    FlightAt(10, 0, 500, 400, 20, 1);
    FlightAt(11, 0, 510, 405, 8, 6);
    FlightAt(12, 0, 520, 410, 8, 12); // returning home
    FlightAt(13, 0, 530, 415, 0, 1);  // no planes left
    FlightAt(14, 0, 540, 420, 8, 1);  // another raid's
    for (int32_t f : {10, 11, 12, 13})
        gFlight[f].raid = 3;
    gFlight[14].raid = 4;
    AddMapBox(5, 5, 0x123456, 3); // cleared first with flight lines off
    HighlightRaid(3);
    const std::vector<Box> want{{500, 400, 0xffffff, 15}, {510, 405, 0xffffff, 15}};
    EXPECT_EQ(UsedMapBoxes(), want);
    int32_t mx = 0, my = 0;
    WindowMiddle(&mx, &my);
    EXPECT_NEAR(mx, 500, 1);
    EXPECT_NEAR(my, 400, 1);
}

TEST_F(MapHighlightsTest, TheRedrawMarksTheFlightUnlessTheMarkIsHeldBack) {
    // The flight-lines view marks the highlighted flight with a dark disc.
    gMenuMode = 0;
    gPrefs.word[33] = 1;
    FlightAt(7, 0, 520, 610, 12, 1);
    for (int32_t noMark : {0, 1}) {
        SCOPED_TRACE(noMark ? "mark held back" : "marked");
        gHighlightNoMark = uint8_t(noMark);
        RequestMapRedraw();
        Clear();
        HighlightFlight(7, 0);
        const int32_t x = MapToWindowX(520), y = MapToWindowY(610);
        if (noMark)
            EXPECT_NE(Pixel(x + 4, y + 4), Held(0x111177));
        else
            EXPECT_EQ(Pixel(x + 4, y + 4), Held(0x111177));
    }
}

TEST_F(MapHighlightsTest, APlaceIsMarkedOverTheCentredMap) {
    gLocationPos[40] = LocationPos{400, 300, 1, 5, 0};
    Clear();
    HighlightTarget(40, 0);
    EXPECT_EQ(Pixel(MapToWindowX(400) + 4, MapToWindowY(300) + 4), Held(0xff6666));
}
