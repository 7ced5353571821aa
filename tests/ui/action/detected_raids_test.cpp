// The detected-raids list offers Intercept and Recall only for a raid it
// lists: a raid chosen on an earlier visit that has since gone (landed, or a
// flight of an earlier day) is dropped, so an order cannot go to it. With
// no raid plotted the list says so rather than standing empty.
#include <gtest/gtest.h>

#include "game/data/raids_flights.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/action/detected_raids.h"
#include "ui/map/place_marks.h"

namespace {

class DetectedRaidsTest : public ScreenTest {
  protected:
    static constexpr int32_t kInterceptId = 22, kRecallId = 23;
    // A raid flight plotted on the map.
    static void PlotRaid(int32_t f, uint16_t plot) {
        gFlight[f].planeCount = 20;
        gFlight[f].planeType = 1;
        gFlight[f].plotNumber = plot;
        gFlight[f].raid = 1;
        gFlightPos[f].side = 0;
        gFlightPos[f].hidden = 0;
        gFlightPos[f].x = 300;
        gFlightPos[f].y = 590;
    }
};

TEST_F(DetectedRaidsTest, OnlyAListedRaidCanBeOrderedAgainst) {
    struct Case {
        const char* what;
        int16_t chosen;
        bool listed;
    };
    const Case cases[] = {
        {"the listed raid", 5, true},
        {"yesterday's raid, gone from the map", 7, false},
        {"a raid flight with no planes left", 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearRecordTables();
        gFlightCount = 10;
        PlotRaid(5, 1);
        PlotRaid(6, 2);
        gFlight[6].planeCount = 0;
        gSelectedItem = c.chosen;
        Queue(PLAT_EV_CHAR, 0, 0, 27, 100);
        InterceptRecallMenu();
        EXPECT_EQ(FindControl(kInterceptId, 0) >= 0, c.listed);
        EXPECT_EQ(FindControl(kRecallId, 0) >= 0, c.listed);
        EXPECT_EQ(gSelectedItem, c.listed ? c.chosen : 0);
    }
}

TEST_F(DetectedRaidsTest, AnEmptyListSaysNoRaidIsPlotted) {
    // The list's first row, against the pane's own ground beyond it.
    auto firstRowInk = [] {
        int32_t n = 0;
        for (int32_t y = 561; y < 576; y++)
            for (int32_t x = 40; x < 300; x++)
                n += Px(x, y) != Px(800, y);
        return n;
    };
    for (const bool raid : {false, true}) {
        SCOPED_TRACE(raid);
        ClearRecordTables();
        gFlightCount = 10;
        if (raid) PlotRaid(5, 1);
        gSelectedItem = 0;
        Queue(PLAT_EV_CHAR, 0, 0, 27, 100);
        InterceptRecallMenu();
        EXPECT_GT(firstRowInk(), 150) << "a row, or the note in its place";
    }
}

} // namespace
