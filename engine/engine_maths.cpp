#include "engine/engine_maths.h"

#include <algorithm>
#include <cmath>

int32_t GetBearing(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t dx = x2 - x1;
    int32_t dy = y2 - y1;
    // Up to 8,192 on both axes the root of the exact sum of squares rounds to the same float as
    // hypot (every such pair checked), at a fraction of the cost.
    const bool near = dx >= -8192 && dx <= 8192 && dy >= -8192 && dy <= 8192;
    const double sx = static_cast<double>(dx), sy = static_cast<double>(dy);
    float h = static_cast<float>(near ? std::sqrt(sx * sx + sy * sy) : std::hypot(sx, sy));
    if (h == 0.0f) return 0;
    // Rounding of h may push the ratio a hair past 1, where acos has no value.
    float ratio = std::clamp(static_cast<float>(dx) / h, -1.0f, 1.0f);
    float a = std::acos(ratio);
    a = a * 180.0f / 3.14159f;
    if (dy < 0) a = 360.0f - a;
    return static_cast<int32_t>(a + 0.5f);
}

int32_t WrapAngle(int32_t a) {
    if (a > 359) return a - 360;
    if (a < 0) return a + 360;
    return a;
}

int32_t Scale(int32_t v, int32_t n) {
    if (n == 4000) return v;
    int32_t p = static_cast<int32_t>(static_cast<uint32_t>(v) * static_cast<uint32_t>(n));
    // The rounding step wraps like the product instead of overflowing.
    uint32_t rounded = v > 0 ? static_cast<uint32_t>(p) + 2000u : static_cast<uint32_t>(p) - 2000u;
    return static_cast<int32_t>(rounded) / 4000;
}

int32_t Unscale(int32_t v, int32_t n) {
    if (n == 4000) return v;
    if (n == 0) return 0; // a caller error; never a division trap
    auto p = static_cast<int32_t>(static_cast<uint32_t>(v) * 4000u);
    if (n == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(p)); // INT32_MIN / -1 would trap
    return p / n;
}
