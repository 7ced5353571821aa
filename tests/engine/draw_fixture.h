// A headless engine with a small screen, a fresh image table and helpers to
// build and read small RGB565 surfaces.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace drawtest {

constexpr int32_t kScreenW = 64, kScreenH = 48;

inline void StartEngine() {
    bool freshHeap = false;
    if (gHeapReady && gHeapSize < (32u << 20)) FreeHeap();
    if (!gHeapReady) {
        ASSERT_TRUE(InitHeap(64u << 20));
        freshHeap = true;
    }
    // The screen fixtures of other tests start the engine at their own size: a resize
    // would keep its composing surface, so the engine starts again at this one.
    if (gEngineUp && (!gComposeSurface || gComposeSurface->width != kScreenW ||
                      gComposeSurface->height != kScreenH))
        CloseEngine();
    if (!gEngineUp) {
        ASSERT_TRUE(InitEngine(0, 0, kScreenW, kScreenH, 0, 16));
    }
    if (gScreenWidth != kScreenW || gScreenHeight != kScreenH)
        EngineWindowProc(gMainWindow, ENG_MSG_SIZE, kScreenW, kScreenH);
    // Every test starts from an empty table in the current heap.
    if (freshHeap || !gImage) {
        gImage = nullptr;
        gImageCapacity = 0;
        ASSERT_TRUE(CreateImageTable());
    } else {
        FreeAllImageSlots();
        for (int32_t i = 0; i < gImageCapacity; i++)
            gImage[i] = Image{};
        ForgetImageIds();
    }
    gImageCount = 0;
    InterlockedSet(&gGraphicsActive, 1);
    gFullScreen = 0;
    ResetLayers();
    ResetColourCache();
    FillRectColour(nullptr, 0, false, gBackBuffer, nullptr);
}

class DrawTest : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        for (Surface* s : owned_)
            ReleaseSurface(s);
        InterlockedSet(&gGraphicsActive, 1);
    }
    // A surface from rows of characters, each mapped to a pixel value by pal.
    Surface* Make(std::initializer_list<const char*> rows,
                  std::initializer_list<std::pair<char, uint16_t>> pal) {
        int32_t h = int32_t(rows.size()), w = int32_t(std::string(*rows.begin()).size());
        Surface* s = CreateSurface(w, h);
        owned_.push_back(s);
        int32_t y = 0;
        for (const char* r : rows) {
            for (int32_t x = 0; x < w; x++)
                for (auto& p : pal)
                    if (p.first == r[x]) s->pixels[y * s->pitch + x] = p.second;
            y++;
        }
        return s;
    }
    Surface* Blank(int32_t w, int32_t h, uint16_t fill = 0) {
        Surface* s = CreateSurface(w, h);
        for (int32_t i = 0; i < w * h; i++)
            s->pixels[i] = fill;
        owned_.push_back(s);
        return s;
    }
    // Rows of characters back from a surface: '.' for background bg, else
    // the character whose value matches, '?' for anything else.
    static std::vector<std::string> Read(const Surface* s, uint16_t bg,
                                         std::initializer_list<std::pair<char, uint16_t>> pal) {
        std::vector<std::string> out;
        for (int32_t y = 0; y < s->height; y++) {
            std::string row;
            for (int32_t x = 0; x < s->width; x++) {
                uint16_t p = s->pixels[y * s->pitch + x];
                char c = p == bg ? '.' : '?';
                for (auto& q : pal)
                    if (p == q.second && p != bg) c = q.first;
                row += c;
            }
            out.push_back(row);
        }
        return out;
    }
    // An image record in a fresh slot around a copy of the surface.
    Image* MakeImage(int32_t id, Surface* pixels, uint16_t key, int32_t hotX, int32_t hotY) {
        int32_t slot = AllocImageSlot();
        EXPECT_GT(slot, 0);
        Image& img = gImage[slot];
        Surface* s = CreateSurface(pixels->width, pixels->height);
        std::copy_n(pixels->pixels, pixels->width * pixels->height, s->pixels);
        s->colourKey = key;
        s->hasColourKey = 1;
        SetImageId(slot, id);
        img.width = s->width;
        img.height = s->height;
        img.hotX = hotX;
        img.hotY = hotY;
        img.surface = s;
        img.keyColour = ColourRecord{};
        img.keyColour.pixel16 = key;
        return &img;
    }
    std::vector<Surface*> owned_;
};

constexpr uint16_t kMagenta = 0xF81F;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kBlue = 0x001F;
constexpr uint16_t kGreen = 0x07E0;

} // namespace drawtest
