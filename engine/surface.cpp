#include "engine/surface.h"

#include <cstddef>
#include <new>

Surface* CreateSurface(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    Surface* s = new (std::nothrow) Surface;
    if (!s) return nullptr;
    s->pixels = new (std::nothrow) uint16_t[std::size_t(width) * std::size_t(height)]();
    if (!s->pixels) {
        delete s;
        return nullptr;
    }
    s->width = width;
    s->height = height;
    s->pitch = width;
    return s;
}

void ReleaseSurface(Surface* s) {
    if (!s) return;
    delete[] s->pixels;
    delete s;
}
