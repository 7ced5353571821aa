/*
 * Checks how a picture is fitted into a window and how window positions map back into it. The fit
 * centres the picture, keeps its aspect and marks whole-number scales; the reverse mapping takes
 * that fit and clamps positions on the bars to the nearest picture edge.
 */
#include "platform/screen_fit.h"

#include <gtest/gtest.h>

namespace {

TEST(FitPicture, WholePictureKeepsItsAspectInEveryWindow) {
    struct Case {
        int32_t outW, outH;
        PlatFit want;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768, true}},
        {800, 600, {0, 0, 800, 600, false}},     // smaller: scaled down smoothly
        {640, 600, {0, 60, 640, 480, false}},    // narrow: bars above and below
        {1366, 768, {171, 0, 1024, 768, true}},  // same height: sharp, bars at the sides
        {1280, 1024, {0, 32, 1280, 960, false}}, // a 1024x768 island would waste a third
        {1920, 1080, {240, 0, 1440, 1080, false}},
        {2048, 1536, {0, 0, 2048, 1536, true}},
        {2100, 1580, {26, 22, 2048, 1536, true}}, // within a twentieth of 2x: sharp
        {1024, 800, {0, 16, 1024, 768, true}},
        {1, 1, {0, 0, 1, 1, false}},
    };
    for (const Case& c : cases) {
        PlatFit f = FitPicture(1024, 768, c.outW, c.outH);
        EXPECT_EQ(f.x, c.want.x) << c.outW << "x" << c.outH;
        EXPECT_EQ(f.y, c.want.y) << c.outW << "x" << c.outH;
        EXPECT_EQ(f.w, c.want.w) << c.outW << "x" << c.outH;
        EXPECT_EQ(f.h, c.want.h) << c.outW << "x" << c.outH;
        EXPECT_EQ(f.wholeNumber, c.want.wholeNumber) << c.outW << "x" << c.outH;
        EXPECT_LE(f.x + f.w, c.outW);
        EXPECT_LE(f.y + f.h, c.outH);
    }
}

TEST(FitPicture, EmptySizesGiveAnEmptyFit) {
    // The first element names its type so that the list's type can be deduced; the other braces
    // then convert to it.
    for (auto [w, h] : {std::pair{0, 768}, {1024, 0}, {-5, 10}}) {
        PlatFit f = FitPicture(1024, 768, w, h);
        EXPECT_EQ(f.w, 0);
        EXPECT_EQ(f.h, 0);
    }
    EXPECT_EQ(FitPicture(0, 0, 800, 600).w, 0);
}

TEST(OutputToPicture, MapsThroughTheFitAndClampsTheBorders) {
    PlatFit f = FitPicture(1024, 768, 1920, 1080); // 240, 0, 1440 x 1080
    struct Case {
        int32_t ox, oy, px, py;
    } cases[] = {
        {240, 0, 0, 0},     {1679, 1079, 1023, 767}, {960, 540, 512, 384},
        {100, 500, 0, 355}, {1900, 500, 1023, 355}, // borders: nearest edge
        {-20, -20, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that the function writes both results, even where the answer is
        // 0.
        int32_t x = -1, y = -1;
        OutputToPicture(f, 1024, 768, c.ox, c.oy, &x, &y);
        EXPECT_EQ(x, c.px) << c.ox << "," << c.oy;
        EXPECT_EQ(y, c.py) << c.ox << "," << c.oy;
    }
    PlatFit empty;
    int32_t x = -1, y = -1;
    OutputToPicture(empty, 1024, 768, 10, 10, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

} // namespace
