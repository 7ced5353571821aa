// The engine's pseudo-random generator: MT19937 with the linear-congruential
// (69069) seeding and default seed 4357, plus an optional log of draws.
// Nothing seeds the two instances, so every run draws the same sequence.
#pragma once

#include <cstdint>

struct RandomLogEntry {
    uint32_t bound;
    uint32_t result;
};

class RandomGenerator {
  public:
    RandomGenerator();
    ~RandomGenerator();
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    void SeedRandom(uint32_t seed);
    uint32_t RandomNext() {
        if (--left >= 0) return Temper(*next++);
        return Regenerate();
    }
    // One output mapped to 0 .. n - 1 by the upper half of output x n; 0 for n = 0.
    uint32_t RandomBelow(uint32_t n) {
        const uint32_t r = static_cast<uint32_t>((static_cast<uint64_t>(RandomNext()) * n) >> 32);
        if (logMode != 0 || countDraws >= 1) [[unlikely]]
            NoteDraw(n, r);
        return r;
    }
    uint32_t RandomRoll(uint32_t n);
    int32_t GrowRandomLog(int32_t needed);

    int32_t logCount = 0;
    int32_t logCapacity = 0;
    RandomLogEntry* log = nullptr;
    int32_t logMode = 0; // 0 none, 1 record each draw, 2 count against the recorded log
    int32_t replayPosition = 0;
    int32_t countDraws = 0;
    int32_t drawCount = 0;
    uint32_t state[624];
    uint32_t* next = nullptr;
    int32_t left = -1; // -1: never seeded

  private:
    static uint32_t Temper(uint32_t y) {
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }
    uint32_t Regenerate();
    void NoteDraw(uint32_t bound, uint32_t result);
};

extern RandomGenerator gRandom;       // every chance of the game
extern RandomGenerator gEngineRandom; // pixel noise of the drawing code
