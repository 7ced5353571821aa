#include "ui/map/symbol_cache.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"

namespace {
// Four ways to a set, so that the many turned flight sprites and the cloud
// puffs of one frame do not keep pushing each other out.
constexpr int32_t kWays = 4, kSets = 4096, kEntries = kWays * kSets;

struct Entry {
    int32_t id = 0, angle = 0, scale = 0, slot = 0;
    const Surface* source = nullptr; // the picture it was prepared from
    Image image;
};
Entry gEntries[kEntries];

uint32_t Hash(int32_t id, int32_t angle, int32_t scale) {
    uint32_t h = uint32_t(id) * 2654435761u ^ uint32_t(angle) * 40503u ^ uint32_t(scale) * 2246822519u;
    return h % uint32_t(kSets);
}
uint8_t gVictim[kSets]; // the way a miss replaces next, round the set

// A copy of the picture at the scale, sampled as the engine's stretch does.
bool Prepare(Entry& e, const Image& from, int32_t scale) {
    const int32_t w = Scale(from.width, scale), h = Scale(from.height, scale);
    if (w <= 0 || h <= 0) return false;
    Surface* s = CreateSurface(w, h);
    if (!s) return false;
    const Surface* src = from.surface;
    std::vector<int32_t> cols(static_cast<size_t>(w));
    for (int32_t x = 0; x < w; x++)
        cols[size_t(x)] = int32_t(int64_t(x) * from.width / w);
    for (int32_t y = 0; y < h; y++) {
        const uint16_t* row = src->pixels + size_t(int64_t(y) * from.height / h) * src->pitch;
        uint16_t* out = s->pixels + size_t(y) * s->pitch;
        for (int32_t x = 0; x < w; x++)
            out[x] = row[cols[size_t(x)]];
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

namespace {
// The prepared copy of image id at the angle and scale; null when the image
// is not loaded. Valid until the next call (entries share slots).
const Image* Prepared(int32_t id, int32_t angle, int32_t scale) {
    angle = WrapAngle(angle);
    const uint32_t set = Hash(id, angle, scale);
    Entry* ways = &gEntries[set * kWays];
    for (int32_t w = 0; w < kWays; w++) {
        Entry& e = ways[w];
        if (e.id != id || e.angle != angle || e.scale != scale || !e.image.surface) continue;
        // A prepared copy whose picture is still in its slot is used at once.
        if (e.slot > 0 && e.slot < gImageCount && gImage[e.slot].id == id &&
            gImage[e.slot].surface == e.source)
            return &e.image;
    }
    Entry& e = ways[gVictim[set]];
    gVictim[set] = uint8_t((gVictim[set] + 1) % kWays);
    const int32_t slot = FindImage(id);
    if (slot < 1 || !gImage[slot].surface) return nullptr;
    const Image& picture = gImage[slot];
    const Image* turned = angle ? RotateImage(&picture, angle) : &picture;
    if (!turned || !turned->surface) return nullptr;
    if (!Prepare(e, *turned, scale)) return nullptr;
    e.id = id;
    e.angle = angle;
    e.scale = scale;
    e.source = picture.surface;
    e.slot = slot;
    return &e.image;
}

// Groups of symbols always drawn together at the same pixel offsets: their
// layout is kept, and their picture composed into one keyed copy once seen.
constexpr int32_t kGroups = 4096;
constexpr int32_t kGroupPixelsMax = 320 * 320; // larger groups are drawn part by part
enum class Kind : uint8_t { None, Merged, Parts };
struct Group {
    Kind kind = Kind::None; // Parts: drawn one by one (too large, or keys differ)
    bool composed = false;
    int32_t count = 0, scale = 0;
    int32_t ids[kSymbolGroupMax] = {}, dx[kSymbolGroupMax] = {}, dy[kSymbolGroupMax] = {};
    int32_t slots[kSymbolGroupMax] = {};
    const Surface* sources[kSymbolGroupMax] = {};
    EngRect box; // around the group's point
    uint16_t key = 0;
    Image image; // hot spot at the group's point
};
Group gGroups[kGroups];

uint32_t GroupHash(const int32_t* ids, const int32_t* dx, const int32_t* dy, int32_t count, int32_t scale) {
    uint32_t h = uint32_t(scale) * 2246822519u;
    for (int32_t i = 0; i < count; i++)
        h = (h ^ uint32_t(ids[i])) * 2654435761u ^ (uint32_t(dx[i]) * 40503u + uint32_t(dy[i]) * 97u);
    return h % uint32_t(kGroups);
}

bool SameGroup(const Group& g, const int32_t* ids, const int32_t* dx, const int32_t* dy, int32_t count,
               int32_t scale) {
    if (g.kind == Kind::None || g.count != count || g.scale != scale) return false;
    for (int32_t i = 0; i < count; i++) {
        if (g.ids[i] != ids[i] || g.dx[i] != dx[i] || g.dy[i] != dy[i]) return false;
        const int32_t slot = g.slots[i];
        if (slot < 1 || slot >= gImageCount || gImage[slot].id != ids[i] ||
            gImage[slot].surface != g.sources[i])
            return false;
    }
    return true;
}

// Lays the group out; false when a part is not loaded (nothing is kept).
bool LayOut(Group& g, const int32_t* ids, const int32_t* dx, const int32_t* dy, int32_t count,
            int32_t scale) {
    g.kind = Kind::None;
    g.composed = false;
    bool merge = true;
    for (int32_t i = 0; i < count; i++) {
        const int32_t slot = FindImage(ids[i]);
        const Image* part = Prepared(ids[i], 0, scale);
        if (!part || slot < 1) return false;
        if (i == 0) g.key = part->surface->colourKey;
        merge = merge && part->surface->hasColourKey && part->surface->colourKey == g.key;
        EngRect r{dx[i] - part->hotX, dy[i] - part->hotY, 0, 0};
        r.right = r.left + part->width;
        r.bottom = r.top + part->height;
        if (i == 0) g.box = r;
        g.box = EngRect{std::min(g.box.left, r.left), std::min(g.box.top, r.top),
                        std::max(g.box.right, r.right), std::max(g.box.bottom, r.bottom)};
        g.ids[i] = ids[i];
        g.dx[i] = dx[i];
        g.dy[i] = dy[i];
        g.slots[i] = slot;
        g.sources[i] = gImage[slot].surface;
    }
    const int32_t w = g.box.right - g.box.left, h = g.box.bottom - g.box.top;
    g.count = count;
    g.scale = scale;
    g.kind = merge && w > 0 && h > 0 && int64_t(w) * h <= kGroupPixelsMax ? Kind::Merged : Kind::Parts;
    return true;
}

// The parts composed in order onto the key colour: drawn keyed, the same
// pixels as the parts drawn one by one.
bool Compose(Group& g) {
    const int32_t w = g.box.right - g.box.left, h = g.box.bottom - g.box.top;
    if (!g.image.surface || g.image.surface->width != w || g.image.surface->height != h) {
        ReleaseSurface(g.image.surface);
        g.image.surface = CreateSurface(w, h);
        if (!g.image.surface) return false;
    }
    Surface* s = g.image.surface;
    std::fill_n(s->pixels, size_t(s->pitch) * size_t(h), g.key);
    s->colourKey = g.key;
    s->hasColourKey = 1;
    for (int32_t i = 0; i < g.count; i++) {
        const Image* part = Prepared(g.ids[i], 0, g.scale);
        if (!part) return false;
        DrawImage(part, g.dx[i] - g.box.left, g.dy[i] - g.box.top, nullptr, 4000, s);
    }
    g.image.id = g.ids[0];
    g.image.width = w;
    g.image.height = h;
    g.image.hotX = -g.box.left;
    g.image.hotY = -g.box.top;
    g.composed = true;
    return true;
}
} // namespace

bool DrawSymbol(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale, const EngRect* clip) {
    const Image* img = Prepared(id, angle, scale);
    return img && DrawImage(img, x, y, clip, 4000, nullptr);
}

void DrawSymbolGroup(const int32_t* ids, const int32_t* dx, const int32_t* dy, int32_t count, int32_t x,
                     int32_t y, int32_t scale, const EngRect* clip) {
    if (count <= 0) return;
    if (count <= kSymbolGroupMax) {
        Group& g = gGroups[GroupHash(ids, dx, dy, count, scale)];
        if (SameGroup(g, ids, dx, dy, count, scale) || LayOut(g, ids, dx, dy, count, scale)) {
            EngRect c{0, 0, 0, 0};
            if (clip)
                c = *clip;
            else if (gBackBuffer)
                c = gScreenRect;
            // Nothing of a group outside the clip would be drawn.
            if (x + g.box.right <= c.left || x + g.box.left >= c.right || y + g.box.bottom <= c.top ||
                y + g.box.top >= c.bottom)
                return;
            if (g.kind == Kind::Merged && (g.composed || Compose(g))) {
                DrawImage(&g.image, x, y, clip, 4000, nullptr);
                return;
            }
        }
    }
    for (int32_t i = 0; i < count; i++)
        DrawSymbol(ids[i], x + dx[i], y + dy[i], 0, scale, clip);
}

void ClearSymbolCache() {
    for (Entry& e : gEntries) {
        ReleaseSurface(e.image.surface);
        e = Entry{};
    }
    for (Group& g : gGroups) {
        ReleaseSurface(g.image.surface);
        g = Group{};
    }
}
