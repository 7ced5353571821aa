#include <filesystem>

#include "draw_fixture.h"
#include "platform/platform.h"

using namespace drawtest;

namespace {

class PresentTest : public DrawTest {
  protected:
    void SetUp() override {
        DrawTest::SetUp();
        // A background of vertical stripes, so a wrong restore shows.
        for (int32_t y = 0; y < kScreenH; y++)
            for (int32_t x = 0; x < kScreenW; x++)
                gBackBuffer->pixels[y * gBackBuffer->pitch + x] = uint16_t(x * 0x41);
        ReleasePrimary();
    }
    void TearDown() override {
        gFullScreen = 0;
        DrawTest::TearDown();
    }
    static uint16_t Shown(int32_t x, int32_t y) {
        const uint16_t* px = nullptr;
        int32_t w = 0, h = 0;
        if (!PlatHeadlessFrame(&px, &w, &h) || x >= w || y >= h) return 0xDEAD;
        return px[y * w + x];
    }
    static uint16_t Back(int32_t x, int32_t) { return uint16_t(x * 0x41); }
    // A layer showing a solid 4 x 3 picture.
    Image* Solid(int32_t id, uint16_t colour) { return MakeImage(id, Blank(4, 3, colour), kMagenta, 0, 0); }
};

TEST_F(PresentTest, LayersComposeOverTheFrameInPriorityOrder) {
    Image* red = Solid(1, kRed);
    Image* blue = Solid(2, kBlue);
    ASSERT_EQ(CreateLayer(10, 5), 0);
    ASSERT_EQ(CreateLayer(11, 5), 1); // same priority, created later: drawn first, below
    ASSERT_TRUE(SetLayerImage(10, red));
    ASSERT_TRUE(SetLayerImage(11, blue));
    gLayer[0].rect = {10, 10, 14, 13};
    gLayer[1].rect = {12, 11, 16, 14};
    ASSERT_TRUE(CreateDragLayer(0x00FF00));
    gLayer[2].rect = {30, 20, 34, 24};
    ShowLayer(DRAG_LAYER_ID, false);
    UpdateScreen();

    EXPECT_EQ(Shown(0, 0), Back(0, 0));
    EXPECT_EQ(Shown(10, 10), kRed);
    EXPECT_EQ(Shown(13, 12), kRed); // overlap: the earlier layer is on top
    EXPECT_EQ(Shown(15, 13), kBlue);
    EXPECT_EQ(Shown(16, 13), Back(16, 13));
    EXPECT_EQ(Shown(30, 20), kGreen); // outline on {left, top, right - 1, bottom - 1}
    EXPECT_EQ(Shown(33, 23), kGreen);
    EXPECT_EQ(Shown(31, 21), Back(31, 21));
    EXPECT_EQ(Shown(34, 20), Back(34, 20));
    EXPECT_EQ(gBackBuffer->pixels[10 * gBackBuffer->pitch + 10],
              Back(10, 10)); // the frame itself is untouched

    std::string png = std::string(KSV_BINARY_DIR) + "/composed_frame.png";
    const uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    ASSERT_TRUE(PlatHeadlessFrame(&px, &w, &h));
    ASSERT_TRUE(PlatWritePng(png.c_str(), px, w, h, w));
    EXPECT_GT(std::filesystem::file_size(png), 100u);
}

TEST_F(PresentTest, HidingWithRecomposeRestoresExactlyTheCoveredArea) {
    Image* red = Solid(1, kRed);
    CreateLayer(10, 1);
    SetLayerImage(10, red);
    gLayer[0].rect = {-2, 5, 2, 8}; // partly off screen: clamped
    UpdateScreen();
    EXPECT_EQ(Shown(0, 5), kRed);
    EXPECT_EQ(Shown(1, 7), kRed);
    HideLayer(10, true);
    for (int32_t y = 4; y < 9; y++)
        for (int32_t x = 0; x < 4; x++)
            EXPECT_EQ(Shown(x, y), Back(x, y)) << x << "," << y;
    EXPECT_EQ(CountShownLayers(), 0);

    // Moving: show again elsewhere; the old place comes back.
    gLayer[0].rect = {20, 20, 24, 23};
    ShowLayer(10, true);
    EXPECT_EQ(Shown(20, 20), kRed);
    gLayer[0].rect = {40, 20, 44, 23};
    ShowLayer(10, true);
    EXPECT_EQ(Shown(20, 20), Back(20, 20));
    EXPECT_EQ(Shown(40, 20), kRed);
}

TEST_F(PresentTest, ShowingWithoutRecomposeWaitsForTheNextComposition) {
    Image* red = Solid(1, kRed);
    CreateLayer(10, 1);
    gLayer[0].image = red;
    gLayer[0].rect = {5, 5, 9, 8};
    UpdateScreen();
    EXPECT_EQ(Shown(5, 5), Back(5, 5));
    EXPECT_EQ(ShowLayer(10, false), 0);
    EXPECT_EQ(Shown(5, 5), Back(5, 5));
    FlipPages(); // in a window: recomposes the layers
    EXPECT_EQ(Shown(5, 5), kRed);
}

TEST_F(PresentTest, FullScreenPresentsInOneBlitUntilALayerHoldsABackground) {
    gFullScreen = 1;
    Image* red = Solid(1, kRed);
    CreateLayer(10, 1);
    SetLayerImage(10, red); // visible, but nothing saved yet
    gLayer[0].rect = {5, 5, 9, 8};
    UpdateScreen();
    EXPECT_EQ(Shown(5, 5), Back(5, 5));
    ShowLayer(10, true); // composed once: it now holds its background
    EXPECT_EQ(Shown(5, 5), kRed);
    gBackBuffer->pixels[0] = kWhite;
    UpdateScreen();
    EXPECT_EQ(Shown(0, 0), kWhite);
    EXPECT_EQ(Shown(6, 6), kRed);
    EXPECT_EQ(CountShownLayers(), 1);

    int32_t page = gVisiblePage;
    FlipPages(); // the compose page, holding the last composition, becomes visible
    EXPECT_EQ(gVisiblePage, page ^ 1);
    EXPECT_EQ(Shown(6, 6), kRed);
}

TEST_F(PresentTest, LayerTableLimits) {
    for (int32_t i = 0; i < LAYER_MAX; i++)
        ASSERT_EQ(CreateLayer(100 + i, 10 - i), i);
    EXPECT_EQ(CreateLayer(200, 0), -1);
    ResetLayers();
    EXPECT_EQ(CreateLayer(100, 0), 0);
    EXPECT_EQ(CreateLayer(100, 3), -1);
    EXPECT_EQ(FindLayer(100), 0);
    EXPECT_EQ(FindLayer(5), -1);
    EXPECT_EQ(ShowLayer(5, true), -1);
    EXPECT_FALSE(SetLayerImage(5, nullptr));
    // The order table stays sorted by priority, ties before older ones.
    CreateLayer(101, 5);
    CreateLayer(102, -1);
    CreateLayer(103, 5);
    EXPECT_EQ((std::vector<int32_t>(gLayerOrder, gLayerOrder + 4)), (std::vector<int32_t>{2, 0, 3, 1}));
    InterlockedSet(&gGraphicsActive, 0);
    ReleasePrimary();
    UpdateScreen(); // nothing while inactive
    EXPECT_EQ(gPrimary, nullptr);
}

class DragTest : public PresentTest {
  protected:
    void SetUp() override {
        PresentTest::SetUp();
        ASSERT_TRUE(CreateDragLayer(0x00FF00));
        gDragEnabled = 1;
        gScrollDragging = 0;
        gViewX = gViewY = 0;
        SleepMs(10); // a press time of 0 reads as "no press"
        UpdateScreen();
    }
    void TearDown() override {
        gDragEnabled = 0;
        gLeftHeld = 0;
        PresentTest::TearDown();
    }
    void Press(int32_t x, int32_t y) {
        PlatEvent ev;
        ev.type = PLAT_EV_LBUTTON_DOWN;
        ev.x = x;
        ev.y = y;
        PlatHeadlessQueue(ev, 0);
        PumpMessages();
    }
    void MoveTo(int32_t x, int32_t y) {
        gMouseX = x;
        gMouseY = y;
    }
};

TEST_F(DragTest, ARectangleFollowsTheMouseAfterAQuarterSecond) {
    Press(10, 10);
    MoveTo(20, 15);
    SleepMs(100);
    EXPECT_EQ(TrackDragRect(), -1);
    EXPECT_EQ(gDragRect.left, -1); // too early: nothing yet
    SleepMs(200);
    EXPECT_EQ(TrackDragRect(), -1);
    EXPECT_EQ((std::vector<int32_t>{gDragRect.left, gDragRect.top, gDragRect.right, gDragRect.bottom}),
              (std::vector<int32_t>{10, 10, 20, 15}));
    EXPECT_EQ(gLeftClick, 0);
    EXPECT_EQ(Shown(10, 10), kGreen);
    EXPECT_EQ(Shown(20, 15), kGreen);

    // The map scrolls: the anchor stays on the map.
    gViewX = 4;
    MoveTo(3, 12);
    TrackDragRect();
    EXPECT_EQ((std::vector<int32_t>{gDragRect.left, gDragRect.top, gDragRect.right, gDragRect.bottom}),
              (std::vector<int32_t>{3, 10, 6, 12}));
    EXPECT_EQ(Shown(20, 15), Back(20, 15)); // the old outline is gone

    gLeftHeld = 0;
    EXPECT_EQ(TrackDragRect(), ID_DRAG_DONE_RESULT);
    EXPECT_EQ(Shown(3, 10), Back(3, 10));
    EXPECT_EQ(gDragRect.left, 3); // kept for the game to read
    EXPECT_EQ(TrackDragRect(), -1);
}

TEST_F(DragTest, ShortOrDisabledDragsGiveNothing) {
    Press(10, 10);
    MoveTo(30, 30);
    SleepMs(100);
    EXPECT_EQ(TrackDragRect(), -1);
    gLeftHeld = 0;
    EXPECT_EQ(TrackDragRect(), -1); // released before 250 ms: no rectangle, no result

    Press(10, 10);
    SleepMs(300);
    gScrollDragging = 1;
    EXPECT_EQ(TrackDragRect(), -1);
    EXPECT_EQ(gDragRect.left, -1);
    gScrollDragging = 0;
    gDragEnabled = 0;
    EXPECT_EQ(TrackDragRect(), -1);
    gDragEnabled = 1;
    // A flushed press ends the drag at once.
    gClickX = gClickY = -1;
    EXPECT_EQ(TrackDragRect(), ID_DRAG_DONE_RESULT);
    EXPECT_EQ(gLeftClickTime, 0u);
}

} // namespace
