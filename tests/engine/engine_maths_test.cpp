#include "engine/engine_maths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TEST(EngineMaths, BearingFromPlusXTowardsPlusY) {
    struct Case {
        int32_t x1, y1, x2, y2, want;
    };
    const Case cases[] = {
        {0, 0, 10, 0, 0},     {0, 0, 0, 10, 90},    {0, 0, -10, 0, 180},        {0, 0, 0, -10, 270},
        {5, 5, 5, 5, 0},      {0, 0, 10, 10, 45},   {0, 0, -10, -10, 225},      {100, 200, 90, 210, 135},
        {0, 0, 10, -10, 315}, {0, 0, 100000, 1, 0}, {0, 0, 46340, -46340, 315},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetBearing(c.x1, c.y1, c.x2, c.y2), c.want)
            << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
}

TEST(EngineMaths, BearingJustShortOfEastFromNorthSideGives360) {
    EXPECT_EQ(GetBearing(0, 0, 1000, -1), 360);
}

// The bearing as hypot's length gives it, the rule the cheaper root must keep
// on and around its range.
TEST(EngineMaths, BearingsAgreeWithTheLengthHypotGives) {
    auto byHypot = [](int32_t dx, int32_t dy) {
        const float h = static_cast<float>(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
        if (h == 0.0f) return 0;
        float a = std::acos(std::clamp(static_cast<float>(dx) / h, -1.0f, 1.0f)) * 180.0f / 3.14159f;
        if (dy < 0) a = 360.0f - a;
        return static_cast<int32_t>(a + 0.5f);
    };
    for (int32_t dx = -9001; dx <= 9001; dx += 37)
        for (int32_t dy = -9001; dy <= 9001; dy += 41)
            ASSERT_EQ(GetBearing(7, 3, 7 + dx, 3 + dy), byHypot(dx, dy)) << dx << "," << dy;
    for (const int32_t edge : {8191, 8192, 8193, -8192, -8193})
        for (const int32_t other : {0, 1, 4321, -8192, 8193}) {
            EXPECT_EQ(GetBearing(0, 0, edge, other), byHypot(edge, other)) << edge << "," << other;
            EXPECT_EQ(GetBearing(0, 0, other, edge), byHypot(other, edge)) << other << "," << edge;
        }
}

TEST(EngineMaths, WrapAngleCorrectsOnce) {
    const int32_t cases[][2] = {{360, 0}, {-90, 270}, {720, 360}, {0, 0}, {359, 359}, {-1, 359}, {-400, -40}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapAngle(c[0]), c[1]) << c[0];
}

TEST(EngineMaths, ScaleRoundsHalvesAwayFromZeroAndUnscaleTruncates) {
    EXPECT_EQ(Scale(3, 2000), 2);
    EXPECT_EQ(Scale(-3, 2000), -2);
    EXPECT_EQ(Scale(1, 1999), 0);
    EXPECT_EQ(Scale(0, 3000), 0);
    EXPECT_EQ(Scale(1000, 1000), 250);
    // A product near the top of the range: the rounding wraps as the product does.
    EXPECT_EQ(Scale(1, 2147482647), -536870);
    for (int32_t v : {-7, 0, 13, 123456}) {
        EXPECT_EQ(Scale(v, 4000), v);
        EXPECT_EQ(Unscale(v, 4000), v);
    }
    EXPECT_EQ(Unscale(3, 2000), 6);
    EXPECT_EQ(Unscale(7, 3000), 9);
    EXPECT_EQ(Unscale(-7, 3000), -9);
    EXPECT_EQ(Unscale(5, 0), 0);
    EXPECT_EQ(Unscale(1 << 26, -1), INT32_MIN); // 2^26 x 4000 wraps to INT32_MIN: no trap
}

} // namespace
