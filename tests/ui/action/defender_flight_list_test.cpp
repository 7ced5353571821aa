// The defender flight list shows a page of flights in rows clear of each
// other and pages on to the rest, so no row runs off the foot of the
// screen; showing it changes no flight's plane count. A flight still on
// its field reads as such, with its planes waiting and its base, never as
// raw map figures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/data/groups.h"
#include "game/data/locations.h"

#include "tests/ui/kit/screen_fixture.h"
#include "ui/action/defender_flight_list.h"

namespace {

class FlightListTest : public ScreenTest {
  protected:
    // A click at x, y once the screen is built, then Escape.
    static void ClickThenEscape(int32_t x, int32_t y) {
        Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 100);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 101);
        Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 102);
        Queue(PLAT_EV_CHAR, 0, 0, 27, 300);
    }
    // Pixels in the rows' band that are not the black background.
    static int32_t InkRows(int32_t top, int32_t bottom) {
        int32_t n = 0;
        for (int32_t y = top; y < bottom; y++)
            for (int32_t x = 40; x < 620; x++)
                n += Px(x, y) != 0;
        return n;
    }
    void AddFlights(int32_t count) {
        for (int32_t k = 0; k < count; k++) {
            const int32_t f = 200 + k;
            PlaceFlight(f, 300 + k, 400, 1);
            gFlight[f].planeType = 1;
            gFlight[f].planeCount = 3;
            gFlight[f].missionType = 11;
        }
    }
};

TEST_F(FlightListTest, AFullPageRunsToTheFootInRowsClearOfEachOtherAndTheRestGoOnTheNext) {
    AddFlights(kFlightListRowsPerPage + 31);
    Queue(PLAT_EV_CHAR, 0, 0, 27, 100);
    DefenderFlightList();
    EXPECT_GT(InkRows(700, 758), 500) << "the first page runs down to its last row";
    // Each row a band of ink of its own, a blank line between it and the next.
    int32_t bands = 0;
    for (int32_t y = 70; y < 768; y++)
        bands += InkRows(y, y + 1) > 0 && InkRows(y - 1, y) == 0;
    EXPECT_EQ(bands, kFlightListRowsPerPage);
    ClickThenEscape(600, 8);
    DefenderFlightList();
    const int32_t foot = 70 + 31 * kFlightListRowStep;
    EXPECT_GT(InkRows(70, foot - 20), 2000) << "the 31 flights after the first page";
    EXPECT_EQ(InkRows(foot, 768), 0) << "nothing below the last of them";
    // Planes waiting to take off are not lost from a flight's count.
    EXPECT_EQ(gFlight[250].planeCount, 3);
}

TEST_F(FlightListTest, AFullPageHasNoNextPage) {
    AddFlights(kFlightListRowsPerPage);
    ClickThenEscape(600, 8);
    DefenderFlightList();
    EXPECT_GT(InkRows(700, 758), 500) << "still the only page";
}

TEST_F(FlightListTest, AListWithoutFlightsSaysSo) {
    Queue(PLAT_EV_CHAR, 0, 0, 27, 100);
    DefenderFlightList();
    EXPECT_GT(InkRows(70, 84), 300) << "no flights up nor waiting";
}

TEST_F(FlightListTest, AGroundedFlightShowsItsWaitingPlanesAndBaseAndAFlyingOneItsPlace) {
    std::strcpy(gLocation[40].name, "Kenley");
    gGroup[7].base = 40;
    std::strcpy(gGroup[7].name, "No 79 Sqn");
    const struct {
        int32_t x, y, group, wayX;
        const char *planes, *place, *wayPoint;
    } kCases[] = {
        {-1, -1, 7, 0, " x 3", "on the ground at Kenley", ""},
        {-1, -1, -1, 0, " x 3", "on the ground", ""},
        {300, 400, 7, 0, " x 0", "300,400", ""},
        {300, 400, 7, 350, " x 0", "300,400", "350,0"},
    };
    for (const auto& c : kCases) {
        PlaceFlight(201, c.x, c.y, 1);
        gFlight[201].group = int16_t(c.group);
        gFlight[201].planeType = 1;
        gFlight[201].planeCount = 3;
        gFlight[201].missionType = 10;
        gFlight[201].wayX[0] = c.wayX;
        const FlightListRow row = FlightListRowOf(201);
        const std::string planes = row.text[2];
        EXPECT_EQ(planes.substr(planes.size() - 4), c.planes) << c.x << " group " << c.group;
        EXPECT_STREQ(row.text[5], c.place) << c.x << " group " << c.group;
        EXPECT_STREQ(row.text[6], c.wayPoint) << c.x << " group " << c.group;
    }
}

} // namespace
