// The About screen: which aircraft picture it shows, and that it closes on
// Escape even when no aircraft type has a picture.
#include <gtest/gtest.h>

#include "game/setup/game_select.h"
#include "game/data/plane_types_devices.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/info/about_screen.h"

namespace {

class AboutTest : public ScreenTest {};

TEST_F(AboutTest, PictureIdsFollowTheGameAndTheTypesSide) {
    gPlaneType[150].picture = 7;
    gPlaneType[250].picture = 3;
    struct Case {
        uint8_t game;
        int32_t type, id;
    };
    for (Case c : {Case{0, 150, 136007}, Case{1, 150, 134007}, Case{0, 250, 138003}, Case{1, 250, 132003},
                   Case{0, 151, 0}, Case{0, 400, 0}}) {
        gGameSelect = c.game;
        EXPECT_EQ(AircraftPictureId(c.type), c.id) << int(c.game) << " " << c.type;
    }
    gGameSelect = 0;
}

TEST_F(AboutTest, OnlyTypesWithAPictureAreDrawnAndNoneGivesNoPicture) {
    EXPECT_EQ(DrawPictureType(), -1);
    gPlaneType[399].picture = 1;
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(DrawPictureType(), 399);
    gPlaneType[450].picture = 1; // beyond the drawn range
    gPlaneType[399].picture = 0;
    EXPECT_EQ(DrawPictureType(), -1);
}

TEST_F(AboutTest, EscapeOrTheCloseAllRequestEndsTheScreenWithoutAnyPicture) {
    RandomGenerator before;
    before.CopyStateFrom(gRandom);
    Queue(PLAT_EV_CHAR, 0, 0, 27, 100); // after the screen's first build
    ShowAboutScreen();
    EXPECT_GE(FindControl(ID_ESCAPE, 0), 0);
    gScreenExit = 1;
    ShowAboutScreen();
    gScreenExit = 0;
    // Opening the screen moved none of the game's draws.
    EXPECT_TRUE(gRandom.SameStateAs(before));
}

} // namespace
