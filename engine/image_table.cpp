/*
 * Keeps the table of image slots, turns colours into pixel values and copies pixels between
 * surfaces. CreateImageTable comes first; a slot from AllocImageSlot is taken only once SetImageId
 * gives it an id, and FindImage then reaches it through an index that is rebuilt when marked
 * invalid. Colours go through a small cache that also sets the shared current colour, which making
 * an image surface changes too. Surface copies are clipped by their callers and end in BlitRects,
 * which checks the rectangles again before touching memory.
 */
#include "engine/image_table.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/heap.h"
#include "engine/present.h"
#include "engine/timer_thread.h"

Image* gImage = nullptr;
int32_t gImageCapacity = 0;
// One past the highest slot in use; FindImage reports nothing at or above it.
int32_t gImageCount = 0;
ColourRecord gCurrentColour;
ColourRecord gKeyColourRecord;
Image gColourProbe;
// A lock is no more than this description of a surface; a null surface in it means that none is
// held.
SurfaceLock gLockRecord;

namespace {

constexpr int32_t kCacheSize = 5;
ColourRecord gColourCache[kCacheSize];
bool gCacheUsed[kCacheSize];
// The entry last hit or filled. When the cache is full, the one after it is replaced.
int32_t gCacheLast = -1;
bool gCurrentValid = false;

// The lowest slot holding each id and how many slots hold it, kept by
// SetImageId: start-up looks up thousands of ids in a table of thousands.
struct IdSlots {
    int32_t first;
    int32_t count;
};
std::unordered_map<int32_t, IdSlots> gIdSlots;
// When false, ids are changed in the records alone and the next FindImage rebuilds the index.
bool gIdIndexValid = false;

// Slots are walked upwards and try_emplace keeps an existing entry, so first stays the lowest
// slot. Id 70 in slots 4 and 9 gives {4, 2}.
void RebuildIdIndex() {
    gIdSlots.clear();
    if (gImage)
        for (int32_t i = 0; i < gImageCapacity; i++)
            if (gImage[i].id != 0) {
                auto [it, fresh] = gIdSlots.try_emplace(gImage[i].id, IdSlots{i, 0});
                it->second.count++;
            }
    gIdIndexValid = true;
}

bool Active() {
    return gGraphicsActive != 0;
}

// Gives back free and retired slots from the top, stopping at a count of 1. With a count of 6,
// slot 5 retired, slot 4 free and slot 3 in use, the count drops to 4.
void TrimImageCount() {
    while (gImageCount - 1 >= 1) {
        Image& top = gImage[gImageCount - 1];
        if (top.id != 0 && top.id != IMAGE_RETIRED) break;
        // A retired mark is cleared through SetImageId so that the index loses it too.
        SetImageId(gImageCount - 1, 0);
        gImageCount--;
    }
}

// The pixel value of a 0x00BBGGRR colour in every format this engine knows.
void ConvertColour(uint32_t rgb, ColourRecord* out) {
    // Red is the low byte: 0x00FF8000 has r = 0, g = 0x80 and b = 0xFF, and gives the pixel32
    // value 0x000080FF.
    uint32_t r = rgb & 0xFF, g = (rgb >> 8) & 0xFF, b = (rgb >> 16) & 0xFF;
    out->rgb = rgb;
    out->pixel32 = (r << 16) | (g << 8) | b;
    out->pixel16 = RgbTo565(out->pixel32);
    out->pixel24[0] = uint8_t(b);
    out->pixel24[1] = uint8_t(g);
    out->pixel24[2] = uint8_t(r);
    // Three bits of red, three of green, two of blue: 255, 128, 64 gives 224 + 16 + 1 = 241.
    out->pixel8 = uint8_t(((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6));
}

bool SurfaceUsable(const Surface* s) {
    return s && s->pixels && s->width > 0 && s->height > 0;
}

} // namespace

// A second call keeps the existing table and reports success.
bool CreateImageTable() {
    if (gImageCapacity != 0) return true;
    void* p = HeapCalloc(IMAGE_TABLE_SIZE, sizeof(Image));
    if (!p) return false;
    gImage = static_cast<Image*>(p);
    // The zeroed memory holds no objects yet; constructing each Image applies its default member
    // values.
    for (int32_t i = 0; i < IMAGE_TABLE_SIZE; i++)
        new (&gImage[i]) Image();
    gImageCapacity = IMAGE_TABLE_SIZE;
    gImageCount = 0;
    ForgetImageIds();
    return true;
}

// Slot 0 is left out, as FreeImageSlot refuses it. A slot waiting for its art has a ticket but no
// surface, so both are tested; clearing the ticket makes the queued job pass the slot by.
void FreeAllImageSlots() {
    if (!gImage) return;
    for (int32_t i = 1; i < gImageCapacity; i++)
        if (gImage[i].surface || gImage[i].artTicket) FreeImageSlot(i, true);
}

// Changes a slot's id and keeps the index in step. If slots 4 and 9 hold id 70 and slot 4 is set
// to 0, the count falls to 1 and first moves on to 9.
void SetImageId(int32_t slot, int32_t id) {
    if (!gImage || slot < 0 || slot >= gImageCapacity) return;
    Image& img = gImage[slot];
    const int32_t old = img.id;
    if (old == id) return;
    img.id = id;
    if (!gIdIndexValid) return;
    if (old != 0) {
        auto it = gIdSlots.find(old);
        // The index does not know the old id, so it no longer matches the records; the next
        // FindImage rebuilds it.
        if (it == gIdSlots.end()) {
            gIdIndexValid = false;
        } else if (--it->second.count == 0) {
            gIdSlots.erase(it);
        } else if (it->second.first == slot) {
            // This slot was the lowest holder, so another can only be above it. If the scan
            // reaches the capacity, FindImage notices the bad slot and rebuilds.
            int32_t next = slot + 1;
            while (next < gImageCapacity && gImage[next].id != old)
                next++;
            it->second.first = next;
        }
    }
    if (id != 0) {
        auto [it, fresh] = gIdSlots.try_emplace(id, IdSlots{slot, 0});
        it->second.count++;
        if (slot < it->second.first) it->second.first = slot;
    }
}

// To be called after ids are written straight into the records, as CreateImageTable does by
// constructing them.
void ForgetImageIds() {
    gIdIndexValid = false;
}

// Returns the lowest slot with the id, or -1. Id 0 marks a free slot and cannot be looked up.
int32_t FindImage(int32_t id) {
    if (id == 0 || !gImage) return -1;
    if (!gIdIndexValid) RebuildIdIndex();
    auto it = gIdSlots.find(id);
    if (it != gIdSlots.end() && (it->second.first >= gImageCapacity || gImage[it->second.first].id != id)) {
        // A slot written past SetImageId: look again from the records.
        RebuildIdIndex();
        it = gIdSlots.find(id);
    }
    if (it == gIdSlots.end()) return -1;
    return it->second.first < gImageCount ? it->second.first : -1;
}

// The slot comes back without an id. If the caller gives up before SetImageId, the slot still
// counts as free and a later call can hand it out again.
int32_t AllocImageSlot() {
    if (!gImage) return -1;
    TrimImageCount();
    if (gImageCount < gImageCapacity) {
        // An empty table starts at slot 1, leaving slot 0 unused.
        int32_t slot = gImageCount == 0 ? 1 : gImageCount;
        gImageCount = slot + 1;
        return slot;
    }
    if (gImageCapacity < 2) return -1;
    int32_t retired = -1;
    // The count has reached the capacity, so look for a gap: the lowest free slot wins, and a
    // retired one is taken only if no slot is free. Of several retired slots the highest is
    // returned.
    for (int32_t i = 1; i < gImageCapacity; i++) {
        if (gImage[i].id == 0) {
            if (i >= gImageCount) gImageCount = i + 1;
            return i;
        }
        if (gImage[i].id == IMAGE_RETIRED) retired = i;
    }
    if (retired >= gImageCount) gImageCount = retired + 1;
    return retired;
}

// With forget the slot is free at once; otherwise it is marked retired and reused only after the
// free ones. A retired slot at the top of the table is freed straight away by the trim at the end.
void FreeImageSlot(int32_t slot, bool forget) {
    if (slot < 1 || !gImage || slot >= gImageCapacity) return;
    Image& img = gImage[slot];
    SetImageId(slot, forget ? 0 : IMAGE_RETIRED);
    ReleaseSurface(img.surface);
    img.surface = nullptr;
    img.artTicket = 0;
    TrimImageCount();
}

void FreeImage(int32_t id, bool forget) {
    // An unknown id gives slot -1, which FreeImageSlot ignores.
    FreeImageSlot(FindImage(id), forget);
}

bool ValidateImageSlot(int32_t* slot, int32_t id) {
    if (!slot || id < 1 || !gImage) return false;
    // The id is looked up only when the caller's slot is out of range; a slot within range is
    // taken as it stands.
    if (*slot < 0 || *slot >= gImageCapacity) *slot = FindImage(id);
    if (*slot < 0) return false;
    Image& img = gImage[*slot];
    if (!img.surface) {
        FreeImageSlot(*slot, true); // slot 0 is never freed
        *slot = -1;
        return false;
    }
    return true;
}

namespace {
// Replaces the image's surface. The old one is released first, so a failure leaves the image with
// the new size and no surface. The hot spot is reset, so a caller that wants to keep it must save
// it, as MakeHeldCells does. When zeroed is false the caller must write the pixels itself.
bool MakeImageSurface(Image* image, const EngRect* rect, uint32_t keyRgb, bool clipToScreen, bool zeroed) {
    if (!image || !rect) return false;
    // Paused while the image is between surfaces; each path from here on must reach
    // ResumeTimerThread.
    PauseTimerThread();
    ReleaseSurface(image->surface);
    image->surface = nullptr;
    EngRect r = *rect;
    if (clipToScreen && gBackBuffer) {
        // With an 800 x 600 back buffer, a rectangle from 700 to 900 across gives an image 100
        // wide.
        EngRect bounds{0, 0, gBackBuffer->width, gBackBuffer->height};
        ClipRect(nullptr, &bounds, &r);
    }
    image->width = r.right - r.left;
    image->height = r.bottom - r.top;
    image->hotX = image->hotY = 0;
    Surface* s = zeroed ? CreateSurface(image->width, image->height) : CreateSurfaceToFill(image->width, image->height);
    bool ok = s != nullptr;
    if (ok) {
        // This also leaves keyRgb as the current draw colour.
        SetDrawColour(keyRgb);
        uint32_t key = 0;
        ColourKeyValue(&gCurrentColour, &key);
        s->colourKey = uint16_t(key);
        s->hasColourKey = 1;
        image->keyColour = gCurrentColour;
        image->surface = s;
    }
    ResumeTimerThread();
    return ok;
}

} // namespace

bool CreateImageSurface(Image* image, const EngRect* rect, uint32_t keyRgb, uint32_t, bool clipToScreen) {
    return MakeImageSurface(image, rect, keyRgb, clipToScreen, true);
}

bool CreateImageSurfaceToFill(Image* image, const EngRect* rect, uint32_t keyRgb, bool clipToScreen) {
    return MakeImageSurface(image, rect, keyRgb, clipToScreen, false);
}

bool CreateBlankImage(Image* image, int32_t width, int32_t height) {
    EngRect r{0, 0, width, height};
    return CreateImageSurface(image, &r, RGB_MAGENTA, 0, false);
}

// For callers that write the whole picture straight after, such as a decoder.
bool CreateBlankImageToFill(Image* image, int32_t width, int32_t height) {
    EngRect r{0, 0, width, height};
    return CreateImageSurfaceToFill(image, &r, RGB_MAGENTA, false);
}

// Converts directly, leaving the cache and the current colour alone.
uint32_t ColourToPixel(uint32_t rgb) {
    ColourRecord c;
    ConvertColour(rgb, &c);
    switch (gBitsPerPixel) {
    case 8:
        return c.pixel8;
    case 24:
    case 32:
        return c.pixel32;
    default:
        return c.pixel16;
    }
}

void ResetColourCache() {
    gCurrentColour = ColourRecord{};
    // Validity is kept in flags apart from the records, so no colour value has to stand for an
    // empty entry.
    gCurrentValid = false;
    for (int32_t i = 0; i < kCacheSize; i++)
        gCacheUsed[i] = false;
    gCacheLast = -1;
}

// Tries the current colour, then the cache, then converts. Whichever succeeds, rgb ends up as the
// current colour; out may be null when that is all the caller wants.
void MatchColour(uint32_t rgb, ColourRecord* out) {
    if (gCurrentValid && gCurrentColour.rgb == rgb) {
        if (out) *out = gCurrentColour;
        return;
    }
    for (int32_t i = 0; i < kCacheSize; i++) {
        if (gCacheUsed[i] && gColourCache[i].rgb == rgb) {
            gCurrentColour = gColourCache[i];
            gCurrentValid = true;
            gCacheLast = i;
            if (out) *out = gCurrentColour;
            return;
        }
    }
    ColourRecord c;
    ConvertColour(rgb, &c);
    gCurrentColour = c;
    gCurrentValid = true;
    int32_t slot = -1;
    for (int32_t i = 0; i < kCacheSize && slot < 0; i++)
        if (!gCacheUsed[i]) slot = i;
    // With all five entries used and gCacheLast at 4, (4 + 1) % 5 replaces entry 0; after a hit on
    // entry 2 it would be entry 3.
    if (slot < 0) slot = (gCacheLast + 1) % kCacheSize;
    gColourCache[slot] = c;
    gCacheUsed[slot] = true;
    gCacheLast = slot;
    if (out) *out = c;
}

void SetDrawColour(uint32_t rgb) {
    MatchColour(rgb, nullptr);
}

// The value a surface's colour key takes at the current depth; an unknown depth gives 0, and a
// null argument leaves key as it was.
void ColourKeyValue(const ColourRecord* colour, uint32_t* key) {
    if (!colour || !key) return;
    switch (gBitsPerPixel) {
    case 8:
        *key = colour->pixel8;
        break;
    case 16:
        *key = colour->pixel16;
        break;
    // The bytes are stored blue first, so red 0x12, green 0x34, blue 0x56 gives 0x123456.
    case 24:
        *key = uint32_t(colour->pixel24[0]) | uint32_t(colour->pixel24[1]) << 8 |
               uint32_t(colour->pixel24[2]) << 16;
        break;
    case 32:
        *key = colour->pixel32;
        break;
    default:
        *key = 0;
        break;
    }
}

void SplitColour(ColourRecord* colour) {
    if (!colour) return;
    if (gBitsPerPixel == 24) {
        colour->red = colour->pixel24[2];
        colour->green = colour->pixel24[1];
        colour->blue = colour->pixel24[0];
        return;
    }
    // At other depths the components keep their earlier values.
    if (gBitsPerPixel != 16 && gBitsPerPixel != 32) return;
    uint32_t rm = gPixelFormat.redMask, gm = gPixelFormat.greenMask, bm = gPixelFormat.blueMask;
    // The shifts count the zero bits below each mask, then the adjustments
    // that leave 5-6-5 components at a common 5-bit scale (shifts 13, 6, 0).
    int32_t rs = 0, gs = 0, bs = 0, steps = 0;
    // A zero mask skips its loop, and its component then comes out as 0. The step count is shared
    // by the three loops.
    while (rm && !((rm >> rs) & 1) && steps++ < 1000)
        rs++;
    while (gm && !((gm >> gs) & 1) && steps++ < 1000)
        gs++;
    while (bm && !((bm >> bs) & 1) && steps++ < 1000)
        bs++;
    if (gm > rm) gs++;
    if (gm > bm) gs++;
    if (rm > bm) rs++;
    if (rm > gm) rs++;
    if (bm > rm) bs += 2;
    uint32_t p = gBitsPerPixel == 16 ? colour->pixel16 : colour->pixel32;
    colour->red = (p & rm) >> rs;
    colour->green = (p & gm) >> gs;
    colour->blue = (p & bm) >> bs;
}

// Compares what the display depth can show: different rgb values that share a pixel value are the
// same colour. At an unknown depth even a record and itself are not.
bool SameColour(const ColourRecord* a, const ColourRecord* b) {
    if (!a || !b) return false;
    switch (gBitsPerPixel) {
    case 8:
        return a->pixel8 == b->pixel8;
    case 16:
        return a->pixel16 == b->pixel16;
    case 24:
        return a->pixel24[0] == b->pixel24[0] && a->pixel24[1] == b->pixel24[1] &&
               a->pixel24[2] == b->pixel24[2];
    case 32:
        return a->pixel32 == b->pixel32;
    default:
        return false;
    }
}

namespace {

// Copies no pixels: desc points into the surface and is valid only as long as that memory is. On
// failure desc is left unchanged.
bool DescribeForCall(Surface* surface, SurfaceLock* desc) {
    if (!Active() || !SurfaceUsable(surface)) return false;
    *desc = SurfaceLock{surface, surface->pixels, surface->width, surface->height, surface->pitch};
    return true;
}

} // namespace

bool LockSurface(Surface* surface) {
    // A null surface means the back buffer. If this fails, an earlier lock record stays in place.
    return DescribeForCall(surface ? surface : gBackBuffer, &gLockRecord);
}

void UnlockSurface() {
    gLockRecord = SurfaceLock{};
}

namespace {

bool Inside(const SurfaceLock& d, int32_t x, int32_t y) {
    // The unsigned casts let one comparison reject negatives too: -1 becomes 4294967295.
    return uint32_t(x) < uint32_t(d.width) && uint32_t(y) < uint32_t(d.height);
}

} // namespace

// With lockNow false and a lock held, the pixel is read from the locked surface and the surface
// argument is not looked at. Only pixel16 is filled in; a point outside gives a default record and
// false.
bool GetPixelColour(Surface* surface, int32_t x, int32_t y, ColourRecord* out, bool lockNow) {
    SurfaceLock d;
    if (lockNow || !gLockRecord.surface) {
        if (!DescribeForCall(surface, &d)) return false;
    } else {
        d = gLockRecord;
    }
    ColourRecord c;
    bool ok = Inside(d, x, y);
    if (ok) c.pixel16 = d.pixels[size_t(y) * d.pitch + x];
    if (out) *out = c;
    return ok;
}

bool SetPixelColour(Surface* surface, int32_t x, int32_t y, const ColourRecord* colour, bool lockNow,
                    const SurfaceLock* desc) {
    if (!colour) return false;
    SurfaceLock d;
    // The surface argument counts only with lockNow. Otherwise the caller's description is used,
    // then the held lock, and with neither nothing is written.
    if (lockNow) {
        if (!DescribeForCall(surface, &d)) return false;
    } else if (desc && desc->pixels) {
        d = *desc;
    } else if (gLockRecord.surface) {
        d = gLockRecord;
    } else {
        return false;
    }
    if (!Inside(d, x, y)) return false;
    d.pixels[size_t(y) * d.pitch + x] = colour->pixel16;
    return true;
}

// Needs no lock beforehand and does not disturb one that is held.
bool GetSurfacePixel(Surface* surface, int32_t x, int32_t y, ColourRecord* out) {
    return GetPixelColour(surface, x, y, out, true);
}

bool GetSurfaceRect(const Surface* surface, EngRect* out) {
    if (!surface || !out) return false;
    *out = EngRect{0, 0, surface->width, surface->height};
    return true;
}

bool PointInRect(int32_t x, int32_t y, const EngRect* r) {
    // Right and bottom are exclusive: a rectangle from 0 to 10 holds 9 but not 10.
    return r && x >= r->left && x < r->right && y >= r->top && y < r->bottom;
}

// Cuts r to bounds and moves the companion's edges by the same number of pixels, so a source and a
// destination stay matched. With r from -5 to 15, bounds from 0 and a companion from 0 to 20, r
// starts at 0 and the companion at 5. Rectangles that do not meet leave r empty or with its edges
// crossed, so callers must test for that.
void ClipRect(EngRect* companion, const EngRect* bounds, EngRect* r) {
    if (!bounds || !r) return;
    if (bounds->left > r->left) {
        int32_t d = bounds->left - r->left;
        r->left += d;
        if (companion) companion->left += d;
    }
    if (bounds->top > r->top) {
        int32_t d = bounds->top - r->top;
        r->top += d;
        if (companion) companion->top += d;
    }
    if (r->right > bounds->right) {
        int32_t d = r->right - bounds->right;
        r->right -= d;
        if (companion) companion->right -= d;
    }
    if (r->bottom > bounds->bottom) {
        int32_t d = r->bottom - bounds->bottom;
        r->bottom -= d;
        if (companion) companion->bottom -= d;
    }
}

void UnionRect(EngRect* acc, const EngRect* r) {
    if (!acc || !r) return;
    // A negative left marks an accumulator that holds nothing yet; the first rectangle replaces it
    // whole.
    if (acc->left < 0) {
        *acc = *r;
        return;
    }
    acc->left = std::min(acc->left, r->left);
    acc->top = std::min(acc->top, r->top);
    acc->right = std::max(acc->right, r->right);
    acc->bottom = std::max(acc->bottom, r->bottom);
}

// Does the copying for the other functions here: it refuses unusable surfaces and bad rectangles,
// then copies row by row at equal sizes or stretches. Nothing is clipped here, so a rectangle
// reaching outside its surface makes the call fail.
bool BlitRects(Surface* src, Surface* dst, const EngRect& sr, const EngRect& dr, uint32_t flags,
               bool restoreSource) {
    if (!SurfaceUsable(src) || !SurfaceUsable(dst)) return false;
    if (dst->lost || src->lost) {
        // The memory comes back at once; this draw is given up.
        dst->lost = 0;
        if (restoreSource) src->lost = 0;
        return false;
    }
    int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    // Besides skipping empty copies, this keeps dw and dh from being zero divisors below.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return false;
    // Both rectangles must lie inside their surfaces: never touch memory beyond.
    if (sr.left < 0 || sr.top < 0 || sr.right > src->width || sr.bottom > src->height) return false;
    if (dr.left < 0 || dr.top < 0 || dr.right > dst->width || dr.bottom > dst->height) return false;
    bool keyed = (flags & BLT_KEYSRC) && src->hasColourKey;
    uint16_t key = src->colourKey;
    bool same = src == dst;
    // An identical rectangle needs no detour, since each pixel would land on itself.
    if (same && !(sw == dw && sh == dh && sr.left == dr.left && sr.top == dr.top)) {
        // Overlapping copy within one surface: go through a copy of the source part.
        Surface* tmp = CreateSurface(sw, sh);
        if (!tmp) return false;
        // Rows are laid sw apart, which relies on the new surface having a pitch equal to its
        // width.
        for (int32_t y = 0; y < sh; y++)
            std::copy_n(src->pixels + size_t(sr.top + y) * src->pitch + sr.left, sw,
                        tmp->pixels + size_t(y) * sw);
        // The inner call takes the key from its source, so the copy must carry it.
        tmp->colourKey = src->colourKey;
        tmp->hasColourKey = src->hasColourKey;
        EngRect tr{0, 0, sw, sh};
        bool ok = BlitRects(tmp, dst, tr, dr, flags, false);
        ReleaseSurface(tmp);
        return ok;
    }
    const size_t sp = size_t(src->pitch), dp = size_t(dst->pitch);
    // Holds the column offset alone. The equal-size path adds the top row next, while the
    // stretching path has it in sy; adding it here would count it twice there.
    const uint16_t* sbase = src->pixels + sr.left;
    uint16_t* dbase = dst->pixels + size_t(dr.top) * dp + dr.left;
    if (sw == dw && sh == dh) {
        sbase += size_t(sr.top) * sp;
        for (int32_t y = 0; y < dh; y++) {
            const uint16_t* s = sbase + size_t(y) * sp;
            uint16_t* d = dbase + size_t(y) * dp;
            if (!keyed) {
                if (s != d) std::memcpy(d, s, size_t(dw) * sizeof *d);
                continue;
            }
            int32_t x = 0;
#ifdef __SSE2__
            // Eight pixels at a time: where the source holds the key the
            // destination's own pixel is written back.
            const __m128i k = _mm_set1_epi16(int16_t(key));
            for (; x + 8 <= dw; x += 8) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
                const __m128i dpx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
                const __m128i keep = _mm_cmpeq_epi16(sv, k);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x),
                                 _mm_or_si128(_mm_and_si128(keep, dpx), _mm_andnot_si128(keep, sv)));
            }
#endif
            // Finishes what the blocks of eight left: for dw = 21 they cover 0 to 15 and this loop
            // 16 to 20. Without SSE2 it does the whole row.
            for (; x < dw; x++)
                if (s[x] != key) d[x] = s[x];
        }
        return true;
    }
    // Stretching: each destination column and row takes the source one
    // that floor(i x source / destination) names, worked out once.
    int32_t stackCols[1024];
    std::unique_ptr<int32_t[]> heapCols;
    int32_t* cols = stackCols;
    // Up to 1024 columns fit on the stack; wider targets need the heap, and the draw fails if that
    // cannot be had.
    if (dw > 1024) {
        heapCols.reset(new (std::nothrow) int32_t[size_t(dw)]);
        if (!heapCols) return false;
        cols = heapCols.get();
    }
    // Stretching 3 columns to 6 gives 0, 0, 1, 1, 2, 2. As x stays below dw the result stays below
    // sw, and the 64-bit product cannot overflow.
    for (int32_t x = 0; x < dw; x++)
        cols[x] = int32_t(int64_t(x) * sw / dw);
    for (int32_t y = 0; y < dh; y++) {
        // Halving 4 rows to 2 takes source rows 0 and 2.
        const int32_t sy = sr.top + (sh == dh ? y : int32_t(int64_t(y) * sh / dh));
        const uint16_t* s = sbase + size_t(sy) * sp;
        uint16_t* d = dbase + size_t(y) * dp;
        if (keyed) {
            for (int32_t x = 0; x < dw; x++) {
                const uint16_t p = s[cols[x]];
                d[x] = p != key ? p : d[x];
            }
        } else {
            for (int32_t x = 0; x < dw; x++)
                d[x] = s[cols[x]];
        }
    }
    return true;
}

bool BltSurface(Surface* source, Surface* dest, const EngRect* sourceRect, const EngRect* destRect,
                uint32_t flags) {
    // Copies that involve the primary surface need active graphics; others work while the window
    // is inactive.
    if (!Active() && (source == gPrimary || dest == gPrimary)) return false;
    if (!SurfaceUsable(source) || !SurfaceUsable(dest)) return false;
    EngRect sr = sourceRect ? *sourceRect : EngRect{0, 0, source->width, source->height};
    EngRect dr = destRect ? *destRect : EngRect{0, 0, dest->width, dest->height};
    EngRect db{0, 0, dest->width, dest->height}, sb{0, 0, source->width, source->height};
    // The first call cuts the destination and moves the source with it, the second does the
    // reverse. A picture 100 wide placed at x = -20 ends with source 20 to 100 and destination 0
    // to 80. If nothing is left, BlitRects returns false.
    ClipRect(&sr, &db, &dr);
    ClipRect(&dr, &sb, &sr);
    return BlitRects(source, dest, sr, dr, flags, false);
}

bool CopySurface(Surface* source, Surface* dest, const EngRect* sourceRect, const EngRect* destRect) {
    // No flags, so the source's colour key is ignored and key pixels are copied too.
    return BltSurface(source, dest, sourceRect, destRect, 0);
}

// Fills the surface from the w x h area at (x, y), stretching if the sizes differ; a w or h of 0
// means the bitmap's own. Returns -1 for an unusable surface or bitmap and 0 otherwise, even when
// nothing was copied.
int32_t CopyBitmapToSurface(Surface* surface, const Bitmap* bitmap, int32_t x, int32_t y, int32_t w,
                            int32_t h) {
    if (!SurfaceUsable(surface) || !bitmap || !bitmap->pixels || bitmap->width <= 0 || bitmap->height <= 0)
        return -1;
    // Cleared first, as BlitRects would give up the draw on a surface still marked lost.
    surface->lost = 0;
    if (w == 0) w = bitmap->width;
    if (h == 0) h = bitmap->height;
    if (w <= 0 || h <= 0) return 0;
    Surface view; // the bitmap seen as a surface, for the stretching copy
    view.width = bitmap->width;
    view.height = bitmap->height;
    // The bitmap's rows follow each other without padding, so its pitch is its width. The view
    // borrows the bitmap's memory.
    view.pitch = bitmap->width;
    view.pixels = bitmap->pixels;
    // For a cell 20 wide at x = 90 of a bitmap 100 wide, the clip leaves source 90 to 100 and cuts
    // a 20-wide target to 0 to 10.
    EngRect sr{x, y, x + w, y + h};
    EngRect sb{0, 0, view.width, view.height};
    EngRect dr{0, 0, surface->width, surface->height};
    // Parts of the requested area outside the bitmap are left as they were.
    ClipRect(&dr, &sb, &sr);
    BlitRects(&view, surface, sr, dr, 0, false);
    return 0;
}
