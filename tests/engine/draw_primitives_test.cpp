#include "draw_fixture.h"

using namespace drawtest;

namespace {

class PrimitivesTest : public DrawTest {};

constexpr uint32_t kRgbWhite = 0xFFFFFF;
auto kPal = {std::pair<char, uint16_t>{'#', kWhite}};

TEST_F(PrimitivesTest, LineStepping) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int32_t, int32_t>> points;
    } cases[] = {
        {10, 10, 13, 11, {{10, 10}, {11, 10}, {12, 10}, {13, 11}}},
        {13, 11, 10, 10, {{13, 11}, {12, 11}, {11, 11}, {10, 10}}},
        {0, 0, 1, 3, {{0, 0}, {0, 1}, {0, 2}, {1, 3}}},
        {5, 5, 2, 2, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {0, 0, 4, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
        {0, 0, 0, -2, {{0, 0}, {0, -1}, {0, -2}}},
    };
    for (const Case& c : cases) {
        LinePointList list;
        int32_t n = LinePoints(&list, c.x1, c.y1, c.x2, c.y2);
        ASSERT_EQ(n, int32_t(c.points.size()));
        EXPECT_EQ(list.count, n);
        for (int32_t i = 0; i < n; i++) {
            EXPECT_EQ(list.x[i], c.points[i].first) << c.x1 << "," << c.y1 << " point " << i;
            EXPECT_EQ(list.y[i], c.points[i].second) << c.x1 << "," << c.y1 << " point " << i;
        }
    }
    LinePointList list;
    EXPECT_EQ(LinePoints(&list, 0, 0, 2000, 0), 1000);
    EXPECT_EQ(list.count, 2001);
    EXPECT_EQ(list.x[999], 999);
    EXPECT_EQ(LinePoints(&list, 7, 7, 7, 7), 0);
}

TEST_F(PrimitivesTest, LineTakenAPointAtATimeMatchesTheStoredLine) {
    const int32_t ends[][4] = {{10, 10, 13, 11}, {13, 11, 10, 10}, {0, 0, 1, 3},   {5, 5, 2, 2},
                               {0, 0, 7, -7},    {3, 9, -40, 2},   {-2, 4, 5, 60}, {100, 100, 1600, 437},
                               {9, 9, 9, 9},     {0, 0, 0, -2}};
    for (const auto& e : ends) {
        LinePointList list;
        const int32_t n = LinePoints(&list, e[0], e[1], e[2], e[3]);
        ASSERT_EQ(LinePointCount(e[0], e[1], e[2], e[3]), n);
        for (int32_t i = 0; i < n; ++i) {
            // A run started anywhere carries on exactly as the whole line does.
            int32_t xs[3] = {}, ys[3] = {};
            const int32_t run = std::min(3, n - i);
            ASSERT_EQ(LinePointRun(e[0], e[1], e[2], e[3], i, run, xs, ys), run);
            for (int32_t j = 0; j < run; ++j) {
                ASSERT_EQ(xs[j], list.x[i + j]) << e[0] << "," << e[1] << " point " << i + j;
                ASSERT_EQ(ys[j], list.y[i + j]) << e[0] << "," << e[1] << " point " << i + j;
            }
            const int32_t x = xs[0], y = ys[0];
            ASSERT_EQ(LinePointIndex(e[0], e[1], e[2], e[3], x, y, n), i);
            // Below the limit only: a walk that looks for a next cell stops short of the end.
            EXPECT_EQ(LinePointIndex(e[0], e[1], e[2], e[3], x, y, i), -1);
        }
        // A cell beside the line, and one before its start, are not on it.
        if (n > 2) {
            const bool flat = std::abs(e[2] - e[0]) >= std::abs(e[3] - e[1]);
            EXPECT_EQ(LinePointIndex(e[0], e[1], e[2], e[3], list.x[1] + !flat, list.y[1] + flat, n), -1);
            EXPECT_EQ(LinePointIndex(e[0], e[1], e[2], e[3], 2 * e[0] - list.x[1], 2 * e[1] - list.y[1], n),
                      -1);
        }
    }
}

TEST_F(PrimitivesTest, DrawLineUsesTheSameStepsAndClips) {
    Surface* s = Blank(6, 4);
    EngRect clip{0, 0, 5, 4};
    EXPECT_TRUE(DrawLine(0, 0, 8, 3, kRgbWhite, &clip, s)); // runs off the clip and the surface
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{"###...", "...##.", "......", "......"}));
    Surface* t = Blank(3, 3);
    EXPECT_FALSE(DrawLine(1, 1, 1, 1, kRgbWhite, nullptr, t)); // a single point draws nothing
    EXPECT_FALSE(DrawLine(0, 0, 20000, 0, kRgbWhite, nullptr, t));
    EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{"...", "...", "..."}));
}

TEST_F(PrimitivesTest, RectanglesAndSquares) {
    Surface* s = Blank(6, 5);
    EngRect r{1, 1, 4, 3};
    EXPECT_TRUE(DrawRectangle(&r, kRgbWhite, nullptr, s)); // right and bottom lines included
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{"......", ".####.", ".#..#.", ".####.", "......"}));

    FillRectColour(nullptr, 0, false, gBackBuffer, nullptr);
    EXPECT_TRUE(DrawSquare(10, 10, 5, kRgbWhite, nullptr)); // half side 2
    EXPECT_EQ(gBackBuffer->pixels[8 * gBackBuffer->pitch + 8], kWhite);
    EXPECT_EQ(gBackBuffer->pixels[12 * gBackBuffer->pitch + 12], kWhite);
    EXPECT_EQ(gBackBuffer->pixels[13 * gBackBuffer->pitch + 13], 0);
    EXPECT_TRUE(DrawSquare(20, 20, -3, kRgbWhite, nullptr)); // -3 / 2 rounds down to -2
    EXPECT_EQ(gBackBuffer->pixels[22 * gBackBuffer->pitch + 22], kWhite);
}

TEST_F(PrimitivesTest, FillCutsTheCallersRectangleToTheClip) {
    Surface* s = Blank(5, 4);
    EngRect r{-2, 1, 9, 3};
    EngRect clip{1, 0, 4, 2};
    EXPECT_TRUE(FillRectColour(&r, kRgbWhite, false, s, &clip));
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{1, 1, 4, 2}));
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{".....", ".###.", ".....", "....."}));
    EngRect outside{5, 0, 8, 2};
    EXPECT_FALSE(FillRectColour(&outside, kRgbWhite, false, s, nullptr));
    EngRect partly{-3, 3, 2, 9}; // partly off: only the part on the surface
    EXPECT_TRUE(FillRectColour(&partly, kRgbWhite, false, s, nullptr));
    EXPECT_EQ(Read(s, 0, kPal)[3], "##...");
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(FillRectColour(nullptr, kRgbWhite, false, s, nullptr));
}

// Without a rectangle the fill is the whole surface cut to the clip, and a
// clip reaching past the surface writes nothing beyond it.
TEST_F(PrimitivesTest, WholeSurfaceFillKeepsToClipAndSurface) {
    Surface* s = Blank(5, 4);
    EngRect clip{3, 2, 9, 7};
    EXPECT_TRUE(FillRectColour(nullptr, kRgbWhite, false, s, &clip));
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{".....", ".....", "...##", "...##"}));
    Surface* t = Blank(5, 4);
    EngRect r{4, 0, 6, 3};
    EXPECT_TRUE(FillRectPixel(&r, kWhite, t, &clip));
    EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{".....", ".....", "....#", "....."}));
    EXPECT_TRUE(FillRectPixel(nullptr, kWhite, t, &clip));
    EXPECT_EQ(Read(t, 0, kPal), Read(s, 0, kPal));
}

TEST_F(PrimitivesTest, TintScalesEachFieldAndLiftsBlack) {
    struct Case {
        uint16_t in;
        int32_t factor;
        uint16_t out;
    } cases[] = {
        {0xFFFF, 128, 0xFFFF},
        {0x1234, 128, 0x1234},
        {0xFFFF, 64, uint16_t(15 << 11 | 31 << 5 | 15)},
        {0x0000, 256, uint16_t(2 << 11 | 2 << 5 | 2)}, // black brightens too
        {0x0000, 64, 0x0000},
        {uint16_t(20 << 11 | 40 << 5 | 20), 256, 0xFFFF}, // each field cut to its maximum
        {0x0841, 57, 0x0000},
    };
    for (const Case& c : cases) {
        Surface* s = Blank(2, 1, c.in);
        EngRect r{0, 0, 1, 1};
        EXPECT_TRUE(TintRect(&r, c.factor, false, s));
        EXPECT_EQ(s->pixels[0], c.out) << std::hex << c.in << " x" << std::dec << c.factor;
        EXPECT_EQ(s->pixels[1], c.in); // outside the rectangle
    }
    Surface* s = Blank(3, 3, 0xFFFF);
    EngRect big{-5, 1, 10, 10};
    EXPECT_TRUE(TintRect(&big, 64, false, s));
    EXPECT_EQ((std::vector<int32_t>{big.left, big.top, big.right, big.bottom}),
              (std::vector<int32_t>{0, 1, 3, 3}));
    EngRect off{3, 0, 6, 2};
    EXPECT_FALSE(TintRect(&off, 64, false, s));
}

TEST_F(PrimitivesTest, Circles) {
    Surface* s = Blank(7, 7);
    EXPECT_TRUE(DrawCircle(3, 3, 2, kRgbWhite, nullptr, s, false));
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{".......", "..###..", ".#...#.", ".#...#.",
                                                          ".#...#.", "..###..", "......."}));

    Surface* dot = Blank(3, 3);
    EXPECT_TRUE(DrawCircle(1, 1, 0, kRgbWhite, nullptr, dot, false));
    EXPECT_EQ(Read(dot, 0, kPal), (std::vector<std::string>{"...", ".#.", "..."}));

    Surface* filled = Blank(7, 7);
    EXPECT_TRUE(DrawCircle(3, 3, 2, kRgbWhite, nullptr, filled, true));
    // Rows whose ends meet are single points, which a line leaves out.
    EXPECT_EQ(Read(filled, 0, kPal), (std::vector<std::string>{".......", "..###..", ".#####.", ".#####.",
                                                               ".#####.", "..###..", "......."}));

    CirclePointList list;
    CirclePoints(&list, 0, 0, 2);
    EXPECT_EQ(list.count, 7); // twice the four offsets, less one
    CirclePoints(&list, 0, 0, 1060);
    EXPECT_GT(list.count, 0);
    CirclePoints(&list, 0, 0, 1061);
    EXPECT_EQ(list.count, 0);
    EXPECT_FALSE(DrawCircle(3, 3, 1100, kRgbWhite, nullptr, s, false));
}

TEST_F(PrimitivesTest, PutPixelHonoursClipAndSurface) {
    Surface* s = Blank(3, 2);
    EngRect clip{1, 0, 3, 2};
    EXPECT_TRUE(PutPixel(2, 1, kRgbWhite, &clip, s));
    EXPECT_FALSE(PutPixel(0, 0, kRgbWhite, &clip, s));
    EXPECT_FALSE(PutPixel(3, 0, kRgbWhite, nullptr, s));
    EXPECT_EQ(Read(s, 0, kPal), (std::vector<std::string>{"...", "..#"}));
}

} // namespace
