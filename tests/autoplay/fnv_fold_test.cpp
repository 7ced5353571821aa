#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tools/autoplay/autoplay.h"

namespace {

uint64_t PlainFnv(uint64_t h, const std::vector<uint8_t>& bytes) {
    for (const uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// Runs of zeros of every length around the word and block sizes the fold
// skips, between non-zero bytes, at any alignment and with any tail.
TEST(FoldFnv, EqualsTheByteByteHashOverRunsOfZeros) {
    const size_t runs[] = {0, 1, 7, 8, 9, 15, 16, 24, 31, 32, 33, 40, 63, 64, 65, 200, 4096, 70001};
    for (const size_t lead : {size_t{0}, size_t{1}, size_t{5}})
        for (const size_t run : runs)
            for (const size_t tail : {size_t{0}, size_t{3}, size_t{8}, size_t{13}}) {
                std::vector<uint8_t> bytes(lead, 0x5a);
                bytes.resize(lead + run, 0);
                for (size_t t = 0; t < tail; ++t)
                    bytes.push_back(static_cast<uint8_t>(t % 3 == 0 ? 0 : 0x80 + t));
                const uint64_t seed = 1469598103934665603ull;
                uint64_t h = seed;
                FoldFnv(h, bytes.data(), bytes.size());
                EXPECT_EQ(h, PlainFnv(seed, bytes)) << "lead " << lead << " run " << run << " tail " << tail;
            }
}

// Zero words mixed word by word with non-zero ones.
TEST(FoldFnv, EqualsTheByteByteHashOverMixedWords) {
    std::vector<uint8_t> bytes;
    for (uint32_t w = 0; w < 3000; ++w)
        for (uint32_t b = 0; b < 8; ++b)
            bytes.push_back(static_cast<uint8_t>((w * 2654435761u >> 29) < 5 ? 0 : (w * 31 + b * 7) & 0xff));
    uint64_t h = 7;
    FoldFnv(h, bytes.data(), bytes.size());
    EXPECT_EQ(h, PlainFnv(7, bytes));
}

} // namespace
