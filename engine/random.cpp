#include "engine/random.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kN = RandomGenerator::kStateSize;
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

uint32_t Twist(uint32_t current, uint32_t following, uint32_t far) {
    const uint32_t y = (current & 0x80000000u) | (following & 0x7FFFFFFFu);
    return far ^ (y >> 1) ^ ((following & 1u) ? kMatrixA : 0u);
}

// Eight twists at once: the same operations lane by lane.
using Lanes = uint32_t __attribute__((vector_size(32)));
constexpr int kLanes = 8;

// Twists state[from .. to) in place, each entry reading its follower and the
// entry `offset` away, and writes each new entry tempered to `out`. Each block
// of eight reads its followers before it is stored, and an offset of at least
// eight back reads entries already twisted, as the entry by entry order does.
[[gnu::target_clones("avx2", "default")]] void TwistRun(uint32_t* state, uint32_t* out, int from, int to,
                                                        int offset) {
    int i = from;
    for (; i + kLanes <= to; i += kLanes) {
        // Loaded by copying: the entries are not aligned to the lanes.
        Lanes current, following, far;
        std::memcpy(&current, state + i, sizeof current);
        std::memcpy(&following, state + i + 1, sizeof following);
        std::memcpy(&far, state + i + offset, sizeof far);
        const Lanes y = (current & 0x80000000u) | (following & 0x7FFFFFFFu);
        const Lanes odd = -(following & 1u);
        const Lanes twisted = far ^ (y >> 1) ^ (odd & kMatrixA);
        std::memcpy(state + i, &twisted, sizeof twisted);
        Lanes tempered = twisted;
        tempered ^= tempered >> 11;
        tempered ^= (tempered << 7) & 0x9D2C5680u;
        tempered ^= (tempered << 15) & 0xEFC60000u;
        tempered ^= tempered >> 18;
        std::memcpy(out + i, &tempered, sizeof tempered);
    }
    for (; i < to; ++i) {
        state[i] = Twist(state[i], state[i + 1], state[i + offset]);
        out[i] = Temper(state[i]);
    }
}
} // namespace

RandomGenerator gRandom;
RandomGenerator gEngineRandom;

RandomGenerator::RandomGenerator() {
    std::memset(state, 0, sizeof state);
    std::memset(output, 0, sizeof output);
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
    seeded = true;
    position = kN;
}

uint32_t RandomGenerator::Regenerate() {
    if (!seeded) SeedRandom(4357u);
    // In place and in ascending order: the last entries read the already twisted first ones.
    TwistRun(state, output, 0, kN - kM, kM);
    TwistRun(state, output, kN - kM, kN - 1, kM - kN);
    state[kN - 1] = Twist(state[kN - 1], state[0], state[kM - 1]);
    output[kN - 1] = Temper(state[kN - 1]);
    position = 1;
    return output[0];
}

void RandomGenerator::CopyStateFrom(const RandomGenerator& other) {
    std::memcpy(state, other.state, sizeof state);
    std::memcpy(output, other.output, sizeof output);
    position = other.position;
    seeded = other.seeded;
}

bool RandomGenerator::SameStateAs(const RandomGenerator& other) const {
    return seeded == other.seeded && position == other.position &&
           std::memcmp(state, other.state, sizeof state) == 0 &&
           std::memcmp(output, other.output, sizeof output) == 0;
}

uint32_t RandomGenerator::NotedBelow(uint32_t n) {
    const uint32_t r = Scale(RandomNext(), n);
    if (noteDraws) NoteDraw(n, r);
    return r;
}

void RandomGenerator::SetLogMode(int32_t mode) {
    logMode = mode;
    noteDraws = logMode != 0 || countDraws >= 1;
    fastEnd = noteDraws ? 0 : kStateSize;
}

void RandomGenerator::SetCountDraws(int32_t count) {
    countDraws = count;
    noteDraws = logMode != 0 || countDraws >= 1;
    fastEnd = noteDraws ? 0 : kStateSize;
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
