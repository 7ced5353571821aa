/*
 * Allocates and frees 16-bit surfaces. One shared builder checks the size and takes the struct and
 * its pixel block as two allocations, so a surface goes back through ReleaseSurface, which frees
 * both.
 */
#include "engine/surface.h"

#include <cstddef>
#include <new>

#include "engine/heap.h"

namespace {
Surface* NewSurface(int32_t width, int32_t height, bool zeroed) {
    // The cap holds a surface to 16384 * 16384 = 268435456 pixels.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    Surface* s = new (std::nothrow) Surface;
    if (!s) return nullptr;
    const std::size_t n = std::size_t(width) * std::size_t(height);
    s->pixels = new (std::nothrow) uint16_t[n];
    if (!s->pixels) {
        delete s;
        return nullptr;
    }
    // A screen-sized block comes fresh from the system, zeroed already.
    if (zeroed) ZeroFill(s->pixels, n * sizeof(uint16_t));
    s->width = width;
    s->height = height;
    // Rows are packed, so pitch equals width.
    s->pitch = width;
    return s;
}
} // namespace

Surface* CreateSurface(int32_t width, int32_t height) {
    return NewSurface(width, height, true);
}

Surface* CreateSurfaceToFill(int32_t width, int32_t height) {
    return NewSurface(width, height, false);
}

void ReleaseSurface(Surface* s) {
    if (!s) return;
    delete[] s->pixels;
    delete s;
}
