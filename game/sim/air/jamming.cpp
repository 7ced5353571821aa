#include "game/sim/air/jamming.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/location_walk.h"
#include "game/sim/air/movement_pass.h"

namespace {

constexpr int32_t kFirstRadarSlot = 1500;
constexpr int32_t kLastRadarSlot = 1709;
constexpr int32_t kBlinded = 100;

int32_t DeviceKindOf(int32_t device) {
    return IsDeviceIndex(device) ? gDevice[device].kind : -1;
}

// Full value for a close target, else a random part of half of it.
int32_t Closeness(int32_t d, int32_t r) {
    const int32_t a = Random(static_cast<uint32_t>(std::max(0, d) + 1));
    const int32_t b = Random(static_cast<uint32_t>(std::max(0, r) + 1));
    return a < b;
}

int32_t Share(bool close, int32_t v) {
    v = std::max(0, v);
    return close ? v : Random(static_cast<uint32_t>(v / 2 + 1));
}

template <typename T> void AddJam(T& level, int32_t v, int32_t cap) {
    level = static_cast<T>(std::clamp<int32_t>(level + v, 0, cap));
}

// A bit for each device of the table that jams.
constexpr int32_t kJammingWords = (kDeviceSlots + 63) / 64;
using JammingBits = std::array<uint64_t, kJammingWords>;

void MarkJammingFrom(JammingBits& bits, int32_t first) {
    for (int32_t d = first; d < kDeviceSlots; ++d)
        if (DeviceKindOf(d) == DEV_JAMMING) bits[d / 64] |= uint64_t{1} << (d % 64);
}

// Eight devices' kinds gathered at once, with the field after each: the kind sits at the
// same place in every record.
static_assert(sizeof Device::kind == 2 && offsetof(Device, kind) + 4 <= sizeof(Device));
__attribute__((target("avx2"))) void MarkJammingAvx2(JammingBits& bits) {
    constexpr int32_t kSize = sizeof(Device);
    const auto* kinds = reinterpret_cast<const int*>(reinterpret_cast<const char*>(gDevice) + offsetof(Device, kind));
    __m256i at = _mm256_setr_epi32(0, kSize, 2 * kSize, 3 * kSize, 4 * kSize, 5 * kSize, 6 * kSize, 7 * kSize);
    const __m256i next = _mm256_set1_epi32(8 * kSize), kind = _mm256_set1_epi32(0xFFFF);
    const __m256i jamming = _mm256_set1_epi32(static_cast<uint16_t>(DEV_JAMMING));
    int32_t d = 0;
    for (; d + 8 <= kDeviceSlots; d += 8) {
        const __m256i both = _mm256_i32gather_epi32(kinds, at, 1);
        at = _mm256_add_epi32(at, next);
        const __m256i is = _mm256_cmpeq_epi32(_mm256_and_si256(both, kind), jamming);
        bits[d / 64] |= uint64_t{static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(is)))} << (d % 64);
    }
    MarkJammingFrom(bits, d);
}

void MarkJammingDevices(JammingBits& bits) {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    bits.fill(0);
    if (avx2)
        MarkJammingAvx2(bits);
    else
        MarkJammingFrom(bits, 0);
}

// The devices that jam, gathered once a pass: a flying plane's ten slots are
// tested against these few ids at once rather than each read in the table.
// With more than a handful, each slot is read as before.
class JammerDevices {
  public:
    JammerDevices() {
        JammingBits jamming;
        MarkJammingDevices(jamming);
        for (int32_t w = 0; w < kJammingWords; ++w)
            for (uint64_t left = jamming[w]; left != 0; left &= left - 1) {
                if (count_ == kMost) {
                    few_ = false;
                    return;
                }
                // Each id spread over a plane's slots once, not for every plane.
                ids_[count_++] = Slots{} + static_cast<uint16_t>(w * 64 + std::countr_zero(left));
            }
    }
    bool None() const { return few_ && count_ == 0; }
    // Whether any slot of the plane may hold a jammer.
    bool MayCarry(const Plane& p) const {
        if (!few_) return true;
        // Slots 0-7 and 2-9: the two overlap, and every slot is in one.
        Slots low, high;
        static_assert(sizeof p.devices == sizeof low + 2 * sizeof p.devices[0]);
        std::memcpy(&low, p.devices, sizeof low);
        std::memcpy(&high, p.devices + 2, sizeof high);
        Slots found{};
#pragma GCC unroll 8
        for (int32_t k = 0; k < count_; ++k)
            found |= static_cast<Slots>(low == ids_[k]) | static_cast<Slots>(high == ids_[k]);
        uint64_t halves[2];
        std::memcpy(halves, &found, sizeof halves);
        return (halves[0] | halves[1]) != 0;
    }

  private:
    using Slots = uint16_t __attribute__((vector_size(16)));
    static constexpr int32_t kMost = 8;
    Slots ids_[kMost] = {};
    int32_t count_ = 0;
    bool few_ = true;
};

int32_t JamBits(const Flight& f) {
    return static_cast<uint16_t>(f.jamLevel) | f.jamLevelB | f.jamLevelC;
}

void ClearJamming(Flight& f) {
    if (JamBits(f) == 0) return;
    f.jamLevel = 0;
    f.jamLevelB = 0;
    f.jamLevelC = 0;
}

constexpr int32_t kRun = 8;

// Four bytes from a field of each of eight records; the record goes on past them.
static_assert(sizeof Flight::jamLevel == 2 && sizeof Flight::jamLevelB == 1 && sizeof Flight::jamLevelC == 1 &&
              std::max({offsetof(Flight, jamLevel), offsetof(Flight, jamLevelB), offsetof(Flight, jamLevelC)}) + 4 <=
                  sizeof(Flight));
__attribute__((target("avx2"), always_inline)) inline __m256i GatherField(__m256i records, size_t field) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(gFlight),
                                  _mm256_add_epi32(records, _mm256_set1_epi32(static_cast<int>(field))), 1);
}

// The first slot from `first` of a run of eight holding a level, or the last run's end
// (the table's end less a part run). The three levels of eight records are gathered at
// once: each sits at the same place in every record.
__attribute__((target("avx2"))) int32_t NextJammedRunAvx2(int32_t first) {
    constexpr int32_t kSize = sizeof(Flight);
    const __m256i records = _mm256_setr_epi32(0, kSize, 2 * kSize, 3 * kSize, 4 * kSize, 5 * kSize, 6 * kSize,
                                              7 * kSize);
    const __m256i wide = _mm256_set1_epi32(0xFFFF), narrow = _mm256_set1_epi32(0xFF);
    for (; first + kRun <= kFlightSlots; first += kRun) {
        const __m256i at = _mm256_add_epi32(records, _mm256_set1_epi32(first * kSize));
        const __m256i a = GatherField(at, offsetof(Flight, jamLevel));
        const __m256i bc = _mm256_or_si256(GatherField(at, offsetof(Flight, jamLevelB)),
                                           GatherField(at, offsetof(Flight, jamLevelC)));
        const __m256i any = _mm256_or_si256(_mm256_and_si256(a, wide), _mm256_and_si256(bc, narrow));
        if (!_mm256_testz_si256(any, any)) return first;
    }
    return first;
}

// Written only when set: most flights were never jammed, and a store to every record costs more.
void ClearFlightJamming() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    int32_t i = 1;
    if (avx2) {
        while ((i = NextJammedRunAvx2(i)) + kRun <= kFlightSlots) {
            for (int32_t k = i; k < i + kRun; ++k)
                ClearJamming(gFlight[k]);
            i += kRun;
        }
    }
    for (; i < kFlightSlots; ++i)
        ClearJamming(gFlight[i]);
}

} // namespace

void ApplyJamming() {
    if (gYear < 43) return;
    const bool newHour = gMinute < gTimeStep;
    for (int32_t i = kFirstRadarSlot; i <= kLastRadarSlot; ++i) {
        Location& l = gLocation[i];
        if (l.type != LOC_RADAR) continue;
        l.radarJam = 0;
        if (!newHour) continue;
        for (int32_t s = 0; s < 10; ++s)
            if (DeviceKindOf(l.deviceSlot[s]) == DEV_GROUND_RADAR)
                l.radarDevice = static_cast<int16_t>(l.deviceSlot[s]);
    }
    ClearFlightJamming();
    if (gPlane == nullptr) return;
    const uint32_t n = std::min<uint32_t>(gPlaneCount, kPlaneSlots);
    // No jammer in the table: no plane carries one.
    const JammerDevices jammers;
    if (jammers.None()) return;
    const auto jam = [&jammers](const Plane& p) {
        if (p.status != PLANE_FLYING || p.planeType < 1 || !IsFlightIndex(p.flight) || !jammers.MayCarry(p))
            return;
        for (int32_t s = 0; s < 10; ++s)
            if (DeviceKindOf(p.devices[s]) == DEV_JAMMING) JammerEffect(p.flight, p.devices[s]);
    };
    // Most planes are on the ground: the set of flying slots passes over them. A jammer changes no plane.
    const uint64_t* const flying = LivePlaneKeys().flying;
    const uint32_t words = (n + 63) / 64;
    for (uint32_t w = 0; w < words; ++w) {
        // Four words of planes on the ground pass on one test.
        if (w + 4 <= words && (flying[w] | flying[w + 1] | flying[w + 2] | flying[w + 3]) == 0) {
            w += 3;
            continue;
        }
        for (uint64_t left = flying[w]; left != 0; left &= left - 1) {
            const uint32_t i = w * 64 + static_cast<uint32_t>(__builtin_ctzll(left));
            if (i >= n) break;
            jam(gPlane[i]);
        }
    }
}

void JammerEffect(int32_t flight, int32_t device) {
    if (!IsFlightIndex(flight) || !IsDeviceIndex(device)) return;
    Flight& f = gFlight[flight];
    FlightPos& pos = gFlightPos[flight];
    const Device& j = gDevice[device];
    const int32_t s1 = j.special1, s2 = j.special2, s3 = j.special3, s4 = j.special4;
    f.detection = std::max<uint8_t>(f.detection, 1);
    pos.hidden = 0;
    const int32_t r = f.altitude / 1000 + j.range;
    const int32_t e = s1 == 0 && s2 == 0 ? std::max<int32_t>(0, j.effectiveness) : 0;

    if (s2 != 9 && (s2 != 0 || DeviceKindOf(s1) == DEV_GROUND_RADAR)) {
        ForEachLocationInColumns(pos.x - r, pos.x + r - 1, [&](int32_t, Location& l) {
            if (l.type != LOC_RADAR || l.radarDevice <= 0 || l.radarJam >= kBlinded) return;
            const int32_t d = MapDistance(pos.x, pos.y, l.x, l.y);
            if (d >= r) return;
            const bool close = Closeness(d, r);
            AddJam(l.radarJam, Share(close, l.radarDevice == s1 ? s3 : s4), INT16_MAX);
        });
    }
    if (s2 == 10 || (s2 == 0 && DeviceKindOf(s1) != DEV_AIRCRAFT_RADAR && e < 1)) return;

    for (int32_t i = 1; i < kFlightSlots; ++i) {
        Flight& t = gFlight[i];
        if (t.planeCount < 1) continue;
        const int32_t d = MapDistance(pos.x, pos.y, gFlightPos[i].x, gFlightPos[i].y);
        if (d >= r) continue;
        if (t.radarDevice > 0) {
            if (t.jamLevel >= kBlinded) continue;
            const bool close = Closeness(d, r);
            AddJam(t.jamLevel, Share(close, t.radarDevice == s1 ? s3 : s4), INT16_MAX);
            AddJam(t.jamLevelB, close ? e : Random(static_cast<uint32_t>(e + 1)), UINT8_MAX);
        } else if (gFlightPos[i].side == 0 && t.jamLevelC < kBlinded) {
            const bool close = Closeness(d, r);
            AddJam(t.jamLevelC, Share(close, s4), UINT8_MAX);
        }
    }
}
