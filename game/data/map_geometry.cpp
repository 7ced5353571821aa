#include "game/data/map_geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

#include "engine/engine_maths.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"

MapBounds gMapBounds;

namespace {

constexpr int32_t kNoCandidate = 9999;

struct ZoneRect {
    int32_t x0, y0, x1, y1;
};
constexpr ZoneRect kZones[kWeatherZones] = {
    {1, 1, 500, 600},    {500, 1, 1100, 490},    {1100, 1, 1900, 450},
    {1, 600, 500, 1800}, {500, 490, 1100, 1800}, {1100, 450, 1900, 1800},
};

bool IsAirfieldType(int32_t type) {
    return type == LOC_PRIMARY_AIRFIELD || type == LOC_SECONDARY_AIRFIELD;
}

// Attacker airfields that are active and inside the scenario map.
bool IsUsableAttackerAirfield(const Location& l) {
    return IsAirfieldType(l.type) && l.side == 0 && l.delay == 0 && InMapBounds(l.x, l.y);
}

// The airfield slots in slot order, kept until the layout changes: the nearest-airfield searches
// count no other place.
const std::vector<uint16_t>& AirfieldSlots() {
    static LayoutSlotList list;
    return list.Get([](std::vector<uint16_t>& out) {
        for (int32_t i = 0; i < kLocationSlots; ++i)
            if (IsAirfieldType(gLocation[i].type)) out.push_back(static_cast<uint16_t>(i));
    });
}

// The first of the slots with the smallest distance; distance() gives kNoCandidate for a place that
// does not count.
template <typename Slots, typename Distance> int16_t NearestOf(const Slots& slots, Distance distance) {
    int32_t best = kNoCandidate;
    int16_t found = -1;
    for (const auto i : slots) {
        const int32_t d = distance(gLocation[i]);
        if (d < best) {
            best = d;
            found = static_cast<int16_t>(i);
        }
    }
    return found;
}

template <typename Distance> int16_t NearestAirfield(Distance distance) {
    return NearestOf(AirfieldSlots(), distance);
}

// The least sum of squares whose rounded root reaches the distance (above any 32-bit sum when
// none does).
uint64_t SumReaching(int32_t distance) {
    if (distance <= 0) return 0;
    uint64_t s = uint64_t{static_cast<uint32_t>(distance)} * static_cast<uint32_t>(distance) -
                 static_cast<uint32_t>(distance) + 1;
    // The root of the guess is checked either side: the rounding is the root's, not the guess's.
    while (s > 0 && s - 1 <= UINT32_MAX && RootOfSquares(static_cast<uint32_t>(s - 1)) >= distance)
        --s;
    while (s <= UINT32_MAX && RootOfSquares(static_cast<uint32_t>(s)) < distance)
        ++s;
    return s;
}

// NearestOf over the places that count, each at its map distance from the point lengthened by
// lengthen(place, distance), which never shortens it: a place whose plain distance is not below
// the best so far cannot win, and its sum of squares tells so before any root is taken.
template <typename Slots, typename Counts, typename Lengthen>
int16_t NearestByDistance(const Slots& slots, int32_t x, int32_t y, Counts counts, Lengthen lengthen) {
    int32_t best = kNoCandidate;
    uint64_t reaching = SumReaching(best);
    int16_t found = -1;
    const bool onMap = x >= 1 && y >= 1;
    for (const auto i : slots) {
        const Location& l = gLocation[i];
        if (!counts(l)) continue;
        int32_t d;
        if (onMap && l.x >= 1 && l.y >= 1) {
            const uint32_t sum = SumOfSquares(l.x, l.y, x, y);
            if (sum >= reaching) continue;
            d = lengthen(l, RootOfSquares(sum));
        } else {
            d = lengthen(l, kOffMapDistance);
        }
        if (d < best) {
            best = d;
            reaching = SumReaching(best);
            found = static_cast<int16_t>(i);
        }
    }
    return found;
}

} // namespace

int32_t FlightDistance(int16_t a, int16_t b) {
    if (!IsFlightIndex(a) || !IsFlightIndex(b)) return kOffMapDistance;
    return MapDistance(gFlightPos[a].x, gFlightPos[a].y, gFlightPos[b].x, gFlightPos[b].y);
}

void GatherNearRaidSlots(std::vector<int16_t>& out) {
    out.clear();
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup < 1 || raid.planesLaunched < 40) continue;
        const FlightPos& p = gFlightPos[r];
        if (p.x <= 0 || p.y <= 0 || gFlight[r].planeCount <= 0) continue;
        out.push_back(static_cast<int16_t>(r));
    }
}

int32_t DistanceToNearestRaidOf(const std::vector<int16_t>& slots, int32_t x, int32_t y) {
    int32_t best = kNoCandidate;
    for (const int16_t r : slots)
        best = std::min(best, MapDistance(x, y, gFlightPos[r].x, gFlightPos[r].y));
    return best;
}

int32_t DistanceToNearestRaid(int32_t x, int32_t y) {
    static std::vector<int16_t> slots;
    GatherNearRaidSlots(slots);
    return DistanceToNearestRaidOf(slots, x, y);
}

RaidRoute RaidRoutePoints(const Raid& r) {
    const bool shuttle = r.shuttleBase >= 1;
    return {{
        {r.formUpX, r.formUpY},
        {r.inbound1X, r.inbound1Y},
        {r.inbound2X, r.inbound2Y},
        {r.inbound3X, r.inbound3Y},
        {r.initialX, r.initialY},
        {r.targetX, r.targetY},
        {r.exitX, r.exitY},
        {r.outbound1X, r.outbound1Y},
        {r.outbound2X, r.outbound2Y},
        {r.outbound3X, r.outbound3Y},
        {shuttle ? r.shuttleX : r.formUpX, shuttle ? r.shuttleY : r.formUpY},
    }};
}

int32_t RaidRouteLength(int16_t raid) {
    if (!IsRaidIndex(raid)) return 0;
    const Raid& r = gRaid[raid];
    const RaidRoute pts = RaidRoutePoints(r);
    int32_t sum = 0;
    for (size_t i = 1; i < std::size(pts); ++i)
        sum += MapDistance(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]);
    return sum;
}

int16_t CalcRaidAssembly(uint16_t raid) {
    if (raid >= kRaidSlots) return 0;
    Raid& r = gRaid[raid];
    int16_t formUp = 0, fighterDelay = 0;
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        const Group& grp = gGroup[g];
        const bool inSlot1 = grp.raid[1] == raid;
        if (grp.raid[0] != raid && !inSlot1 && g != r.leadGroup) continue;
        // A base that names no place is measured as an unset point.
        int32_t bx = -1, by = -1;
        if (IsLocationIndex(grp.base)) {
            bx = gLocation[grp.base].x;
            by = gLocation[grp.base].y;
        }
        const int32_t miles = MapDistance(r.formUpX, r.formUpY, bx, by);
        const int16_t t = static_cast<int16_t>(RadiusToFuel(grp.planeType, miles, r.altitude));
        if (t > formUp) formUp = t;
        if (IsPlaneTypeIndex(grp.planeType) && gPlaneType[grp.planeType].planeClass == CLASS_FIGHTER) {
            const int16_t d = grp.raidDelay[inSlot1 ? 1 : 0];
            if (d > fighterDelay) fighterDelay = d;
        }
    }
    r.formUpTime = static_cast<uint16_t>(formUp);
    r.maxFighterDelay = fighterDelay;
    return formUp;
}

void CalcOverTargetTime(int16_t raid, uint16_t* hour, uint16_t* minute) {
    if (!IsRaidIndex(raid)) {
        *hour = 0;
        *minute = 0;
        return;
    }
    const Raid& r = gRaid[raid];
    // The lead unit's type, as the lead flight will fly it: the flight slot
    // takes the type only when the raid is scheduled, and until then may
    // hold another raid's, so the planning panel and the mission list would
    // give two times for one raid.
    int32_t type = r.leadGroup >= 1 && IsGroupIndex(r.leadGroup) && IsPlaneTypeIndex(gGroup[r.leadGroup].planeType)
                       ? int32_t(gGroup[r.leadGroup].planeType)
                       : int32_t(gFlight[raid].planeType);
    if (type < 1) {
        if (gGameSelect == 0)
            type = 206;
        else
            type = r.raidKind == 0 ? 312 : r.raidKind == 1 ? 235 : 283;
    }
    const int32_t pts[][2] = {
        {r.formUpX, r.formUpY},     {r.inbound1X, r.inbound1Y}, {r.inbound2X, r.inbound2Y},
        {r.inbound3X, r.inbound3Y}, {r.initialX, r.initialY},   {r.targetX, r.targetY},
    };
    int32_t d = 0;
    for (size_t i = 1; i < std::size(pts); ++i)
        d += MapDistance(pts[i - 1][0], pts[i - 1][1], pts[i][0], pts[i][1]);
    int32_t t = RadiusToFuel(type, d, 0);
    if (static_cast<uint32_t>(t) > 30000) t = 60;
    int32_t m = r.startMinuteOfHour + t;
    int32_t h = r.startHour;
    if (m > 59) {
        const int32_t k = static_cast<uint16_t>(m - 60) / 60 + 1;
        m -= 60 * k;
        for (int32_t i = 0; i < k; ++i)
            h = h == 23 ? 0 : h + 1;
    }
    *hour = static_cast<uint16_t>(h);
    *minute = static_cast<uint16_t>(m);
}

namespace {

// How far a usable attacker airfield counts from (x, y) in weather zone zone.
// Never below the map distance d.
int32_t LengthenedAirfieldDistance(const Location& l, int32_t d, int32_t x, int32_t zone) {
    if (gYear > 42) {
        // Airfields across the Alps count longer from the far side, and more outside the point's weather.
        if (l.x < 600 && l.y > 900 && l.y < 1150 && x >= 600) d = static_cast<int32_t>(d * 1.5);
        if (GetWeatherZone(l.x, l.y) != zone) d = static_cast<int32_t>(d * 1.2);
    }
    return d;
}

} // namespace

int16_t FindNearestAirfield(int32_t x, int32_t y) {
    const int32_t zone = GetWeatherZone(x, y);
    return NearestByDistance(
        AirfieldSlots(), x, y, IsUsableAttackerAirfield,
        [&](const Location& l, int32_t d) { return LengthenedAirfieldDistance(l, d, x, zone); });
}

std::vector<int16_t> UsableAttackerAirfields() {
    std::vector<int16_t> fields;
    for (const uint16_t i : AirfieldSlots())
        if (IsUsableAttackerAirfield(gLocation[i])) fields.push_back(static_cast<int16_t>(i));
    return fields;
}

int16_t FindNearestAirfieldAmong(const std::vector<int16_t>& fields, int32_t x, int32_t y) {
    const int32_t zone = GetWeatherZone(x, y);
    return NearestByDistance(
        fields, x, y, [](const Location&) { return true; },
        [&](const Location& l, int32_t d) { return LengthenedAirfieldDistance(l, d, x, zone); });
}

int16_t FindNearestAttackerAirfield(int32_t x, int32_t y, int32_t /*hq*/) {
    // Every attacker airfield counts, whatever command it belongs to.
    return NearestByDistance(AirfieldSlots(), x, y, IsUsableAttackerAirfield,
                             [](const Location&, int32_t d) { return d; });
}

int16_t FindNearestSectorAirfield(int32_t x, int32_t y) {
    return NearestAirfield([&](const Location& l) {
        if (l.type != LOC_PRIMARY_AIRFIELD || l.side != 1) return kNoCandidate;
        if (gDataSet43 != 1 && (l.parent < 502 || l.parent > 505)) return kNoCandidate;
        return MapDistance(l.x, l.y, x, y);
    });
}

namespace {

// The airfields of the x-sorted place index, in its order: the airspace test reads no other
// place. Built again when the layout or the index changes; fields are read live.
const std::vector<uint16_t>& AirfieldsByX() {
    static LayoutSlotList list;
    return list.Get([](std::vector<uint16_t>& out) {
        const uint32_t n =
            gLocationByXCount < static_cast<uint32_t>(kLocationSlots) ? gLocationByXCount : kLocationSlots;
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t i = gLocationByX[k];
            if (i < static_cast<uint32_t>(kLocationSlots) && IsAirfieldType(gLocation[i].type))
                out.push_back(static_cast<uint16_t>(i));
        }
    });
}

// The airfields by block of 16 x 16 cells (places beyond the map in the edge blocks), kept twice in
// one flat list each: by rows of blocks and by columns of blocks, so that the blocks of a row or of
// a column of the grid are one run of its list. A field shown away from its own y is kept aside: the
// blocks bound the distance from a point only for fields that lie where they are shown.
constexpr int32_t kBlockShift = 4;
constexpr int32_t kBlockSize = 1 << kBlockShift;
constexpr int32_t kBlocks = 128;

// Fields by block, block (major, minor) the run from start[major * kBlocks + minor].
struct BlockRuns {
    std::vector<uint32_t> start;
    std::vector<uint16_t> fields;
    template <typename Fn> void Build(const std::vector<uint16_t>& byX, Fn key);
    // The fields of blocks minor0..minor1 of one major line.
    template <typename Fn> void Visit(int32_t major, int32_t minor0, int32_t minor1, Fn fn) const {
        const int32_t base = major * kBlocks;
        for (uint32_t k = start[base + minor0], end = start[base + minor1 + 1]; k < end; ++k)
            fn(fields[k]);
    }
};

struct AirfieldGrid {
    int32_t scopes = 0;
    // Compared with the places once a scope and whenever the layout stamp moves: the grid and the
    // answers are kept from scope to scope while no airfield moved, changed side or type, or was
    // damaged or repaired.
    bool checked = false;
    uint32_t stamp = 0;
    BlockRuns rows, columns;
    std::vector<uint16_t> shownElsewhere;
    // What the grid was made from: each airfield of the index with where it lies and where it is
    // shown, and what the answers read of it.
    // Side, type, its second type and x read as one word (they lie together in a place), then y,
    // delay and the shown y: the check runs once a scope over every airfield.
    struct Seen {
        uint64_t head, tail;
        uint16_t index;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    // Answers by point (x << 16 | y, 0 for none), one slot per hash; they hold for the year below.
    struct Answer {
        uint32_t point = 0;
        bool attacker = false;
    };
    static constexpr uint32_t kAnswerSlots = 1u << 14;
    std::vector<Answer> answers = std::vector<Answer>(kAnswerSlots);
    int32_t answersYear = -1;
    void ForgetAnswers() { std::fill(answers.begin(), answers.end(), Answer{}); }
};
AirfieldGrid gAirfieldGrid;

int32_t BlockOf(int32_t v) {
    return std::clamp(v >> kBlockShift, 0, kBlocks - 1);
}

bool ShownWhereItLies(uint16_t i) {
    return gLocationPos[i].y == gLocation[i].y;
}

template <typename Fn> void BlockRuns::Build(const std::vector<uint16_t>& byX, Fn key) {
    start.assign(static_cast<size_t>(kBlocks) * kBlocks + 1, 0);
    for (const uint16_t i : byX)
        if (ShownWhereItLies(i)) ++start[key(i) + 1];
    for (size_t b = 1; b < start.size(); ++b)
        start[b] += start[b - 1];
    fields.assign(start.back(), 0);
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (const uint16_t i : byX)
        if (ShownWhereItLies(i)) fields[fill[key(i)]++] = i;
}

static_assert(offsetof(Location, type) == offsetof(Location, side) + 2 &&
              offsetof(Location, x) == offsetof(Location, side) + 6);

AirfieldGrid::Seen SeenNow(uint16_t i) {
    const Location& l = gLocation[i];
    uint64_t head;
    std::memcpy(&head, &l.side, sizeof head);
    const uint64_t tail = uint64_t{static_cast<uint16_t>(l.y)} |
                          uint64_t{static_cast<uint16_t>(l.delay)} << 16 |
                          uint64_t{static_cast<uint32_t>(gLocationPos[i].y)} << 32;
    return {head, tail, i};
}

bool AirfieldsAsSeen(const std::vector<uint16_t>& fields) {
    const std::vector<AirfieldGrid::Seen>& seen = gAirfieldGrid.seen;
    if (seen.size() != fields.size()) return false;
    for (size_t k = 0; k < fields.size(); ++k)
        if (!(seen[k] == SeenNow(fields[k]))) return false;
    return true;
}

void BuildAirfieldGrid(const std::vector<uint16_t>& byX) {
    AirfieldGrid& g = gAirfieldGrid;
    g.seen.clear();
    g.shownElsewhere.clear();
    for (const uint16_t i : byX) {
        g.seen.push_back(SeenNow(i));
        if (!ShownWhereItLies(i)) g.shownElsewhere.push_back(i);
    }
    g.ForgetAnswers();
    g.rows.Build(byX, [](uint16_t i) { return BlockOf(gLocation[i].y) * kBlocks + BlockOf(gLocation[i].x); });
    g.columns.Build(byX,
                    [](uint16_t i) { return BlockOf(gLocation[i].x) * kBlocks + BlockOf(gLocation[i].y); });
}

void RefreshAirfieldGrid() {
    AirfieldGrid& g = gAirfieldGrid;
    if (g.checked && g.stamp == LocationLayoutStamp()) return;
    const std::vector<uint16_t>& byX = AirfieldsByX();
    if (g.rows.start.empty() || !AirfieldsAsSeen(byX)) BuildAirfieldGrid(byX);
    // The window's width follows the year.
    if (g.answersYear != gYear) {
        g.ForgetAnswers();
        g.answersYear = gYear;
    }
    g.checked = true;
    g.stamp = LocationLayoutStamp();
}

// The nearest active airfield of each side within the window of half-width w about the point, as
// sums of squares (kNone when there is none).
struct NearestFields {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    int32_t x, y, w;
    uint32_t ownSum = kNone, enemySum = kNone;
    void Consider(uint16_t i) {
        const Location& l = gLocation[i];
        if (l.x < x - w || l.x > x + w) return;
        if (!IsAirfieldType(l.type) || l.delay != 0) return;
        const int32_t dy = gLocationPos[i].y - y;
        if (dy >= w || -dy >= w) return;
        if (l.x < 1 || l.y < 1) return;
        const uint32_t sum = SumOfSquares(l.x, l.y, x, y);
        if (l.side == 0 && sum < ownSum) ownSum = sum;
        if (l.side == 1 && sum < enemySum) enemySum = sum;
    }
    // The rounded distances, kNoCandidate for none.
    static int32_t Distance(uint32_t sum) {
        return sum == kNone ? kNoCandidate : std::min(kNoCandidate, RootOfSquares(sum));
    }
};

// The same answer from the grid, block ring by block ring out from the point's block: once the
// fields found so far decide it whatever the fields beyond the rings could add, the rest is not read.
bool AttackerAirspaceFromRings(NearestFields& near);

// A point's answer is kept: flights homeward pass the same cells again and again.
bool AttackerAirspaceFromGrid(NearestFields& near) {
    RefreshAirfieldGrid();
    AirfieldGrid& g = gAirfieldGrid;
    if (near.x > 0xFFFF || near.y > 0xFFFF) return AttackerAirspaceFromRings(near);
    const uint32_t point = static_cast<uint32_t>(near.x) << 16 | static_cast<uint32_t>(near.y);
    AirfieldGrid::Answer& kept = g.answers[(point * 0x9E3779B1u) >> (32 - 14)];
    static_assert(AirfieldGrid::kAnswerSlots == 1u << 14);
    if (kept.point != point) kept = {point, AttackerAirspaceFromRings(near)};
    return kept.attacker;
}

bool AttackerAirspaceFromRings(NearestFields& near) {
    const AirfieldGrid& g = gAirfieldGrid;
    for (const uint16_t i : g.shownElsewhere)
        near.Consider(i);
    const int32_t x = near.x, y = near.y, w = near.w;
    const int32_t wx0 = BlockOf(x - w), wx1 = BlockOf(x + w), wy0 = BlockOf(y - w), wy1 = BlockOf(y + w);
    const int32_t cx = BlockOf(x), cy = BlockOf(y);
    auto consider = [&](uint16_t i) { near.Consider(i); };
    for (int32_t r = 0;; ++r) {
        const int32_t vx0 = std::max(wx0, cx - r), vx1 = std::min(wx1, cx + r);
        const int32_t vy0 = std::max(wy0, cy - r), vy1 = std::min(wy1, cy + r);
        // Only the blocks of ring r inside the window: its two rows, then its two columns between them,
        // each one run.
        for (const int32_t by : {cy - r, cy + r}) {
            if (by >= wy0 && by <= wy1) g.rows.Visit(by, vx0, vx1, consider);
            if (r == 0) break;
        }
        const int32_t sy0 = std::max(wy0, cy - r + 1), sy1 = std::min(wy1, cy + r - 1);
        if (r > 0 && sy0 <= sy1)
            for (const int32_t bx : {cx - r, cx + r})
                if (bx >= wx0 && bx <= wx1) g.columns.Visit(bx, sy0, sy1, consider);
        const int32_t own = NearestFields::Distance(near.ownSum),
                      enemy = NearestFields::Distance(near.enemySum);
        // The least squared distance of a field in a block beyond the rings, by the side it lies on.
        int64_t beyond = INT64_MAX;
        auto side = [&](bool more, int64_t gap) {
            if (more) beyond = std::min(beyond, std::max<int64_t>(gap, 0) * std::max<int64_t>(gap, 0));
        };
        side(vx0 > wx0, int64_t{x} - (int64_t{vx0} * kBlockSize - 1));
        side(vx1 < wx1, (int64_t{vx1} + 1) * kBlockSize - x);
        side(vy0 > wy0, int64_t{y} - (int64_t{vy0} * kBlockSize - 1));
        side(vy1 < wy1, (int64_t{vy1} + 1) * kBlockSize - y);
        if (beyond == INT64_MAX) return own < 2 * enemy;
        const int32_t least =
            NearestFields::Distance(static_cast<uint32_t>(std::min<int64_t>(beyond, 0xFFFFFFFEu)));
        if (own < 2 * std::min(enemy, least)) return true;
        if (std::min(own, least) >= 2 * enemy) return false;
    }
}

} // namespace

AirspaceScope::AirspaceScope() {
    // Checked on first use in the scope: the places may have moved since the last one.
    if (gAirfieldGrid.scopes++ == 0) gAirfieldGrid.checked = false;
}

AirspaceScope::~AirspaceScope() {
    --gAirfieldGrid.scopes;
}

bool IsAttackerAirspace(int32_t x, int32_t y) {
    if (gYear > 42) {
        if (x > 550 && y < 750) return false;
        if (x > 1150 && y < 1500) return false;
        if (y > 450 && y < 750 && gFrontPhase[1] < 2) return false;
        if (y > 350 && y < 750 && gFrontPhase[1] < 1) return false;
        if (x < 400 && y < 250) return true;
        if (x < 925 && y > 1300) return true;
    }
    const int32_t w = (y < 500 || gYear > 42) ? 150 : 100;
    // A minimum of distances over the airfields near the point, so their order decides nothing. The
    // rounded root grows with the sum of squares: the nearest field of each side is found by its sum
    // and only that one is rooted. Unset points are off-map, farther than any candidate.
    if (x < 1 || y < 1) return kNoCandidate < 2 * kNoCandidate;
    NearestFields near{x, y, w};
    if (gAirfieldGrid.scopes > 0) return AttackerAirspaceFromGrid(near);
    const std::vector<uint16_t>& fields = AirfieldsByX();
    const auto first = std::partition_point(fields.begin(), fields.end(),
                                            [&](uint16_t i) { return gLocation[i].x < x - w; });
    for (auto it = first; it != fields.end() && gLocation[*it].x <= x + w; ++it)
        near.Consider(*it);
    return NearestFields::Distance(near.ownSum) < 2 * NearestFields::Distance(near.enemySum);
}

bool IsAttackerAirspaceOrOffMap(int32_t x, int32_t y) {
    if (x < 2 || y < 2) return true;
    return IsAttackerAirspace(x, y);
}

namespace {

constexpr uint8_t ZoneSpanBits(int32_t v, bool x) {
    uint8_t bits = 0;
    for (int32_t z = 0; z < kWeatherZones; ++z) {
        const ZoneRect& r = kZones[z];
        if (x ? (v >= r.x0 && v <= r.x1) : (v >= r.y0 && v <= r.y1))
            bits = static_cast<uint8_t>(bits | 1u << z);
    }
    return bits;
}

constexpr ZoneSpanTables MakeZoneSpanTables() {
    ZoneSpanTables s{};
    for (int32_t v = 0; v < kZoneSpanAxis; ++v) {
        s.x[v] = ZoneSpanBits(v, true);
        s.y[v] = ZoneSpanBits(v, false);
    }
    return s;
}

} // namespace

constexpr ZoneSpanTables kZoneSpanTables = MakeZoneSpanTables();

int32_t WeatherZoneBeyondTables(int32_t x, int32_t y) {
    const uint32_t both = static_cast<uint32_t>(ZoneSpanBits(x, true)) & ZoneSpanBits(y, false);
    return both != 0 ? std::countr_zero(both) : kWeatherZones;
}

int32_t GetHeading(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return WrapAngle(GetBearing(x1, y1, x2, y2) + 90);
}
