#include "game/data/deflate_stream.h"

#include <zlib.h>

#include <bit>
#include <cstring>
#include <memory>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr size_t kMinMatch = 3;
constexpr size_t kHashMatch = 4; // a hashed candidate is checked on four bytes
constexpr size_t kMaxMatch = 258;
constexpr size_t kWindow = 32768;
constexpr int kHashBits = 16;

struct Code {
    uint32_t bits = 0; // already in the stream's order, lowest bit first
    uint32_t count = 0;
};

uint32_t Reverse(uint32_t code, uint32_t length) {
    uint32_t r = 0;
    for (uint32_t i = 0; i < length; ++i)
        r |= ((code >> i) & 1u) << (length - 1 - i);
    return r;
}

// The fixed literal/length code of a symbol.
Code FixedSymbol(uint32_t symbol) {
    if (symbol < 144) return {Reverse(0x30 + symbol, 8), 8};
    if (symbol < 256) return {Reverse(0x190 + symbol - 144, 9), 9};
    if (symbol < 280) return {Reverse(symbol - 256, 7), 7};
    return {Reverse(0xC0 + symbol - 280, 8), 8};
}

struct Tables {
    Code literal[256];
    Code length[kMaxMatch + 1]; // code and extra bits of each match length
    Code distance[kWindow + 1];
    Code endOfBlock;

    Tables() {
        static const uint16_t lengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const uint16_t distanceBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (uint32_t b = 0; b < 256; ++b)
            literal[b] = FixedSymbol(b);
        endOfBlock = FixedSymbol(256);
        // Each length takes the last code whose base it reaches, so 258 has its own code.
        uint32_t k = 0;
        for (uint32_t len = kMinMatch; len <= kMaxMatch; ++len) {
            while (k + 1 < 29 && lengthBase[k + 1] <= len)
                ++k;
            const Code c = FixedSymbol(257 + k);
            length[len] = {c.bits | ((len - lengthBase[k]) << c.count), c.count + lengthExtra[k]};
        }
        k = 0;
        for (uint32_t d = 1; d <= kWindow; ++d) {
            while (k + 1 < 30 && distanceBase[k + 1] <= d)
                ++k;
            distance[d] = {Reverse(k, 5) | ((d - distanceBase[k]) << 5), 5u + distanceExtra[k]};
        }
    }
};

const Tables& FixedTables() {
    static const Tables tables;
    return tables;
}

class BitWriter {
  public:
    explicit BitWriter(uint8_t* out) : out_(out) {}
    // count is at most 32.
    void Put(uint32_t bits, uint32_t count) {
        acc_ |= uint64_t(bits) << fill_;
        fill_ += count;
        if (fill_ >= 32) {
            for (int i = 0; i < 4; ++i)
                out_[used_++] = uint8_t(acc_ >> (8 * i));
            acc_ >>= 32;
            fill_ -= 32;
        }
    }
    void Put(Code c) { Put(c.bits, c.count); }
    size_t Finish() {
        while (fill_ > 0) {
            out_[used_++] = uint8_t(acc_);
            acc_ >>= 8;
            fill_ = fill_ > 8 ? fill_ - 8 : 0;
        }
        return used_;
    }

  private:
    uint8_t* out_;
    size_t used_ = 0;
    uint64_t acc_ = 0;
    uint32_t fill_ = 0;
};

// How many bytes from b on equal those from a (a < b; the two may overlap,
// as a match copies), up to max.
size_t MatchLength(const uint8_t* a, const uint8_t* b, size_t max) {
    size_t k = 0;
#if defined(__x86_64__)
    // Sixteen bytes a step: most matches are the long zero runs between fields.
    while (k + 16 <= max) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + k));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + k));
        const unsigned same = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
        if (same != 0xFFFFu) return k + size_t(__builtin_ctz(~same));
        k += 16;
    }
#endif
    while (k + 8 <= max) {
        uint64_t x, y;
        std::memcpy(&x, a + k, 8);
        std::memcpy(&y, b + k, 8);
        if (x != y) {
            const uint64_t diff = x ^ y;
            // The first differing byte, in memory order.
            if constexpr (std::endian::native == std::endian::little)
                return k + size_t(__builtin_ctzll(diff)) / 8;
            else
                return k + size_t(__builtin_clzll(diff)) / 8;
        }
        k += 8;
    }
    while (k < max && a[k] == b[k])
        ++k;
    return k;
}

uint32_t Hash4(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return (v * 2654435761u) >> (32 - kHashBits);
}

} // namespace

std::vector<uint8_t> DeflateRaw(const uint8_t* data, size_t n) {
    const Tables& t = FixedTables();
    // No byte costs more than nine bits: a literal; a match of three or more costs at most 31.
    const size_t capacity = n + n / 8 + 16;
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[capacity]);
    BitWriter out(buffer.get());
    std::vector<uint32_t> last(size_t(1) << kHashBits, 0); // position + 1 of the last four bytes hashed
    out.Put(1u | (1u << 1), 3);                            // the final block, fixed codes
    size_t i = 0;
    while (i < n) {
        const size_t room = n - i < kMaxMatch ? n - i : kMaxMatch;
        if (i > 0 && room >= kMinMatch && data[i] == data[i - 1]) {
            const size_t run = MatchLength(data + i - 1, data + i, room);
            if (run >= kMinMatch) {
                out.Put(t.length[run]);
                out.Put(t.distance[1]);
                i += run;
                continue;
            }
        }
        if (room >= kHashMatch) {
            uint32_t& slot = last[Hash4(data + i)];
            const size_t candidate = slot;
            slot = uint32_t(i + 1);
            if (candidate > 0 && i - (candidate - 1) <= kWindow) {
                const size_t from = candidate - 1;
                const size_t len = MatchLength(data + from, data + i, room);
                if (len >= kHashMatch) {
                    out.Put(t.length[len]);
                    out.Put(t.distance[i - from]);
                    i += len;
                    continue;
                }
            }
        }
        out.Put(t.literal[data[i]]);
        ++i;
    }
    out.Put(t.endOfBlock);
    const size_t used = out.Finish();
    return std::vector<uint8_t>(buffer.get(), buffer.get() + used);
}

namespace {

#if defined(__x86_64__)
__attribute__((target("pclmul,sse4.1"))) inline __m128i Load16(const uint8_t* q) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i x, __m128i k, __m128i next) {
    const __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    const __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Folds 64 bytes at a time with carry-less products of the reflected
// polynomial, then reduces to 32 bits (Barrett). The register is taken and
// given without the checksum's final inversion; n is a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t FoldCrc(const uint8_t* p, size_t n, uint32_t crc) {
    alignas(16) static const uint64_t k1k2[2] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[2] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[2] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[2] = {0x01db710641, 0x01f7011641};
    __m128i x1 = _mm_xor_si128(Load16(p), _mm_cvtsi32_si128(int(crc)));
    __m128i x2 = Load16(p + 16), x3 = Load16(p + 32), x4 = Load16(p + 48);
    p += 64;
    n -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    for (; n >= 64; p += 64, n -= 64) {
        x1 = Fold(x1, k, Load16(p));
        x2 = Fold(x2, k, Load16(p + 16));
        x3 = Fold(x3, k, Load16(p + 32));
        x4 = Fold(x4, k, Load16(p + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold(x1, k, x2);
    x1 = Fold(x1, k, x3);
    x1 = Fold(x1, k, x4);
    for (; n >= 16; p += 16, n -= 16)
        x1 = Fold(x1, k, Load16(p));

    // 128 bits to 64.
    const __m128i mask = _mm_setr_epi32(~0, 0, ~0, 0);
    __m128i x = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    const __m128i k5 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x, mask), k5, 0x00), _mm_srli_si128(x, 4));
    // Barrett reduction to 32 bits.
    const __m128i pu = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    __m128i t = _mm_clmulepi64_si128(_mm_and_si128(x, mask), pu, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, mask), pu, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x, t), 1));
}

bool HasCarryless() {
    static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return has;
}
#endif

} // namespace

uint32_t Crc32(const uint8_t* data, size_t n) {
    uLong crc = crc32_z(0, nullptr, 0);
#if defined(__x86_64__)
    if (n >= 64 && HasCarryless()) {
        const size_t folded = n & ~size_t(15);
        crc = ~FoldCrc(data, folded, ~uint32_t(crc)) & 0xFFFFFFFFu;
        data += folded;
        n -= folded;
    }
#endif
    return uint32_t(crc32_z(crc, data, z_size_t(n)));
}
