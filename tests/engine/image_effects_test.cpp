#include "draw_fixture.h"
#include "engine/image_effects.h"

#include <cstring>
#include <iterator>

using namespace drawtest;

namespace {

class ImageEffectsTest : public DrawTest {};

TEST_F(ImageEffectsTest, ShadeOfOnePixel) {
    struct Case {
        uint16_t in;
        int32_t factor;
        uint16_t out;
    } cases[] = {
        {0xFFFF, 128, 0xFFFF},
        {0x1234, 128, 0x1234},
        {0xFFFF, 96, 0xBDF7}, // 0xB800 | 0x05E0 | 0x0017
        {0xFFFF, 0, 0x0000},
        // Black is lifted to an eighth of each field, (0x1F00, 0x00FC, 0x0003),
        // then scaled by 160/128; each field keeps to its own bits.
        {0x0000, 160, 0x2123},
        {0xFFFF, 200, 0xFFFF}, // already at the top: never above
        {0x8410, 192, 0xBDF7}, // level 66: the factor is cut to 256 - 66
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadePixel(c.in, c.factor), c.out) << std::hex << c.in << " x" << std::dec << c.factor;
}

TEST_F(ImageEffectsTest, ShadeDarkensOnlyUnderTheShape) {
    Surface* px = Make({"mam", "mmm"}, {{'a', kRed}, {'m', kMagenta}});
    Image* img = MakeImage(1, px, kMagenta, 0, 0);
    FillRectColour(nullptr, 0xFFFFFF, false, gBackBuffer, nullptr);
    EXPECT_TRUE(DrawImageShade(img, 10, 5, 96, nullptr, 0, 4000, false, nullptr));
    auto at = [](int32_t x, int32_t y) { return gBackBuffer->pixels[y * gBackBuffer->pitch + x]; };
    EXPECT_EQ(at(11, 5), 0xBDF7);
    EXPECT_EQ(at(10, 5), 0xFFFF);
    EXPECT_EQ(at(12, 5), 0xFFFF);
    EXPECT_EQ(at(11, 6), 0xFFFF);
    EXPECT_TRUE(DrawImageShade(img, 20, 5, 128, nullptr, 0, 4000, false, nullptr));
    EXPECT_EQ(at(21, 5), 0xFFFF); // 128 puts the background back unchanged
    // At double size the shape covers two by two pixels.
    EXPECT_TRUE(DrawImageShade(img, 30, 10, 0, nullptr, 0, 8000, false, nullptr));
    EXPECT_EQ(at(32, 10), 0);
    EXPECT_EQ(at(33, 11), 0);
    EXPECT_EQ(at(31, 10), 0xFFFF);
    EXPECT_EQ(at(34, 10), 0xFFFF);
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(DrawImageShade(img, 10, 5, 96, nullptr, 0, 4000, false, nullptr));
}

TEST_F(ImageEffectsTest, OutlinedCopyRingsTheShape) {
    Surface* px = Make({"mmmm", "mamm", "mmmm", "mmmm"}, {{'a', kRed}, {'m', kMagenta}});
    Image* img = MakeImage(1, px, kMagenta, 2, 3);
    int32_t slot = MakeOutlinedImage(img, 77, 0x00FF00);
    ASSERT_GT(slot, 0);
    const Image& out = gImage[slot];
    EXPECT_EQ(out.id, 77);
    EXPECT_EQ(out.width, 6);
    EXPECT_EQ(out.height, 6);
    EXPECT_EQ(out.hotX, 3);
    EXPECT_EQ(out.hotY, 4);
    EXPECT_EQ(out.surface->colourKey, kMagenta);
    EXPECT_EQ(Read(out.surface, kMagenta, {{'a', kRed}, {'o', kGreen}}),
              (std::vector<std::string>{"......", ".ooo..", ".oao..", ".ooo..", "......", "......"}));

    Surface* ten = Blank(10, 10, kRed);
    Image* big = MakeImage(2, ten, kMagenta, 5, 5);
    int32_t s2 = MakeOutlinedImage(big, 78, 0x00FF00);
    ASSERT_GT(s2, 0);
    EXPECT_EQ(gImage[s2].width, 12);
    EXPECT_EQ(gImage[s2].hotX, 6);
}

TEST_F(ImageEffectsTest, OutlinedDrawPlacesTheRingAroundTheHotSpot) {
    Surface* px = Make({"a"}, {{'a', kRed}});
    Image* img = MakeImage(1, px, kMagenta, 0, 0);
    Surface* t = Blank(5, 5);
    EXPECT_TRUE(DrawImageOutlined(img, 0x00FF00, 2, 2, nullptr, 0, 4000, false, t));
    EXPECT_EQ(Read(t, 0, {{'a', kRed}, {'o', kGreen}}),
              (std::vector<std::string>{".....", ".ooo.", ".oao.", ".ooo.", "....."}));
}

// The outline as a plain stamp of each opaque pixel in raster order: its
// three by three block ringed where it still holds fill, then the pixel itself.
std::vector<uint16_t> StampedOutline(const Surface* src, uint16_t key, uint16_t outline, uint16_t fill) {
    const int32_t w = src->width + 2, h = src->height + 2;
    std::vector<uint16_t> out(size_t(w) * size_t(h), fill);
    for (int32_t y = 0; y < src->height; y++)
        for (int32_t x = 0; x < src->width; x++) {
            const uint16_t p = src->pixels[y * src->pitch + x];
            if (p == key) continue;
            for (int32_t by = y; by <= y + 2; by++)
                for (int32_t bx = x; bx <= x + 2; bx++)
                    if (out[size_t(by) * w + bx] == fill) out[size_t(by) * w + bx] = outline;
            out[size_t(y + 1) * w + x + 1] = p;
        }
    return out;
}

TEST_F(ImageEffectsTest, OutlineMatchesAStampOfEveryOpaquePixel) {
    // Shapes with holes, thin lines, touching edges and pixels of the fill's
    // value (opaque in a picture keyed on another colour).
    const std::pair<char, uint16_t> pal[] = {{'a', kRed}, {'b', kWhite}, {'m', kMagenta}, {'k', kBlue}};
    struct Case {
        std::vector<const char*> rows;
        uint16_t key;
    } cases[] = {
        {{"a"}, kBlue},
        {{"kkkkk", "kaaak", "kakak", "kaaak", "kkkkk"}, kBlue},
        {{"akkkkkka", "kkkkkkkk", "kkkbkkkk", "akkkkkka"}, kBlue},
        {{"kakakak", "akakaka", "kakakak"}, kBlue},
        {{"aaaa", "aaaa"}, kBlue},
        {{"kmk", "mmm", "kmk"}, kBlue}, // the fill's value inside the shape
        {{"mka", "kkk", "amk", "kmk"}, kBlue},
        {{"akm", "kmk", "mka"}, kMagenta}, // keyed on the fill itself
        // Wider than a pass of sixteen: shapes across its seams.
        {{"kkkkkkkkkkkkkkkaakkkkkkkkkkkkkkkkma", "kaaaakkkkkkkkkkaakkkkkkbbkkkkkkkkkk",
          "kakmakkkkkkkkkkkkkkkkkkbbkkkkmkkkka", "kaaaakkkkkkkkkkkkkmkkkkkkkkkkkkkkkk"},
         kBlue},
        {{"mmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmmk", "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk"}, kBlue},
        // Rows of 15 and 17 pixels: a last pass of sixteen that overlaps the one before, in the
        // copy only and in the source too.
        {{"akkkkkkkkkkkkka", "kkkkkkkkkkkkkak", "kkbkkkkkkkkkkkk"}, kBlue},
        {{"akkkkkkkkkkkkkkka", "kkkkkkkkkkkkkkmak", "kkkkkkkkkkkkkkkkk", "bkkkkkkkkkkkkkkka"}, kBlue},
    };
    for (size_t n = 0; n < std::size(cases); n++) {
        const Case& c = cases[n];
        const int32_t w = int32_t(std::strlen(c.rows[0])), h = int32_t(c.rows.size());
        Surface* px = Blank(w, h);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                for (const auto& [ch, v] : pal)
                    if (c.rows[size_t(y)][x] == ch) px->pixels[y * px->pitch + x] = v;
        const std::vector<uint16_t> want = StampedOutline(px, c.key, kGreen, kMagenta);

        // Drawn through the blank picture, whose key is magenta, onto white.
        Image* img = MakeImage(int32_t(100 + n), px, c.key, 0, 0);
        Surface* t = Blank(w + 2, h + 2, kWhite);
        ASSERT_TRUE(DrawImageOutlined(img, 0x00FF00, 1, 1, nullptr, 0, 4000, false, t)) << n;
        for (size_t i = 0; i < want.size(); i++)
            EXPECT_EQ(t->pixels[i], want[i] == kMagenta ? kWhite : want[i]) << "case " << n << " at " << i;

        // A kept copy, filled with the picture's own key.
        const std::vector<uint16_t> kept = StampedOutline(px, c.key, kGreen, c.key);
        int32_t slot = MakeOutlinedImage(img, int32_t(200 + n), 0x00FF00);
        ASSERT_GT(slot, 0) << n;
        const Surface* o = gImage[slot].surface;
        EXPECT_EQ(std::vector<uint16_t>(o->pixels, o->pixels + kept.size()), kept) << n;
    }
}

TEST_F(ImageEffectsTest, BlendMixesByOpacityOrPerPixelWeights) {
    Surface* px = Make({"aam"}, {{'a', kRed}, {'m', kMagenta}});
    Image* img = MakeImage(1, px, kMagenta, 0, 0);
    Surface* t = Blank(3, 1, kBlue);
    EXPECT_TRUE(DrawImageBlended(img, 0, 0, 64, nullptr, 0, 4000, false, t, nullptr));
    EXPECT_EQ(t->pixels[0], 0x7800 | 0x000F);
    EXPECT_EQ(t->pixels[2], kBlue); // key: untouched

    uint8_t w[3] = {255, 0, 0};
    AlphaTable table{3, 1, w};
    Surface* t2 = Blank(3, 1, kBlue);
    EXPECT_TRUE(DrawImageBlended(img, 0, 0, 64, nullptr, 0, 4000, false, t2, &table));
    EXPECT_EQ(t2->pixels[0], 0xF000); // 255/256 of red, 1/256 of blue rounds to none
    EXPECT_EQ(t2->pixels[1], kBlue);
}

// A single opacity blends straight into the target: the same pixels as the
// blended copy drawn back keyed, only where the clip and the target allow.
TEST_F(ImageEffectsTest, BlendStaysInsideTheClipAndTheTarget) {
    Surface* px = Make({"abm", "mab", "bma"}, {{'a', kRed}, {'b', kGreen}, {'m', kMagenta}});
    Image* img = MakeImage(1, px, kMagenta, 1, 1);
    auto blend = [](uint16_t q, uint16_t p) {
        uint16_t out = 0;
        for (uint32_t m : {0xF800u, 0x07E0u, 0x001Fu})
            out |= uint16_t((((q & m) * 64 + (p & m) * 192) / 256) & m);
        return out;
    };
    struct Case {
        int32_t x, y;
        EngRect clip;
    };
    for (const Case& c : {Case{1, 1, {0, 0, 4, 3}}, Case{0, 0, {0, 0, 4, 3}}, Case{3, 2, {0, 0, 4, 3}},
                          Case{1, 1, {1, 0, 2, 3}}, Case{2, 1, {-5, -5, 9, 9}}}) {
        Surface* t = Blank(4, 3, kBlue);
        std::vector<uint16_t> want(12, kBlue);
        for (int32_t y = 0; y < 3; y++)
            for (int32_t x = 0; x < 3; x++) {
                const int32_t tx = c.x - 1 + x, ty = c.y - 1 + y;
                const uint16_t p = px->pixels[y * 3 + x];
                if (p == kMagenta || tx < std::max(0, c.clip.left) || ty < std::max(0, c.clip.top) ||
                    tx >= std::min(4, c.clip.right) || ty >= std::min(3, c.clip.bottom))
                    continue;
                want[ty * 4 + tx] = blend(kBlue, p);
            }
        DrawImageBlended(img, c.x, c.y, 96, &c.clip, 0, 4000, false, t, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(t->pixels, t->pixels + 12), want) << c.x << "," << c.y;
    }
    // A wide row of every kind of pixel over every kind of background.
    Surface* wide = Blank(21, 2);
    Surface* under = Blank(21, 2);
    for (int32_t i = 0; i < 42; i++) {
        wide->pixels[i] = i % 5 == 2 ? kMagenta : uint16_t(i * 0x3C71 + 0x0841);
        under->pixels[i] = uint16_t(0xFFFF - i * 0x2F35);
    }
    Image* wimg = MakeImage(2, wide, kMagenta, 0, 0);
    std::vector<uint16_t> want(under->pixels, under->pixels + 42);
    for (int32_t i = 0; i < 42; i++)
        if (wide->pixels[i] != kMagenta) want[i] = blend(under->pixels[i], wide->pixels[i]);
    EXPECT_TRUE(DrawImageBlended(wimg, 0, 0, 96, nullptr, 0, 4000, false, under, nullptr));
    EXPECT_EQ(std::vector<uint16_t>(under->pixels, under->pixels + 42), want);
}

} // namespace

namespace {

// Outlined copies are made without zeroing: every pixel must be the fill or
// the ring or the shape, even where the allocator hands back a block with old
// pixels in it.
TEST_F(ImageEffectsTest, OutlinedCopyHoldsNoPixelOfAnEarlierPicture) {
    constexpr uint16_t kStale = 0x1234;
    const std::vector<const char*> shapes[] = {
        {"mmmmmmmm", "mmaammmm", "mmaaaamm", "mmmmmmmm", "mmmmmmma", "mmmmmmmm"},
        {"aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa", "aaaaaaaaaa"},
        {"mmmmmmmmmmmm", "mmmmmmmmmmmm", "mmmmmmmmmmmm", "mmmmmmmmmmmm", "mmmmmmmmmmmm"},
    };
    int32_t id = 900;
    for (const auto& rows : shapes) {
        const int32_t w = int32_t(std::strlen(rows[0])), h = int32_t(rows.size());
        Surface* px = Blank(w, h, kMagenta);
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                if (rows[size_t(y)][x] == 'a') px->pixels[y * px->pitch + x] = kRed;
        Image* img = MakeImage(id, px, kMagenta, 0, 0);
        Surface* stale = CreateSurface(w + 2, h + 2);
        std::fill_n(stale->pixels, (w + 2) * (h + 2), kStale);
        ReleaseSurface(stale);
        const int32_t slot = MakeOutlinedImage(img, id + 1, 0x00FF00);
        ASSERT_GT(slot, 0);
        const Surface* o = gImage[slot].surface;
        ASSERT_EQ(o->width * o->height, (w + 2) * (h + 2));
        for (int32_t i = 0; i < o->width * o->height; i++) {
            const uint16_t p = o->pixels[i];
            ASSERT_TRUE(p == kMagenta || p == kGreen || p == kRed) << "shape " << id << " at " << i << ": " << p;
        }
        id += 2;
    }
}

} // namespace
