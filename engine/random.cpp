#include "engine/random.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kN = 624;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr int32_t kLogGrowth = 500000;

uint32_t Twist(uint32_t current, uint32_t following, uint32_t far) {
    const uint32_t y = (current & 0x80000000u) | (following & 0x7FFFFFFFu);
    return far ^ (y >> 1) ^ ((following & 1u) ? kMatrixA : 0u);
}

// Four twists at once: the same operations lane by lane.
using Lanes = uint32_t __attribute__((vector_size(16)));
constexpr int kLanes = 4;

Lanes Load(const uint32_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Twists state[from .. to) in place, each entry reading its follower and the
// entry `offset` away. Each block of four reads its followers before it is
// stored, and an offset of at least four back reads entries already twisted,
// as the entry by entry order does.
void TwistRun(uint32_t* state, int from, int to, int offset) {
    int i = from;
    for (; i + kLanes <= to; i += kLanes) {
        const Lanes current = Load(state + i);
        const Lanes following = Load(state + i + 1);
        const Lanes far = Load(state + i + offset);
        const Lanes y = (current & 0x80000000u) | (following & 0x7FFFFFFFu);
        const Lanes odd = -(following & 1u);
        const Lanes twisted = far ^ (y >> 1) ^ (odd & kMatrixA);
        std::memcpy(state + i, &twisted, sizeof twisted);
    }
    for (; i < to; ++i)
        state[i] = Twist(state[i], state[i + 1], state[i + offset]);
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
    // In place and in ascending order: the last entries read the already twisted first ones.
    TwistRun(state, 0, kN - kM, kM);
    TwistRun(state, kN - kM, kN - 1, kM - kN);
    state[kN - 1] = Twist(state[kN - 1], state[0], state[kM - 1]);
    left = kN - 1;
    next = &state[1];
    return Temper(state[0]);
}

void RandomGenerator::NoteDraw(uint32_t n, uint32_t r) {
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
