#include "ui/map/symbol_cache.h"

#include "engine/engine.h"

namespace {
constexpr int32_t kEntries = 4096;

struct Entry {
    int32_t id = 0, angle = 0, scale = 0, slot = 0;
    const Surface* source = nullptr; // the picture it was prepared from
    Image image;
};
Entry gEntries[kEntries];

uint32_t Hash(int32_t id, int32_t angle, int32_t scale) {
    uint32_t h = uint32_t(id) * 2654435761u ^ uint32_t(angle) * 40503u ^ uint32_t(scale) * 2246822519u;
    return h % uint32_t(kEntries);
}

// A copy of the picture at the scale, sampled as the engine's stretch does.
bool Prepare(Entry& e, const Image& from, int32_t scale) {
    const int32_t w = Scale(from.width, scale), h = Scale(from.height, scale);
    if (w <= 0 || h <= 0) return false;
    Surface* s = CreateSurface(w, h);
    if (!s) return false;
    const Surface* src = from.surface;
    for (int32_t y = 0; y < h; y++) {
        const uint16_t* row = src->pixels + size_t(int64_t(y) * from.height / h) * src->pitch;
        for (int32_t x = 0; x < w; x++)
            s->pixels[size_t(y) * s->pitch + x] = row[int64_t(x) * from.width / w];
    }
    s->colourKey = src->colourKey;
    s->hasColourKey = src->hasColourKey;
    ReleaseSurface(e.image.surface);
    e.image = Image{};
    e.image.id = from.id;
    e.image.width = w;
    e.image.height = h;
    e.image.hotX = Scale(from.hotX, scale);
    e.image.hotY = Scale(from.hotY, scale);
    e.image.surface = s;
    return true;
}
} // namespace

bool DrawSymbol(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale, const EngRect* clip) {
    angle = WrapAngle(angle);
    Entry& e = gEntries[Hash(id, angle, scale)];
    // A prepared copy whose picture is still in its slot is drawn at once.
    if (e.id == id && e.angle == angle && e.scale == scale && e.image.surface && e.slot > 0 &&
        e.slot < gImageCount && gImage[e.slot].id == id && gImage[e.slot].surface == e.source)
        return DrawImage(&e.image, x, y, clip, 4000, nullptr);
    const int32_t slot = FindImage(id);
    if (slot < 1 || !gImage[slot].surface) return false;
    const Image& picture = gImage[slot];
    {
        const Image* turned = angle ? RotateImage(&picture, angle) : &picture;
        if (!turned || !turned->surface) return false;
        if (!Prepare(e, *turned, scale)) return false;
        e.id = id;
        e.angle = angle;
        e.scale = scale;
        e.source = picture.surface;
        e.slot = slot;
    }
    return DrawImage(&e.image, x, y, clip, 4000, nullptr);
}

void ClearSymbolCache() {
    for (Entry& e : gEntries) {
        ReleaseSurface(e.image.surface);
        e = Entry{};
    }
}
