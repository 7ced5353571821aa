/*
 * Checks DeflateRaw by unpacking its output with zlib, and Crc32 by setting it against zlib's
 * crc32_z, so neither is judged by code of its own. The inputs are built here: noise, sparse
 * records, repeats of a chosen period and plain runs. The noise comes from one generator whose
 * state runs on from call to call, so the bytes a test gets depend on the draws made before it.
 */
#include "game/data/deflate_stream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed, size_t size, int* result) {
    // The spare byte gives an empty input a real output buffer, and lets a stream that unpacks too
    // long show up as a longer result instead of being cut to the expected size.
    std::vector<uint8_t> out(size + 1);
    z_stream s{};
    // Negative window bits tell zlib to expect raw deflate data, without header or checksum, over
    // a window of 2^15 = 32768 bytes.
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

// The xorshift state must never be 0, since shifts and exclusive-ors of 0 stay 0 and the noise
// would become a run.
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
        // Equal bytes alone would not show that the stream closes properly: this result needs a
        // final block with its end code.
        EXPECT_EQ(result, Z_STREAM_END);
        // Never much above the input: a literal costs at most nine bits.
        EXPECT_LE(packed.size(), c.data.size() + c.data.size() / 8 + 16);
    }
}

// 1048576 zeros need about 4065 matches of 258 bytes. At 13 bits each in the fixed codes that is
// some 6600 bytes, so the limit of 8000 holds only if nearly every match has full length.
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
    // Zeros still change a CRC-32, because its register starts as all ones; a wrong start value
    // would show here.
    const std::vector<uint8_t> zeros(100000, 0);
    EXPECT_EQ(Crc32(zeros.data(), zeros.size()), uint32_t(crc32_z(0, zeros.data(), zeros.size())));
}
