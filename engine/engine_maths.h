// Angles in whole degrees and scale factors in units of 1/4000 (4000 = natural size).
#pragma once

#include <cstdint>

// Direction from point 1 to point 2, 0 along +x, 90 along +y (down the map); 0 when equal.
int32_t GetBearing(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// One correction into 0..359 (a value two turns out stays out).
int32_t WrapAngle(int32_t a);
// v x n / 4000, halves away from zero.
int32_t Scale(int32_t v, int32_t n);
// v x 4000 / n truncated; 0 for the (invalid) factor 0.
int32_t Unscale(int32_t v, int32_t n);
