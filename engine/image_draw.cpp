/*
 * Draws keyed pictures onto a surface, turned and scaled on request. Both public draws end in one
 * shared routine, which places the target rectangle by the hot spot, cuts it to the clip and trims
 * the source to match before the blit. A turn happens first, into a scratch image kept between
 * calls, so scaling and clipping work on the turned copy. Drawing needs active graphics, and the
 * scratch must be released at close.
 */
#include "engine/image_draw.h"

#include <cmath>
#include <vector>

#include "engine/draw_primitives.h"
#include "engine/engine_maths.h"
#include "engine/present.h"

bool DrawClip(const EngRect* clip, const Surface* t, EngRect* out) {
    if (clip)
        *out = *clip;
    else if (t == gBackBuffer)
        *out = gScreenRect;
    else if (!GetSurfaceRect(t, out))
        return false;
    // A clip reaching beyond the target is cut to it, so no draw writes outside.
    EngRect targetBounds{0, 0, t->width, t->height};
    // Reads the size of t even when a clip was given, so t must not be null here.
    ClipRect(nullptr, &targetBounds, out);
    return true;
}

namespace {

// Shared by all rotations and refilled before the source pixels are read, so a rotation result
// must not be passed back in as the source of another.
Image gRotateScratch;

// Halves go away from zero, 2.5 to 3 and -2.5 to -3, so offsets on both sides of a centre round
// symmetrically.
int32_t RoundAway(float v) {
    return int32_t(std::lround(v));
}

bool Draw(const Image* image, int32_t x, int32_t y, const EngRect* clip, int32_t scale, Surface* target,
          bool restoreSource) {
    if (!gGraphicsActive || !image || !image->surface) return false;
    Surface* t = target ? target : gBackBuffer;
    if (!t || !t->pixels) return false;
    EngRect dr;
    // The hot spot is scaled along with the size, so it lands on (x, y) at any scale.
    dr.left = x - Scale(image->hotX, scale);
    dr.top = y - Scale(image->hotY, scale);
    dr.right = dr.left + Scale(image->width, scale);
    dr.bottom = dr.top + Scale(image->height, scale);
    if (dr.right <= dr.left || dr.bottom <= dr.top) return false;
    EngRect sr{0, 0, image->width, image->height};
    EngRect c;
    if (!DrawClip(clip, t, &c)) return false;
    // What the clip cuts off the target is converted back to source pixels, so the visible part
    // doesn't shift or stretch. At scale 8000 (double size), 10 target pixels cut on the left skip
    // 5 source columns.
    if (c.left > dr.left) {
        int32_t d = c.left - dr.left;
        dr.left += d;
        sr.left = Unscale(d, scale);
    }
    if (c.top > dr.top) {
        int32_t d = c.top - dr.top;
        dr.top += d;
        sr.top = Unscale(d, scale);
    }
    if (dr.right > c.right) {
        int32_t d = dr.right - c.right;
        dr.right -= d;
        sr.right -= Unscale(d, scale);
    }
    if (dr.bottom > c.bottom) {
        int32_t d = dr.bottom - c.bottom;
        dr.bottom -= d;
        sr.bottom -= Unscale(d, scale);
    }
    // The source part must stay within the picture.
    EngRect pictureBounds{0, 0, image->surface->width, image->surface->height};
    ClipRect(nullptr, &pictureBounds, &sr);
    return BlitRects(image->surface, t, sr, dr, BLT_KEYSRC, restoreSource);
}

} // namespace

bool DrawImage(const Image* image, int32_t x, int32_t y, const EngRect* clip, int32_t scale,
               Surface* target) {
    return Draw(image, x, y, clip, scale, target, false);
}

bool DrawImageEx(const Image* image, int32_t x, int32_t y, const EngRect* clip, int32_t angle, int32_t scale,
                 bool update, Surface* target) {
    if (!gGraphicsActive || !image || !image->surface) return false;
    // Zero and negative angles draw the picture unturned.
    if (angle > 0) {
        image = RotateImage(image, angle);
        if (!image) return false;
    }
    bool ok = Draw(image, x, y, clip, scale, target, true);
    if (ok && update) UpdateScreen();
    return ok;
}

// Sizes the result by turning the four corner pixels about the hot spot. A 5 x 3 picture with its
// hot spot at (0, 0), turned by 90, spans x -2 to 0 and y 0 to 4: a 3 x 5 result with its hot spot
// at (2, 0).
Image* RotateImage(const Image* image, int32_t angle) {
    if (!gGraphicsActive || !image || !image->surface) return nullptr;
    float a = float(angle) * 3.1415927f / 180.0f;
    float ca = std::cos(a), sa = std::sin(a);
    int32_t cx[4] = {-image->hotX, image->width - 1 - image->hotX, -image->hotX,
                     image->width - 1 - image->hotX};
    int32_t cy[4] = {-image->hotY, -image->hotY, image->height - 1 - image->hotY,
                     image->height - 1 - image->hotY};
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t i = 0; i < 4; i++) {
        int32_t rx = RoundAway(float(cx[i]) * ca - float(cy[i]) * sa);
        int32_t ry = RoundAway(float(cx[i]) * sa + float(cy[i]) * ca);
        // The first corner seeds the limits; starting from zero would stretch the box to the hot
        // spot even when that lies outside the picture.
        if (i == 0 || rx < minX) minX = rx;
        if (i == 0 || rx > maxX) maxX = rx;
        if (i == 0 || ry < minY) minY = ry;
        if (i == 0 || ry > maxY) maxY = ry;
    }
    int32_t rw = maxX - minX + 1, rh = maxY - minY + 1;
    Image& out = gRotateScratch;
    if (!PrepareScratchImage(&out, rw, rh)) return nullptr;
    FillRectColour(nullptr, RGB_MAGENTA, false, out.surface, nullptr);
    out.id = image->id;
    out.hotX = -minX;
    out.hotY = -minY;

    const Surface* src = image->surface;
    Surface* dst = out.surface;
    if (gBitsPerPixel != 16 && gBitsPerPixel != 24 && gBitsPerPixel != 32) return &out;
    // The negated angle leads from each result pixel back to its source pixel, so the result is
    // filled without the holes that pushing source pixels forward would leave.
    float c = std::cos(-a), s = std::sin(-a);
    // Rounded products per column and per row: no trigonometry per pixel.
    std::vector<int32_t> colC(rw), colS(rw), rowC(rh), rowS(rh);
    for (int32_t X = 0; X < rw; X++) {
        int32_t dx = X - (rw - 1) / 2;
        colC[X] = RoundAway(float(dx) * c);
        colS[X] = RoundAway(float(dx) * s);
    }
    for (int32_t Y = 0; Y < rh; Y++) {
        int32_t dy = Y - (rh - 1) / 2;
        rowC[Y] = RoundAway(float(dy) * c);
        rowS[Y] = RoundAway(float(dy) * s);
    }
    int32_t w = std::min(image->width, src->width), h = std::min(image->height, src->height);
    uint16_t srcKey = image->keyColour.pixel16;
    for (int32_t Y = 0; Y < rh; Y++) {
        uint16_t* drow = dst->pixels + size_t(Y) * dst->pitch;
        for (int32_t X = 0; X < rw; X++) {
            // For the 5 x 3 picture turned by 90, result pixel (0, 0) has dx -1 and dy -2, giving
            // source (0, 2): the bottom left corner moves to the top left.
            int32_t sx = colC[X] - rowS[Y] + image->width / 2;
            int32_t sy = colS[X] + rowC[Y] + image->height / 2;
            if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
            uint16_t p = src->pixels[size_t(sy) * src->pitch + sx];
            // Skipped pixels keep the magenta fill, so a picture with another key colour comes out
            // keyed magenta.
            if (p == srcKey) continue;
            // Zero is stored as 1, so no copied pixel has the value 0.
            drow[X] = p == 0 ? 1 : p;
        }
    }
    return &out;
}

bool PrepareScratchImage(Image* img, int32_t w, int32_t h) {
    if (!img) return false;
    // A reused surface keeps its old pixels; the caller has to overwrite them all.
    if (!img->surface || img->surface->width != w || img->surface->height != h) {
        if (!CreateBlankImage(img, w, h)) return false;
    }
    img->width = w;
    img->height = h;
    img->hotX = img->hotY = 0;
    img->keyColour = gKeyColourRecord;
    uint32_t key = 0;
    ColourKeyValue(&gKeyColourRecord, &key);
    // The blit keys by the surface's value and the pixel loops by the record's, so both are set
    // from the same colour.
    img->surface->colourKey = uint16_t(key);
    img->surface->hasColourKey = 1;
    return true;
}

void ReleaseDrawScratch() {
    ReleaseSurface(gRotateScratch.surface);
    // Clearing the record drops the released surface, so the next rotation creates a new one.
    gRotateScratch = Image{};
}
