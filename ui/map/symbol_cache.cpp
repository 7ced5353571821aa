#include "ui/map/symbol_cache.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/engine.h"

namespace {
// What a prepared copy serves: a keyed draw, or a blend (whose copy at full
// scale is the picture itself).
enum class Use : uint8_t { Drawn, Blended };

struct Entry {
    int32_t id = 0, angle = 0, scale = 0, slot = 0;
    Use use = Use::Drawn;
    bool ready = false;
    const Surface* source = nullptr; // the picture it was prepared from
    Image image;                     // the copy; unused for a blend at full scale
    ImageSpans spans;

    // The picture drawn: the copy, or the picture in its slot.
    const Image* Picture() const { return use == Use::Blended && scale == 4000 ? &gImage[slot] : &image; }
    // A prepared copy whose picture is still in its slot is used at once.
    bool Current() const {
        return ready && slot > 0 && slot < gImageCount && gImage[slot].id == id &&
               gImage[slot].surface == source;
    }
    void Release() {
        ReleaseSurface(image.surface);
        *this = Entry{};
    }
};

// Four ways to a set, so that the many turned flight sprites and the place
// icons of one frame do not keep pushing each other out.
constexpr int32_t kWays = 4, kSets = 4096, kEntries = kWays * kSets;
Entry gEntries[kEntries];
uint8_t gVictim[kSets]; // the way a miss replaces next, round the set

uint32_t Hash(int32_t id, int32_t angle, int32_t scale, Use use) {
    uint32_t h = uint32_t(id) * 2654435761u ^ uint32_t(angle) * 40503u ^ uint32_t(scale) * 2246822519u ^
                 uint32_t(use) * 3266489917u;
    return h % uint32_t(kSets);
}

// A copy of the picture at the scale, sampled as the engine's stretch does.
bool Stretch(Entry& e, const Image& from, int32_t scale) {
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

// Makes e the copy of image id for the use; false when it is not loaded.
bool Prepare(Entry& e, int32_t id, int32_t angle, int32_t scale, Use use) {
    e.ready = false;
    const int32_t slot = FindImage(id);
    if (slot < 1 || !gImage[slot].surface) return false;
    const Image& picture = gImage[slot];
    e.id = id;
    e.angle = angle;
    e.scale = scale;
    e.use = use;
    e.slot = slot;
    e.source = picture.surface;
    if (use == Use::Blended) {
        // The blend's own scaled copy, so that its pixels are the blend's.
        if (scale == 4000) {
            ReleaseSurface(e.image.surface);
            e.image = Image{};
        } else if (!ScaledCopy(&picture, scale, &e.image)) {
            return false;
        }
        FindBlendedSpans(e.Picture(), &e.spans);
    } else {
        const Image* turned = angle ? RotateImage(&picture, angle) : &picture;
        if (!turned || !turned->surface || !Stretch(e, *turned, scale)) return false;
        FindDrawnSpans(&e.image, &e.spans);
    }
    e.ready = true;
    return true;
}

// The prepared copy of image id; null when the image is not loaded. Valid
// until the next call (entries share slots).
const Entry* Prepared(int32_t id, int32_t angle, int32_t scale, Use use) {
    const uint32_t set = Hash(id, angle, scale, use);
    Entry* ways = &gEntries[set * kWays];
    for (int32_t w = 0; w < kWays; w++) {
        const Entry& e = ways[w];
        if (e.id == id && e.angle == angle && e.scale == scale && e.use == use && e.Current()) return &e;
    }
    Entry& e = ways[gVictim[set]];
    gVictim[set] = uint8_t((gVictim[set] + 1) % kWays);
    return Prepare(e, id, angle, scale, use) ? &e : nullptr;
}

// The parts of groups, kept apart from the turned sprites so that a frame's
// many cloud puffs and flights do not push each other out; a composed group
// knows its parts by their place here.
constexpr size_t kKeptMax = 4096;
uint32_t gKeptVersion = 0; // counts preparations, so that a group sees its parts change

struct KeptEntry {
    Entry entry;
    uint32_t version = 0;
};

// Groups composed into one keyed copy: their layout and the versions of the
// parts they were made from.
constexpr int32_t kGroupPixelsMax = 320 * 320; // larger groups are drawn part by part
constexpr int64_t kGroupPixelBudget = int64_t(8) << 20;
struct GroupKey {
    int32_t count = 0, scale = 0;
    int32_t ids[kSymbolGroupMax] = {}, dx[kSymbolGroupMax] = {}, dy[kSymbolGroupMax] = {};
    bool operator==(const GroupKey&) const = default;
};
struct GroupHash {
    size_t operator()(const GroupKey& k) const {
        uint64_t h = uint64_t(uint32_t(k.scale)) * 2246822519u + uint32_t(k.count);
        for (int32_t i = 0; i < k.count; i++)
            h = (h ^ uint32_t(k.ids[i])) * 0x100000001b3ull ^
                (uint64_t(uint32_t(k.dx[i])) << 32 | uint32_t(k.dy[i]));
        return size_t(h ^ h >> 29);
    }
};
struct Composed {
    const KeptEntry* parts[kSymbolGroupMax] = {};
    uint32_t versions[kSymbolGroupMax] = {};
    Image image; // hot spot at the group's point
    ImageSpans spans;
    uint64_t lastUsed = 0;
};
// Both stores live for the whole run, as the fixed tables above do.
std::unordered_map<GroupKey, std::unique_ptr<Composed>, GroupHash>& gComposed =
    *new std::unordered_map<GroupKey, std::unique_ptr<Composed>, GroupHash>;
int64_t gComposedPixels = 0;
uint64_t gGroupDraws = 0;

std::unordered_map<uint64_t, std::unique_ptr<KeptEntry>>& gKeptParts =
    *new std::unordered_map<uint64_t, std::unique_ptr<KeptEntry>>;

const KeptEntry* Kept(int32_t id, int32_t scale) {
    std::unique_ptr<KeptEntry>& k = gKeptParts[uint64_t(uint32_t(id)) << 32 | uint32_t(scale)];
    if (!k) k = std::make_unique<KeptEntry>();
    Entry& e = k->entry;
    if (e.id == id && e.scale == scale && e.Current()) return k.get();
    if (!Prepare(e, id, 0, scale, Use::Drawn)) return nullptr;
    k->version = ++gKeptVersion;
    return k.get();
}

void ReleaseComposed() {
    for (auto& [key, g] : gComposed)
        ReleaseSurface(g->image.surface);
    gComposed.clear();
    gComposedPixels = 0;
}

void ReleaseKept() {
    ReleaseComposed();
    for (auto& [key, k] : gKeptParts)
        k->entry.Release();
    gKeptParts.clear();
}

// The parts composed in order onto their shared key: drawn keyed, the same
// pixels as the parts drawn one by one.
bool Compose(Composed& g, const KeptEntry* const* parts, const SymbolGroup& s, const EngRect& box) {
    const int32_t w = box.right - box.left, h = box.bottom - box.top;
    const uint16_t key = parts[0]->entry.image.surface->colourKey;
    Image& img = g.image;
    img.surface = CreateSurface(w, h);
    if (!img.surface) return false;
    std::fill_n(img.surface->pixels, size_t(img.surface->pitch) * size_t(h), key);
    img.surface->colourKey = key;
    img.surface->hasColourKey = 1;
    img.id = s.ids[0];
    img.width = w;
    img.height = h;
    img.hotX = -box.left;
    img.hotY = -box.top;
    for (int32_t i = 0; i < s.count; i++) {
        const Entry& e = parts[i]->entry;
        DrawImageSpans(&e.image, e.spans, s.dx[i] - box.left, s.dy[i] - box.top, nullptr, img.surface);
        g.parts[i] = parts[i];
        g.versions[i] = parts[i]->version;
    }
    FindDrawnSpans(&img, &g.spans);
    return true;
}

bool StillComposed(const Composed& g, const KeptEntry* const* parts, int32_t count) {
    for (int32_t i = 0; i < count; i++)
        if (g.parts[i] != parts[i] || g.versions[i] != parts[i]->version) return false;
    return g.image.surface != nullptr;
}
} // namespace

bool DrawSymbol(int32_t id, int32_t x, int32_t y, int32_t angle, int32_t scale, const EngRect* clip) {
    const Entry* e = Prepared(id, WrapAngle(angle), scale, Use::Drawn);
    return e && DrawImageSpans(&e->image, e->spans, x, y, clip, nullptr);
}

bool DrawSymbolBlended(int32_t id, int32_t x, int32_t y, int32_t opacity, int32_t scale,
                       const EngRect* clip) {
    const Entry* e = Prepared(id, 0, scale, Use::Blended);
    if (!e) return false;
    const Image& picture = gImage[e->slot];
    // A picture with weights of its own blends pixel by pixel, the plain way.
    if (picture.alphaTable && picture.alphaTable->weights)
        return DrawImageBlended(&picture, x, y, opacity, clip, 0, scale, false, nullptr, nullptr);
    if (scale == 4000) return BlendImageSpans(&picture, e->spans, x, y, opacity, clip, nullptr);
    return BlendImageSpans(&e->image, e->spans, x - Scale(picture.hotX, scale),
                           y - Scale(picture.hotY, scale), opacity, clip, nullptr);
}

void DrawSymbolGroups(const SymbolGroup* groups, int32_t count, int32_t scale, const EngRect* clip) {
    // Nothing is drawn while the display is away; nor is anything composed.
    if (count <= 0 || !gGraphicsActive) return;
    if (gKeptParts.size() > kKeptMax) ReleaseKept();
    // Over the budget, the groups the last draw did not use make room.
    if (gComposedPixels > kGroupPixelBudget)
        std::erase_if(gComposed, [](auto& kv) {
            if (kv.second->lastUsed + 1 >= gGroupDraws) return false;
            gComposedPixels -= int64_t(kv.second->image.width) * kv.second->image.height;
            ReleaseSurface(kv.second->image.surface);
            return true;
        });
    gGroupDraws++;
    EngRect c{0, 0, 0, 0};
    if (clip)
        c = *clip;
    else if (gBackBuffer)
        c = gScreenRect;
    // Neighbouring groups mostly share their pictures: the last copy found
    // for each of a few ids is looked up first.
    struct Memo {
        int32_t id = 0;
        const KeptEntry* kept = nullptr;
    };
    Memo memo[64];
    for (int32_t gi = 0; gi < count; gi++) {
        const SymbolGroup& s = groups[gi];
        const int32_t n = std::clamp(s.count, 0, kSymbolGroupMax);
        const KeptEntry* parts[kSymbolGroupMax] = {};
        EngRect box{0, 0, 0, 0};
        bool whole = n > 0, first = true;
        for (int32_t i = 0; i < n; i++) {
            Memo& m = memo[uint32_t(s.ids[i]) % 64];
            if (m.id != s.ids[i] || !m.kept) m = Memo{s.ids[i], Kept(s.ids[i], scale)};
            parts[i] = m.kept;
            if (!parts[i]) {
                whole = false;
                continue;
            }
            const Image& p = parts[i]->entry.image;
            const EngRect r{s.dx[i] - p.hotX, s.dy[i] - p.hotY, s.dx[i] - p.hotX + p.width,
                            s.dy[i] - p.hotY + p.height};
            box = first ? r
                        : EngRect{std::min(box.left, r.left), std::min(box.top, r.top),
                                  std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
            first = false;
            whole = whole && p.surface->hasColourKey &&
                    p.surface->colourKey == parts[0]->entry.image.surface->colourKey;
        }
        // Nothing of a group outside the clip would be drawn.
        if (first || s.x + box.right <= c.left || s.x + box.left >= c.right || s.y + box.bottom <= c.top ||
            s.y + box.top >= c.bottom)
            continue;
        const int64_t pixels = int64_t(box.right - box.left) * (box.bottom - box.top);
        if (whole && pixels <= kGroupPixelsMax) {
            GroupKey key;
            key.count = n;
            key.scale = scale;
            std::copy_n(s.ids, n, key.ids);
            std::copy_n(s.dx, n, key.dx);
            std::copy_n(s.dy, n, key.dy);
            auto it = gComposed.find(key);
            Composed* g = it == gComposed.end() ? nullptr : it->second.get();
            if (g && !StillComposed(*g, parts, n)) {
                gComposedPixels -= int64_t(g->image.width) * g->image.height;
                ReleaseSurface(g->image.surface);
                g->image = Image{};
            }
            if ((!g || !g->image.surface) && gComposedPixels + pixels <= kGroupPixelBudget) {
                if (!g) g = gComposed.emplace(key, std::make_unique<Composed>()).first->second.get();
                if (Compose(*g, parts, s, box)) gComposedPixels += pixels;
            }
            if (g && g->image.surface) {
                g->lastUsed = gGroupDraws;
                DrawImageSpans(&g->image, g->spans, s.x, s.y, clip, nullptr);
                continue;
            }
        }
        for (int32_t i = 0; i < n; i++)
            if (parts[i])
                DrawImageSpans(&parts[i]->entry.image, parts[i]->entry.spans, s.x + s.dx[i], s.y + s.dy[i],
                               clip, nullptr);
    }
}

void ClearSymbolCache() {
    for (Entry& e : gEntries)
        e.Release();
    ReleaseKept();
}
