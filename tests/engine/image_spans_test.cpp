#include "draw_fixture.h"

using namespace drawtest;

namespace {

class ImageSpansTest : public DrawTest {
  protected:
    // A w x h picture whose pixels all differ, keyed in runs of every length
    // (and every eleventh pixel), so that a pixel taken from the wrong place shows.
    Image* Patterned(int32_t id, int32_t w, int32_t h, int32_t hotX, int32_t hotY) {
        Surface* s = Blank(w, h);
        for (int32_t i = 0; i < w * h; i++) {
            const int32_t x = i % w, y = i / w;
            uint16_t p = uint16_t(0x0841 + i * 0x3C71);
            if (x % (y + 3) < y % 4 || i % 11 == 5) p = kMagenta;
            if (p == kMagenta && !(x % (y + 3) < y % 4 || i % 11 == 5)) p = 1;
            s->pixels[i] = p;
        }
        return MakeImage(id, s, kMagenta, hotX, hotY);
    }
    // A w x 5 picture whose pixels all differ, with runs of up to 44 pixels.
    Image* Long(int32_t id, int32_t w, int32_t hotX, int32_t hotY) {
        Surface* s = Blank(w, 5);
        for (int32_t i = 0; i < w * 5; i++) {
            const int32_t x = i % w, y = i / w;
            uint16_t p = uint16_t(0x0841 + i * 0x3C71);
            if (p == kMagenta) p = 1;
            if (x == 16 * (y % 3) + y || x < y * 2) p = kMagenta;
            s->pixels[i] = p;
        }
        return MakeImage(id, s, kMagenta, hotX, hotY);
    }
    // A background whose pixels all differ from each other and from the picture's.
    Surface* Under(int32_t w, int32_t h) {
        Surface* s = Blank(w, h);
        for (int32_t i = 0; i < w * h; i++)
            s->pixels[i] = uint16_t(0xFFFF - i * 0x2F35);
        return s;
    }
    static std::vector<uint16_t> Pixels(const Surface* s) {
        return std::vector<uint16_t>(s->pixels, s->pixels + size_t(s->pitch) * s->height);
    }
    struct Place {
        int32_t x, y;
        bool clipped;
        EngRect clip;
    };
    // Inside, across every edge, wholly outside, and clips inside, across and beyond the target.
    static constexpr Place kPlaces[] = {
        {12, 9, false, {}},
        {0, 0, false, {}},
        {29, 20, false, {}},
        {-20, 3, false, {}},
        {12, 9, true, {5, 4, 17, 13}},
        {12, 9, true, {-9, -9, 99, 99}},
        {3, 17, true, {0, 16, 30, 24}},
        {12, 9, true, {20, 0, 10, 24}},
    };
};

TEST_F(ImageSpansTest, RunsHoldTheOpaquePixelsInOrder) {
    Surface* px = Make({"ammb", "mmmm", "cdmm"},
                       {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'d', kWhite}, {'m', kMagenta}});
    Image* img = MakeImage(1, px, kMagenta, 0, 0);
    ImageSpans s;
    FindDrawnSpans(img, &s);
    EXPECT_EQ(s.rows, (std::vector<uint32_t>{0, 2, 2, 3}));
    ASSERT_EQ(s.runs.size(), 3u);
    EXPECT_EQ(s.runs[1].start, 3);
    EXPECT_EQ(s.runs[2].end, 2);
    // The opaque pixels in order, then the spare ones a short read may take.
    ASSERT_EQ(s.pixels.size(), size_t(4 + ImageSpans::kSpare));
    EXPECT_EQ(std::vector<uint16_t>(s.pixels.begin(), s.pixels.begin() + 4),
              (std::vector<uint16_t>{kRed, kBlue, kGreen, kWhite}));
    // Without a colour key every pixel is drawn; the blend skips the image's key colour all the same.
    img->surface->hasColourKey = 0;
    FindDrawnSpans(img, &s);
    EXPECT_EQ(s.runs.size(), 3u);
    EXPECT_EQ(s.pixels.size(), size_t(12 + ImageSpans::kSpare));
    FindBlendedSpans(img, &s);
    EXPECT_EQ(s.pixels.size(), size_t(4 + ImageSpans::kSpare));
}

TEST_F(ImageSpansTest, SpanDrawIsTheKeyedDraw) {
    for (bool keyed : {true, false}) {
        Image* img = Patterned(2, 13, 9, 6, 4);
        img->surface->hasColourKey = keyed;
        ImageSpans spans;
        FindDrawnSpans(img, &spans);
        for (const Place& p : kPlaces) {
            Surface* want = Under(30, 24);
            Surface* got = Under(30, 24);
            const EngRect* clip = p.clipped ? &p.clip : nullptr;
            EXPECT_EQ(DrawImageSpans(img, spans, p.x, p.y, clip, got),
                      DrawImage(img, p.x, p.y, clip, 4000, want));
            EXPECT_EQ(Pixels(got), Pixels(want)) << p.x << "," << p.y << " keyed " << keyed;
        }
    }
    // Spans of another picture are not used: the draw goes the plain way.
    Image* img = Patterned(3, 13, 9, 6, 4);
    ImageSpans other;
    FindDrawnSpans(Patterned(4, 5, 5, 0, 0), &other);
    Surface* want = Under(30, 24);
    Surface* got = Under(30, 24);
    DrawImage(img, 12, 9, nullptr, 4000, want);
    EXPECT_TRUE(DrawImageSpans(img, other, 12, 9, nullptr, got));
    EXPECT_EQ(Pixels(got), Pixels(want));
}

TEST_F(ImageSpansTest, SpanBlendIsTheBlend) {
    // Narrow runs, and rows of long ones (whole steps of sixteen, then a short end).
    for (const bool longRuns : {false, true}) {
        Image* img = longRuns ? Long(8, 45, 6, 4) : Patterned(5, 13, 9, 6, 4);
        const int32_t width = longRuns ? 64 : 30;
        ImageSpans spans;
        FindBlendedSpans(img, &spans);
        for (int32_t opacity : {96, 0, 128, 200}) {
            for (const Place& p : kPlaces) {
                Surface* want = Under(width, 24);
                Surface* got = Under(width, 24);
                const EngRect* clip = p.clipped ? &p.clip : nullptr;
                EXPECT_EQ(BlendImageSpans(img, spans, p.x, p.y, opacity, clip, got),
                          DrawImageBlended(img, p.x, p.y, opacity, clip, 0, 4000, false, want, nullptr));
                EXPECT_EQ(Pixels(got), Pixels(want))
                    << "long " << longRuns << " at " << p.x << "," << p.y << " opacity " << opacity;
            }
        }
    }
    // A blend that comes out as the scratch key leaves the pixel as it was,
    // as the blended copy drawn back keyed would.
    Surface* px = Make({"a"}, {{'a', kMagenta}});
    Image* pink = MakeImage(6, px, kBlue, 0, 0);
    ImageSpans pinkSpans;
    FindBlendedSpans(pink, &pinkSpans);
    Surface* t = Blank(1, 1, kMagenta);
    EXPECT_TRUE(BlendImageSpans(pink, pinkSpans, 0, 0, 96, nullptr, t));
    EXPECT_EQ(t->pixels[0], kMagenta);
}

TEST_F(ImageSpansTest, ScaledCopyIsWhatTheBlendDrawsAtThatScale) {
    Image* img = Patterned(7, 13, 9, 6, 4);
    for (int32_t scale : {2000, 8000, 1000}) {
        Image copy;
        ASSERT_TRUE(ScaledCopy(img, scale, &copy));
        ImageSpans spans;
        FindBlendedSpans(&copy, &spans);
        Surface* want = Under(30, 24);
        Surface* got = Under(30, 24);
        DrawImageBlended(img, 12, 9, 96, nullptr, 0, scale, false, want, nullptr);
        BlendImageSpans(&copy, spans, 12 - Scale(6, scale), 9 - Scale(4, scale), 96, nullptr, got);
        EXPECT_EQ(Pixels(got), Pixels(want)) << scale;
        ReleaseSurface(copy.surface);
    }
}

} // namespace
