/*
 * Turns a picture into lists of opaque pixel runs and draws it from those lists. Find scans the
 * surface once and fills rows, runs and pixels together; the two finders differ in the key they
 * hand it. DrawImageSpans then clips the placed picture, prefetches the target rows and copies the
 * visible part of each run. The spans hold their own copy of the pixels, so a changed picture
 * needs them found again.
 */
#include "engine/image_spans.h"

#include <algorithm>
#include <cstring>

#include "engine/display.h"
#include "engine/image_draw.h"

namespace {

// The result is emptied first, so an early return leaves width 0, which SpansFit refuses. With key
// K, a row K K A B K C gives the runs {2, 4, at 0} and {5, 6, at 2} and the pixels A B C.
void Find(const Image* image, bool keyed, uint16_t key, ImageSpans* out) {
    out->width = out->height = 0;
    out->rows.clear();
    out->runs.clear();
    out->pixels.clear();
    if (!image || !image->surface || !image->surface->pixels) return;
    const Surface* s = image->surface;
    const int32_t w = image->width, h = image->height;
    // Run keeps its columns in 16 bits, and the exclusive end can be as large as w.
    if (w <= 0 || h <= 0 || w > s->width || h > s->height || w > 65535) return;
    out->rows.reserve(size_t(h) + 1);
    for (int32_t y = 0; y < h; y++) {
        // A wholly keyed row adds no run, so its entry equals the next one; that equality marks it
        // as empty.
        out->rows.push_back(uint32_t(out->runs.size()));
        const uint16_t* row = s->pixels + size_t(y) * s->pitch;
        int32_t x = 0;
        while (x < w) {
            while (keyed && x < w && row[x] == key)
                x++;
            // Key pixels at the end of a row must not add an empty run.
            if (x == w) break;
            const int32_t start = x;
            while (x < w && !(keyed && row[x] == key))
                x++;
            // Taken before the insert below, so at is the index of the run's first pixel.
            out->runs.push_back(ImageSpans::Run{uint16_t(start), uint16_t(x), uint32_t(out->pixels.size())});
            out->pixels.insert(out->pixels.end(), row + start, row + x);
        }
    }
    // The closing entry lets the last row read its end from rows[y + 1] like the others.
    out->rows.push_back(uint32_t(out->runs.size()));
    out->pixels.resize(out->pixels.size() + ImageSpans::kSpare, 0);
    out->width = w;
    out->height = h;
}

// n pixels, most runs being short: two overlapping moves of a fixed size
// where a call would cost more than the copy.
inline void CopyRun(uint16_t* d, const uint16_t* s, int32_t n) {
    // Needs n between k and 2k. For n = 5 and k = 4 the head covers pixels 0 to 3 and the tail 1
    // to 4; pixels 1 to 3 are written twice with the same values.
    auto two = [&](auto chunk) {
        constexpr int32_t k = int32_t(sizeof chunk / 2);
        __builtin_memcpy(&chunk, s, sizeof chunk);
        decltype(chunk) tail;
        __builtin_memcpy(&tail, s + n - k, sizeof tail);
        __builtin_memcpy(d, &chunk, sizeof chunk);
        __builtin_memcpy(d + n - k, &tail, sizeof tail);
    };
    using Eight = uint16_t __attribute__((vector_size(16)));
    // n must be at least 1, as the last branch copies a pixel without testing.
    if (n > 16)
        std::memcpy(d, s, size_t(n) * sizeof *d);
    else if (n >= 8)
        two(Eight{});
    else if (n >= 4)
        two(uint64_t{});
    else if (n >= 2)
        two(uint32_t{});
    else
        *d = *s;
}

} // namespace

// d must lie within the picture's rows, since py - top indexes rows unchecked. Just the two ends
// of a row's written stretch are asked for.
void PrefetchRows(const ImageSpans& spans, int32_t left, int32_t top, const EngRect& d, const Surface* t) {
    const uint32_t* rows = spans.rows.data();
    const ImageSpans::Run* runs = spans.runs.data();
    for (int32_t py = d.top; py < d.bottom; py++) {
        const uint32_t first = rows[py - top], last = rows[py - top + 1];
        if (first == last) continue;
        const uint16_t* drow = t->pixels + size_t(py) * size_t(t->pitch);
        __builtin_prefetch(drow + std::max(left + runs[first].start, d.left), 1);
        __builtin_prefetch(drow + std::min(left + runs[last - 1].end, d.right) - 1, 1);
    }
}

namespace {
// The picture's rectangle on the target, cut to the clip; false when empty.
bool Placed(const Image* image, int32_t x, int32_t y, const EngRect& clip, EngRect* out) {
    *out = EngRect{x - image->hotX, y - image->hotY, x - image->hotX + image->width,
                   y - image->hotY + image->height};
    // A picture wholly outside the clip comes back with its edges crossed, which the test below
    // reports as empty.
    ClipRect(nullptr, &clip, out);
    return out->right > out->left && out->bottom > out->top;
}

} // namespace

// Without a colour key each row becomes one run of the full width.
void FindDrawnSpans(const Image* image, ImageSpans* out) {
    const Surface* s = image ? image->surface : nullptr;
    Find(image, s && s->hasColourKey, s ? s->colourKey : 0, out);
}

void FindBlendedSpans(const Image* image, ImageSpans* out) {
    Find(image, true, image ? image->keyColour.pixel16 : 0, out);
}

// Compares sizes, not pixels, so spans gone stale at the same size still pass. The rows test
// guarantees that rows[sy + 1] exists for the last row.
bool SpansFit(const Image* image, const ImageSpans& spans) {
    return image && image->surface && spans.width > 0 && spans.width == image->width &&
           spans.height == image->height && image->width <= image->surface->width &&
           image->height <= image->surface->height && spans.rows.size() == size_t(spans.height) + 1;
}

bool DrawImageSpans(const Image* image, const ImageSpans& spans, int32_t x, int32_t y, const EngRect* clip,
                    Surface* target) {
    if (!gGraphicsActive || !image || !image->surface) return false;
    Surface* t = target ? target : gBackBuffer;
    const Surface* src = image->surface;
    if (!t || !t->pixels || t->lost || !SpansFit(image, spans) || !src->pixels || src->lost || src == t)
        return DrawImage(image, x, y, clip, 4000, target);
    EngRect c, d;
    if (!DrawClip(clip, t, &c) || !Placed(image, x, y, c, &d)) return false;
    const int32_t left0 = x - image->hotX, top0 = y - image->hotY;
    // Held apart from the vectors, which the copies could otherwise be taken to change.
    const uint32_t* rows = spans.rows.data();
    const ImageSpans::Run* runs = spans.runs.data();
    const uint16_t* pixels = spans.pixels.data();
    uint16_t* const tp = t->pixels;
    const size_t pitch = size_t(t->pitch);
    PrefetchRows(spans, left0, top0, d, t);
    for (int32_t py = d.top; py < d.bottom; py++) {
        const int32_t sy = py - top0;
        uint16_t* drow = tp + size_t(py) * pitch;
        for (uint32_t r = rows[sy], last = rows[sy + 1]; r < last; r++) {
            const ImageSpans::Run& run = runs[r];
            // With left0 = -3, a run {2, 6, at 10} and d.left = 0, a is 0 and b is 3; the source
            // index is 10 + (0 + 3 - 2) = 11, so the run's first pixel is skipped. Runs outside d
            // give a >= b.
            const int32_t a = std::max(left0 + run.start, d.left), b = std::min(left0 + run.end, d.right);
            if (a < b) CopyRun(drow + a, pixels + run.at + (a - left0 - run.start), b - a);
        }
    }
    return true;
}
