#include "game/sim/air/raid_bookkeeping.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "game/data/plane_types_devices.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/fuel_range.h"
#include "game/screen_calls.h"

int16_t gPlanningRaid;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The ready and assigned tallies of a group, kept within their u8 range.
struct Tallies {
    uint8_t* ready;
    uint8_t* assigned;
    explicit Tallies(Group& g)
        : ready(PlanesByStatusRef(g, PLANE_READY)), assigned(PlanesByStatusRef(g, PLANE_ASSIGNED)) {}
    // Moves up to n planes from ready to assigned (negative: back); returns how many moved.
    int32_t Book(int32_t n) {
        const int32_t from = n >= 0 ? *ready : *assigned;
        const int32_t room = 255 - (n >= 0 ? *assigned : *ready);
        int32_t m = n >= 0 ? n : -n;
        if (m > from) m = from;
        if (m > room) m = room;
        if (n >= 0) {
            *ready = static_cast<uint8_t>(*ready - m);
            *assigned = static_cast<uint8_t>(*assigned + m);
        } else {
            *assigned = static_cast<uint8_t>(*assigned - m);
            *ready = static_cast<uint8_t>(*ready + m);
        }
        return m;
    }
};

uint16_t AddCommitted(uint16_t committed, int32_t n) {
    const int32_t v = static_cast<int16_t>(committed) + n;
    return static_cast<uint16_t>(v < 0 ? 0 : v > 32767 ? 32767 : v);
}

int32_t BookingClass(const Group& g) {
    if (!IsPlaneTypeIndex(g.planeType)) return CLASS_FIGHTER;
    const int32_t cls = gPlaneType[g.planeType].planeClass;
    return cls == CLASS_FIGHTER && g.specialLoad == kBombSwapLoad ? CLASS_FIGHTER_BOMBER : cls;
}

bool NightFighterBooking(const Raid& r, int32_t cls) {
    return r.night != 0 && r.singlePlane == 0 &&
           (cls == CLASS_NIGHT_FIGHTER || cls == CLASS_ELECTRONIC_WARFARE);
}

bool SinglePlaneBooking(const Raid& r, int32_t cls) {
    return r.singlePlane != 0 && cls != CLASS_FIGHTER;
}

void ClearRaidSlot(Group& g, int32_t slot) {
    g.raid[slot] = -1;
    g.raidAltitude[slot] = 0;
    g.raidDelay[slot] = 0;
}

bool IsBomb(int32_t kind) {
    return kind == DEV_GP_BOMB || kind == DEV_INCENDIARY;
}

} // namespace

void AssignGroupToRaid(int32_t group, int32_t raid) {
    if (!IsGroupIndex(group) || !IsRaidIndex(raid)) return;
    Group& g = gGroup[group];
    Raid& r = gRaid[raid];
    if (!IsPlaneTypeIndex(g.planeType) || g.planeType < 1) return;
    const int32_t t = g.planeType;
    Tallies tally(g);
    if (*tally.ready == 0 && g.raid[0] == raid) return;
    const int32_t cls = BookingClass(g);
    if (static_cast<int16_t>(r.committedByType[t]) < 0)
        r.committedByType[t] = r.destroyedByType[t] = r.damagedByType[t] = 0;

    if (NightFighterBooking(r, cls)) {
        const int32_t ready = *tally.ready;
        r.committedByType[t] = AddCommitted(r.committedByType[t], tally.Book(ready > 4 ? ready / 2 : ready));
    } else if (SinglePlaneBooking(r, cls)) {
        r.committedByType[t] = AddCommitted(r.committedByType[t], tally.Book(1));
    } else if (g.raid[0] == raid) {
        r.committedByType[t] = AddCommitted(r.committedByType[t], tally.Book(*tally.ready));
    } else {
        // A second raid flies the planes already booked to the first; they count once.
        r.committedByType[t] = AddCommitted(r.committedByType[t], *tally.assigned);
    }
}

void RemoveGroupFromRaid(int32_t group, int32_t raid) {
    if (!IsGroupIndex(group) || !IsRaidIndex(raid)) return;
    Group& g = gGroup[group];
    Raid& r = gRaid[raid];
    const int32_t slot = g.raid[1] == raid ? 1 : 0;
    const int32_t t = IsPlaneTypeIndex(g.planeType) ? g.planeType : 0;
    const int32_t cls = BookingClass(g);
    Tallies tally(g);

    if (NightFighterBooking(r, cls)) {
        tally.Book(-static_cast<int32_t>(static_cast<uint8_t>(r.committedByType[t])));
        r.committedByType[t] = 0;
        ClearRaidSlot(g, slot);
    } else if (SinglePlaneBooking(r, cls)) {
        r.committedByType[t] = AddCommitted(r.committedByType[t], -1);
        tally.Book(-1);
        ClearRaidSlot(g, slot);
    } else {
        r.committedByType[t] = AddCommitted(r.committedByType[t], -*tally.assigned);
        g.raidAltitude[slot] = 0;
        g.raidDelay[slot] = 0;
        g.raidRole[slot] = 0;
        if (g.raid[0] == raid) tally.Book(-*tally.assigned);
        g.raid[slot] = -1;
    }
}

namespace {

bool BookedTo(const Group& g, int32_t raid) {
    return g.raid[0] == raid || g.raid[1] == raid;
}

// Whether a unit's two slots, read as one word, are both none (-1) or both blank (0), as most
// units' are: one more is then 0 or 1.
bool Unbooked(uint32_t both) {
    return both + 1 <= 1;
}

constexpr int32_t kBookedWords = (kGroupSlots + 63) / 64;
using BookedBits = std::array<uint64_t, kBookedWords>;
static_assert(sizeof Group::raid == sizeof(uint32_t) && offsetof(Group, raid) % 4 == 0 &&
              sizeof(Group) % 4 == 0);
static_assert(kGroupSlots % 8 == 0);

void MarkBookedPlain(BookedBits& bits) {
    bits.fill(0);
    for (int32_t g = 0; g < kGroupSlots; ++g) {
        uint32_t both;
        std::memcpy(&both, gGroup[g].raid, sizeof both);
        if (!Unbooked(both)) bits[g / 64] |= uint64_t{1} << (g % 64);
    }
}

// Eight units' slots gathered at once: the word sits at the same place in each record.
// Returns a bit for each of them passed over, and steps the places on.
struct BookedRuns {
    const int* words =
        reinterpret_cast<const int*>(reinterpret_cast<const char*>(gGroup) + offsetof(Group, raid));
    __attribute__((target("avx2"), always_inline)) uint64_t Passed(__m256i& at) const {
        const __m256i both = _mm256_i32gather_epi32(words, at, 4);
        at = _mm256_add_epi32(at, _mm256_set1_epi32(8 * kStride));
        const __m256i either = _mm256_or_si256(_mm256_cmpeq_epi32(both, _mm256_set1_epi32(-1)),
                                               _mm256_cmpeq_epi32(both, _mm256_setzero_si256()));
        return static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(either)));
    }
    static constexpr int32_t kStride = sizeof(Group) / 4;
};

// A word of bits takes its 64 units passed over and is turned round once full.
__attribute__((target("avx2"))) void MarkBookedAvx2(BookedBits& bits) {
    constexpr int32_t kStride = BookedRuns::kStride;
    const BookedRuns runs;
    __m256i at = _mm256_setr_epi32(0, kStride, 2 * kStride, 3 * kStride, 4 * kStride, 5 * kStride,
                                   6 * kStride, 7 * kStride);
    constexpr int32_t kFull = kGroupSlots / 64, kTailRuns = kGroupSlots % 64 / 8;
    for (int32_t w = 0; w < kFull; ++w) {
        uint64_t word = 0;
#pragma GCC unroll 8
        for (int32_t k = 0; k < 8; ++k)
            word |= runs.Passed(at) << (8 * k);
        bits[w] = ~word;
    }
    if constexpr (kTailRuns > 0) {
        uint64_t word = 0;
        for (int32_t k = 0; k < kTailRuns; ++k)
            word |= runs.Passed(at) << (8 * k);
        bits[kFull] = ~word & ((uint64_t{1} << (8 * kTailRuns)) - 1);
    }
}

// The units that are booked or might be: all but those Unbooked.
void MarkBookedGroups(BookedBits& bits) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        MarkBookedAvx2(bits);
    else
        MarkBookedPlain(bits);
}

// Calls fn(g) for each unit, ascending, but for those Unbooked, which no raid holds.
template <typename Fn> void ForEachBookedGroup(Fn fn) {
    BookedBits bits;
    MarkBookedGroups(bits);
    for (int32_t w = 0; w < kBookedWords; ++w)
        for (uint64_t left = bits[w]; left != 0; left &= left - 1)
            fn(w * 64 + std::countr_zero(left));
}

// The raid's flights already in the air turn home as a cancelled raid's and no longer name
// it, so that the freed slot is neither led by them nor theirs when another raid takes it.
void RecallAirborneFlights(int32_t raid) {
    for (int32_t i = 0; i < kFlightSlots; ++i) {
        Flight& f = gFlight[i];
        if (f.raid != raid || f.planeType < 1 || f.planeCount < 1) continue;
        if (f.missionType != MISSION_RETURNING) ReturnRaidFlight(i);
        f.raid = 0;
    }
}

// Books back the groups among the candidates (ascending) that the raid holds, and frees it.
void CancelAmong(int32_t raid, const int16_t* groups, int32_t n) {
    RecallAirborneFlights(raid);
    // A lead flight in the air keeps its planes' type until they land.
    if (gFlight[raid].planeCount < 1) gFlight[raid].planeType = 0;
    for (int32_t k = 0; k < n; ++k) {
        const int32_t g = groups[k];
        if (g >= 1 && BookedTo(gGroup[g], raid)) RemoveGroupFromRaid(g, raid);
    }
    FreeRaid(raid);
}

} // namespace

void CancelRaid(int32_t raid) {
    if (raid < 1 || raid >= kRaidSlots) return;
    int16_t groups[kGroupSlots];
    int32_t n = 0;
    ForEachBookedGroup([&](int32_t g) {
        if (g >= 1 && BookedTo(gGroup[g], raid)) groups[n++] = static_cast<int16_t>(g);
    });
    CancelAmong(raid, groups, n);
}

void CancelRaid(int32_t raid, const RaidBookings& booked) {
    if (raid < 1 || raid >= kRaidSlots) return;
    int16_t groups[kGroupSlots];
    CancelAmong(raid, groups, booked.Of(raid, -1, groups));
}

int32_t CountRaidTypePlanes(int32_t raid, int32_t which) {
    if (which < 0 || !IsRaidIndex(raid)) return 0;
    int32_t n = 0;
    for (int32_t t = 0; t < kPlaneTypeSlots; ++t) {
        const int32_t c = static_cast<int16_t>(gRaid[raid].committedByType[t]);
        if (c <= 0) continue;
        const bool fighter = gPlaneType[t].planeClass == CLASS_FIGHTER;
        if (fighter == (which == 0)) n += c;
    }
    return n;
}

void RaidBookings::Gather() {
    std::fill(std::begin(start_), std::end(start_), uint16_t{0});
    // The bookings in group order, counted by raid, then set out by raid: few groups are booked.
    int16_t raids[2 * kGroupSlots], groups[2 * kGroupSlots];
    int32_t n = 0;
    auto raidSlot = [](int32_t raid) { return static_cast<uint32_t>(raid - 1) < uint32_t{kRaidSlots - 1}; };
    auto note = [&](int32_t raid, int32_t g) {
        raids[n] = static_cast<int16_t>(raid);
        groups[n++] = static_cast<int16_t>(g);
        ++start_[raid + 1];
    };
    ForEachBookedGroup([&](int32_t g) {
        const int16_t r0 = gGroup[g].raid[0], r1 = gGroup[g].raid[1];
        if (raidSlot(r0)) note(r0, g);
        if (raidSlot(r1) && r1 != r0) note(r1, g);
    });
    for (int32_t r = 0; r < kRaidSlots; ++r)
        start_[r + 1] = static_cast<uint16_t>(start_[r + 1] + start_[r]);
    uint16_t next[kRaidSlots];
    std::copy(start_, start_ + kRaidSlots, next);
    for (int32_t k = 0; k < n; ++k)
        group_[next[raids[k]]++] = groups[k];
}

int32_t RaidBookings::Of(int32_t raid, int32_t also, int16_t* out) const {
    if (raid < 1 || raid >= kRaidSlots) return 0;
    const int16_t* first = group_ + start_[raid];
    const int16_t* last = group_ + start_[raid + 1];
    const int16_t* at = std::lower_bound(first, last, also);
    int16_t* end = std::copy(first, at, out);
    if (IsGroupIndex(also) && (at == last || *at != also)) *end++ = static_cast<int16_t>(also);
    return static_cast<int32_t>(std::copy(at, last, end) - out);
}

void MarkRaidBases(int32_t raid, const RaidBookings& booked) {
    ClearMapBoxes();
    if (!IsRaidIndex(raid)) return;
    int16_t groups[kGroupSlots];
    const int32_t n = booked.Of(raid, gRaid[raid].leadGroup, groups);
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = groups[k];
        const Group& g = gGroup[i];
        if ((g.raid[0] != raid && gRaid[raid].leadGroup != i) || !IsLocationIndex(g.base)) continue;
        AddMapSpot(gLocation[g.base].x, gLocation[g.base].y, kWhite);
    }
}

void SetDropTankFuel(int32_t plane) {
    if (gPlane == nullptr || !IsPlaneIndex(plane)) return;
    Plane& p = gPlane[plane];
    int32_t extra = 0;
    for (int32_t s = 0; s < 10; ++s) {
        const int32_t d = p.devices[s];
        if (d > 0 && IsDeviceIndex(d) && p.deviceCounts[s] > 0 && gDevice[d].kind == DEV_DROP_TANK)
            extra += p.deviceCounts[s] * gDevice[d].effectiveness;
    }
    p.extraFuel = extra;
}

void SetPlaneLoadout(int32_t plane, int32_t group, int32_t type) {
    if (gPlane == nullptr || !IsPlaneIndex(plane) || !IsPlaneTypeIndex(type)) return;
    Plane& p = gPlane[plane];
    const PlaneType& t = gPlaneType[type];
    if (group > 0) {
        if (plane == 0 && IsGroupIndex(group)) {
            const Group& g = gGroup[group];
            for (int32_t s = 0; s < 10; ++s) {
                p.devices[s] = g.devices[s];
                p.deviceCounts[s] = g.deviceCounts[s];
                p.mountPosition[s] = g.mountPosition[s];
            }
        }
    } else {
        for (int32_t s = 0; s < 10; ++s) {
            p.devices[s] = t.devices[s];
            p.deviceCounts[s] = t.loadCounts[s];
            p.mountPosition[s] = t.mountPosition[s];
        }
    }
    p.fuel = t.fuel;
}

void SwapBombSlot(int32_t plane, int32_t slot) {
    if (gYear != 40 && gYear != 41) return;
    if (gPlane == nullptr || !IsPlaneIndex(plane) || slot < 0 || slot >= 10) return;
    if (!IsRaidIndex(gPlanningRaid) || gRaid[gPlanningRaid].night == 0) return;
    Plane& p = gPlane[plane];
    const int32_t d = p.devices[slot];
    if (d < 1 || !IsDeviceIndex(d) || gDevice[d].kind != DEV_GP_BOMB ||
        p.mountPosition[slot] != kInternalMount)
        return;
    const int32_t nightCost = gDevice[kNightBombDevice].loadCost;
    // A night bomb without a load cost cannot be weighed against the load: the bombs stay.
    if (nightCost <= 0) return;
    const uint8_t n = static_cast<uint8_t>(gDevice[d].loadCost * p.deviceCounts[slot] / nightCost);
    if (n == 0) return;
    p.devices[slot] = kNightBombDevice;
    p.deviceCounts[slot] = n;
}

int32_t TradeBombsForFuel(int32_t plane, int32_t required) {
    if (gPlane == nullptr || !IsPlaneIndex(plane)) return 0;
    Plane& p = gPlane[plane];
    for (int32_t s = 0; s < 10; ++s)
        SwapBombSlot(plane, s);
    auto reached = [&] { return p.fuel + p.extraFuel >= required; };
    int32_t pair = 0, keep = 2;
    for (int32_t s = 0; s < 10 && !reached(); ++s) {
        const int32_t d = p.devices[s];
        if (d < 1 || !IsDeviceIndex(d) || !IsBomb(gDevice[d].kind)) continue;
        const int32_t kind = gDevice[d].kind, lc = gDevice[d].loadCost;
        const int32_t gain = lc / 40;
        const uint8_t m = p.mountPosition[s];
        uint8_t& c = p.deviceCounts[s];
        auto removeOne = [&] {
            c = static_cast<uint8_t>(c - 1);
            p.fuel += gain;
        };
        const int32_t lighter = d - 1;
        const bool hasLighter =
            lighter >= 1 && gDevice[lighter].kind == kind && gDevice[lighter].loadCost == lc / 2;
        if (pair > 0 && c > 0 && m == kExternalMount) {
            pair += c;
            while (c > 0 && !reached()) {
                removeOne();
                --pair;
                if (c % 2 == 1) {
                    removeOne();
                    --pair;
                }
            }
        } else if (c >= 1 && c < 3 && hasLighter) {
            p.devices[s] = static_cast<uint16_t>(lighter);
            p.fuel += gain / 2;
            if (m == kExternalMount) {
                pair = c;
                keep = 0;
            }
        } else if (c > keep && m == kInternalMount) {
            while (c > keep && !reached())
                removeOne();
        } else if (c > 0 && m == kExternalMount) {
            pair = c;
            keep = 0;
            while (c > 2 && !reached()) {
                removeOne();
                if (c % 2 == 1) removeOne();
            }
        }
    }
    return reached() ? required : p.fuel + p.extraFuel;
}
