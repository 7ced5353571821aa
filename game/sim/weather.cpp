#include "game/sim/weather.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "engine/image_table.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/sim/air/movement_pass.h"
#include "game/screen_calls.h"

CloudCell gCloudCell[kCloudZones][kCloudCellsPerZone];
uint32_t gZoneCloudCount[kCloudZones];
int32_t gCloudFieldWidth = 1024, gCloudFieldHeight = 768;
int32_t gCloudStep = 1;

namespace {
constexpr int32_t kDailyWeight[12] = {50, 50, 30, 20, 20, 20, 20, 25, 35, 50, 50, 50};
constexpr int32_t kHourlyWeight[12] = {50, 50, 30, 10, 10, 10, 10, 10, 30, 50, 50, 50};
constexpr int32_t kCellFactor[kCloudZones] = {3, 3, 6, 6, 6, 15};
constexpr int32_t kZoneRect[kCloudZones][4] = {{1, 1, 500, 600},       {500, 1, 1100, 490},
                                               {1100, 1, 1900, 450},   {1, 600, 500, 1800},
                                               {500, 490, 1100, 1800}, {1100, 450, 1900, 1800}};
constexpr int32_t kPrefShowClouds = 24;

int32_t MonthIndex(int32_t month) {
    return month < 1 ? 0 : (month > 12 ? 11 : month - 1);
}

bool Game43() {
    return gYear >= 43;
}
int32_t ZonesInPlay() {
    return Game43() ? kCloudZones : 1;
}

// A point in no zone (zone 6) has no weather of its own.
int32_t ZoneCover(int32_t zone) {
    return zone >= 0 && zone < kCloudZones ? gZoneCloudCover[zone] : 0;
}

uint32_t Bound(int32_t n) {
    return n > 0 ? static_cast<uint32_t>(n) : 0u;
}

// The count only grows during a day; cells beyond the zone's table do not exist.
int32_t CellsPlaced(int32_t zone) {
    return gZoneCloudCount[zone] > static_cast<uint32_t>(kCloudCellsPerZone)
               ? kCloudCellsPerZone
               : static_cast<int32_t>(gZoneCloudCount[zone]);
}

void FreeCell(CloudCell& c) {
    c.imageId = 0;
    c.image = -1;
}

// The cells in use, listed by square buckets of position, so that a point's
// cover reads only the cells near it. Built again after the cells change.
constexpr int32_t kBucketShift = 6; // 64 map units a side
constexpr int32_t kBucketsX = 32, kBucketsY = 32;
constexpr int32_t kCells = kCloudZones * kCloudCellsPerZone;
constexpr int32_t kCoverReach = 20;
constexpr int16_t kNoCell = -1;

struct CloudIndex {
    int32_t cells = -1;                   // the cells in play it lists, from the table's start; -1 forgotten
    int16_t first[kBucketsX * kBucketsY]; // each bucket's lowest cell
    int16_t next[kCells];                 // zone * kCloudCellsPerZone + slot, in no order once cells move
    int16_t prev[kCells];                 // the cell before in its bucket; kNoCell at the head
    int16_t bucket[kCells];               // the bucket each cell is listed in; kNoCell when unlisted
};
CloudIndex gCloudIndex;

// The cell of an index id: the table's zones lie one after another.
const CloudCell& CellOf(int32_t id) {
    return (&gCloudCell[0][0])[id];
}

// Positions off the grid fall into its edge buckets.
int32_t BucketOf(int64_t v, int32_t buckets) {
    if (v < 0) return 0;
    return (v >> kBucketShift) >= buckets ? buckets - 1 : static_cast<int32_t>(v >> kBucketShift);
}

int32_t BucketOfCell(const CloudCell& c) {
    return BucketOf(c.y, kBucketsY) * kBucketsX + BucketOf(c.x, kBucketsX);
}

// Only the zones in play: the 1940/41 game reads zone 0 alone.
void BuildCloudIndex(int32_t cellsInPlay) {
    CloudIndex& ix = gCloudIndex;
    std::fill(std::begin(ix.first), std::end(ix.first), kNoCell);
    std::fill(std::begin(ix.bucket), std::end(ix.bucket), kNoCell);
    for (int32_t id = 0; id < cellsInPlay; ++id) {
        const CloudCell& c = CellOf(id);
        if (c.imageId == 0) continue;
        const int32_t b = BucketOfCell(c);
        ix.next[id] = ix.first[b];
        ix.prev[id] = kNoCell;
        if (ix.first[b] != kNoCell) ix.prev[ix.first[b]] = static_cast<int16_t>(id);
        ix.first[b] = static_cast<int16_t>(id);
        ix.bucket[id] = static_cast<int16_t>(b);
    }
    ix.cells = cellsInPlay;
}

// Lists cell id again as it now is. The cover sorts what it reads, so a cell
// goes to the head of its bucket. Ids beyond the index wait for its next build.
void RelistCloudCell(int32_t id) {
    CloudIndex& ix = gCloudIndex;
    if (id >= ix.cells) return;
    const CloudCell& c = CellOf(id);
    const int32_t b = c.imageId == 0 ? kNoCell : BucketOfCell(c);
    const int32_t was = ix.bucket[id];
    if (b == was) return;
    if (was != kNoCell) {
        const int16_t before = ix.prev[id], after = ix.next[id];
        (before == kNoCell ? ix.first[was] : ix.next[before]) = after;
        if (after != kNoCell) ix.prev[after] = before;
    }
    ix.bucket[id] = static_cast<int16_t>(b);
    if (b == kNoCell) return;
    const int16_t head = ix.first[b];
    ix.next[id] = head;
    ix.prev[id] = kNoCell;
    if (head != kNoCell) ix.prev[head] = static_cast<int16_t>(id);
    ix.first[b] = static_cast<int16_t>(id);
}

bool CloudIndexKept() {
    return gCloudIndex.cells >= 0;
}

// Whether the rounded root of a sum of squares, as MapDistanceRaw gives it, is below d:
// root + 0.5 < d exactly while 4 * sum < (2d - 1) squared.
constexpr bool RootBelow(uint32_t sum, uint32_t d) {
    return 4 * uint64_t{sum} < uint64_t{2 * d - 1} * (2 * d - 1);
}
static_assert(RootBelow(420, 21) && !RootBelow(421, 21) && RootBelow(306, 18) && !RootBelow(307, 18) &&
              RootBelow(132, 12) && !RootBelow(133, 12));

// The lowest slot of each zone that may be free. Kept only through one pass of
// the cloud routines, which alone write the cells meanwhile: a pass that places
// many cells does not scan the zone's used slots for each.
struct FreeSlots {
    int32_t first[kCloudZones] = {};
    void Freed(int32_t zone, int32_t slot) { first[zone] = std::min(first[zone], slot); }
};

// A thinning shrinks a used cell whose cover is above its threshold, 19 at
// the least, to a cover of 15 at the most. How it sees each of a zone's placed
// slots, in one byte: the outputs an attempt at it takes when it cannot shrink
// the cell (1 free, 2 used), 0 when it could. Kept through one pass like
// FreeSlots, built for a zone at its first thinning: most attempts then read a
// byte, not a cell.
constexpr int32_t kLowestThinThreshold = 19;
struct ThinSlots {
    static constexpr uint8_t kFree = 1, kThin = 2, kShrinkable = 0;
    int32_t placed[kCloudZones] = {-1, -1, -1, -1, -1, -1}; // the slots it holds; -1 not built
    int32_t shrinkable[kCloudZones] = {};                   // of those, the kShrinkable ones
    uint8_t slot[kCloudZones][kCloudCellsPerZone];
    void Placed(int32_t zone) { placed[zone] = -1; }
    const uint8_t* Of(int32_t zone, int32_t n) {
        if (placed[zone] != n) {
            const CloudCell* cells = gCloudCell[zone];
            shrinkable[zone] = 0;
            for (int32_t i = 0; i < n; ++i) {
                slot[zone][i] = cells[i].imageId == 0                   ? kFree
                                : cells[i].cover > kLowestThinThreshold ? kShrinkable
                                                                        : kThin;
                shrinkable[zone] += slot[zone][i] == kShrinkable;
            }
            placed[zone] = n;
        }
        return slot[zone];
    }
    void Shrunk(int32_t zone, int32_t i) {
        if (i >= placed[zone] || slot[zone][i] != kShrinkable) return;
        slot[zone][i] = kThin;
        --shrinkable[zone];
    }
};

void PlaceCloudCell(int32_t zone, int32_t newDay, int32_t image, FreeSlots& free);
void ThinCell(int32_t zone, int32_t image, ThinSlots& slots, int32_t times = 1);
} // namespace

void ForgetCloudCells() {
    gCloudIndex.cells = -1;
}

int32_t DailyWeatherWeight(int32_t month) {
    return kDailyWeight[MonthIndex(month)];
}
int32_t HourlyWeatherWeight(int32_t month) {
    return kHourlyWeight[MonthIndex(month)];
}

void MakeDailyWeather() {
    const int32_t w = DailyWeatherWeight(gMonth);
    for (int32_t z = 0; z < kCloudZones; ++z) {
        gZoneCloudBase[z] = (Random(120) + 1) * 100;
        const int32_t r = Random(100);
        int32_t cover, b, kind;
        if (r < w / 2) {
            cover = 50 + Random(50);
            b = Random(200);
            kind = 0;
        } else if (r < w) {
            cover = 30 + Random(30);
            b = Random(300);
            kind = 1;
        } else {
            cover = 5 + Random(gZoneCloudCover[z] > 29 ? 20 : 40);
            b = Random(400);
            kind = 2;
        }
        gZoneCloudCover[z] = static_cast<int16_t>(cover);
        if (b < w && z != 3 && z != 4) gZoneCloudBase[z] = (Random(kind == 2 ? 10 : 5) + 1) * 100;
        if (!Game43() && z > 0) gZoneCloudCover[z] = 0;
    }
    if (gDay + 9 > gLastDay)
        for (int32_t z = 0; z < kCloudZones; ++z)
            if (gZoneCloudCover[z] > 29) gZoneCloudCover[z] = static_cast<int16_t>(gZoneCloudCover[z] / 3);
    UpdateClouds(1);
}

void UpdateWeather() {
    if (gMinute > gTimeStep - 1) return;
    const int32_t w = HourlyWeatherWeight(gMonth);
    for (int32_t z = 0; z < kCloudZones; ++z) {
        int32_t c = gZoneCloudCover[z];
        const int32_t r1 = Random(100);
        if (r1 < w) ++c;
        const int32_t r2 = Random(100);
        if (r2 > w) --c;
        const int32_t r3 = Random(100);
        if (r3 > c) ++c;
        const int32_t r4 = Random(100);
        if (r4 < c) --c;
        if (c > 3 && c < 97) {
            c += Random(3);
            c -= Random(3);
        }
        // The 1940/41 game has weather in zone 0 only; the draws are made alike.
        gZoneCloudCover[z] = static_cast<int16_t>(Game43() || z == 0 ? c : 0);
    }
}

void UpdateClouds(int32_t newDay) {
    if (newDay) {
        for (int32_t z = 0; z < kCloudZones; ++z) {
            gZoneCloudCount[z] = 0;
            for (CloudCell& c : gCloudCell[z]) {
                c.x = -1;
                c.y = -1;
                FreeCell(c);
            }
        }
        ForgetCloudCells();
    }
    gCloudStep = gTimeStep;
    // One picture serves every cell; the table does not change while they are placed.
    const int32_t image = FindImage(kCloudImageId);
    FreeSlots free;
    ThinSlots thin;
    for (int32_t z = 0; z < ZonesInPlay(); ++z) {
        const int32_t target = gZoneCloudCover[z] * kCellFactor[z];
        for (int32_t k = 0; k < kCloudCellsPerZone; ++k) {
            const int64_t count = gZoneCloudCount[z];
            if (count < target && count < 299) {
                PlaceCloudCell(z, newDay, image, free);
                thin.Placed(z);
                continue;
            }
            // Only placing changes the count: every turn left thins, or none does.
            if (count > target || count >= 299) ThinCell(z, image, thin, kCloudCellsPerZone - k);
            break;
        }
    }
}

void AddCloudCell(int32_t zone, int32_t newDay) {
    FreeSlots free;
    PlaceCloudCell(zone, newDay, FindImage(kCloudImageId), free);
}

void ThinCloudCell(int32_t zone) {
    ThinSlots thin;
    ThinCell(zone, FindImage(kCloudImageId), thin);
}

namespace {

void PlaceCloudCell(int32_t zone, int32_t newDay, int32_t image, FreeSlots& free) {
    if (zone < 0 || zone >= kCloudZones) return;
    CloudCell* cells = gCloudCell[zone];
    int32_t i = free.first[zone];
    while (i < kCloudCellsPerZone && cells[i].imageId != 0)
        ++i;
    free.first[zone] = std::min(i + 1, kCloudCellsPerZone);
    if (i == kCloudCellsPerZone) return;
    CloudCell& c = cells[i];
    const int32_t zoneCover = gZoneCloudCover[zone];
    c.imageId = kCloudImageId;
    c.image = image;
    c.zone = static_cast<int16_t>(zone);
    int32_t p = Random(Bound(zoneCover + 10));
    if (Random(40) > zoneCover) p = 10;
    if (p > 39) p = 39;
    c.cover = static_cast<int16_t>(zoneCover / 3 + 33);
    if (Game43()) {
        const int32_t* r = kZoneRect[zone];
        c.x = r[0] + Random(Bound(r[2] - r[0]));
        c.y = r[1] + Random(Bound(r[3] - r[1]));
    } else {
        // The 1940/41 cells lie in the cloud field, half the map picture.
        c.x = Random(Bound(gCloudFieldWidth / 2));
        c.y = Random(Bound(gCloudFieldHeight / 2));
    }
    for (uint8_t& puff : c.puffs)
        puff = static_cast<uint8_t>(Random(Bound(p)));
    if (!newDay) {
        bool fromTop = zone == 1 || zone == 2;
        if (!fromTop) fromTop = Random(2) == 0;
        if (fromTop) {
            c.y = Random(Bound(gCloudStep + 10));
            c.x = static_cast<int32_t>(c.x * 0.95);
        } else {
            c.x = Random(Bound(gCloudStep + 10));
            c.y = static_cast<int32_t>(c.y * 0.95);
        }
    } else if (i % 3 != 0) {
        const CloudCell& lead = cells[i - (i % 3)];
        if (lead.x > 100 && lead.y > 100) {
            const int32_t d = Random(60);
            c.y = i % 3 == 1 ? lead.y + d : lead.y - d;
            const int32_t sign = Random(2);
            c.x = sign ? lead.x + (60 - d) : lead.x - (60 - d);
        }
    }
    gZoneCloudCount[zone] += 1;
    gMapCacheKey = 0xFFFFFFFFu;
    if (CloudIndexKept()) RelistCloudCell(zone * kCloudCellsPerZone + i);
}

constexpr int32_t kThinAttempts = 10;
// An attempt draws a slot and a threshold; a thinned cell then its size, a size
// for each puff and whether to go on.
constexpr uint32_t kAttemptDraws = 2 + 1 + sizeof(CloudCell::puffs) + 1;
constexpr uint32_t kThinDraws = kThinAttempts * kAttemptDraws;

void ShrinkCell(CloudCell& c, int32_t image, int32_t size) {
    c.imageId = kCloudImageId;
    c.image = image;
    c.cover = static_cast<int16_t>(size + 5);
}

// A thinning's attempts from `attempt` on outputs already drawn; an attempt at
// a slot that cannot shrink, free or with a thin cell, only takes its outputs,
// as its byte tells, and the others read the cell. Bounded, it starts only the
// attempts the held outputs cover. Returns the outputs taken, as many as
// ThinCell's draws, and leaves `attempt` at the first not made (all once done).
template <bool Bounded>
uint32_t ThinCellDrawn(int32_t zone, int32_t n, int32_t image, const uint32_t* drawn, uint32_t held,
                       ThinSlots& slots, int32_t& attempt) {
    CloudCell* cells = gCloudCell[zone];
    const uint8_t* seen = slots.Of(zone, n);
    uint32_t k = 0;
#pragma GCC unroll 10
    for (; attempt < kThinAttempts; ++attempt) {
        if (Bounded && k + kAttemptDraws > held) break;
        const uint32_t i = RandomGenerator::Scale(drawn[k], static_cast<uint32_t>(n));
        if (const uint8_t taken = seen[i]; taken != ThinSlots::kShrinkable) {
            k += taken;
            continue;
        }
        CloudCell& c = cells[i];
        const int32_t threshold =
            kLowestThinThreshold + static_cast<int32_t>(RandomGenerator::Scale(drawn[k + 1], 10));
        k += 2;
        if (c.cover <= threshold) continue;
        const int32_t size = static_cast<int32_t>(RandomGenerator::Scale(drawn[k++], 10)) + 1;
        ShrinkCell(c, image, size);
        slots.Shrunk(zone, static_cast<int32_t>(i));
        for (uint8_t& puff : c.puffs)
            puff = static_cast<uint8_t>(RandomGenerator::Scale(drawn[k++], static_cast<uint32_t>(size)));
        if (RandomGenerator::Scale(drawn[k++], 100) >= 25) {
            attempt = kThinAttempts;
            break;
        }
    }
    return k;
}

// Draw by draw from `attempt`; slots already seen follow the cells shrunk.
void ThinCellOneByOne(int32_t zone, int32_t n, int32_t image, ThinSlots& slots, int32_t attempt) {
    for (; attempt < kThinAttempts; ++attempt) {
        const int32_t i = Random(static_cast<uint32_t>(n));
        CloudCell& c = gCloudCell[zone][i];
        if (c.imageId == 0) continue;
        const int32_t threshold = kLowestThinThreshold + Random(10);
        if (c.cover <= threshold) continue;
        const int32_t size = RandomFrom1(10);
        ShrinkCell(c, image, size);
        slots.Shrunk(zone, i);
        for (uint8_t& puff : c.puffs)
            puff = static_cast<uint8_t>(Random(static_cast<uint32_t>(size)));
        if (Random(100) >= 25) break;
    }
}

// Thinnings of a zone with no cell left to shrink, on outputs already drawn: each
// attempt only takes the outputs its slot's byte tells. Returns the outputs taken.
uint32_t ThinningsWithNothingToShrink(const uint8_t* seen, uint32_t n, const uint32_t* drawn,
                                      int32_t thinnings) {
    uint32_t k = 0;
    for (int32_t t = 0; t < thinnings; ++t) {
#pragma GCC unroll 10
        for (int32_t attempt = 0; attempt < kThinAttempts; ++attempt)
            k += seen[RandomGenerator::Scale(drawn[k], n)];
    }
    return k;
}

// Shrinks a few of the zone's large cells, as many times over; none moves, appears or goes.
void ThinCell(int32_t zone, int32_t image, ThinSlots& slots, int32_t times) {
    if (zone < 0 || zone >= kCloudZones) return;
    const int32_t n = CellsPlaced(zone);
    if (n < 1) return;
    gMapCacheKey = 0xFFFFFFFFu;
    // An attempt that shrinks nothing takes two outputs at the most.
    constexpr uint32_t kMostPlainDraws = 2 * kThinAttempts;
    for (int32_t t = 0; t < times; ++t) {
        if (const uint8_t* seen = slots.Of(zone, n); slots.shrinkable[zone] == 0) {
            // As many of the thinnings left as the block surely holds, in one walk.
            const uint32_t held = gRandom.Held();
            const int32_t walked = std::min<int32_t>(times - t, static_cast<int32_t>(held / kMostPlainDraws));
            if (walked > 0) {
                gRandom.Skip(ThinningsWithNothingToShrink(seen, static_cast<uint32_t>(n), gRandom.Block(held),
                                                          walked));
                t += walked - 1;
                continue;
            }
        }
        int32_t attempt = 0;
        if (const uint32_t* block = gRandom.Block(kThinDraws)) {
            gRandom.Skip(ThinCellDrawn<false>(zone, n, image, block, kThinDraws, slots, attempt));
            continue;
        }
        // Near the block's end the attempts it still covers read it, and the rest draw one by one.
        if (const uint32_t held = gRandom.Held(); held >= kAttemptDraws)
            gRandom.Skip(ThinCellDrawn<true>(zone, n, image, gRandom.Block(held), held, slots, attempt));
        ThinCellOneByOne(zone, n, image, slots, attempt);
    }
}

} // namespace

namespace {

// At most three draws a puff.
constexpr uint32_t kPuffDraws = 3 * sizeof(CloudCell::puffs);

// A drifting cell's puffs grow or shrink as the air it drifts into.
template <typename Draw>
void StirPuffs(uint8_t (&puffs)[sizeof(CloudCell::puffs)], int32_t& cover, bool sameZone, int32_t zc,
               int32_t nc, Draw draw) {
    for (uint8_t& puff : puffs) {
        if (draw(7) == 0 && sameZone) {
            puff = static_cast<uint8_t>(puff / 10 * 10 + draw(9));
        } else if (draw(7) == 0 && zc > nc) {
            puff = static_cast<uint8_t>(puff % 10);
            cover = 33;
        } else if (draw(7) == 0 && zc < nc) {
            puff = static_cast<uint8_t>(puff % 10 + 29);
            cover = nc / 3 + 33;
        }
    }
}

// Scale(output, n) is 0 exactly for outputs below this.
constexpr uint32_t ZeroBelow(uint32_t n) {
    return 0xFFFFFFFFu / n + 1;
}

// StirPuffs on outputs already drawn, unrolled: a puff's rule applies on a
// one in seven chance, and a puff it passes over costs a test. Each puff
// takes two outputs when its first or second rule applies and three
// otherwise, as the draws of StirPuffs; returns the outputs taken. Only one
// rule can apply to a cell: the first to one that stays in its zone, the
// second or the third to one in drier or wetter air elsewhere.
uint32_t StirPuffsDrawn(uint8_t (&puffs)[sizeof(CloudCell::puffs)], int32_t& cover, bool sameZone, int32_t zc,
                        int32_t nc, const uint32_t* drawn) {
    uint32_t k = 0;
    if (sameZone) {
#pragma GCC unroll 7
        for (uint8_t& puff : puffs) {
            if (drawn[k] < ZeroBelow(7)) {
                puff = static_cast<uint8_t>(puff / 10 * 10 + RandomGenerator::Scale(drawn[k + 1], 9));
                k += 2;
            } else {
                k += 3;
            }
        }
        return k;
    }
    if (zc > nc) {
#pragma GCC unroll 7
        for (uint8_t& puff : puffs) {
            if (drawn[k + 1] < ZeroBelow(7)) {
                puff = static_cast<uint8_t>(puff % 10);
                cover = 33;
                k += 2;
            } else {
                k += 3;
            }
        }
        return k;
    }
    // Three outputs a puff, wherever the third rule applies. Unrolled with a branch
    // a puff: six in seven puffs stay as they are and cost a test each.
    if (zc < nc) {
        const int32_t wetCover = nc / 3 + 33;
#pragma GCC unroll 7
        for (uint32_t j = 0; j < sizeof puffs; ++j) {
            if (drawn[3 * j + 2] < ZeroBelow(7)) {
                puffs[j] = static_cast<uint8_t>(puffs[j] % 10 + 29);
                cover = wetCover;
            }
        }
    }
    return kPuffDraws;
}

} // namespace

namespace {

// A cell's draws read from the generator's block, which holds all it may take.
struct BlockDraws {
    const uint32_t* at;
    uint32_t taken = 0;
    uint32_t Below(uint32_t n) { return RandomGenerator::Scale(at[taken++], n); }
    void Stir(uint8_t (&puffs)[sizeof(CloudCell::puffs)], int32_t& cover, bool sameZone, int32_t zc,
              int32_t nc) {
        taken += StirPuffsDrawn(puffs, cover, sameZone, zc, nc, at + taken);
    }
};
// A drifting cell takes its wind draw, then its puffs' or its two chances to vanish.
constexpr uint32_t kDriftDraws = 1 + kPuffDraws;

// Or drawn one by one, near the end of the block or while draws are noted.
struct OneByOneDraws {
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Random(n)); }
    void Stir(uint8_t (&puffs)[sizeof(CloudCell::puffs)], int32_t& cover, bool sameZone, int32_t zc,
              int32_t nc) {
        StirPuffs(puffs, cover, sameZone, zc, nc, Random);
    }
};

struct DriftStep {
    int32_t s, halfW, halfH;
    // A cell below both stays on the field with the wind's step.
    int32_t innerW = halfW - s, innerH = halfH - s;
    // The step of a cell blown on from the edge.
    int32_t shift = static_cast<int32_t>(s * 0.75);
    // The cover of each zone a point can be in, as ZoneCover gives it: the zones never
    // change in a pass, and a zone is the lowest of a word's bits or none (kWeatherZones).
    int32_t coverOf[32] = {};
    void ReadCovers() {
        for (int32_t n = 0; n < 32; ++n)
            coverOf[n] = ZoneCover(n);
    }
    int32_t CoverOf(int32_t zone) const { return coverOf[zone & 31]; }
};

// Whether two points' buckets may differ: a bucket is a function of each
// coordinate's 64s, and two values share them exactly while they agree from bit 6 up.
bool OtherBucket(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return static_cast<uint32_t>((x0 ^ x1) | (y0 ^ y1)) >> kBucketShift != 0;
}

// Moves a cell of zone z (whose table starts at cells) with the wind; a cell
// may thin, grow or vanish in the air it drifts into. A kept index follows it.
// Returns whether the cell left its zone; zones 0-3 then place another.
template <typename Draws>
bool DriftCell(CloudCell& c, int32_t z, const CloudCell* cells, int32_t zc, const DriftStep& step,
               FreeSlots& free, bool kept, Draws& draws) {
    const auto relist = [&] { RelistCloudCell(z * kCloudCellsPerZone + static_cast<int32_t>(&c - cells)); };
    const int32_t s = step.s;
    const int32_t r = static_cast<int32_t>(draws.Below(100));
    const int32_t old = c.zone;
    int32_t x = c.x, y = c.y;
    if (x < step.innerW && y < step.innerH) {
        // Both axes below 25, x alone to 50, y alone to 75: chosen without a branch on the draw.
        x += r < 50 ? s : 0;
        y += r < 25 || (r >= 50 && r < 75) ? s : 0;
        const bool moved = OtherBucket(c.x, c.y, x, y);
        c.x = x;
        c.y = y;
        if (moved && kept) relist();
        const int32_t n = GetWeatherZone(x, y);
        const int32_t nc = step.CoverOf(n);
        // Stirred in place: the block's draws are read once each, whatever the stores.
        int32_t cover = c.cover;
        draws.Stir(c.puffs, cover, n == z, zc, nc);
        c.cover = static_cast<int16_t>(cover);
        c.zone = static_cast<int16_t>(n);
        return n != z && old == z;
    }
    const int32_t ox = x, oy = y;
    x += step.shift;
    y += step.shift;
    if (x > step.halfW) x -= step.halfW;
    if (y > step.halfH) y -= step.halfH;
    if (x < 1) x = 1;
    if (y < 1) y = 1;
    c.x = x;
    c.y = y;
    const int32_t n = GetWeatherZone(x, y);
    c.zone = static_cast<int16_t>(n);
    const int32_t oc = ZoneCover(old), nc = step.CoverOf(n);
    bool gone = false;
    if (oc > nc) gone = static_cast<int32_t>(draws.Below(Bound(2 * oc))) > nc && old != n;
    if (!gone && zc > nc) gone = static_cast<int32_t>(draws.Below(Bound(2 * zc))) > nc && z != n;
    if (gone) {
        FreeCell(c);
        free.Freed(z, static_cast<int32_t>(&c - cells));
    }
    if ((gone || OtherBucket(ox, oy, x, y)) && kept) relist();
    return n != z && old == z;
}

} // namespace

void DriftClouds(int32_t minutes) {
    gCloudStep = minutes;
    DriftStep step{minutes, gCloudFieldWidth / 2, gCloudFieldHeight / 2};
    step.ReadCovers();
    // Looked up at the first cell placed: most ticks place none.
    int32_t image = -2;
    FreeSlots free;
    // The index follows the cells that change bucket rather than being built again.
    const bool kept = CloudIndexKept();
    // The block read through a cursor of the pass, which hands the generator what it took
    // before anything else draws.
    uint32_t held = gRandom.Held(), taken = 0;
    const uint32_t* block = gRandom.Block(held);
    const auto reread = [&] {
        gRandom.Skip(taken);
        taken = 0;
        held = gRandom.Held();
        block = gRandom.Block(held);
    };
    for (int32_t z = 0; z < ZonesInPlay(); ++z) {
        const int32_t zc = ZoneCover(z);
        // Stepped by the cell: half the slots are free, and passing one costs a test.
        CloudCell* const cells = gCloudCell[z];
        for (CloudCell* at = cells; at != cells + kCloudCellsPerZone; ++at) {
            if (at->imageId == 0) continue;
            CloudCell& c = *at;
            bool place;
            if (taken + kDriftDraws <= held) {
                BlockDraws draws{block + taken};
                place = DriftCell(c, z, cells, zc, step, free, kept, draws);
                taken += draws.taken;
            } else {
                reread();
                OneByOneDraws draws;
                place = DriftCell(c, z, cells, zc, step, free, kept, draws);
                reread();
            }
            if (place && z < 4) {
                if (image == -2) image = FindImage(kCloudImageId);
                reread();
                PlaceCloudCell(z, 0, image, free);
                reread();
            }
        }
    }
    gRandom.Skip(taken);
    if (gPrefs.word[kPrefShowClouds] == 1) gMapCacheKey = 0xFFFFFFFFu;
}

int32_t GetCloudCover(int32_t x, int32_t y) {
    if (x < 0) x += gCloudFieldWidth / 2;
    if (y < 0) y += gCloudFieldHeight / 2;
    // Every cell is off-map distance from a point off the map.
    if (x < 1 || y < 1) return 0;
    const int32_t cellsInPlay = ZonesInPlay() * kCloudCellsPerZone;
    if (gCloudIndex.cells != cellsInPlay) BuildCloudIndex(cellsInPlay);
    // The cells within reach on both axes, sorted: summed in table order as a full scan would.
    int16_t near[kCells];
    int32_t n = 0;
    const int32_t bx0 = BucketOf(int64_t{x} - kCoverReach, kBucketsX);
    const int32_t bx1 = BucketOf(int64_t{x} + kCoverReach, kBucketsX);
    const int32_t by0 = BucketOf(int64_t{y} - kCoverReach, kBucketsY);
    const int32_t by1 = BucketOf(int64_t{y} + kCoverReach, kBucketsY);
    for (int32_t by = by0; by <= by1; ++by) {
        for (int32_t bx = bx0; bx <= bx1; ++bx) {
            for (int32_t id = gCloudIndex.first[by * kBucketsX + bx]; id != kNoCell;
                 id = gCloudIndex.next[id]) {
                const CloudCell& c = CellOf(id);
                // Within reach on both axes, tested as one unsigned range each; off-map cells count nothing.
                if (c.imageId == 0 || c.x < 1 || c.y < 1 ||
                    static_cast<uint64_t>(int64_t{c.x} - x + kCoverReach) > 2u * kCoverReach ||
                    static_cast<uint64_t>(int64_t{c.y} - y + kCoverReach) > 2u * kCoverReach)
                    continue;
                near[n++] = static_cast<int16_t>(id);
            }
        }
    }
    std::sort(near, near + n);
    int32_t sum = 0;
    for (int32_t k = 0; k < n; ++k) {
        const CloudCell& c = CellOf(near[k]);
        const uint32_t squares = SumOfSquares(c.x, c.y, x, y);
        if (RootBelow(squares, 21)) sum += c.cover;
        if (RootBelow(squares, 18)) sum += c.cover + 33;
        if (RootBelow(squares, 12)) sum += c.cover + 33;
        if (sum > 99) return 99;
    }
    return sum;
}
