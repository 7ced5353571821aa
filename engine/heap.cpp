/*
 * Manages one large allocation as a private heap whose blocks sit on either a free or a used list.
 * InitHeap makes a single free block; HeapMalloc takes the smallest one that fits, splits off the
 * rest and moves the block to the used list; HeapRelease moves it back and joins it with free
 * neighbours. Links are offsets that BlockAt checks before they are followed, and the sizes on
 * both lists must add up to gHeapSize. The lists are shared without locking, so calls must not
 * overlap. ZeroFill, used by HeapCalloc, clears memory while avoiding needless writes.
 */
#include "engine/heap.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>


uint8_t gHeapReady = 0;
uint8_t* gHeapBase = nullptr;
uint32_t gHeapSize = 0;
HeapBlock* gHeapFree = nullptr;
HeapBlock* gHeapUsed = nullptr;
LowMemoryHandler gLowMemoryHandler = nullptr;
const int16_t gLowMemoryRetries = 1;

namespace {

constexpr uint8_t kMarkUsed = 'w';
constexpr uint8_t kMarkFree = 'f';
constexpr uint32_t kHeader = sizeof(HeapBlock);
constexpr uint32_t kOverhead = kHeader + 1;

void* gHeapRaw = nullptr; // what the general allocator returned

uint32_t OffsetOf(const HeapBlock* b) {
    return b ? static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(b) - gHeapBase) : kHeapNoBlock;
}

// A link is followed only when it stays inside the heap, so a damaged header
// ends a walk instead of leaving it.
HeapBlock* BlockAt(uint32_t offset) {
    if (offset == kHeapNoBlock || offset > gHeapSize - kHeapGrain || offset % kHeapGrain != 0) return nullptr;
    return reinterpret_cast<HeapBlock*>(gHeapBase + offset);
}

// The mark is found through size, so size must be final before the mark is written and plausible
// before it is read.
uint8_t& Mark(HeapBlock* b) {
    return reinterpret_cast<uint8_t*>(b)[b->size - 1];
}

// The head must belong to the list b is on, since a block without a predecessor replaces that
// head.
void Unlink(HeapBlock*& head, HeapBlock* b) {
    HeapBlock* prev = BlockAt(b->prev);
    HeapBlock* next = BlockAt(b->next);
    if (prev) {
        prev->next = b->next;
    } else {
        head = next;
    }
    if (next) next->prev = b->prev;
    b->next = b->prev = kHeapNoBlock;
}

void PushHead(HeapBlock*& head, HeapBlock* b) {
    b->prev = kHeapNoBlock;
    b->next = OffsetOf(head);
    if (head) head->prev = OffsetOf(b);
    head = b;
}

// Sum of a list's sizes; -1 when a used block lost its mark or the list is damaged.
int64_t ListTotal(HeapBlock* head, bool used) {
    int64_t total = 0;
    uint32_t steps = 0;
    uint32_t maxSteps = gHeapSize / kHeapGrain;
    for (HeapBlock* b = head; b; b = BlockAt(b->next)) {
        // The heap holds at most gHeapSize / 16 blocks, so a longer walk means the links form a
        // loop. The size is checked before Mark uses it to address a byte.
        if (++steps > maxSteps || b->size < kHeapGrain || b->size > gHeapSize - OffsetOf(b)) return -1;
        // Only used blocks are tested: the initial block and the rest of a split are put on the
        // free list without a mark.
        if (used && Mark(b) != kMarkUsed) return -1;
        total += b->size;
    }
    return total;
}

// An exact fit ends the search early. Among equal sizes the one nearest the head wins.
HeapBlock* BestFit(uint32_t need) {
    HeapBlock* best = nullptr;
    for (HeapBlock* b = gHeapFree; b; b = BlockAt(b->next)) {
        if (b->size < need) continue;
        if (!best || b->size < best->size) best = b;
        if (b->size == need) break;
    }
    return best;
}

bool IsLiveBlock(HeapBlock* candidate) {
    for (HeapBlock* b = gHeapUsed; b; b = BlockAt(b->next)) {
        if (b == candidate) return true;
    }
    return false;
}

} // namespace

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

bool InitHeap(uint32_t size) {
    // A later call keeps the existing heap and ignores its size argument.
    if (gHeapReady) return true;
    uint32_t usable = size - size % kHeapGrain;
    if (usable < kHeapGrain) return false;
    // 4 spare bytes at the end, and room to put the first caller pointer on a 16-byte boundary.
    void* raw = std::calloc(static_cast<size_t>(usable) + 4 + kHeapGrain, 1);
    if (!raw) return false;
#if defined(MADV_HUGEPAGE)
    {
        // The record tables are read over and over every minute: large pages spare the processor's
        // address lookups and the kernel a fault per 4 KB.
        const uintptr_t from = (reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1);
        // Rounding the start up and the end down limits the advice to whole 2 MB pages inside the
        // allocation; a heap that spans none skips the call.
        const uintptr_t to = (reinterpret_cast<uintptr_t>(raw) + usable) & ~(kHugePage - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    }
#endif
    uintptr_t addr = reinterpret_cast<uintptr_t>(raw);
    // With raw on a 16-byte boundary, firstData is raw + 16 and the heap starts at raw + 4. Block
    // sizes are multiples of 16, so every later block keeps the same alignment.
    uintptr_t firstData = (addr + kHeader + kHeapGrain - 1) & ~static_cast<uintptr_t>(kHeapGrain - 1);
    gHeapRaw = raw;
    gHeapBase = reinterpret_cast<uint8_t*>(firstData - kHeader);
    gHeapSize = usable;
    auto* whole = reinterpret_cast<HeapBlock*>(gHeapBase);
    whole->size = usable;
    whole->next = whole->prev = kHeapNoBlock;
    gHeapFree = whole;
    gHeapUsed = nullptr;
    gHeapReady = 1;
    return true;
}

// Every pointer the heap handed out dies here. InitHeap may be called again afterwards, with
// another size.
void FreeHeap() {
    if (!gHeapReady) return;
    std::free(gHeapRaw);
    gHeapRaw = nullptr;
    gHeapBase = nullptr;
    gHeapSize = 0;
    gHeapFree = gHeapUsed = nullptr;
    gHeapReady = 0;
}

bool CallLowMemoryHandler(uint16_t* counter) {
    // With gLowMemoryRetries at 1 the handler runs once per allocation. It has to raise the
    // counter, or HeapMalloc would keep calling it for as long as it returns true.
    if (!gLowMemoryHandler || !counter || static_cast<int32_t>(*counter) >= gLowMemoryRetries) return false;
    return gLowMemoryHandler(counter);
}

void* HeapMalloc(uint32_t n) {
    if (!gHeapReady || n == 0 || !gHeapFree) return nullptr;
    // Adds 13 bytes for header and mark, then rounds up to 16: 3 bytes need a 16-byte block, 4
    // need 32 and 100 need 128. The 64-bit sum cannot wrap for a huge n.
    uint64_t rounded =
        (static_cast<uint64_t>(n) + kOverhead + kHeapGrain - 1) & ~static_cast<uint64_t>(kHeapGrain - 1);
    if (rounded > gHeapSize) rounded = static_cast<uint64_t>(gHeapSize) + 1; // can never fit
    uint32_t need = static_cast<uint32_t>(rounded);

    uint16_t counter = 0;
    HeapBlock* chosen = BestFit(need);
    while (!chosen) {
        if (!CallLowMemoryHandler(&counter)) return nullptr;
        // Searched afresh because the handler may have released blocks and so changed the free
        // list.
        chosen = BestFit(need);
    }

    // Sizes are multiples of 16, so any surplus is enough for a block of its own and a chosen
    // block never keeps slack.
    if (chosen->size >= need + kHeapGrain) {
        auto* rest = reinterpret_cast<HeapBlock*>(reinterpret_cast<uint8_t*>(chosen) + need);
        rest->size = chosen->size - need;
        PushHead(gHeapFree, rest);
        chosen->size = need;
    }
    Mark(chosen) = kMarkUsed;
    Unlink(gHeapFree, chosen);
    PushHead(gHeapUsed, chosen);

    // Walks both lists on every allocation, so the cost grows with the number of blocks. Lost
    // marks, broken links or sizes that no longer add up make the call return null.
    int64_t used = ListTotal(gHeapUsed, true);
    int64_t freeTotal = ListTotal(gHeapFree, false);
    if (used < 0 || freeTotal < 0 || used + freeTotal != gHeapSize) return nullptr;
    return reinterpret_cast<uint8_t*>(chosen) + kHeader;
}

void* HeapCalloc(uint32_t count, uint32_t size) {
    // Multiplied in 64 bits so that an oversized product is refused instead of wrapping to a small
    // block. A zero product gives null, through HeapMalloc.
    uint64_t total = static_cast<uint64_t>(count) * size;
    if (total > 0xFFFFFFFFu) return nullptr;
    void* p = HeapMalloc(static_cast<uint32_t>(total));
    if (p) ZeroFill(p, static_cast<size_t>(total));
    return p;
}

namespace {

constexpr size_t kZeroRun = 4096;

using ZeroLanes = uint64_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void OrLanes(ZeroLanes& any, const uint8_t* p) {
    ZeroLanes v;
    // Copying through memcpy allows any alignment of p.
    std::memcpy(&v, p, sizeof v);
    any |= v;
}

// Stops at the first block of 1,024 bytes that holds a set bit: a written page costs little more
// than its clearing. With AVX2 each 32 bytes are one OR from memory.
[[gnu::target_clones("avx2", "default")]] bool RunIsZero(const uint8_t* p) {
    for (const uint8_t* block = p; block != p + kZeroRun; block += 1024) {
        ZeroLanes any = {};
        for (const uint8_t* q = block; q != block + 1024; q += 256) {
            OrLanes(any, q), OrLanes(any, q + 32), OrLanes(any, q + 64), OrLanes(any, q + 96);
            OrLanes(any, q + 128), OrLanes(any, q + 160), OrLanes(any, q + 192), OrLanes(any, q + 224);
        }
        if ((any[0] | any[1] | any[2] | any[3]) != 0) return false;
    }
    return true;
}

} // namespace

void ZeroFill(void* p, size_t n) {
    auto* bytes = static_cast<uint8_t*>(p);
    size_t i = 0;
    // Runs are counted from p, not from page boundaries. For 10000 bytes two runs are tested and
    // the last 1808 bytes are cleared without a test.
    for (; i + kZeroRun <= n; i += kZeroRun)
        if (!RunIsZero(bytes + i)) std::memset(bytes + i, 0, kZeroRun);
    if (i < n) std::memset(bytes + i, 0, n - i);
}

int32_t HeapRelease(void* p) {
    if (!gHeapReady || !p) return 0;
    auto* bytes = static_cast<uint8_t*>(p);
    // The range test comes first so that the offset below cannot go negative; the size test then
    // has to precede the reading of the mark.
    if (bytes < gHeapBase + kHeader || bytes >= gHeapBase + gHeapSize) return 0;
    HeapBlock* block = BlockAt(static_cast<uint32_t>(bytes - kHeader - gHeapBase));
    if (!block || block->size < kHeapGrain || block->size > gHeapSize - OffsetOf(block)) return 0;
    // The mark rejects most bad pointers cheaply. Caller bytes can look like a header and a mark,
    // so the used list has the final say.
    if (Mark(block) != kMarkUsed || !IsLiveBlock(block)) return 0;

    Mark(block) = kMarkFree;
    Unlink(gHeapUsed, block);
    PushHead(gHeapFree, block);

    bool merged = true;
    // The scan restarts after each join because the grown block may now touch another one.
    // Releasing 16 bytes at offset 32 between free blocks of 32 at 0 and 64 at 48 leaves one block
    // of 112 at 0.
    while (merged) {
        merged = false;
        for (HeapBlock* b = gHeapFree; b; b = BlockAt(b->next)) {
            if (b == block) continue;
            uint8_t* bStart = reinterpret_cast<uint8_t*>(b);
            uint8_t* blockStart = reinterpret_cast<uint8_t*>(block);
            if (bStart + b->size == blockStart) {
                Unlink(gHeapFree, block);
                b->size += block->size;
                // The lower block's header describes the joined block, so the search continues
                // from it. The absorbed header was unlinked first, as it is now ordinary free
                // space.
                block = b;
                merged = true;
                break;
            }
            if (blockStart + block->size == bStart) {
                Unlink(gHeapFree, b);
                block->size += b->size;
                merged = true;
                break;
            }
        }
    }
    return 0;
}
