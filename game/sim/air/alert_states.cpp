#include "game/sim/air/alert_states.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/air/wide_reads.h"

namespace {

constexpr int32_t kTopHQ40 = 501;
constexpr int32_t kMaxReactionDelay = 30;
constexpr int32_t kNoEnemy = 9999;
constexpr int16_t kEveningClock = 1050; // 17:30

// Communications damage in tens; damage the data leaves negative counts as none.
int32_t CommTens(int32_t location, int32_t extra) {
    if (!IsLocationIndex(location)) return 0;
    return std::max<int32_t>(0, gLocation[location].commDamage + extra) / 10;
}

int32_t ParentOf(int32_t location) {
    return IsLocationIndex(location) ? gLocation[location].parent : -1;
}

bool IsNightFighterType(int32_t type) {
    return IsPlaneTypeIndex(type) && gPlaneType[type].planeClass == CLASS_NIGHT_FIGHTER;
}

bool TakesPart(const Group& g) {
    if (g.arrivalDelay > 0 || g.planeType < 1) return false;
    return gGameSelect == 0 ? g.kind >= 3 : g.kind <= 2;
}

struct Point {
    int32_t x, y;
};

// Marks each record below n of the table of records of `stride` bytes whose 16-bit type at `offset`
// is 1 up, bit (i % 64) of word (i / 64), from record `from` (a multiple of 64) on.
void MarkTypedOneByOne(const char* table, uint32_t stride, uint32_t offset, int32_t from, int32_t n,
                       uint64_t* words) {
    for (int32_t i = from; i < n; ++i) {
        int16_t type;
        std::memcpy(&type, table + static_cast<size_t>(i) * stride + offset, sizeof type);
        words[i / 64] |= static_cast<uint64_t>(type >= 1) << (i % 64);
    }
}

#if defined(KSV_WIDE_READS)
// The types of eight records read at once.
KSV_WIDE_VERSION void MarkTypedRecordsWide(const char* table, uint32_t stride, uint32_t offset, int32_t n,
                                           uint64_t* words) {
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7),
                                                           _mm256_set1_epi32(static_cast<int32_t>(stride))),
                                        _mm256_set1_epi32(static_cast<int32_t>(offset)));
    int32_t i = 0;
    for (; i + 64 <= n; i += 64) {
        uint64_t word = 0;
#pragma GCC unroll 8
        for (int32_t j = 0; j < 64; j += 8) {
            const __m256i raw = _mm256_i32gather_epi32(
                reinterpret_cast<const int*>(table + static_cast<size_t>(i + j) * stride), at, 1);
            const __m256i types = _mm256_srai_epi32(_mm256_slli_epi32(raw, 16), 16);
            const __m256i typed = _mm256_cmpgt_epi32(types, _mm256_setzero_si256());
            word |=
                static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(typed))))
                << j;
        }
        words[i / 64] = word;
    }
    MarkTypedOneByOne(table, stride, offset, i, n, words);
}
#endif

void MarkTypedRecords(const char* table, uint32_t stride, uint32_t offset, int32_t n, uint64_t* words) {
#if defined(KSV_WIDE_READS)
    if (HasWideReads()) return MarkTypedRecordsWide(table, stride, offset, n, words);
#endif
    MarkTypedOneByOne(table, stride, offset, 0, n, words);
}

// Calls fn with each slot from `from` on of the table of N records that has a type (1 up), in
// ascending order. The calls change no record's type.
template <int32_t N, typename Record, typename Fn>
void ForEachTyped(const Record* table, int32_t from, Fn fn) {
    // Four bytes are read from the type's place: the last read stays within the table.
    static_assert(sizeof(Record::planeType) == 2 && offsetof(Record, planeType) + 4 <= sizeof(Record));
    uint64_t words[(N + 63) / 64] = {};
    MarkTypedRecords(reinterpret_cast<const char*>(table), sizeof(Record), offsetof(Record, planeType), N,
                     words);
    for (int32_t w = from / 64; w < (N + 63) / 64; ++w)
        for (uint64_t bits = words[w] & ~LowBits(from > w * 64 ? static_cast<uint32_t>(from - w * 64) : 0);
             bits != 0; bits &= bits - 1)
            fn(w * 64 + __builtin_ctzll(bits));
}

// Where the attacker's visible flights on the map are; the alert pass moves none of them. One off
// the map is farther than kNoEnemy from every point.
void GatherVisibleAttackers(std::vector<Point>& out) {
    out.clear();
    ForEachTyped<kFlightSlots>(gFlight, 1, [&out](int32_t i) {
        const Flight& f = gFlight[i];
        const FlightPos& p = gFlightPos[i];
        if (p.side != 0 || f.planeCount < 1 || p.hidden != 0) return;
        if (p.x >= 1 && p.y >= 1) out.push_back({p.x, p.y});
    });
}

// The rounded root grows with the sum of squares, so only the least sum is rooted.
int32_t NearestVisibleAttacker(const std::vector<Point>& attackers, int32_t x, int32_t y) {
    if (attackers.empty() || x < 1 || y < 1) return kNoEnemy;
    uint32_t least = UINT32_MAX;
    for (const Point& p : attackers)
        least = std::min(least, SumOfSquares(x, y, p.x, p.y));
    return std::min(kNoEnemy, RootOfSquares(least));
}

void AddLaunchDelay(Group& g, int32_t minutes) {
    g.launchDelay = static_cast<uint8_t>(std::clamp<int32_t>(g.launchDelay + minutes, 0, 255));
}

// The reaction delay `rd()` is asked for only where the alert rises.
template <typename Delay> void RaiseAlert(Group& g, int32_t nearest, int32_t radio, int32_t hq, Delay rd) {
    const int32_t r1 = IsLocationIndex(hq) ? gHQDoctrine[hq].alertRadius1 : 0;
    const int32_t r5 = IsLocationIndex(hq) ? gHQDoctrine[hq].alertRadius5 : 0;
    if (nearest <= r1 && g.alertType == 4) {
        g.alertType = 5;
        AddLaunchDelay(g, rd() + 4);
    } else if (nearest <= r5 && g.alertType == 3) {
        g.alertType = 4;
        AddLaunchDelay(g, rd() + 10);
    } else if (radio >= 16 && g.alertType == 3 &&
               (hq == 502 || hq == 503 || gClock > kEveningClock || gYear > 42)) {
        g.alertType = 4;
        AddLaunchDelay(g, rd() + 10);
    } else if (g.alertType == 2 && (radio >= 15 || nearest < 200)) {
        g.alertType = 3;
        AddLaunchDelay(g, (gGameSelect == 0 ? 15 : 45) + rd());
    }
    if (g.launchDelay != 0) return;
    if (nearest > 2 * r1 && g.alertType == 5)
        g.alertType = 4;
    else if (nearest > 2 * r5 && g.alertType == 4)
        g.alertType = 3;
    else if (nearest > 4 * r5 && radio < 30 && g.alertType == 3)
        g.alertType = 2;
}

} // namespace

void UpdateAlertStates() {
    static std::vector<Point> attackers;
    bool gathered = false;
    // The type first: it shares the record's first line with the side, and most slots are empty.
    ForEachTyped<kGroupSlots>(gGroup, 0, [&](int32_t i) {
        Group& g = gGroup[i];
        if (g.side != 1 || !TakesPart(g) || g.alertFlag != 0) return;
        const bool night = IsNightFighterType(g.planeType);
        if (night ? gClock <= kEveningClock : gClock > kEveningClock) {
            g.alertType = 2;
            return;
        }
        g.launchDelay = static_cast<uint8_t>(std::max(0, g.launchDelay - gTimeStep));
        if (!IsLocationIndex(g.base)) return;
        const Location& base = gLocation[g.base];
        int32_t zone = GetWeatherZone(base.x, base.y);
        if (zone == 1 || zone == 2 || zone < 0 || zone >= 6) zone = 0;
        const int32_t radio = static_cast<int32_t>(std::min<uint32_t>(gRadioActivity[zone], 1000000));
        // The delay of the 1943 rules draws from the generator: it is taken for every unit in turn. The
        // earlier rules' delay reads only the places, which the pass leaves as they are.
        const bool draws = gYear > 42;
        const int32_t drawn = draws ? GetReactionDelay(g.base) : 0;
        if (!gathered) GatherVisibleAttackers(attackers);
        gathered = true;
        RaiseAlert(g, NearestVisibleAttacker(attackers, base.x, base.y), radio, GetGroupHQ(i),
                   [&] { return draws ? drawn : GetReactionDelay(g.base); });
    });
}

int32_t ReactionDelay43(int32_t base) {
    const int32_t ra = Random(10);
    const int32_t a = CommTens(base, ra);
    const int32_t rb = Random(10);
    const int32_t b = CommTens(ParentOf(base), rb);
    return a > 5 || b > 5 ? kMaxReactionDelay : a + b + 3;
}

int32_t GetReactionDelay(int32_t base) {
    if (gYear > 42) return ReactionDelay43(base);
    const int32_t p1 = ParentOf(base), p2 = ParentOf(p1);
    const int32_t a = CommTens(base, 0), b = CommTens(p1, 0), c = CommTens(p2, 0), d = CommTens(kTopHQ40, 0);
    if (std::max({a, b, c, d}) > 5) return kMaxReactionDelay;
    if (p1 == 506 || p1 == 507) return a + b + d + 10;
    if (p2 == kTopHQ40) return a + b + c + 1;
    return a + b + c + d + 3;
}

void ChargeAlertFatigue(int32_t minutes, int32_t night) {
    if (gPlane == nullptr || gPilot == nullptr) return;
    const uint32_t n = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    for (uint32_t i = 0; i < n; ++i) {
        const Plane& p = gPlane[i];
        if (p.status != PLANE_READY || !IsPlaneTypeIndex(p.planeType)) continue;
        if (IsNightFighterType(p.planeType) != (night != 0)) continue;
        if (p.group <= 0 || !IsGroupIndex(p.group)) continue;
        const Group& g = gGroup[p.group];
        if (g.planeType < 1 || g.base < 1 || g.side != 1 || !IsPilotIndex(p.pilot)) continue;
        Pilot& pilot = gPilot[p.pilot];
        if (pilot.status != 1) continue;
        ChargeWaitingPilot(pilot, AlertFatigueRate(g.alertType) * minutes);
    }
}

namespace {

// The slots that hold a place (a type of 0 and up), ascending; most of the
// table is empty. A slot is given a type only where the layout is forgotten.
const std::vector<uint16_t>& PlaceSlots() {
    static LayoutSlotList slots;
    return slots.Get([](std::vector<uint16_t>& out) {
        for (int32_t i = 0; i < kLocationSlots; ++i)
            if (gLocation[i].type >= 0) out.push_back(static_cast<uint16_t>(i));
    });
}

// The place runs its minutes in turn and stops once nothing is left to recover.
void RecoverPlace(Location& l, int32_t minutes) {
    // A place with nothing at all to recover is passed over before its type is read: the type
    // lies on another line of the record.
    if (l.hitPoints == 0 && l.commDamage <= 0 && l.serviceDamage <= 0 && l.damage <= 0 && l.hitCount == 0)
        return;
    if (l.type < 0) return;
    const bool airfield = l.type == LOC_PRIMARY_AIRFIELD || l.type == LOC_SECONDARY_AIRFIELD;
    const bool repairs = airfield || l.type == LOC_RADAR;
    // Most places have nothing to recover: their first minute only clears the hits.
    if (l.hitPoints == 0 && l.commDamage <= 0 && l.serviceDamage <= 0 && (!repairs || l.damage <= 0)) {
        // Written only when set: a store to every record each minute costs more than the test.
        if (l.hitCount != 0) l.hitCount = 0;
        return;
    }
    int32_t minute = gMinute, hour = gHour;
    for (int32_t t = 0; t < minutes; ++t) {
        const bool onHour = minute == 0;
        l.hitPoints = static_cast<int16_t>(l.hitPoints * 0.95);
        l.hitCount = 0;
        if (onHour && hour % 3 == 0 && l.commDamage > 0) --l.commDamage;
        if (onHour && hour % 6 == 0 && l.serviceDamage > 0) --l.serviceDamage;
        const bool radarRepair = l.type == LOC_RADAR && onHour && hour % 3 == 0;
        if ((airfield || radarRepair) && l.damage > 0) --l.damage;
        if (++minute == 60) {
            minute = 0;
            ++hour;
        }
        if (l.hitPoints == 0 && l.commDamage <= 0 && l.serviceDamage <= 0 && (!repairs || l.damage <= 0))
            break;
    }
}

#if defined(KSV_WIDE_READS)
// Of the eight places of the slots, bit by place, at least those with something to recover or hits
// to clear: the damages, the hit points and the hits read at once, a place kept where any is not 0.
KSV_WIDE_VERSION uint32_t MayRecoverOfEight(const uint16_t* slots) {
    // Four bytes are read from each field's place: the last read stays within the record.
    static_assert(offsetof(Location, commDamage) == offsetof(Location, damage) + 2 &&
                  sizeof(Location::damage) == 2 && sizeof(Location::serviceDamage) == 2 &&
                  sizeof(Location::hitPoints) == 2 && sizeof(Location::hitCount) == 2 &&
                  offsetof(Location, hitCount) + 4 <= sizeof(Location));
    const char* const places = reinterpret_cast<const char*>(gLocation);
    const __m256i at =
        _mm256_mullo_epi32(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(slots))),
                           _mm256_set1_epi32(static_cast<int32_t>(sizeof(Location))));
#define KSV_PLACE_FIELD(name)                                                                                \
    _mm256_i32gather_epi32(reinterpret_cast<const int*>(places + offsetof(Location, name)), at, 1)
    // The damage and the communications damage fill one word; the others its low half.
    const __m256i halves =
        _mm256_or_si256(_mm256_or_si256(KSV_PLACE_FIELD(serviceDamage), KSV_PLACE_FIELD(hitPoints)),
                        KSV_PLACE_FIELD(hitCount));
    const __m256i any =
        _mm256_or_si256(KSV_PLACE_FIELD(damage), _mm256_and_si256(halves, _mm256_set1_epi32(0xFFFF)));
#undef KSV_PLACE_FIELD
    const __m256i none = _mm256_cmpeq_epi32(any, _mm256_setzero_si256());
    return ~static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(none))) & 0xFF;
}
#endif

} // namespace

void RecoverLocations(int32_t minutes) {
    minutes = std::min(minutes, 1440);
    // No minute changes nothing.
    if (minutes <= 0) return;
    // Places recover each on its own.
    const std::vector<uint16_t>& slots = PlaceSlots();
    const size_t n = slots.size();
    size_t i = 0;
#if defined(KSV_WIDE_READS)
    if (HasWideReads())
        for (; i + 8 <= n; i += 8)
            for (uint32_t busy = MayRecoverOfEight(&slots[i]); busy != 0; busy &= busy - 1)
                RecoverPlace(gLocation[slots[i + static_cast<uint32_t>(__builtin_ctz(busy))]], minutes);
#endif
    for (; i < n; ++i)
        RecoverPlace(gLocation[slots[i]], minutes);
}

namespace {

// A marker the burn would leave as it is: neither fading nor burning, its
// damage at most what it records as its destruction, and not beyond ruin.
bool IsQuietMarker(const Marker& m) {
    return m.marking == 0 && m.destruction >= m.damage &&
           ((m.fire <= 0 && m.damage <= 99) || (m.fire == 0 && m.damage == 100));
}

// The markers that may not be quiet, by slot: the burn of a minute visits
// only these, in ascending order, as a pass over every slot would.
class LiveMarkers {
  public:
    void Build(uint32_t count) {
        std::fill(words_, words_ + top_, uint64_t{0});
        top_ = 0;
        for (uint32_t i = 0; i < count; ++i)
            if (!IsQuietMarker(gMarker[i])) Add(i);
    }
    void Add(uint32_t i) {
        words_[i / 64] |= uint64_t{1} << (i % 64);
        top_ = std::max(top_, i / 64 + 1);
    }
    void Drop(uint32_t i) { words_[i / 64] &= ~(uint64_t{1} << (i % 64)); }
    // The first live slot from `from` on; kMarkerSlots when there is none. Most minutes nothing burns:
    // a search that finds nothing lowers the bound of the words to search.
    uint32_t Next(uint32_t from) {
        uint32_t w = from / 64;
        if (w >= top_) return kMarkerSlots;
        uint64_t bits = words_[w] & (~uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++w == top_) {
                // The first word's slots below `from` were not looked at.
                top_ = from / 64 + (from % 64 != 0 ? 1 : 0);
                return kMarkerSlots;
            }
            bits = words_[w];
        }
        return w * 64 + static_cast<uint32_t>(std::countr_zero(bits));
    }

  private:
    static constexpr uint32_t kWords = (kMarkerSlots + 63) / 64;
    uint64_t words_[kWords] = {};
    // No word from this one up holds a live slot.
    uint32_t top_ = kWords;
};
LiveMarkers gLiveMarkers;

void SpreadFire(int32_t from) {
    const Marker& m = gMarker[from];
    const int32_t dy = Random(3) - 1;
    const int32_t dx = Random(3) - 1;
    const int32_t to = FindOrAddMarker(m.x + dx, m.y + dy);
    if (to < 0 || to == from || to >= kMarkerSlots) return;
    Marker& n = gMarker[to];
    if (Random(1000) > n.damage && n.location > 0) {
        ++n.fire;
        gLiveMarkers.Add(static_cast<uint32_t>(to));
    }
}

void BurnMarker(int32_t i) {
    Marker& m = gMarker[i];
    m.marking = static_cast<int16_t>(m.marking * 0.9);
    if (m.damage > 99) {
        m.fire = 0;
        m.damage = 100;
    }
    m.destruction = std::max(m.destruction, m.damage);
    if (m.fire <= 0 || m.damage >= 100) return;
    if (Random(250) < m.fire) {
        ++m.damage;
        ++m.fire;
        if (m.damage > 99)
            m.fire = 0;
        else if (Random(250) < m.destruction)
            ++m.fire;
        if (Random(250) < m.fire) SpreadFire(i);
    } else if (Random(250) < m.damage + 100) {
        m.fire = static_cast<int16_t>(m.fire * 0.9);
    }
}

} // namespace

void UpdateMapCells(int32_t minutes) {
    RecountMarkers();
    if (minutes <= 0) return;
    // Only the burn writes markers meanwhile, and it tells the list of each it sets alight.
    gLiveMarkers.Build(std::min<uint32_t>(gMarkerCount, kMarkerSlots));
    for (int32_t t = 0; t < minutes; ++t) {
        // A spreading fire may add a marker at the table's end: the bound is read afresh.
        for (uint32_t i = gLiveMarkers.Next(0); i < std::min<uint32_t>(gMarkerCount, kMarkerSlots);
             i = gLiveMarkers.Next(i + 1)) {
            BurnMarker(static_cast<int32_t>(i));
            if (IsQuietMarker(gMarker[i])) gLiveMarkers.Drop(i);
        }
    }
}
