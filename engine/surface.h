// Engine-owned 16-bit RGB565 surfaces: what every picture, the back buffer
// and the compose surface are made of.
#pragma once

#include <cstdint>

struct Surface {
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;           // pixels per row
    uint16_t* pixels = nullptr;  // width x height, rows pitch apart
    uint16_t colourKey = 0;      // transparent colour of keyed blits
    uint8_t hasColourKey = 0;
    uint8_t lost = 0;            // contents undefined after a lost activation
};

// Pixel format of the drawing surfaces (always RGB565 here).
struct PixelFormat {
    int32_t bitCount = 16;
    uint32_t redMask = 0xF800;
    uint32_t greenMask = 0x07E0;
    uint32_t blueMask = 0x001F;
};

// A new surface with zeroed pixels; null when width or height is not positive
// or memory runs out.
Surface* CreateSurface(int32_t width, int32_t height);
// The same with the pixels left unset, for a caller that writes every one of them.
Surface* CreateSurfaceToFill(int32_t width, int32_t height);
void ReleaseSurface(Surface* s);

// RGB (0xRRGGBB) to the surface pixel format and back.
inline uint16_t RgbTo565(uint32_t rgb) {
    return uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F));
}
inline uint32_t Rgb565ToRgb(uint16_t p) {
    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}
