#include "engine/random.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int kN = RandomGenerator::kStateSize;
constexpr int kM = 397;
constexpr uint32_t kMatrixA = 0x9908B0DFu;
constexpr int32_t kLogGrowth = 500000;

// Eight twists at once: the same operations lane by lane.
using Lanes = uint32_t __attribute__((vector_size(32)));
constexpr int kLanes = 8;

static_assert(kN % kLanes == 0 && RandomGenerator::kTwistMirror >= 1);

// The first block whose entries read a far entry already twisted: the far entry of
// entry i is i + kM while that is in the state, else i + kM - kN, twisted before it.
constexpr int kStraddle = (kN - kM) / kLanes * kLanes;
static_assert(kStraddle < kN - kM && kN - kM < kStraddle + kLanes);

// Twists the whole state in place, eight entries at once, and writes each new
// entry tempered to `out`. Each entry reads its follower, whose old value is still
// there (the last one's is the new first entry, copied past the end), and its far
// entry: old below the straddling block, new above it, and both within it.
[[gnu::target_clones("avx2", "default")]] void TwistState(uint32_t* state, uint32_t* out) {
    // Inlined into each clone, so that it takes the clone's instructions.
    const auto twist = [ state, out ](int i, const uint32_t* farAt) __attribute__((always_inline)) {
        // Loaded by copying: the entries are not aligned to the lanes. The
        // block's followers are read before it is stored.
        Lanes current, following, far;
        std::memcpy(&current, state + i, sizeof current);
        std::memcpy(&following, state + i + 1, sizeof following);
        std::memcpy(&far, farAt, sizeof far);
        const Lanes y = (current & 0x80000000u) | (following & 0x7FFFFFFFu);
        // The low bit times the matrix word: one operation where a mask takes two.
        const Lanes twisted = far ^ (y >> 1) ^ ((following & 1u) * kMatrixA);
        std::memcpy(state + i, &twisted, sizeof twisted);
        Lanes tempered = twisted;
        tempered ^= tempered >> 11;
        tempered ^= (tempered << 7) & 0x9D2C5680u;
        tempered ^= (tempered << 15) & 0xEFC60000u;
        tempered ^= tempered >> 18;
        std::memcpy(out + i, &tempered, sizeof tempered);
    };
    twist(0, state + kM);
    state[kN] = state[0];
    // The far entries of the straddling block, taken before any of them is twisted again.
    uint32_t straddle[kLanes];
    for (int l = 0; l < kLanes; ++l)
        straddle[l] = kStraddle + l + kM < kN ? state[kStraddle + l + kM] : state[kStraddle + l + kM - kN];
#pragma GCC unroll 27
    for (int i = kLanes; i < kStraddle; i += kLanes)
        twist(i, state + i + kM);
    twist(kStraddle, straddle);
#pragma GCC unroll 49
    for (int i = kStraddle + kLanes; i < kN; i += kLanes)
        twist(i, state + i + kM - kN);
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
    std::free(script);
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
    TwistState(state, output);
    position = 1;
    return output[0];
}

void RandomGenerator::CopyStateFrom(const RandomGenerator& other) {
    // The mirror past the state is written by each twist before it is read.
    std::memcpy(state, other.state, kN * sizeof state[0]);
    std::memcpy(output, other.output, sizeof output);
    position = other.position;
    seeded = other.seeded;
}

bool RandomGenerator::SameStateAs(const RandomGenerator& other) const {
    return seeded == other.seeded && position == other.position &&
           std::memcmp(state, other.state, kN * sizeof state[0]) == 0 &&
           std::memcmp(output, other.output, sizeof output) == 0;
}

uint32_t RandomGenerator::NotedBelow(uint32_t n) {
    uint32_t r;
    if (scriptPosition < scriptCount) {
        const uint32_t want = script[scriptPosition++];
        r = n == 0 ? 0 : (want < n ? want : n - 1);
    } else {
        r = Scale(RandomNext(), n);
    }
    if (noteDraws) NoteDraw(n, r);
    return r;
}

void RandomGenerator::SetLogMode(int32_t mode) {
    logMode = mode;
    noteDraws = logMode != 0 || countDraws >= 1;
    fastEnd = noteDraws ? 0 : kStateSize;
}

void RandomGenerator::ScriptDraws(const uint32_t* results, int32_t count) {
    std::free(script);
    script = nullptr;
    scriptCount = 0;
    scriptPosition = 0;
    logCount = 0;
    replayPosition = 0;
    if (count > 0 && results) {
        script = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) * static_cast<size_t>(count)));
        if (script) {
            std::memcpy(script, results, sizeof(uint32_t) * static_cast<size_t>(count));
            scriptCount = count;
        }
    }
    SetLogMode(scriptCount > 0 ? 1 : 0);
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
