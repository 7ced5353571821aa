// Boxes, lines, outlines, circles and tints written straight into a surface
// (the back buffer unless another is given). Colours are 0x00BBGGRR; a null
// clip means the whole surface. Nothing is drawn while the program is
// inactive.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/surface.h"

constexpr int32_t LINE_POINTS_MAX = 1000;
constexpr int32_t CIRCLE_POINTS_MAX = 3000;

struct LinePointList {
    int32_t count = 0; // points of the whole line, even beyond the arrays
    int32_t x[LINE_POINTS_MAX];
    int32_t y[LINE_POINTS_MAX];
};

struct CirclePointList {
    int32_t count = 0;
    int32_t leftX[CIRCLE_POINTS_MAX];
    int32_t rightX[CIRCLE_POINTS_MAX];
    int32_t leftY[CIRCLE_POINTS_MAX];
    int32_t rightY[CIRCLE_POINTS_MAX];
};

// With a clip, *rect is cut to it in place.
bool FillRectColour(EngRect* rect, uint32_t colour, bool redraw, Surface* surface, const EngRect* clip);
// The same with the colour already matched to a surface pixel, for many fills of few colours.
bool FillRectPixel(EngRect* rect, uint16_t pixel, Surface* surface, const EngRect* clip);
// Scales every colour field by factor / 128; *rect is clamped to the surface in place.
bool TintRect(EngRect* rect, int32_t factor, bool redraw, Surface* surface);
bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, const EngRect* clip,
              Surface* surface);
// Drawn on the rectangle's own left, top, right and bottom coordinates.
bool DrawRectangle(const EngRect* rect, uint32_t colour, const EngRect* clip, Surface* surface);
bool DrawSquare(int32_t cx, int32_t cy, int32_t side, uint32_t colour, const EngRect* clip);
bool DrawCircle(int32_t cx, int32_t cy, int32_t radius, uint32_t colour, const EngRect* clip,
                Surface* surface, bool filled);
bool PutPixel(int32_t x, int32_t y, uint32_t colour, const EngRect* clip, Surface* surface);
// The points of a straight line, both ends included; returns how many were
// stored (at most 1000), 0 for equal ends.
int32_t LinePoints(LinePointList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The same line taken in pieces, for a walk that needs a few points of a long
// line: what LinePoints would return; count points from index first into xs
// and ys (returns count, 0 for equal ends); and the index of the point
// (px, py) below limit (-1 when the line does not pass there first).
int32_t LinePointCount(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t LinePointRun(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t first, int32_t count,
                     int32_t* xs, int32_t* ys);
int32_t LinePointIndex(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py, int32_t limit);
// The index the point (px, py) would have along the line's major axis, on the line or not: where
// LinePointIndex looks, for a walk that reads the run from there itself.
inline int64_t LineMajorIndex(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) {
    const int32_t dx = x1 > x2 ? x1 - x2 : x2 - x1, dy = y1 > y2 ? y1 - y2 : y2 - y1;
    return dx >= dy ? (int64_t{px} - x1) * (x2 >= x1 ? 1 : -1) : (int64_t{py} - y1) * (y2 >= y1 ? 1 : -1);
}
// The circle's rows of point pairs; count 0 for a radius of 1061 or more.
void CirclePoints(CirclePointList* list, int32_t cx, int32_t cy, int32_t radius);
