#include "engine/image_effects.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/draw_primitives.h"
#include "engine/engine_maths.h"
#include "engine/image_draw.h"
#include "engine/image_load.h"
#include "engine/image_spans.h"
#include "engine/present.h"

namespace {

Image gScaleScratch;
Image gBackScratch;

constexpr uint32_t kMasks[3] = {0xF800, 0x07E0, 0x001F};

struct Placed {
    const Image* image; // at the drawn size
    EngRect dest;
};

// Steps shared by the shaded and blended draws: rotation, destination and the
// picture at the drawn size.
bool Place(const Image* image, int32_t x, int32_t y, int32_t angle, int32_t scale, Placed* out) {
    if (!gGraphicsActive || !image || !image->surface) return false;
    if (angle > 0) {
        image = RotateImage(image, angle);
        if (!image) return false;
    }
    int32_t w = Scale(image->width, scale), h = Scale(image->height, scale);
    if (w <= 0 || h <= 0) return false;
    out->dest.left = x - Scale(image->hotX, scale);
    out->dest.top = y - Scale(image->hotY, scale);
    out->dest.right = out->dest.left + w;
    out->dest.bottom = out->dest.top + h;
    out->image = image;
    if (scale != 4000) {
        if (!ScaledCopy(image, scale, &gScaleScratch)) return false;
        out->image = &gScaleScratch;
    }
    return true;
}

// The background under the destination, from source, in the background scratch.
bool GrabBackground(Surface* source, const EngRect& dest) {
    int32_t w = dest.right - dest.left, h = dest.bottom - dest.top;
    if (!source || !PrepareScratchImage(&gBackScratch, w, h)) return false;
    EngRect whole{0, 0, w, h};
    CopySurface(source, gBackScratch.surface, &dest, &whole);
    return true;
}

uint16_t KeyOf(const Image* img) {
    return img->keyColour.pixel16;
}

// Sixteen lanes of pixels, for the row passes below.
using Lanes = uint16_t __attribute__((vector_size(32)));

// The rings of one source row: ring[X] marks an opaque pixel in columns
// X - 2 to X (X below n). opaque holds the row's marks two columns in, and
// zero past cols.
[[gnu::target_clones("avx2", "default")]] void RingRow(const uint16_t* row, int32_t cols, uint16_t key,
                                                       uint16_t* opaque, uint16_t* ring, int32_t n) {
    Lanes vKey;
    for (int32_t i = 0; i < 16; i++)
        vKey[i] = key;
    int32_t x = 0;
    // Each pass's last block ends at its end, going again over entries already done with the
    // same values: the blocks read nothing they write.
    for (; cols >= 16 && x < cols; x += 16) {
        const int32_t at = x + 16 <= cols ? x : cols - 16;
        Lanes p;
        __builtin_memcpy(&p, row + at, sizeof p);
        const Lanes o = Lanes(p != vKey);
        __builtin_memcpy(opaque + at + 2, &o, sizeof o);
    }
    for (; x < cols; x++)
        opaque[x + 2] = row[x] != key ? 0xFFFF : 0;
    x = 0;
    for (; n >= 16 && x < n; x += 16) {
        const int32_t at = x + 16 <= n ? x : n - 16;
        Lanes a, b, c;
        __builtin_memcpy(&a, opaque + at, sizeof a);
        __builtin_memcpy(&b, opaque + at + 1, sizeof b);
        __builtin_memcpy(&c, opaque + at + 2, sizeof c);
        const Lanes r = a | b | c;
        __builtin_memcpy(ring + at, &r, sizeof r);
    }
    for (; x < n; x++)
        ring[x] = opaque[x] | opaque[x + 1] | opaque[x + 2];
}

// One row of an outline: each pixel from the source row above it (shifted
// one right, key where there is none; n + 1 pixels) and from the rings of
// the three rows above and at it.
[[gnu::target_clones("avx2", "default")]] void OutlineRow(uint16_t* out, int32_t n, const uint16_t* above,
                                                          const uint16_t* r0, const uint16_t* r1,
                                                          const uint16_t* r2, const uint16_t* ring,
                                                          uint16_t key, uint16_t outline, uint16_t fill) {
    Lanes vKey, vOutline, vFill;
    for (int32_t i = 0; i < 16; i++) {
        vKey[i] = key;
        vOutline[i] = outline;
        vFill[i] = fill;
    }
    int32_t x = 0;
    // The last block ends at n, going again over pixels already done: out is no input, so
    // they come out the same.
    for (; n >= 16 && x < n; x += 16) {
        const int32_t o = x + 16 <= n ? x : n - 16;
        Lanes p, next, a, b, c, at;
        __builtin_memcpy(&p, above + o, sizeof p);
        __builtin_memcpy(&next, above + o + 1, sizeof next);
        __builtin_memcpy(&a, r0 + o, sizeof a);
        __builtin_memcpy(&b, r1 + o, sizeof b);
        __builtin_memcpy(&c, r2 + o, sizeof c);
        __builtin_memcpy(&at, ring + o, sizeof at);
        const Lanes ringed = Lanes((a | b | c) != Lanes{});
        const Lanes later = Lanes(p == vFill) & (Lanes(next != vKey) | Lanes(at != Lanes{}));
        const Lanes kept = (ringed & vOutline) | (~ringed & vFill);
        const Lanes landed = (later & vOutline) | (~later & p);
        const Lanes opaque = Lanes(p != vKey);
        const Lanes mixed = (opaque & landed) | (~opaque & kept);
        __builtin_memcpy(out + o, &mixed, sizeof mixed);
    }
    for (; x < n; x++) {
        const uint16_t p = above[x];
        const bool ringed = (r0[x] | r1[x] | r2[x]) != 0;
        // A pixel equal to fill is ringed by an opaque pixel after it.
        const bool later = p == fill && (above[x + 1] != key || ring[x] != 0);
        out[x] = p != key ? (later ? outline : p) : (ringed ? outline : fill);
    }
}

// The outline of the opaque shape of source over all of dst (two larger),
// the rest fill: as if dst held fill and each opaque pixel at (x, y), in
// rows from the top, rang the fill of the three by three block from (x, y)
// with the outline and then landed at (x + 1, y + 1).
void Outline(const Image* source, Surface* dst, uint16_t outline, uint16_t fill) {
    const Surface* src = source->surface;
    const int32_t w = std::max(0, std::min(source->width, src->width));
    const int32_t h = std::max(0, std::min(source->height, src->height));
    const uint16_t key = KeyOf(source);
    const int32_t dw = std::min(dst->width, w + 2), dh = std::min(dst->height, h + 2);
    const bool shape = w > 0 && h > 0 && dw > 0 && dh > 0;
    for (int32_t y = 0; y < dst->height; y++) {
        uint16_t* row = dst->pixels + size_t(y) * dst->pitch;
        std::fill(shape && y < dh ? row + dw : row, row + dst->width, fill);
    }
    if (!shape) return;
    const int32_t cols = std::min(w, dw); // source columns that reach the target
    const size_t n = size_t(dw) + 2;
    // Three rows of rings (by row % 3), the current row's marks and the row above.
    std::vector<uint16_t> buf(n * 5, 0);
    uint16_t* rings = buf.data();
    uint16_t* opaque = rings + 3 * n;
    uint16_t* above = opaque + n;
    std::fill_n(above, n, key);
    for (int32_t y = 0; y < dh; y++) {
        uint16_t* ring = rings + size_t(y % 3) * n;
        if (y < h)
            RingRow(src->pixels + size_t(y) * src->pitch, cols, key, opaque, ring, dw);
        else
            std::fill_n(ring, dw, uint16_t(0));
        if (y == h + 1)
            std::fill_n(above, n, key);
        else if (y >= 1)
            std::copy_n(src->pixels + size_t(y - 1) * src->pitch, cols, above + 1);
        OutlineRow(dst->pixels + size_t(y) * dst->pitch, dw, above, rings, rings + n, rings + 2 * n, ring,
                   key, outline, fill);
    }
}

// One opacity over n pixels of a row, blended straight into the target: the
// same pixels as blending a copy of the background and drawing it back keyed
// (so a result equal to that copy's key leaves the pixel as it was).
struct Mix {
    uint32_t a, b;       // weights of the picture and the background, in 1/256
    uint16_t key;        // the picture's key: left alone
    uint16_t scratchKey; // a result of this value leaves the pixel as it was
};
Mix MixOf(const Image* image, int32_t opacity) {
    Mix m;
    m.a = uint32_t(std::clamp(opacity, 0, 128) * 2);
    m.b = 256 - m.a;
    m.key = KeyOf(image);
    uint32_t scratchKey = 0;
    ColourKeyValue(&gKeyColourRecord, &scratchKey);
    m.scratchKey = uint16_t(scratchKey);
    return m;
}

void BlendRun(const uint16_t* srow, uint16_t* drow, int32_t n, const Mix& m) {
    const uint32_t a = m.a, b = m.b;
    const uint16_t key = m.key;
    const uint32_t scratchKey = m.scratchKey;
    int32_t x = 0;
#ifdef __SSE2__
    // Eight pixels at a time on the channel values: (q x b + p x a) / 256
    // of each field fits sixteen bits and equals the masked form below.
    const __m128i va = _mm_set1_epi16(int16_t(a)), vb = _mm_set1_epi16(int16_t(b));
    const __m128i k = _mm_set1_epi16(int16_t(key)), sk = _mm_set1_epi16(int16_t(uint16_t(scratchKey)));
    const __m128i m5 = _mm_set1_epi16(0x1F), m6 = _mm_set1_epi16(0x3F);
    for (; x + 8 <= n; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(srow + x));
        const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(drow + x));
        auto mix = [&](__m128i qc, __m128i pc) {
            return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(qc, vb), _mm_mullo_epi16(pc, va)), 8);
        };
        const __m128i r = mix(_mm_srli_epi16(q, 11), _mm_srli_epi16(p, 11));
        const __m128i g =
            mix(_mm_and_si128(_mm_srli_epi16(q, 5), m6), _mm_and_si128(_mm_srli_epi16(p, 5), m6));
        const __m128i bl = mix(_mm_and_si128(q, m5), _mm_and_si128(p, m5));
        const __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, 11), _mm_slli_epi16(g, 5)), bl);
        const __m128i keep = _mm_or_si128(_mm_cmpeq_epi16(p, k), _mm_cmpeq_epi16(out, sk));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(drow + x),
                         _mm_or_si128(_mm_and_si128(keep, q), _mm_andnot_si128(keep, out)));
    }
#endif
    for (; x < n; x++) {
        const uint32_t p = srow[x];
        if (p == key) continue;
        const uint32_t q = drow[x];
        const uint32_t out = (((q & 0xF800) * b + (p & 0xF800) * a) >> 8 & 0xF800) |
                             (((q & 0x07E0) * b + (p & 0x07E0) * a) >> 8 & 0x07E0) |
                             (((q & 0x001F) * b + (p & 0x001F) * a) >> 8 & 0x001F);
        if (out != uint16_t(scratchKey)) drow[x] = uint16_t(out);
    }
}

// Sixteen pixels of a span blend, whose picture pixels are never the key;
// the lanes in leave keep what the target holds. The same sums as BlendRun's.
struct SpanMix {
    Lanes a, b, scratchKey;
};
// The mask by reference: a vector passed by value would need the AVX calling convention.
[[gnu::always_inline]] inline void Blend16(const uint16_t* s, uint16_t* d, const Lanes& leave,
                                           const SpanMix& m) {
    Lanes p, q;
    __builtin_memcpy(&p, s, sizeof p);
    __builtin_memcpy(&q, d, sizeof q);
    const Lanes r = ((q >> 11) * m.b + (p >> 11) * m.a) >> 8;
    const Lanes g = ((q >> 5 & 0x3F) * m.b + (p >> 5 & 0x3F) * m.a) >> 8;
    const Lanes bl = ((q & 0x1F) * m.b + (p & 0x1F) * m.a) >> 8;
    const Lanes out = r << 11 | g << 5 | bl;
    const Lanes keep = leave | Lanes(out == m.scratchKey);
    const Lanes mixed = (keep & q) | (~keep & out);
    __builtin_memcpy(d, &mixed, sizeof mixed);
}

// The runs of spans over the rectangle d of t, the picture's corner at
// (left, top). A short end is one masked step where sixteen pixels may be
// read from both (the spans keep that many spare); the target's last ones
// go pixel by pixel.
[[gnu::target_clones("avx2", "default")]] void BlendSpanRows(const ImageSpans& spans, int32_t left,
                                                             int32_t top, const EngRect& d, Surface* t,
                                                             const Mix& m) {
    SpanMix sm;
    for (int32_t i = 0; i < 16; i++) {
        sm.a[i] = uint16_t(m.a);
        sm.b[i] = uint16_t(m.b);
        sm.scratchKey[i] = m.scratchKey;
    }
    Lanes lane;
    for (int32_t i = 0; i < 16; i++)
        lane[i] = uint16_t(i);
    const uint16_t* end = t->pixels + size_t(t->pitch) * size_t(t->height);
    PrefetchRows(spans, left, top, d, t);
    for (int32_t py = d.top; py < d.bottom; py++) {
        const int32_t sy = py - top;
        uint16_t* drow = t->pixels + size_t(py) * t->pitch;
        for (uint32_t r = spans.rows[size_t(sy)]; r < spans.rows[size_t(sy) + 1]; r++) {
            const ImageSpans::Run& run = spans.runs[r];
            const int32_t origin = left + run.start;
            const int32_t a = std::max(origin, d.left), b = std::min(left + run.end, d.right);
            if (a >= b) continue;
            const uint16_t* s = spans.pixels.data() + run.at + (a - origin);
            uint16_t* out = drow + a;
            const int32_t n = b - a;
            int32_t x = 0;
            for (; x + 16 <= n; x += 16)
                Blend16(s + x, out + x, Lanes{}, sm);
            if (x == n) continue;
            if (end - (out + x) >= 16) {
                const Lanes leave = Lanes(lane >= uint16_t(n - x));
                Blend16(s + x, out + x, leave, sm);
                continue;
            }
            BlendRun(s + x, out + x, n - x, m);
        }
    }
}

// The placed picture's rectangle on t within the clip and its surface; false when empty.
bool BlendArea(const Placed& pl, const EngRect* clip, const Surface* t, EngRect* d) {
    EngRect c;
    if (!DrawClip(clip, t, &c)) return false;
    *d = pl.dest;
    ClipRect(nullptr, &c, d);
    const Surface* src = pl.image->surface;
    d->right = std::min(d->right, pl.dest.left + src->width);
    d->bottom = std::min(d->bottom, pl.dest.top + src->height);
    return d->right > d->left && d->bottom > d->top;
}

bool BlendInPlace(const Placed& pl, int32_t opacity, const EngRect* clip, bool update, Surface* t) {
    EngRect d;
    if (!BlendArea(pl, clip, t, &d)) return false;
    const Mix m = MixOf(pl.image, opacity);
    const Surface* src = pl.image->surface;
    for (int32_t y = d.top; y < d.bottom; y++) {
        const uint16_t* srow = src->pixels + size_t(y - pl.dest.top) * src->pitch;
        BlendRun(srow + (d.left - pl.dest.left), t->pixels + size_t(y) * t->pitch + d.left, d.right - d.left,
                 m);
    }
    if (update) UpdateScreen();
    return true;
}

} // namespace

uint16_t ShadePixel(uint16_t p, int32_t factor) {
    uint32_t c[3];
    for (int32_t i = 0; i < 3; i++)
        c[i] = p & kMasks[i];
    if (factor < 128) {
        int32_t f = std::max(factor, 0);
        for (int32_t i = 0; i < 3; i++)
            c[i] = (c[i] * uint32_t(f) / 128) & kMasks[i];
    } else {
        uint32_t m = 0;
        for (int32_t i = 0; i < 3; i++)
            m = std::max(m, c[i] * 128 / kMasks[i]);
        if (m <= 16)
            for (int32_t i = 0; i < 3; i++)
                c[i] = std::max(c[i], kMasks[i] / 8);
        uint32_t f = uint32_t(std::min<int32_t>(factor, 256 - int32_t(m)));
        // Cut to the field: a lifted value must not carry into its neighbour.
        for (int32_t i = 0; i < 3; i++)
            c[i] = std::min(c[i] * f / 128, kMasks[i]) & kMasks[i];
    }
    return uint16_t(c[0] | c[1] | c[2]);
}

bool DrawImageShade(const Image* image, int32_t x, int32_t y, int32_t factor, const EngRect* clip,
                    int32_t angle, int32_t scale, bool update, Surface* target) {
    Placed pl;
    if (!Place(image, x, y, angle, scale, &pl)) return false;
    if (!GrabBackground(gBackBuffer, pl.dest)) return false;
    if (gBitsPerPixel == 16) {
        const Surface* src = pl.image->surface;
        Surface* bg = gBackScratch.surface;
        int32_t w = std::min(bg->width, src->width), h = std::min(bg->height, src->height);
        uint16_t key = KeyOf(pl.image);
        for (int32_t yy = 0; yy < h; yy++)
            for (int32_t xx = 0; xx < w; xx++) {
                if (src->pixels[size_t(yy) * src->pitch + xx] == key) continue;
                uint16_t& q = bg->pixels[size_t(yy) * bg->pitch + xx];
                q = ShadePixel(q, factor);
            }
    }
    return DrawImageEx(&gBackScratch, pl.dest.left, pl.dest.top, clip, 0, 4000, update, target);
}

namespace {

// The outlined copy of source made in img, with the source's hot spot moved by the border.
bool OutlineInto(const Image* source, Image& img, uint32_t rgb) {
    EngRect r{0, 0, source->width + 2, source->height + 2};
    // Outline writes every pixel of the copy.
    if (!CreateImageSurfaceToFill(&img, &r, source->keyColour.rgb, true)) return false;
    // The source's own key pixel value, whatever colour it was chosen by.
    uint16_t fill = KeyOf(source);
    img.surface->colourKey = fill;
    img.keyColour = source->keyColour;
    Outline(source, img.surface, uint16_t(ColourToPixel(rgb)), fill);
    img.width = img.surface->width;
    img.height = img.surface->height;
    img.hotX = source->hotX + 1;
    img.hotY = source->hotY + 1;
    return true;
}

// The slot of an outline whose source waits for the activation or is made
// while art waits: its size now, its pixels after the source's.
void HoldOutline(int32_t slot, int32_t sourceSlot, int32_t id, uint32_t rgb) {
    const Image& source = gImage[sourceSlot];
    EngRect r{0, 0, source.width + 2, source.height + 2};
    if (gBackBuffer) {
        EngRect bounds{0, 0, gBackBuffer->width, gBackBuffer->height};
        ClipRect(nullptr, &bounds, &r);
    }
    const uint32_t ticket = NextArtTicket();
    Image img;
    img.id = gImage[slot].id;
    img.width = r.right - r.left;
    img.height = r.bottom - r.top;
    img.hotX = source.hotX + 1;
    img.hotY = source.hotY + 1;
    img.keyColour = source.keyColour;
    img.artTicket = ticket;
    ReleaseSurface(gImage[slot].surface);
    gImage[slot] = img;
    SetImageId(slot, id);
    const int32_t sourceId = source.id;
    QueueArtJob([slot, sourceSlot, sourceId, ticket, rgb] {
        Image& held = gImage[slot];
        if (held.artTicket != ticket) return;
        held.artTicket = 0;
        const Image& from = gImage[sourceSlot];
        Image made;
        if (from.id != sourceId || !from.surface || !OutlineInto(&from, made, rgb)) {
            FreeImageSlot(slot, true);
            return;
        }
        made.id = held.id;
        made.hotX = held.hotX;
        made.hotY = held.hotY;
        held = made;
    });
}

} // namespace

int32_t MakeOutlinedImage(const Image* source, int32_t id, uint32_t rgb) {
    if (!source) return -1;
    const bool inTable = gImage && source >= gImage && source < gImage + gImageCapacity;
    const bool waits = source->artTicket != 0 || (ArtWaits() && inTable);
    if (!source->surface && !(waits && inTable)) return -1;
    int32_t slot = AllocImageSlot();
    if (slot < 0) return -1;
    if (gBitsPerPixel != 16 && gBitsPerPixel != 32) {
        Image img;
        EngRect r{0, 0, source->width + 2, source->height + 2};
        if (!CreateImageSurfaceToFill(&img, &r, source->keyColour.rgb, true)) return -1;
        ReleaseSurface(img.surface);
        return slot;
    }
    if (waits && inTable) {
        HoldOutline(slot, int32_t(source - gImage), id, rgb);
        return slot;
    }
    Image img;
    if (!OutlineInto(source, img, rgb)) return -1;
    img.id = gImage[slot].id;
    gImage[slot] = img;
    SetImageId(slot, id);
    return slot;
}

bool DrawImageOutlined(const Image* image, uint32_t rgb, int32_t x, int32_t y, const EngRect* clip,
                       int32_t angle, int32_t scale, bool update, Surface* target) {
    if (!gGraphicsActive || !image || !image->surface) return false;
    Image tmp;
    if (!CreateBlankImage(&tmp, image->width + 2, image->height + 2)) return false;
    uint16_t fill = tmp.keyColour.pixel16;
    Outline(image, tmp.surface, uint16_t(ColourToPixel(rgb)), fill);
    tmp.hotX = image->hotX + 1;
    tmp.hotY = image->hotY + 1;
    tmp.id = image->id;
    bool ok = DrawImageEx(&tmp, x, y, clip, angle, scale, update, target);
    ReleaseSurface(tmp.surface);
    return ok;
}

bool DrawImageBlended(const Image* image, int32_t x, int32_t y, int32_t opacity, const EngRect* clip,
                      int32_t angle, int32_t scale, bool update, Surface* target, const AlphaTable* alpha) {
    if (!alpha && image) alpha = image->alphaTable;
    Placed pl;
    if (!Place(image, x, y, angle, scale, &pl)) return false;
    Surface* t = target ? target : gBackBuffer;
    if (!t || !t->pixels) return false;
    if (!(alpha && alpha->weights) && !t->lost) return BlendInPlace(pl, opacity, clip, update, t);
    if (!GrabBackground(t, pl.dest)) return false;
    const Surface* src = pl.image->surface;
    Surface* bg = gBackScratch.surface;
    int32_t w = std::min(bg->width, src->width), h = std::min(bg->height, src->height);
    bool perPixel = alpha && alpha->weights && angle <= 0 && alpha->width >= w && alpha->height >= h;
    uint32_t weight = uint32_t(std::clamp(opacity, 0, 128) * 2);
    uint16_t key = KeyOf(pl.image);
    for (int32_t yy = 0; yy < h; yy++)
        for (int32_t xx = 0; xx < w; xx++) {
            uint16_t p = src->pixels[size_t(yy) * src->pitch + xx];
            if (p == key) continue;
            uint32_t a = perPixel ? alpha->weights[size_t(yy) * alpha->width + xx] : weight;
            uint16_t& q = bg->pixels[size_t(yy) * bg->pitch + xx];
            uint32_t out = 0;
            for (uint32_t mask : kMasks)
                out |= (((q & mask) * (256 - a) + (p & mask) * a) / 256) & mask;
            q = uint16_t(out);
        }
    return DrawImageEx(&gBackScratch, pl.dest.left, pl.dest.top, clip, 0, 4000, update, target);
}

bool ScaledCopy(const Image* image, int32_t scale, Image* out) {
    if (!image || !image->surface) return false;
    const int32_t w = Scale(image->width, scale), h = Scale(image->height, scale);
    if (w <= 0 || h <= 0 || !PrepareScratchImage(out, w, h)) return false;
    FillRectColour(nullptr, RGB_MAGENTA, false, out->surface, nullptr);
    return DrawImageEx(image, Scale(image->hotX, scale), Scale(image->hotY, scale), nullptr, 0, scale, false,
                       out->surface);
}

bool BlendImageSpans(const Image* image, const ImageSpans& spans, int32_t x, int32_t y, int32_t opacity,
                     const EngRect* clip, Surface* target) {
    const AlphaTable* alpha = image ? image->alphaTable : nullptr;
    Surface* t = target ? target : gBackBuffer;
    if (!gGraphicsActive || !SpansFit(image, spans) || (alpha && alpha->weights) || !t || !t->pixels ||
        t->lost)
        return DrawImageBlended(image, x, y, opacity, clip, 0, 4000, false, target, nullptr);
    Placed pl{image, EngRect{x - image->hotX, y - image->hotY, x - image->hotX + image->width,
                             y - image->hotY + image->height}};
    EngRect d;
    if (!BlendArea(pl, clip, t, &d)) return false;
    BlendSpanRows(spans, pl.dest.left, pl.dest.top, d, t, MixOf(image, opacity));
    return true;
}

void ReleaseEffectScratch() {
    ReleaseSurface(gScaleScratch.surface);
    gScaleScratch = Image{};
    ReleaseSurface(gBackScratch.surface);
    gBackScratch = Image{};
}
