#include "engine/draw_primitives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/image_table.h"
#include "engine/present.h"

namespace {

bool Active() {
    return gGraphicsActive != 0;
}

Surface* Target(Surface* s) {
    return s ? s : gBackBuffer;
}

bool Usable(const Surface* s) {
    return s && s->pixels && s->width > 0 && s->height > 0;
}

// The writable area: the clip cut to the surface.
EngRect WriteArea(const Surface* s, const EngRect* clip) {
    EngRect a{0, 0, s->width, s->height};
    if (clip) ClipRect(nullptr, clip, &a);
    return a;
}

// The one stepping of lines: emit(x, y) for each of the n points.
template <typename Emit>
int32_t StepLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t maxPoints, Emit emit) {
    int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx == 0 && dy == 0) return 0;
    int32_t n = std::max(dx, dy) + 1;
    if (maxPoints > 0 && n > maxPoints) return n;
    int32_t sx = x2 >= x1 ? 1 : -1, sy = y2 >= y1 ? 1 : -1;
    int32_t x = x1, y = y1, e = 0;
    for (int32_t i = 0; i < n; i++) {
        emit(x, y);
        if (dx >= dy) {
            x += sx;
            e += dy;
            while (e >= dx) {
                y += sy;
                e -= dx;
            }
        } else {
            y += sy;
            e += dx;
            while (e >= dy) {
                x += sx;
                e -= dy;
            }
        }
    }
    return n;
}

void Plot(Surface* s, const EngRect& area, int32_t x, int32_t y, uint16_t p) {
    if (PointInRect(x, y, &area)) s->pixels[size_t(y) * s->pitch + x] = p;
}

} // namespace

namespace {
// The pixels a fill covers: *rect (cut to clip in place; the whole surface
// for null) within the surface; false when it misses the surface.
bool FillArea(const Surface* s, EngRect* rect, const EngRect* clip, EngRect* area) {
    const EngRect whole{0, 0, s->width, s->height};
    *area = whole;
    EngRect* r = rect ? rect : area;
    if (clip) ClipRect(nullptr, clip, r);
    if (r->right < 0 || r->bottom < 0 || r->left >= s->width || r->top >= s->height) return false;
    *area = *r;
    ClipRect(nullptr, &whole, area);
    return true;
}

void FillPixels(Surface* s, const EngRect& a, uint16_t pixel) {
    if (s->lost) s->lost = 0; // restored; the fill goes on
    for (int32_t y = a.top; y < a.bottom; y++)
        std::fill_n(s->pixels + size_t(y) * s->pitch + a.left, std::max(a.right - a.left, 0), pixel);
}
} // namespace

bool FillRectColour(EngRect* rect, uint32_t colour, bool redraw, Surface* surface, const EngRect* clip) {
    Surface* s = Target(surface);
    EngRect a;
    if (!Active() || !Usable(s) || !FillArea(s, rect, clip, &a)) return false;
    ColourRecord c;
    MatchColour(colour, &c);
    FillPixels(s, a, c.pixel16);
    if (redraw) UpdateScreen();
    return true;
}

bool FillRectPixel(EngRect* rect, uint16_t pixel, Surface* surface, const EngRect* clip) {
    Surface* s = Target(surface);
    EngRect a;
    if (!Active() || !Usable(s) || !FillArea(s, rect, clip, &a)) return false;
    FillPixels(s, a, pixel);
    return true;
}

bool TintRect(EngRect* rect, int32_t factor, bool redraw, Surface* surface) {
    Surface* s = Target(surface);
    if (!Active() || !Usable(s)) return false;
    EngRect whole{0, 0, s->width, s->height};
    EngRect* r = rect ? rect : &whole;
    if (r->right <= 0 || r->bottom <= 0 || r->left >= s->width || r->top >= s->height) return false;
    ClipRect(nullptr, &whole, r);
    auto scale = [factor](int32_t v, int32_t max) {
        if (factor > 128 && v < 1) v = 1;
        int32_t out = (v * factor) >> 7;
        return std::clamp(out, 0, max);
    };
    for (int32_t y = r->top; y < r->bottom; y++) {
        uint16_t* row = s->pixels + size_t(y) * s->pitch;
        for (int32_t x = r->left; x < r->right; x++) {
            uint16_t p = row[x];
            int32_t red = scale((p >> 11) & 31, 31), green = scale((p >> 5) & 63, 63),
                    blue = scale(p & 31, 31);
            row[x] = uint16_t(red << 11 | green << 5 | blue);
        }
    }
    if (redraw) UpdateScreen();
    return true;
}

int32_t LinePoints(LinePointList* list, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (!list) return 0;
    int32_t stored = 0;
    int32_t n = StepLine(x1, y1, x2, y2, 0, [&](int32_t x, int32_t y) {
        if (stored < LINE_POINTS_MAX) {
            list->x[stored] = x;
            list->y[stored] = y;
            stored++;
        }
    });
    list->count = n;
    return stored;
}

int32_t LinePointCount(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if (dx == 0 && dy == 0) return 0;
    return std::min(std::max(dx, dy) + 1, LINE_POINTS_MAX);
}

// StepLine's error term carries the minor axis forward by one cell each time
// it reaches the major length, so after i steps it has moved floor(i * minor / major).
int32_t LinePointRun(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t first, int32_t count,
                     int32_t* xs, int32_t* ys) {
    const int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);
    if ((dx == 0 && dy == 0) || first < 0 || count < 1) return 0;
    const bool flat = dx >= dy;
    const int32_t major = flat ? dx : dy, minor = flat ? dy : dx;
    const int32_t sMajor = flat ? (x2 >= x1 ? 1 : -1) : (y2 >= y1 ? 1 : -1);
    const int32_t sMinor = flat ? (y2 >= y1 ? 1 : -1) : (x2 >= x1 ? 1 : -1);
    const int64_t carried = int64_t{first} * minor;
    int32_t off, e;
    if (carried <= INT32_MAX) {
        // The usual short line: a 32-bit division.
        off = static_cast<int32_t>(static_cast<uint32_t>(carried) / static_cast<uint32_t>(major));
        e = static_cast<int32_t>(static_cast<uint32_t>(carried) % static_cast<uint32_t>(major));
    } else {
        off = static_cast<int32_t>(carried / major);
        e = static_cast<int32_t>(carried % major);
    }
    // Each point steps the major axis; the minor one moves when the error term reaches the major length.
    int32_t* majors = flat ? xs : ys;
    int32_t* minors = flat ? ys : xs;
    int32_t at = (flat ? x1 : y1) + sMajor * first, side = (flat ? y1 : x1) + sMinor * off;
    for (int32_t c = 0; c < count; ++c) {
        majors[c] = at;
        minors[c] = side;
        at += sMajor;
        e += minor;
        if (e >= major) {
            side += sMinor;
            e -= major;
        }
    }
    return count;
}

int32_t LinePointIndex(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py,
                       int32_t limit) {
    // The major coordinate moves every step, so no other point can match.
    const int64_t i = LineMajorIndex(x1, y1, x2, y2, px, py);
    if (i < 0 || i >= limit) return -1;
    int32_t x = 0, y = 0;
    LinePointRun(x1, y1, x2, y2, static_cast<int32_t>(i), 1, &x, &y);
    return x == px && y == py ? static_cast<int32_t>(i) : -1;
}

bool DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour, const EngRect* clip,
              Surface* surface) {
    Surface* s = Target(surface);
    if (!Active() || !Usable(s)) return false;
    ColourRecord c;
    MatchColour(colour, &c);
    EngRect area = WriteArea(s, clip);
    bool drawn = false;
    StepLine(x1, y1, x2, y2, 10000, [&](int32_t x, int32_t y) {
        Plot(s, area, x, y, c.pixel16);
        drawn = true;
    });
    return drawn;
}

bool DrawRectangle(const EngRect* r, uint32_t colour, const EngRect* clip, Surface* surface) {
    if (!r) return false;
    bool a = DrawLine(r->left, r->top, r->right, r->top, colour, clip, surface);
    bool b = DrawLine(r->left, r->top, r->left, r->bottom, colour, clip, surface);
    bool c = DrawLine(r->right, r->top, r->right, r->bottom, colour, clip, surface);
    bool d = DrawLine(r->left, r->bottom, r->right, r->bottom, colour, clip, surface);
    return a || b || c || d;
}

bool DrawSquare(int32_t cx, int32_t cy, int32_t side, uint32_t colour, const EngRect* clip) {
    int32_t h = side >> 1; // toward minus infinity
    EngRect r{cx - h, cy - h, cx + h, cy + h};
    return DrawRectangle(&r, colour, clip, nullptr);
}

void CirclePoints(CirclePointList* list, int32_t cx, int32_t cy, int32_t radius) {
    list->count = 0;
    double r2 = double(radius) * double(radius);
    double h = std::sqrt(2.0 * r2) / 2.0;
    if (4.0 * h >= 3000.0) return;
    // One quarter, from the top of the circle to its right end.
    int32_t ox[CIRCLE_POINTS_MAX], oy[CIRCLE_POINTS_MAX];
    int32_t n = 0;
    auto nearest = [](double v) { return int32_t(v + 0.5); };
    for (int32_t x = 0; x <= h && n < CIRCLE_POINTS_MAX; x++) {
        ox[n] = x;
        oy[n] = nearest(std::sqrt(std::max(r2 - double(x) * x, 0.0)));
        n++;
    }
    for (int32_t y = int32_t(h); y >= 0 && n < CIRCLE_POINTS_MAX; y--) {
        ox[n] = nearest(std::sqrt(std::max(r2 - double(y) * y, 0.0)));
        oy[n] = y;
        n++;
    }
    int32_t c = 0;
    for (int32_t i = 0; i < n && c < CIRCLE_POINTS_MAX; i++, c++) {
        list->leftX[c] = cx - ox[i];
        list->rightX[c] = cx + ox[i];
        list->leftY[c] = list->rightY[c] = cy - oy[i];
    }
    for (int32_t i = n - 2; i >= 0 && c < CIRCLE_POINTS_MAX; i--, c++) {
        list->leftX[c] = cx - ox[i];
        list->rightX[c] = cx + ox[i];
        list->leftY[c] = list->rightY[c] = cy + oy[i];
    }
    list->count = c;
}

bool DrawCircle(int32_t cx, int32_t cy, int32_t radius, uint32_t colour, const EngRect* clip,
                Surface* surface, bool filled) {
    Surface* s = Target(surface);
    if (!Active() || !Usable(s)) return false;
    // Drawing is main-thread only: one list serves every circle, not a new block per call.
    static CirclePointList points;
    CirclePointList* list = &points;
    CirclePoints(list, cx, cy, radius);
    if (list->count == 0) return false;
    if (filled) {
        for (int32_t i = 0; i < list->count; i++)
            DrawLine(list->leftX[i], list->leftY[i], list->rightX[i], list->rightY[i], colour, clip, s);
        return true;
    }
    ColourRecord c;
    MatchColour(colour, &c);
    EngRect area = WriteArea(s, clip);
    for (int32_t i = 0; i < list->count; i++) {
        Plot(s, area, list->leftX[i], list->leftY[i], c.pixel16);
        Plot(s, area, list->rightX[i], list->rightY[i], c.pixel16);
    }
    return true;
}

bool PutPixel(int32_t x, int32_t y, uint32_t colour, const EngRect* clip, Surface* surface) {
    Surface* s = Target(surface);
    if (!Active() || !Usable(s)) return false;
    EngRect area = WriteArea(s, clip);
    if (!PointInRect(x, y, &area)) return false;
    ColourRecord c;
    MatchColour(colour, &c);
    s->pixels[size_t(y) * s->pitch + x] = c.pixel16;
    return true;
}
