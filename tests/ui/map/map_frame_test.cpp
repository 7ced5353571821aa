/*
 * Drives the map frame with a set mouse position and simulated clicks, then checks the results in
 * shared globals. Each test builds a MapFrame, setting its callback or panel size before
 * BuildMapFrame, and looks buttons up in the global control table.
 */
#include "tests/ui/map/map_fixture.h"
#include "ui/map/map_frame.h"

namespace {
int32_t gClickedX = -1, gClickedY = -1;
void Clicked(int32_t x, int32_t y) {
    gClickedX = x;
    gClickedY = y;
}
} // namespace

class MapFrameTest : public MapTest {};

TEST_F(MapFrameTest, MapClicksReachTheScreenAndEdgesScroll) {
    gMapArtReady = 1;
    UseView(2, 3000, 3232);
    MapFrame frame;
    frame.onMapClick = Clicked;
    BuildMapFrame(frame);
    EXPECT_EQ(gPanelSize, 0u);
    EXPECT_EQ(gMapWindow.bottom, kStdMapBottom);

    gViewX = gViewY = 400;
    gMouseX = 1023;
    gMouseY = 300;
    EXPECT_EQ(StepMapFrame(frame), -1);
    EXPECT_EQ(gViewX, 480);

    // Off the edge again, so that no scroll shifts the view between the click and the ScreenToMap
    // call that works out the expected point.
    gMouseX = 500;
    gMouseY = 300;
    gClickedX = gClickedY = -1;
    Click(201, 166);
    StepMapFrame(frame);
    int32_t mx = 0, my = 0;
    ScreenToMap(201, 166, &mx, &my);
    EXPECT_EQ(gClickedX, mx);
    EXPECT_EQ(gClickedY, my);
}

TEST_F(MapFrameTest, TabButtonsResizeOrCloseEveryScreen) {
    gMapArtReady = 1;
    MapFrame frame;
    BuildMapFrame(frame);
    // Zeroed first, so that the 1 expected below must come from the click.
    gScreenExit = 0;
    const int32_t c = FindControl(kTabCloseId, 0);
    ASSERT_GE(c, 0);
    const Control& close = gControlTable->records[c];
    Click(close.x + 2, close.y + 2);
    EXPECT_EQ(StepMapFrame(frame), kTabCloseId);
    EXPECT_EQ(gScreenExit, 1);
}

TEST_F(MapFrameTest, TabButtonsUseTheTabButtonArtOnTheTitleRow) {
    gMapArtReady = 1;
    for (int32_t first : {101300, 101305, 101310})
        MakeButtonArt(first, 20, 15, {0x101010, 0x202020, 0x303030, 0x404040, 0x505050});
    struct Case {
        uint32_t panelSize;
        int32_t x, y; // the close button's corner; half and full follow 20 apart
    };
    for (const Case& c : {Case{0, 800, 654}, Case{1, 800, 529}, Case{2, 560, 75}}) {
        SCOPED_TRACE(c.panelSize);
        MapFrame frame;
        frame.panelSize = c.panelSize;
        BuildMapFrame(frame);
        // Five images a button: k = 2 starts at 101310 and, for panel size 0, stands at x 800 + 40
        // = 840.
        for (int32_t k = 0; k < 3; k++) {
            const int32_t i = FindControl(kTabCloseId + k, 0);
            ASSERT_GE(i, 0);
            const Control& b = gControlTable->records[i];
            EXPECT_EQ(b.isImage, 1);
            EXPECT_EQ(b.imageId[0], 101300 + 5 * k);
            EXPECT_EQ(b.x, c.x + 20 * k);
            EXPECT_EQ(b.y, c.y);
        }
        // The next pass builds the same ids, so FindControl must not meet this layout's buttons.
        ResetButtons(-1, -1, 0, "");
    }
}
