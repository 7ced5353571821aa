#include "engine/random.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr int32_t kLogGrowth = 500000;

uint32_t Temper(uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
} // namespace

RandomGenerator gRandom;
RandomGenerator gEngineRandom;

RandomGenerator::RandomGenerator() {
    std::memset(state, 0, sizeof state);
}

RandomGenerator::~RandomGenerator() {
    std::free(log);
    log = nullptr;
    logCount = 0;
    logCapacity = 0;
}

void RandomGenerator::SeedRandom(uint32_t seed) {
    uint32_t x = seed | 1u;
    state[0] = x;
    for (int i = 1; i < kN; ++i) {
        x *= 69069u;
        state[i] = x;
    }
    left = 0;
}

uint32_t RandomGenerator::Regenerate() {
    if (left < -1) SeedRandom(4357u);
    for (int i = 0; i < kN; ++i) {
        uint32_t following = state[(i + 1) % kN];
        uint32_t y = (state[i] & 0x80000000u) | (following & 0x7FFFFFFFu);
        state[i] = state[(i + kM) % kN] ^ (y >> 1) ^ ((following & 1u) ? kMatrixA : 0u);
    }
    left = kN - 1;
    next = &state[1];
    return Temper(state[0]);
}

uint32_t RandomGenerator::RandomNext() {
    if (--left >= 0) return Temper(*next++);
    return Regenerate();
}

uint32_t RandomGenerator::RandomBelow(uint32_t n) {
    uint32_t r = static_cast<uint32_t>((static_cast<uint64_t>(RandomNext()) * n) >> 32);
    if (logMode == 1) {
        if (GrowRandomLog(logCount + 1) > logCount) {
            log[logCount].bound = n;
            log[logCount].result = r;
            ++logCount;
        }
    } else if (logMode == 2) {
        if (replayPosition < logCount) ++replayPosition;
    }
    if (countDraws >= 1) ++drawCount;
    return r;
}

uint32_t RandomGenerator::RandomRoll(uint32_t n) {
    return RandomBelow(n) + 1;
}

int32_t RandomGenerator::GrowRandomLog(int32_t needed) {
    if (needed < logCapacity) return logCapacity;
    int32_t c = logCapacity + kLogGrowth;
    if (needed > c) c = needed;
    auto* fresh = static_cast<RandomLogEntry*>(std::calloc(static_cast<size_t>(c), sizeof(RandomLogEntry)));
    if (!fresh) return logCapacity;
    if (log && logCount > 0) std::memcpy(fresh, log, static_cast<size_t>(logCount) * sizeof(RandomLogEntry));
    std::free(log);
    log = fresh;
    logCapacity = c;
    return c;
}
