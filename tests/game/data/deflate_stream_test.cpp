#include "game/data/deflate_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t size, int* result) {
    std::vector<uint8_t> out(size + 1);
    z_stream s{};
    inflateInit2(&s, -15);
    s.next_in = const_cast<Bytef*>(packed.data());
    s.avail_in = uInt(packed.size());
    s.next_out = out.data();
    s.avail_out = uInt(out.size());
    *result = inflate(&s, Z_FINISH);
    out.resize(s.total_out);
    inflateEnd(&s);
    return out;
}

uint32_t gState = 2463534242u;
uint8_t NextByte() {
    gState ^= gState << 13;
    gState ^= gState >> 17;
    gState ^= gState << 5;
    return uint8_t(gState >> 11);
}

std::vector<uint8_t> Noise(size_t n) {
    std::vector<uint8_t> v(n);
    for (uint8_t& b : v)
        b = NextByte();
    return v;
}

// Table records as a save holds them: mostly zeros, a few fields set.
std::vector<uint8_t> Records(size_t count, size_t stride) {
    std::vector<uint8_t> v(count * stride, 0);
    for (size_t r = 0; r < count; ++r) {
        v[r * stride] = uint8_t(r);
        v[r * stride + 7] = NextByte();
        if (r % 3 == 0) v[r * stride + stride / 2] = 0xFF;
    }
    return v;
}

std::vector<uint8_t> Period(size_t period, size_t n) {
    const std::vector<uint8_t> unit = Noise(period);
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i)
        v[i] = unit[i % period];
    return v;
}

struct Case {
    std::string name;
    std::vector<uint8_t> data;
};

} // namespace

TEST(DeflateRawTest, EveryShapeOfInputInflatesBackExactly) {
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {7}},
        {"two equal bytes", {0, 0}},
        {"three equal bytes", {5, 5, 5}},
        {"four equal bytes", {5, 5, 5, 5}},
        {"noise", Noise(70000)},
        {"records", Records(5000, 96)},
        // Repeats just inside and just beyond the farthest distance a match may reach.
        {"period 32768", Period(32768, 100000)},
        {"period 32769", Period(32769, 100000)},
        {"period 3", Period(3, 5000)},
    };
    // Runs around the longest match: one code each, then the remainder.
    for (size_t extra : {0, 1, 2, 3, 4, 257, 258, 259, 260, 516, 517})
        cases.push_back({"zeros " + std::to_string(extra), std::vector<uint8_t>(extra, 0)});
    std::vector<uint8_t> mixed = Noise(1000);
    mixed.resize(mixed.size() + 3000, 0xAA);
    const std::vector<uint8_t> tail = Noise(5);
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    mixed.resize(mixed.size() + 259, 0);
    cases.push_back({"noise, a run, noise, zeros", mixed});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> packed = DeflateRaw(c.data.data(), c.data.size());
        int result = 0;
        EXPECT_EQ(Inflate(packed, c.data.size(), &result), c.data);
        EXPECT_EQ(result, Z_STREAM_END);
        // Never much above the input: a literal costs at most nine bits.
        EXPECT_LE(packed.size(), c.data.size() + c.data.size() / 8 + 16);
    }
}

TEST(DeflateRawTest, LongRunsAndRepeatedRecordsPackSmall) {
    const std::vector<uint8_t> zeros(1 << 20, 0);
    EXPECT_LT(DeflateRaw(zeros.data(), zeros.size()).size(), 8000u);
    const std::vector<uint8_t> records = Records(20000, 128);
    EXPECT_LT(DeflateRaw(records.data(), records.size()).size(), records.size() / 10);
}

TEST(Crc32Test, AgreesWithTheTableMethodAtEveryLengthAndAlignment) {
    const std::vector<uint8_t> noise = Noise(70000);
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n)
        lengths.push_back(n);
    for (size_t n : {1023, 1024, 1025, 65536, 69990})
        lengths.push_back(n);
    for (size_t offset : {0, 1, 7, 8, 15}) {
        for (size_t n : lengths) {
            const uint8_t* p = noise.data() + offset;
            EXPECT_EQ(Crc32(p, n), uint32_t(crc32_z(0, p, n))) << "length " << n << " offset " << offset;
        }
    }
    const std::vector<uint8_t> zeros(100000, 0);
    EXPECT_EQ(Crc32(zeros.data(), zeros.size()), uint32_t(crc32_z(0, zeros.data(), zeros.size())));
}

namespace {

// Stages data whole and returns the stream; crc out.
std::vector<uint8_t> StageAndFinish(ChunkedDeflater& d, const std::vector<uint8_t>& data, uint32_t* crc) {
    EXPECT_TRUE(d.Stage(0, data.data(), data.size()));
    std::vector<uint8_t> stream;
    *crc = d.Finish(data.size(), &stream);
    return stream;
}

} // namespace

TEST(ChunkedDeflaterTest, KeptChunksGiveTheStreamOfAFreshStart) {
    constexpr size_t kChunk = 4096;
    std::vector<uint8_t> data = Records(1000, 88); // 88,000 bytes: 22 chunks, the last partial
    ChunkedDeflater kept(200000, kChunk);
    struct Step {
        const char* name;
        void (*change)(std::vector<uint8_t>&);
    } steps[] = {
        {"first use", [](std::vector<uint8_t>&) {}},
        {"nothing changed", [](std::vector<uint8_t>&) {}},
        {"one byte in the middle", [](std::vector<uint8_t>& v) { v[40000] ^= 0x5A; }},
        {"the first and the last byte",
         [](std::vector<uint8_t>& v) {
             v.front() ^= 1;
             v.back() ^= 1;
         }},
        {"a chunk's last byte and the next one's first",
         [](std::vector<uint8_t>& v) {
             v[2 * 4096 - 1] = 0x11;
             v[2 * 4096] = 0x22;
         }},
        {"grown by part of a chunk", [](std::vector<uint8_t>& v) { v.resize(v.size() + 3000, 0x33); }},
        {"cut to a whole number of chunks", [](std::vector<uint8_t>& v) { v.resize(16 * 4096); }},
        {"cut short inside the first chunk", [](std::vector<uint8_t>& v) { v.resize(100); }},
        {"emptied", [](std::vector<uint8_t>& v) { v.clear(); }},
        {"noise again", [](std::vector<uint8_t>& v) { v = Noise(70000); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(data);
        uint32_t crc = 0, freshCrc = 0;
        const std::vector<uint8_t> stream = StageAndFinish(kept, data, &crc);
        ChunkedDeflater fresh(200000, kChunk);
        EXPECT_EQ(stream, StageAndFinish(fresh, data, &freshCrc));
        EXPECT_EQ(crc, freshCrc);
        EXPECT_EQ(crc, uint32_t(crc32_z(0, data.data(), data.size())));
        int result = 0;
        EXPECT_EQ(Inflate(stream, data.size(), &result), data);
        EXPECT_EQ(result, Z_STREAM_END);
    }
}

TEST(ChunkedDeflaterTest, StagingInPiecesAndAtTheEdges) {
    ChunkedDeflater d(10000, 1024);
    const std::vector<uint8_t> data = Records(100, 96); // 9,600 bytes
    // Pieces of odd sizes across chunk edges, as the save lays its records.
    size_t at = 0;
    for (size_t piece : {8, 1017, 3000, 1, 4000, 1574}) {
        ASSERT_TRUE(d.Stage(at, data.data() + at, piece));
        at += piece;
    }
    ASSERT_EQ(at, data.size());
    std::vector<uint8_t> stream;
    EXPECT_EQ(d.Finish(data.size(), &stream), uint32_t(crc32_z(0, data.data(), data.size())));
    int result = 0;
    EXPECT_EQ(Inflate(stream, data.size(), &result), data);
    EXPECT_EQ(result, Z_STREAM_END);
    // Nothing is laid beyond the buffer.
    EXPECT_FALSE(d.Stage(9999, data.data(), 2));
    EXPECT_FALSE(d.Stage(10001, data.data(), 0));
    EXPECT_TRUE(d.Stage(10000, data.data(), 0));
}
