// Writes PNG renders of a few pictures of the art set for a person to look at
// (build/art_renders), and checks that they could be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/platform.h"
#include "tests/tools/bmp_read.h"

namespace {

bool RenderPng(const std::string& art, int x, int y, int w, int h, const std::string& png) {
    TestBmp b;
    if (!ReadTestBmp(ArtPath(art), &b)) return false;
    w = std::min(w, b.w - x);
    h = std::min(h, b.h - y);
    std::vector<uint16_t> px(size_t(w) * h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            uint32_t c = b.At(x + xx, y + yy);
            px[size_t(yy) * w + xx] =
                uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
        }
    return PlatWritePng(png.c_str(), px.data(), w, h, w);
}

TEST(ArtRenders, StartupScreenSideTabAndMapSection) {
    std::string dir = std::string(KSV_BINARY_DIR) + "/art_renders";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(RenderPng("PAXON_INTRO_01.bmp", 0, 0, 1024, 768, dir + "/startup.png"));
    EXPECT_TRUE(RenderPng("vel_alliedmin.bmp", 0, 0, 1024, 768, dir + "/side_tab.png"));
    // South-east England and the Strait of Dover on the large 1940/41 art.
    EXPECT_TRUE(RenderPng("mapart/Velmap002.bmp", 600, 100, 900, 700, dir + "/map_dover.png"));
    EXPECT_TRUE(RenderPng("mapart/KSVMap009.bmp", 0, 0, 512, 512, dir + "/map_tile_009.png"));
    EXPECT_TRUE(RenderPng("KsV_Axside.bmp", 0, 0, 1500, 240, dir + "/side_views.png"));
    EXPECT_TRUE(RenderPng("vel_Axtop.bmp", 0, 0, 750, 120, dir + "/top_views.png"));
}

} // namespace
