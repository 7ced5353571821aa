#include "game/data/markers.h"

#include "game/data/game_random.h"
#include "game/data/locations.h"

Marker gMarker[kMarkerSlots];
uint32_t gMarkerCount;

namespace {

bool IsFreeMarker(const Marker& m) {
    return m.x < 1 || m.y < 1;
}
bool IsSpentMarker(const Marker& m) {
    return m.location < 1 && m.fire == 0 && m.marking == 0;
}

// A start point near the area's centre: offsets first, each followed by its sign (2 = minus).
void DrawStartPoint(const Location& l, int32_t r, int32_t* px, int32_t* py) {
    const uint32_t bound = static_cast<uint32_t>(r - 1);
    const int32_t dx = Random(bound);
    const int32_t sx = RandomFrom1(2);
    const int32_t dy = Random(bound);
    const int32_t sy = RandomFrom1(2);
    *px = static_cast<int32_t>(sx == 2 ? static_cast<uint32_t>(l.x) - static_cast<uint32_t>(dx)
                                       : static_cast<uint32_t>(l.x) + static_cast<uint32_t>(dx));
    *py = static_cast<int32_t>(sy == 2 ? static_cast<uint32_t>(l.y) - static_cast<uint32_t>(dy)
                                       : static_cast<uint32_t>(l.y) + static_cast<uint32_t>(dy));
}

// One past the highest slot that may be live: only AddMarker makes a slot
// live, so the recount need not look above it. Unknown after the table was
// written some other way (a load, a reset), when one look at every slot finds it.
bool gMarkerTopKnown = false;
uint32_t gMarkerTop = 0;

} // namespace

void ForgetMarkerTableTop() {
    gMarkerTopKnown = false;
}

int16_t AddMarker(int32_t x, int32_t y) {
    for (int32_t i = 0; i < kMarkerSlots; ++i) {
        Marker& m = gMarker[i];
        if (!IsFreeMarker(m) && !IsSpentMarker(m)) continue;
        m.x = x;
        m.y = y;
        m.location = FindLocationAtPoint(x, y);
        m.destruction = 0;
        m.fire = 0;
        m.marking = 0;
        // A reused slot must not hand its old damage to the new point.
        m.damage = 0;
        if (static_cast<uint32_t>(i) >= gMarkerCount) gMarkerCount = static_cast<uint32_t>(i) + 1;
        if (static_cast<uint32_t>(i) >= gMarkerTop) gMarkerTop = static_cast<uint32_t>(i) + 1;
        return static_cast<int16_t>(i);
    }
    return -1;
}

int16_t FindOrAddMarker(int32_t x, int32_t y) {
    const uint32_t n = gMarkerCount <= static_cast<uint32_t>(kMarkerSlots) ? gMarkerCount : kMarkerSlots;
    for (uint32_t i = 0; i < n; ++i)
        if (gMarker[i].x == x && gMarker[i].y == y) return static_cast<int16_t>(i);
    return AddMarker(x, y);
}

void RecountMarkers() {
    const int32_t top = gMarkerTopKnown ? static_cast<int32_t>(gMarkerTop) : kMarkerSlots;
    gMarkerTopKnown = true;
    gMarkerTop = 0;
    for (int32_t i = top - 1; i >= 0; --i) {
        if (gMarker[i].x >= 1 && gMarker[i].y >= 1) {
            gMarkerCount = static_cast<uint32_t>(i) + 1;
            gMarkerTop = gMarkerCount;
            return;
        }
    }
}

void GenerateLocationMarkers(int32_t location) {
    if (!IsLocationIndex(location)) return;
    Location& l = gLocation[location];
    const int32_t r = LocationRadius(l);
    if (l.type != LOC_AREA || l.parent > 0 || l.damage < 1 || l.x < r || l.y < r) return;
    if (l.reconAge < 1000) {
        l.reportedDamage = l.damage;
        l.reportedRailDamage = l.damage;
    }
    const int32_t attempts = 3 * r * r;
    // A damage field far beyond 100 must not wrap the budget.
    int64_t budget = static_cast<int64_t>(l.damage) * attempts;
    if (budget < 1) budget = 1;
    int32_t px = 0, py = 0;
    DrawStartPoint(l, r, &px, &py);
    int32_t made = 0;
    int64_t applied = 0;
    while (made < attempts && applied < budget) {
        const int16_t mi = FindOrAddMarker(px, py);
        if (mi < 0) return;
        const int16_t at = FindLocationAtPoint(px, py);
        if (at < 0 || gLocation[at].type != LOC_AREA) {
            ++made;
            DrawStartPoint(l, r, &px, &py);
            continue;
        }
        Marker& m = gMarker[mi];
        const int32_t d = (30 + Random(static_cast<uint32_t>(l.damage + 1))) % 256;
        int32_t damage = m.damage + d;
        applied += d;
        const Location& area = gLocation[at];
        if (damage > l.damage && px == area.x && py == area.y) {
            applied -= damage - l.damage;
            damage = l.damage;
        } else if (damage > 100) {
            applied -= damage - 100;
            damage = 100;
        }
        m.damage = static_cast<int16_t>(damage);
        m.destruction = m.damage;
        ++made;
        const int32_t sx = Random(3) - 1;
        const int32_t sy = Random(3) - 1;
        px += sx;
        py += sy;
    }
}
