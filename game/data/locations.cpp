#include "game/data/locations.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_calls.h"

Location gLocation[kLocationSlots];
LocationPos gLocationPos[kLocationSlots];
HQDoctrine gHQDoctrine[kLocationSlots];
uint32_t gLocationCount;
uint32_t gLocationByX[kLocationSlots];
uint32_t gLocationByXCount;
uint32_t gLocationPickList[kLocationSlots];
uint32_t gPickLocationCount;

namespace {

constexpr int32_t kMaxSlotCount = 120;

uint32_t gLayoutStamp = 1;

int32_t LocationIndexCount() {
    return gLocationByXCount <= static_cast<uint32_t>(kLocationSlots)
               ? static_cast<int32_t>(gLocationByXCount)
               : kLocationSlots;
}

// The place of an index entry; nullptr for an entry that names no slot.
const Location* IndexedLocation(int32_t k) {
    const uint32_t i = gLocationByX[k];
    return i < static_cast<uint32_t>(kLocationSlots) ? &gLocation[i] : nullptr;
}

// Walks n parent links up; -1 when a link ends the walk first.
int32_t AncestorOf(int32_t location, int32_t n) {
    int32_t at = location;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t p = gLocation[at].parent;
        if (!IsLocationIndex(p)) return -1;
        at = p;
    }
    return at;
}

// The index runs by x, so a tie is settled by the smaller location index explicitly.
bool NearerOrTie(int32_t d, int32_t location, int32_t best, int32_t found) {
    return d < best || (d == best && found >= 0 && location < found);
}

// The nearest defender place within w of x by the x index that keep(place, distance) accepts.
template <typename Keep> int16_t NearestIndexedDefender(int32_t x, int32_t y, int32_t w, Keep keep) {
    int32_t best = kOffMapDistance;
    int16_t found = -1;
    const int32_t n = LocationIndexCount();
    for (int32_t k = FindLocationByX(x - w); k < n; ++k) {
        const Location* l = IndexedLocation(k);
        if (l == nullptr) continue;
        if (l->x >= x + w) break;
        if (l->side != 1) continue;
        const int32_t d = MapDistance(l->x, l->y, x, y);
        if (keep(*l, d) && NearerOrTie(d, static_cast<int32_t>(gLocationByX[k]), best, found)) {
            best = d;
            found = static_cast<int16_t>(gLocationByX[k]);
        }
    }
    return found;
}

} // namespace

namespace {

struct PlaceSlotLists {
    uint32_t stamp = 0;
    std::vector<uint16_t> ofType[kLocationTypeCount];
    std::vector<uint16_t> defender;
};

// One scan fills every list.
const PlaceSlotLists& CurrentPlaceSlotLists() {
    static PlaceSlotLists lists;
    if (lists.stamp != LocationLayoutStamp()) {
        lists.stamp = LocationLayoutStamp();
        for (std::vector<uint16_t>& v : lists.ofType)
            v.clear();
        lists.defender.clear();
        for (int32_t i = 0; i < kLocationSlots; ++i) {
            const Location& l = gLocation[i];
            if (l.type < 0 || l.type >= kLocationTypeCount) continue;
            lists.ofType[l.type].push_back(static_cast<uint16_t>(i));
            if (l.side == 1) lists.defender.push_back(static_cast<uint16_t>(i));
        }
    }
    return lists;
}

} // namespace

const std::vector<uint16_t>& SlotsOfType(int32_t type) {
    static const std::vector<uint16_t> none;
    if (type < 0 || type >= kLocationTypeCount) return none;
    return CurrentPlaceSlotLists().ofType[type];
}

const std::vector<uint16_t>& DefenderPlaceSlots() {
    return CurrentPlaceSlotLists().defender;
}

void ForgetLocationLayout() {
    if (++gLayoutStamp == 0) gLayoutStamp = 1;
}

uint32_t LocationLayoutStamp() {
    return gLayoutStamp;
}

int32_t FindLocationByX(int32_t x) {
    // Unsigned halves of a count below the table size: the same probes as a signed search.
    uint32_t lo = 0, hi = static_cast<uint32_t>(LocationIndexCount());
    while (lo < hi) {
        const uint32_t mid = (lo + hi) / 2;
        const uint32_t i = gLocationByX[mid];
        const bool before = i < static_cast<uint32_t>(kLocationSlots) && gLocation[i].x < x;
        lo = before ? mid + 1 : lo;
        hi = before ? hi : mid;
    }
    return static_cast<int32_t>(lo);
}

int16_t FindNearbyLocation(int32_t x, int32_t y) {
    return NearestIndexedDefender(x, y, 50, [](const Location&, int32_t) { return true; });
}

namespace {

// The radius a point is taken within: the place's own, at least 1.
int32_t PointRadius(const Location& l) {
    return LocationRadius(l) > 1 ? LocationRadius(l) : 1;
}

// The widest such radius of a defender place a point can fall in, kept
// until the layout (which size is part of) changes.
int32_t WidestPointRadius() {
    static uint32_t stamp = 0;
    static int32_t widest = 1;
    if (stamp != LocationLayoutStamp()) {
        stamp = LocationLayoutStamp();
        widest = 1;
        for (const Location& l : gLocation)
            if (l.side == 1 && l.type != LOC_AA_SITE) widest = std::max(widest, PointRadius(l));
    }
    return widest;
}

} // namespace

int16_t FindLocationAtPoint(int32_t x, int32_t y) {
    int32_t w = (x > 500 || gMenuMode == 3) ? 800 : 50;
    // A place holds the point only within its radius, and the distance is never
    // below the x difference while the sum of squares cannot wrap: a place
    // further along x than the widest radius is never the answer.
    if (x <= 0x7FFF && y <= 0x7FFF) w = std::min(w, WidestPointRadius());
    return NearestIndexedDefender(
        x, y, w, [](const Location& l, int32_t d) { return l.type != LOC_AA_SITE && d < PointRadius(l); });
}

int16_t PickLocations(int32_t side, int32_t screenX, int32_t screenY, uint32_t* count) {
    gPickLocationCount = 0;
    if (count != nullptr) *count = 0;
    if (gMapPickEnabled == 0) return -1;
    int32_t x = -1, y = -1;
    ScreenToMap(screenX, screenY, &x, &y);
    const int32_t tol = gMapScale >= 16000 ? 1 : gMapScale >= 8000 ? 2 : 3;
    const int32_t n = LocationIndexCount();
    for (int32_t k = FindLocationByX(x - tol); k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= static_cast<uint32_t>(kLocationSlots)) continue;
        const Location& l = gLocation[i];
        const LocationPos& p = gLocationPos[i];
        if (p.x >= x + tol) break;
        const int32_t dy = p.y - y;
        if (dy >= tol || -dy >= tol) continue;
        if (p.x < 1 && p.y < 1) continue;
        if (l.size == 102 || l.size == 103) continue;
        if (l.type == LOC_AA_SITE && gPickListMode == 98) continue;
        if (l.side != side && p.hidden != 0) continue;
        if (l.type < 0) continue;
        gLocationPickList[gPickLocationCount++] = i;
    }
    if (count != nullptr) *count = gPickLocationCount;
    return gPickLocationCount > 0 ? static_cast<int16_t>(gLocationPickList[0]) : -1;
}

int16_t FindLocationHQ(int32_t location) {
    if (!IsLocationIndex(location)) return -1;
    int32_t at = location;
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t p = gLocation[at].parent;
        if (!IsLocationIndex(p)) break;
        if (gLocation[p].type == LOC_HQ) return static_cast<int16_t>(p);
        at = p;
    }
    return static_cast<int16_t>(location);
}

int16_t GetLocationCommand(int32_t location) {
    if (!IsLocationIndex(location)) return -1;
    const int32_t top = AncestorOf(location, 3);
    if (top >= 0 && gLocation[top].type == LOC_HQ) return static_cast<int16_t>(top);
    return static_cast<int16_t>(location);
}

bool InTargetRegion(int32_t location, int32_t targetType) {
    const Location& l = gLocation[location];
    const LocationPos& p = gLocationPos[location];
    // The kinds a region holds, one bit each; a type outside 0..31 is none of them.
    constexpr uint32_t kRegionKinds = 1u << LOC_AREA | 1u << LOC_PRIMARY_AIRFIELD | 1u << LOC_RADAR |
                                      1u << LOC_OIL_STORAGE | 1u << LOC_PORT | 1u << LOC_V_SITE |
                                      1u << LOC_TROOPS;
    const uint32_t type = static_cast<uint32_t>(l.type);
    const bool regionKind = type < 32 && (kRegionKinds >> type & 1u) != 0;
    if (!regionKind || l.capacity < 1 || gYear < 43) return false;
    const bool defender = l.side == 1;
    switch (targetType) {
    case LOC_REGION_AVALANCHE:
        return defender && l.x > 525 && l.x < 1080 && l.y > 700 && l.y < 1350 && (p.x <= 875 || p.y >= 1000);
    case LOC_REGION_BALKANS: {
        constexpr int32_t kRects[3][4] = {
            {910, 760, 1249, 980}, {964, 889, 1441, 1072}, {1072, 1065, 1500, 1530}};
        if (!defender) return false;
        for (const auto& r : kRects)
            if (l.x > r[0] && l.y > r[1] && l.x < r[2] && l.y < r[3]) return true;
        return false;
    }
    case LOC_REGION_OVERLORD:
        return defender && l.x < 525 && l.y < 700;
    default:
        return false;
    }
}

void AddLocationDevices(int32_t location, int32_t device, int32_t n) {
    if (!IsLocationIndex(location) || device < 1 || device >= kDeviceSlots) return;
    Location& l = gLocation[location];
    if (n > 0) {
        // Never more than the stock, and an empty or overdrawn stock gives nothing.
        const int32_t stock = gDevicePool[device];
        if (n > stock) n = stock > 0 ? stock : 0;
    }
    if (n == 0) return;
    for (int32_t s = 0; s < 10; ++s) {
        if (l.deviceSlot[s] != device) continue;
        if (n < 0) {
            if (-n > l.deviceCount[s]) n = -l.deviceCount[s];
        } else if (l.deviceCount[s] + n > kMaxSlotCount) {
            n = 0;
        }
        l.deviceCount[s] = static_cast<uint8_t>(l.deviceCount[s] + n);
        gDevicePool[device] -= n;
        return;
    }
    if (n < 0 || n > kMaxSlotCount) return;
    for (int32_t s = 0; s < 10; ++s) {
        if (l.deviceSlot[s] != 0) continue;
        l.deviceSlot[s] = static_cast<uint16_t>(device);
        l.deviceCount[s] = static_cast<uint8_t>(n);
        gDevicePool[device] -= n;
        return;
    }
}

void CountLocationFlak(int32_t location, uint16_t* light, uint16_t* medium, uint16_t* heavy,
                       uint16_t* balloons) {
    *light = *medium = *heavy = *balloons = 0;
    if (!IsLocationIndex(location)) return;
    const Location& l = gLocation[location];
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = l.deviceSlot[s];
        if (!IsDeviceIndex(d)) continue;
        const Device& dev = gDevice[d];
        if (dev.kind == DEV_FLAK) {
            uint16_t* tally = dev.range < 5000 ? light : dev.range < 20000 ? medium : heavy;
            *tally = static_cast<uint16_t>(*tally + l.deviceCount[s]);
        } else if (dev.kind == DEV_BALLOON) {
            *balloons = static_cast<uint16_t>(*balloons + l.deviceCount[s]);
        }
    }
}

namespace {

// The order inserting the places one by one gives (by x, the later place
// first among equals) as one rising key.
int64_t IndexKey(uint32_t i) {
    static_assert(kLocationSlots <= 0x10000);
    return int64_t{gLocation[i].x} * 0x10000 + (0xFFFF - i);
}

// Sorts entries naming slots of the table into that order: by their keys,
// whose low 16 bits give the slot back (the multiset sorted is the same).
void SortIndexEntries(uint32_t* entries, uint32_t count) {
    static std::vector<int64_t> keys;
    keys.resize(count);
    for (uint32_t k = 0; k < count; ++k)
        keys[k] = IndexKey(entries[k]);
    std::sort(keys.begin(), keys.end());
    for (uint32_t k = 0; k < count; ++k)
        entries[k] = 0xFFFFu - static_cast<uint32_t>(keys[k] & 0xFFFF);
}

enum class Mend { Unmoved, Mended, Broken };

// Puts back in order an index that lists each place below n exactly once: a
// place or two moved, most often. The order is a total one, so mending the
// old order gives what a fresh sort gives. Broken when the entries are not
// such a list (the index may be left part sorted).
Mend MendIndex(uint32_t n) {
    if (gLocationByXCount != n) return Mend::Broken;
    int64_t top = INT64_MIN; // the key of the last entry of the part in order
    uint32_t k = 0;
    // Most often nothing moved: the run in order, on its own.
    for (; k < n; ++k) {
        const uint32_t i = gLocationByX[k];
        if (i >= n) return Mend::Broken;
        const int64_t key = IndexKey(i);
        if (key <= top) break;
        top = key;
    }
    if (k == n) return Mend::Unmoved;
    uint64_t shifts = 0;
    const uint64_t budget = 16 * uint64_t(n);
    bool sortAll = false;
    for (; k < n; ++k) {
        const uint32_t moved = gLocationByX[k];
        if (moved >= n) return Mend::Broken;
        const int64_t key = IndexKey(moved);
        if (key > top) {
            top = key;
            continue;
        }
        if (key == top) return Mend::Broken; // listed twice
        if (sortAll) continue;
        uint32_t at = k;
        for (; at > 0 && IndexKey(gLocationByX[at - 1]) > key; --at)
            gLocationByX[at] = gLocationByX[at - 1];
        if (at > 0 && IndexKey(gLocationByX[at - 1]) == key) return Mend::Broken;
        gLocationByX[at] = moved;
        shifts += k - at;
        // Much out of place: a sort is quicker once every entry is checked.
        sortAll = shifts > budget;
    }
    if (!sortAll) return Mend::Mended;
    SortIndexEntries(gLocationByX, n);
    for (uint32_t j = 1; j < n; ++j)
        if (gLocationByX[j] == gLocationByX[j - 1]) return Mend::Broken;
    return Mend::Mended;
}

} // namespace

void RebuildLocationIndex() {
    const uint32_t n =
        gLocationCount <= static_cast<uint32_t>(kLocationSlots) ? gLocationCount : kLocationSlots;
    const Mend mend = MendIndex(n);
    // Nothing moved since the last rebuild.
    if (mend == Mend::Unmoved) return;
    if (mend == Mend::Broken) {
        gLocationByXCount = 0;
        for (uint32_t i = 0; i < n; ++i)
            if (IsLocationIndex(static_cast<int32_t>(i))) gLocationByX[gLocationByXCount++] = i;
        SortIndexEntries(gLocationByX, gLocationByXCount);
    }
    // Lists of places kept in index order follow it.
    ForgetLocationLayout();
}

void InsertLocationIndex(int32_t location) {
    if (!IsLocationIndex(location) || gLocationByXCount >= static_cast<uint32_t>(kLocationSlots)) return;
    const int32_t at = FindLocationByX(gLocation[location].x);
    for (int32_t k = static_cast<int32_t>(gLocationByXCount); k > at; --k)
        gLocationByX[k] = gLocationByX[k - 1];
    gLocationByX[at] = static_cast<uint32_t>(location);
    ++gLocationByXCount;
    ForgetLocationLayout();
}

void CountBasedGroups() {
    for (Location& l : gLocation) {
        l.groupCount = 0;
        for (uint16_t& c : l.groupsByClass)
            c = 0;
    }
    for (const Group& g : gGroup) {
        if (g.planeType <= 0 || !IsLocationIndex(g.base)) continue;
        ++gLocation[g.base].groupCount;
        if (g.arrivalDelay != 0 || !IsPlaneTypeIndex(g.planeType)) continue;
        const uint16_t cls = gPlaneType[g.planeType].planeClass;
        if (cls >= 8) continue;
        ++gLocation[GetLocationCommand(g.base)].groupsByClass[cls];
    }
}

namespace {

// A place an area may adopt: by its size and type, within the radius or up to it.
struct AdoptCandidate {
    int32_t x, y;
    int32_t slot;
    bool onEdgeToo;
};

// Both ends inside this box: the sum of squares cannot wrap, so a place more
// than the radius away along x is more than the radius away.
bool InPlainRange(const LocationPos& p) {
    return p.x >= 1 && p.x <= 32767 && p.y >= 1 && p.y <= 32767;
}

} // namespace

void AssignAreaParents() {
    auto attachableSmall = [](int32_t t) { return t == 7 || (t >= 9 && t <= 22) || t == 25 || t == 26; };
    // Nothing below writes a type, size or position: the candidates are gathered once,
    // those in plain range by x. Off the map (a coordinate below 1) nothing is near.
    std::vector<AdoptCandidate> byX, farOut;
    for (int32_t b = 1; b < kLocationSlots; ++b) {
        const Location& l = gLocation[b];
        if (l.type == -1) continue;
        const bool large = l.size >= 200 && l.type != LOC_TROOPS;
        if (!large && !attachableSmall(l.type)) continue;
        const LocationPos& p = gLocationPos[b];
        if (p.x < 1 || p.y < 1) continue;
        (InPlainRange(p) ? byX : farOut).push_back({p.x, p.y, b, !large});
    }
    std::sort(byX.begin(), byX.end(),
              [](const AdoptCandidate& u, const AdoptCandidate& v) { return u.x < v.x; });
    auto consider = [](const LocationPos& at, int32_t a, int32_t r, const AdoptCandidate& c) {
        if (c.slot == a) return;
        const int32_t d = MapDistance(at.x, at.y, c.x, c.y);
        if (d < r || (c.onEdgeToo && d <= r)) gLocation[c.slot].parent = static_cast<int16_t>(a);
    };
    for (int32_t a = 1; a < kLocationSlots; ++a) {
        const Location& area = gLocation[a];
        if (area.type != LOC_AREA || area.size < 400) continue;
        const int32_t r = LocationRadius(area);
        const LocationPos at = gLocationPos[a];
        // A place takes the last area in slot order that holds it; within one area the order is free.
        if (InPlainRange(at)) {
            auto k = std::lower_bound(byX.begin(), byX.end(), at.x - r,
                                      [](const AdoptCandidate& c, int32_t x) { return c.x < x; });
            for (; k != byX.end() && k->x <= at.x + r; ++k)
                consider(at, a, r, *k);
        } else {
            for (const AdoptCandidate& c : byX)
                consider(at, a, r, c);
        }
        for (const AdoptCandidate& c : farOut)
            consider(at, a, r, c);
    }
    ForgetLocationLayout();
}
