#include "engine/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<uint32_t> FreeSizes() {
    std::vector<uint32_t> sizes;
    for (HeapBlock* b = gHeapFree; b;) {
        sizes.push_back(b->size);
        b = b->next == kHeapNoBlock ? nullptr : reinterpret_cast<HeapBlock*>(gHeapBase + b->next);
    }
    return sizes;
}

// Bytes a request of n takes: header, mark, rounded up to 16.
uint32_t BlockFor(uint32_t n) {
    return (n + 13 + 15) / 16 * 16;
}

int gHandlerCalls = 0;
void* gHandlerVictim = nullptr;

uint16_t gCounterSeen = 0;

bool CountingHandler(uint16_t* counter) {
    ++gHandlerCalls;
    ++*counter;
    gCounterSeen = *counter;
    return false;
}

bool FreeingHandler(uint16_t* counter) {
    ++gHandlerCalls;
    ++*counter;
    HeapRelease(gHandlerVictim);
    return true;
}

class HeapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gHandlerCalls = 0;
        gLowMemoryHandler = nullptr;
        // A heap another test made stays up: these cases start from a heap of their own size.
        FreeHeap();
        ASSERT_TRUE(InitHeap(256));
    }
    void TearDown() override {
        FreeHeap();
        gLowMemoryHandler = nullptr;
    }
};

TEST_F(HeapTest, CreatedAsOneFreeBlockAndSecondInitKeepsIt) {
    EXPECT_EQ(gHeapReady, 1);
    EXPECT_EQ(gHeapSize, 256u);
    EXPECT_EQ(FreeSizes(), std::vector<uint32_t>{256});
    void* p = HeapMalloc(10);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(InitHeap(100000));
    EXPECT_EQ(gHeapSize, 256u);
    EXPECT_EQ(FreeSizes(), std::vector<uint32_t>{256 - BlockFor(10)});
}

TEST_F(HeapTest, ZeroRequestsAndMissingHeapGiveNull) {
    EXPECT_EQ(HeapMalloc(0), nullptr);
    EXPECT_EQ(HeapCalloc(0, 8), nullptr);
    EXPECT_EQ(HeapCalloc(0x10000, 0x10000), nullptr); // count x size beyond 32 bits
    FreeHeap();
    EXPECT_EQ(gHeapReady, 0);
    EXPECT_EQ(HeapMalloc(8), nullptr);
    EXPECT_EQ(HeapRelease(nullptr), 0);
}

TEST_F(HeapTest, PointersAreAlignedAndCallocClears) {
    auto* a = static_cast<uint8_t*>(HeapMalloc(5));
    ASSERT_NE(a, nullptr);
    std::memset(a, 0xAB, 5);
    HeapRelease(a);
    auto* b = static_cast<uint8_t*>(HeapCalloc(1, 5));
    ASSERT_EQ(b, a); // the same bytes come back, now cleared
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b[i], 0);
    for (uint32_t n : {1u, 7u, 33u, 50u}) {
        void* p = HeapMalloc(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
    }
}

TEST_F(HeapTest, SplitsOnlyWhenAWholeBlockIsLeftOver) {
    // 243 + 13 = 256: the whole heap, nothing left to split off.
    void* whole = HeapMalloc(243);
    ASSERT_NE(whole, nullptr);
    EXPECT_TRUE(FreeSizes().empty());
    HeapRelease(whole);
    EXPECT_EQ(FreeSizes(), std::vector<uint32_t>{256});

    // 232 + 13 rounds to 256 as well: the spare bytes stay with the block.
    whole = HeapMalloc(232);
    EXPECT_TRUE(FreeSizes().empty());
    HeapRelease(whole);

    // 227 + 13 = 240 leaves 16: split into a free block that still serves a small request.
    void* big = HeapMalloc(227);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(FreeSizes(), std::vector<uint32_t>{16});
    void* tiny = HeapMalloc(3);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(static_cast<uint8_t*>(tiny), static_cast<uint8_t*>(big) + 240);
    EXPECT_TRUE(FreeSizes().empty());
}

TEST_F(HeapTest, BestFitTakesSmallestAndFirstOfEqualSizes) {
    void* a = HeapMalloc(20); // 48
    void* s1 = HeapMalloc(3); // 16
    void* b = HeapMalloc(20); // 48
    void* s2 = HeapMalloc(3); // 16
    void* c = HeapMalloc(3);  // 16
    void* s3 = HeapMalloc(3); // 16, the rest (96) stays free
    ASSERT_TRUE(a && s1 && b && s2 && c && s3);
    HeapRelease(a);
    HeapRelease(b); // free list: b, a, rest
    HeapRelease(c); // free list: c, b, a, rest
    EXPECT_EQ(FreeSizes(), (std::vector<uint32_t>{16, 48, 48, 96}));
    EXPECT_EQ(HeapMalloc(20), b); // equal sizes: the one nearer the head
    EXPECT_EQ(HeapMalloc(20), a);
    EXPECT_EQ(HeapMalloc(2), c); // exact fit before the larger rest
}

TEST_F(HeapTest, ReleasingFirstThirdSecondMergesIntoOneBlock) {
    void* first = HeapMalloc(20);
    void* second = HeapMalloc(20);
    void* third = HeapMalloc(20);
    void* rest = HeapMalloc(256 - 3 * 48 - 13);
    ASSERT_TRUE(first && second && third && rest);
    ASSERT_TRUE(FreeSizes().empty());
    HeapRelease(first);
    HeapRelease(third);
    EXPECT_EQ(FreeSizes(), (std::vector<uint32_t>{48, 48}));
    HeapRelease(second);
    EXPECT_EQ(FreeSizes(), std::vector<uint32_t>{144});
    EXPECT_EQ(HeapMalloc(144 - 13), first);
}

TEST_F(HeapTest, ReleaseIgnoresDoubleAndForeignPointers) {
    void* a = HeapMalloc(20);
    void* b = HeapMalloc(20);
    ASSERT_TRUE(a && b);
    HeapRelease(a);
    std::vector<uint32_t> before = FreeSizes();
    EXPECT_EQ(HeapRelease(a), 0);
    int local = 0;
    HeapRelease(&local);
    HeapRelease(static_cast<uint8_t*>(b) + 16); // inside a live block
    EXPECT_EQ(FreeSizes(), before);
    EXPECT_NE(HeapMalloc(20), nullptr);
    EXPECT_NE(HeapMalloc(20), b);
}

TEST_F(HeapTest, ExhaustionCallsHandlerOnceThenFails) {
    gLowMemoryHandler = CountingHandler;
    EXPECT_EQ(HeapMalloc(300), nullptr);
    EXPECT_EQ(gHandlerCalls, 1);
    EXPECT_EQ(gCounterSeen, 1);
    EXPECT_EQ(HeapMalloc(0xFFFFFFFFu), nullptr);
    EXPECT_EQ(gHandlerCalls, 2);

    uint16_t counter = 1;
    EXPECT_FALSE(CallLowMemoryHandler(&counter)); // counter at the retry limit
    EXPECT_EQ(gHandlerCalls, 2);
    gLowMemoryHandler = nullptr;
    counter = 0;
    EXPECT_FALSE(CallLowMemoryHandler(&counter));
    EXPECT_EQ(HeapMalloc(300), nullptr);
}

TEST_F(HeapTest, HandlerThatFreesMemoryLetsTheRetrySucceed) {
    gHandlerVictim = HeapMalloc(200);
    ASSERT_NE(gHandlerVictim, nullptr);
    gLowMemoryHandler = FreeingHandler;
    void* p = HeapMalloc(150);
    EXPECT_EQ(p, gHandlerVictim);
    EXPECT_EQ(gHandlerCalls, 1);
}

TEST_F(HeapTest, DamagedUsedBlockMakesLaterAllocationsFail) {
    auto* a = static_cast<uint8_t*>(HeapMalloc(20));
    ASSERT_NE(a, nullptr);
    a[48 - 12 - 1] = 0; // the mark: last byte of the 48-byte block, whose header lies 12 bytes before a
    EXPECT_EQ(HeapMalloc(8), nullptr);
}

} // namespace

// Zeroing skips the page-sized runs that are clear already, so a stray byte
// anywhere in a run, in the short tail or at a start off the page must still go,
// and nothing outside the range may be touched.
TEST(ZeroFill, ClearsEveryByteOfTheRangeAndNoneBeyond) {
    struct Case {
        const char* what;
        size_t start, n;
        std::vector<size_t> dirty; // offsets into the range
    } cases[] = {
        {"all clear", 0, 3 * 4096, {}},
        {"first and last byte of a run", 0, 3 * 4096, {4096, 2 * 4096 - 1}},
        {"middle run only", 0, 3 * 4096, {4096 + 1234}},
        {"the short tail", 0, 2 * 4096 + 100, {2 * 4096 + 99}},
        {"shorter than a run", 5, 300, {0, 150, 299}},
        {"a start off the page", 7, 2 * 4096 + 9, {0, 4095, 4096, 2 * 4096 + 8}},
        {"every run dirty", 0, 4 * 4096, {1, 4097, 8193, 12289}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> memory(c.start + c.n + 64, 0xAB);
        uint8_t* range = memory.data() + c.start;
        std::memset(range, 0, c.n);
        for (size_t d : c.dirty)
            range[d] = 0x5A;
        ZeroFill(range, c.n);
        for (size_t i = 0; i < c.n; i++)
            ASSERT_EQ(range[i], 0) << c.what << " at " << i;
        for (size_t i = 0; i < c.start; i++)
            ASSERT_EQ(memory[i], 0xAB) << c.what << " before, at " << i;
        for (size_t i = c.start + c.n; i < memory.size(); i++)
            ASSERT_EQ(memory[i], 0xAB) << c.what << " after, at " << i;
    }
}
