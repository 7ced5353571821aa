// A click that arrives while the frame's poll waits is the control's under
// it, never a map click.
#include "tests/ui/map/map_fixture.h"
#include "ui/map/map_frame.h"

namespace {
int32_t gMapClicks = 0;
void CountMapClick(int32_t, int32_t) {
    gMapClicks++;
}
} // namespace

class MapFrameClickTest : public MapTest {};

TEST_F(MapFrameClickTest, AClickDuringThePollReachesTheControlUnderIt) {
    gMapArtReady = 1;
    UseView(2, 3000, 3232);
    MakeButtonArt(7000, 15, 16, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
    MapFrame frame;
    frame.onMapClick = CountMapClick;
    BuildMapFrame(frame);
    AddButton(77, 500, 300, 7000);
    gMapClicks = 0;
    gMouseX = 500;
    gMouseY = 300;
    // Within the poll's wait.
    Queue(PLAT_EV_MOUSE_MOVE, 502, 302, 0, 3);
    Queue(PLAT_EV_LBUTTON_DOWN, 502, 302, 0, 3);
    Queue(PLAT_EV_LBUTTON_UP, 502, 302, 0, 3);
    int32_t chosen = -1;
    for (int32_t i = 0; i < 5 && chosen == -1; i++)
        chosen = StepMapFrame(frame);
    EXPECT_EQ(chosen, 77);
    EXPECT_EQ(gMapClicks, 0);
}
