// The flight-lines view, the animated move of the flights and the map's
// scroll delay.
#include <vector>

#include "game/data/plane_types_devices.h"
#include "tests/ui/map/map_fixture.h"
#include "ui/kit/screen_art.h"
#include "ui/map/flight_plots.h"

namespace {
constexpr uint32_t kGreen = 0x00f000;

using Box = OverlayBox;
struct Line {
    int32_t x1, y1, x2, y2;
    uint32_t colour;
    bool operator==(const Line&) const = default;
};
std::vector<Line> Lines() {
    std::vector<Line> out;
    for (int32_t i = 0; i < gMapLineCount; i++)
        if (gMapLines[i].x1 >= 1)
            out.push_back(
                {gMapLines[i].x1, gMapLines[i].y1, gMapLines[i].x2, gMapLines[i].y2, gMapLines[i].colour});
    return out;
}
} // namespace

class FlightLayersTest : public MapTest {
  protected:
    void SetUp() override {
        MapTest::SetUp();
        std::memset(gRaid, 0, sizeof gRaid);
        std::memset(gFlightPosPrev, 0, sizeof gFlightPosPrev);
        gMenuMode = 0;
        gScreenMode = 0;
        Clear();
    }
    void TearDown() override {
        gScreenMode = 0;
        MapTest::TearDown();
    }
};

TEST_F(FlightLayersTest, PlotsShowFlightsAsBoxesAndLines) {
    ClearMapBoxes();
    AddMapBox(5, 5, 0x123456, 3);     // the plot view starts from empty lists
    FlightAt(1, 1, 100, 100, 12, 11); // patrol
    gFlight[1].patrolX = 90;
    gFlight[1].patrolY = 80;
    FlightAt(2, 1, 150, 100, 6, 10); // intercepting flight 20
    gFlight[2].interceptLink = 20;
    FlightAt(3, 1, 200, 100, 3, 12);  // returning home
    FlightAt(20, 0, 160, 120, 90, 3); // a day raid's lead: capped box, line from form-up
    gFlight[20].raid = 20;
    gFlight[20].estStrength = 30;
    gRaid[20].leadFlight = 20;
    gRaid[20].formUpX = 60;
    gRaid[20].formUpY = 300;
    FlightAt(21, 0, 170, 130, 9, 3); // a raid's other flight, task done
    gFlight[21].raid = 20;
    gFlight[21].taskDone = 1;
    FlightAt(22, 0, 180, 140, 9, 3); // hidden from the defender
    gFlightPos[22].hidden = 1;
    FlightAt(23, 1, 190, 150, 9, 1); // a straggler, not shown
    gFlight[23].straggler = 1;
    struct Case {
        const char* what;
        int32_t side;
        std::vector<Box> boxes;
        std::vector<Line> lines;
    };
    const Case cases[] = {
        {"the defender: estimates of the raid",
         1,
         {{100, 100, 0x77ee77, 12},
          {150, 100, 0xffffff, 12},
          {150, 100, 0, 10},
          {200, 100, 0xff0000, 9},
          {160, 120, 0xaaff, 18},
          {170, 130, 0xee, 8}},
         {{90, 80, 100, 100, 0x77ee77}, {160, 120, 150, 100, 0}, {60, 300, 160, 120, 0xaaff}}},
        {"the attacker: its own figures",
         0,
         {{100, 100, 0x77ee77, 12},
          {150, 100, 0xffffff, 12},
          {150, 100, 0, 10},
          {200, 100, 0xff0000, 9},
          {160, 120, 0xaaff, 21},
          {170, 130, 0xee, 11},
          {180, 140, 0xaaff, 11}},
         {{90, 80, 100, 100, 0x77ee77}, {160, 120, 150, 100, 0}, {60, 300, 160, 120, 0xaaff}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentSide = c.side;
        DrawFlightPlots();
        EXPECT_EQ(UsedMapBoxes(), c.boxes);
        EXPECT_EQ(Lines(), c.lines);
    }
    // A night raid's lead flies without a line from its form-up point.
    gRaid[20].night = 1;
    gCurrentSide = 1;
    DrawFlightPlots();
    EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(FlightLayersTest, FlightLinesReplaceTheSymbolsDuringTheActionPhase) {
    gMapArtReady = 1;
    UseView(3, 3000, 3232);
    gPlaneType[250].picture = 4;
    Solid(140604, 6, 6, kGreen);
    gFlight[3].planeType = 250;
    FlightAt(3, 0, 60, 40, 6, 3);
    UpdateFlightSprites(-1);
    const int32_t x = MapToWindowX(60), y = MapToWindowY(40);
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(x, y), Held(kGreen));
    gPrefs.word[33] = 1;
    RequestMapRedraw();
    Clear();
    DrawMap(0, 0, 0);
    EXPECT_NE(Pixel(x, y), Held(kGreen));
    EXPECT_EQ(Pixel(x - 5, y), Held(0xaaff)) << "the raid's box, 10 pixels wide";
    // The planning screens keep the symbols.
    gMenuMode = 1;
    RequestMapRedraw();
    Clear();
    DrawMap(0, 0, 0);
    EXPECT_EQ(Pixel(x, y), Held(kGreen));
}

// Nobody chooses a flight's symbol but the drawing: a flight launched in the
// action, or one that turned, shows the symbol of its heading at once.
TEST_F(FlightLayersTest, FlightsTakeTheSymbolOfTheirHeadingWhenDrawn) {
    gMapArtReady = 1;
    UseView(3, 3000, 3232);
    gPlaneType[250].picture = 4;
    constexpr uint32_t kBlue = 0xf00000;
    Solid(140604, 6, 6, kGreen); // the attacker's axis-aligned sheet
    Solid(140004, 6, 6, kBlue);  // its 45-degree sheet
    gFlight[3].planeType = 250;
    FlightAt(3, 0, 60, 40, 6, 3);
    const int32_t x = MapToWindowX(60), y = MapToWindowY(40);
    struct Case {
        int32_t heading;
        uint32_t colour;
    };
    for (const Case& c : {Case{0, kGreen}, Case{45, kBlue}, Case{180, kGreen}, Case{225, kBlue}}) {
        SCOPED_TRACE(c.heading);
        gFlightHeading[3].heading = c.heading;
        RequestMapRedraw();
        Clear();
        DrawMap(0, 0, 0);
        EXPECT_EQ(Pixel(x, y), Held(c.colour));
    }
}

TEST_F(FlightLayersTest, MovedFlightsWalkTheirLinesAndLeaveATrack) {
    gMapArtReady = 1;
    UseView(3, 3000, 3232); // 8 pixels a mile, symbols at full scale
    gPlaneType[250].picture = 4;
    Solid(140604, 1, 1, kGreen);
    for (int32_t f : {3, 4}) {
        gFlight[f].planeType = 250;
        gFlightHeading[f].heading = 0;
    }
    FlightAt(3, 0, 60, 40, 6, 3); // moves 2 miles east: 17 points
    gFlightPosPrev[3] = FlightPos{58, 40, 0, 0, 0};
    FlightAt(4, 0, 60, 50, 6, 3); // moves 1 mile east: 9 points
    gFlightPosPrev[4] = FlightPos{59, 50, 0, 0, 0};
    UpdateFlightSprites(-1);
    const int32_t x3 = MapToWindowX(58), y3 = MapToWindowY(40);
    const int32_t x4 = MapToWindowX(59), y4 = MapToWindowY(50);
    auto track = [](int32_t x, int32_t y, int32_t n) {
        int32_t on = 0;
        for (int32_t i = 0; i < n; i++)
            on += Pixel(x + i, y) == Held(kGreen);
        return on;
    };
    struct Case {
        const char* what;
        int32_t movementDisplay, stepFlight;
        int32_t track3, track4; // green pixels along each flight's line
    };
    const Case cases[] = {
        {"no step flight: drawn where they are", 1, 0, 1, 1},
        {"the step flight alone walks its line", 0, 3, 17, 1},
        {"with the movement display every mover walks in step", 1, 3, 17, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPrefs.word[19] = c.movementDisplay;
        RequestMapRedraw();
        Clear();
        DrawMap(0, 0, c.stepFlight);
        EXPECT_EQ(track(x3, y3, 17), c.track3);
        EXPECT_EQ(track(x4, y4, 9), c.track4);
        EXPECT_EQ(Pixel(x3 + 16, y3), Held(kGreen)) << "the last frame shows it where it is";
    }
    // A map window of another height has no cache to draw the frames over.
    gPrefs.word[19] = 1;
    SetPanelSize(1);
    RequestMapRedraw();
    Clear();
    DrawMap(0, 0, 3);
    EXPECT_EQ(track(x3, y3, 17), 1);
}

TEST_F(FlightLayersTest, ScrollSpeedDelaysEachMapDraw) {
    gMapArtReady = 1;
    for (int32_t word : {0, 3}) {
        SCOPED_TRACE(word);
        gPrefs.word[40] = word;
        const uint32_t start = GetTickMs();
        DrawMap(0, 0, 0);
        const uint32_t spent = GetTickMs() - start;
        EXPECT_GE(spent, uint32_t(word * 10));
        EXPECT_LT(spent, uint32_t(word * 10 + 5));
    }
}
