#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/files.h"
#include "engine/heap.h"
#include "engine/display.h"
#include "engine/input_state.h"
#include "engine/overlay_layers.h"
#include "engine/sound.h"
#include "engine/video.h"
#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Mean brightness of the last presented frame inside a rectangle.
double Brightness(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    if (!PlatHeadlessFrame(&px, &w, &h) || !px) return -1;
    double sum = 0;
    int n = 0;
    for (int32_t y = std::max(0, y0); y < std::min(h, y1); y++)
        for (int32_t x = std::max(0, x0); x < std::min(w, x1); x++, n++) {
            uint32_t rgb = Rgb565ToRgb(px[size_t(y) * size_t(w) + size_t(x)]);
            sum += ((rgb >> 16) & 255) + ((rgb >> 8) & 255) + (rgb & 255);
        }
    return n ? sum / n / 3 : -1;
}

// The last presented frame is the w x h marker.
bool OnlyTheMarkerPresented(const uint16_t* marker, int32_t mw, int32_t mh) {
    const uint16_t* px = nullptr;
    int32_t w = 0, h = 0;
    return PlatHeadlessFrame(&px, &w, &h) && px && w == mw && h == mh &&
           std::equal(px, px + size_t(w) * size_t(h), marker);
}

class VideoTest : public ::testing::Test {
  protected:
    void Start(int32_t w, int32_t h) {
        if (!gHeapReady) {
            ASSERT_TRUE(InitHeap(4000000));
        }
        ASSERT_TRUE(InitEngine(0, 1, w, h, 0, 16));
        // No layer another test put up over the frames.
        ResetLayers();
        SetDataFolders(KSV_RUNTIME_DIR, nullptr);
        InitSound();
    }
    void TearDown() override { ShutdownSound(); }
    void Click(uint32_t afterMs) {
        PlatEvent ev;
        ev.type = PLAT_EV_LBUTTON_DOWN;
        ev.x = 500, ev.y = 400;
        PlatHeadlessQueue(ev, afterMs);
    }
};

TEST_F(VideoTest, TheIntroPlaysFromOurDataAndStopsAtAClick) {
    Start(1024, 768);
    Click(6000); // while the title card is up
    uint32_t t0 = GetTickMs();
    EXPECT_TRUE(PlayVideo("velmora.wmv", 512, 384));
    uint32_t took = GetTickMs() - t0;
    EXPECT_GE(took, 5900u);
    EXPECT_LT(took, 6500u); // the 30 s video did not run on
    EXPECT_EQ(gVideoPlaying, 0);
    EXPECT_EQ(gLeftClick, 0); // the click does not reach the next screen
    // The 640 x 480 picture sits centred; the screen around it stays black.
    EXPECT_GT(Brightness(192, 144, 832, 624), 60);
    EXPECT_EQ(Brightness(0, 0, 1024, 140), 0);
    EXPECT_EQ(Brightness(0, 0, 190, 768), 0);
}

TEST_F(VideoTest, AKeyEndsTheVideoAndTheVideoEndsByItself) {
    Start(1024, 768);
    PlatEvent ev;
    ev.type = PLAT_EV_CHAR;
    ev.value = ' ';
    PlatHeadlessQueue(ev, 2000);
    uint32_t t0 = GetTickMs();
    EXPECT_TRUE(PlayVideo("VELMORA.WMV", 512, 384));
    EXPECT_LT(GetTickMs() - t0, 2500u);
    EXPECT_EQ(gKeyCode, 0);

    t0 = GetTickMs();
    EXPECT_TRUE(PlayVideo("velmora.wmv", 512, 384));
    uint32_t took = GetTickMs() - t0;
    EXPECT_GE(took, 29000u);
    EXPECT_LE(took, 31000u);
    EXPECT_LT(Brightness(192, 144, 832, 624), 10); // it fades to black
}

TEST_F(VideoTest, AVideoLargerThanTheScreenIsClipped) {
    Start(320, 240);
    Click(6000);
    EXPECT_TRUE(PlayVideo("velmora.wmv", 160, 120));
    EXPECT_GT(Brightness(0, 0, 320, 240), 60); // every pixel comes from the video's middle
}

TEST_F(VideoTest, FilesThatCannotBePlayed) {
    Start(1024, 768);
    fs::path dir = fs::path(KSV_BINARY_DIR) / "test_video";
    fs::create_directories(dir / "dat" / "video");
    SetDataFolders(dir.c_str(), nullptr);
    std::ofstream(dir / "dat" / "video" / "junk.wmv", std::ios::binary) << std::string(5000, '\x5A');
    // A sound file has no pictures: it is opened and closed, and counts as played.
    std::string wav = "RIFF";
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; i++)
            wav.push_back(char(v >> (8 * i)));
    };
    put32(36 + 400);
    wav += "WAVEfmt ";
    put32(16);
    wav += std::string("\x01\x00\x01\x00", 4);
    put32(22050), put32(44100);
    wav += std::string("\x02\x00\x10\x00", 4);
    wav += "data";
    put32(400);
    wav += std::string(400, '\0');
    std::ofstream(dir / "dat" / "video" / "noframes.wmv", std::ios::binary) << wav;

    // The last frame an earlier test presented is replaced by a marker: no file here shows a frame.
    const uint16_t marker[6] = {1, 2, 3, 4, 5, 6};
    PlatPresent(marker, 3, 2, 3);
    PlatReleaseFrame();
    EXPECT_FALSE(PlayVideo("missing.wmv", 512, 384));
    EXPECT_FALSE(PlayVideo("junk.wmv", 512, 384));
    EXPECT_TRUE(PlayVideo("noframes.wmv", 512, 384));
    EXPECT_TRUE(OnlyTheMarkerPresented(marker, 3, 2));
    EXPECT_EQ(gVideoPlaying, 0);
    fs::remove_all(dir);
}

} // namespace
