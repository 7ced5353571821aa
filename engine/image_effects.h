// Pixel effects on images: shading the screen under an image's shape, an
// outlined copy of an image, and outlined and translucent draws.
#pragma once

#include <cstdint>

#include "engine/image_spans.h"
#include "engine/image_table.h"

// factor in 1/128: below 128 darkens the background under the shape, above lightens.
bool DrawImageShade(const Image* image, int32_t x, int32_t y, int32_t factor, const EngRect* clip,
                    int32_t angle, int32_t scale, bool update, Surface* target);
// A new image two pixels larger with a one-pixel outline of rgb around the
// opaque shape; the slot, or -1.
int32_t MakeOutlinedImage(const Image* source, int32_t id, uint32_t rgb);
bool DrawImageOutlined(const Image* image, uint32_t rgb, int32_t x, int32_t y, const EngRect* clip,
                       int32_t angle, int32_t scale, bool update, Surface* target);
// opacity 0..128; an alpha table gives each pixel its own weight 0..255.
bool DrawImageBlended(const Image* image, int32_t x, int32_t y, int32_t opacity, const EngRect* clip,
                      int32_t angle, int32_t scale, bool update, Surface* target, const AlphaTable* alpha);
// DrawImageBlended(image, x, y, opacity, clip, 0, 4000, false, target, null)
// by the blended spans of image, which must still hold its pixels.
bool BlendImageSpans(const Image* image, const ImageSpans& spans, int32_t x, int32_t y, int32_t opacity,
                     const EngRect* clip, Surface* target);
// image at scale (n/4000) keyed magenta, as the shaded and blended draws take
// it: out becomes a scratch image with its hot spot at the corner.
bool ScaledCopy(const Image* image, int32_t scale, Image* out);
// The shade of one 16-bit pixel (components kept within their fields).
uint16_t ShadePixel(uint16_t p, int32_t factor);
void ReleaseEffectScratch();
