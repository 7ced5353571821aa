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
    static constexpr int32_t kStateSize = 624;
    // Entries past the state that a twist writes and reads: the new first one, the last one's follower.
    static constexpr int32_t kTwistMirror = 1;

    RandomGenerator();
    ~RandomGenerator();
    RandomGenerator(const RandomGenerator&) = delete;
    RandomGenerator& operator=(const RandomGenerator&) = delete;

    void SeedRandom(uint32_t seed);
    // The outputs are tempered when the state is twisted, so a draw only reads one.
    uint32_t RandomNext() {
        if (position < static_cast<uint32_t>(kStateSize)) [[likely]]
            return output[position++];
        return Regenerate();
    }
    // One output mapped to 0 .. n - 1 by the upper half of output x n; 0 for n = 0.
    // While draws are noted the fast path's end is 0, so one test serves both.
    uint32_t RandomBelow(uint32_t n) {
        if (position < fastEnd) [[likely]]
            return Scale(output[position++], n);
        return NotedBelow(n);
    }
    // The next `count` outputs, when the refilled block still holds them and
    // draws are not noted, for a routine that maps them itself (Scale) and then
    // passes over the ones it used (Skip): taken in order, they are the same
    // draws. Null otherwise, and the routine draws one by one.
    const uint32_t* Block(uint32_t count) const {
        return position + count <= fastEnd ? output + position : nullptr;
    }
    void Skip(uint32_t used) { position += used; }
    // How many outputs Block can hand out now.
    uint32_t Held() const { return position < fastEnd ? fastEnd - position : 0; }
    static uint32_t Scale(uint32_t output, uint32_t n) {
        return static_cast<uint32_t>((static_cast<uint64_t>(output) * n) >> 32);
    }
    uint32_t RandomRoll(uint32_t n);
    int32_t GrowRandomLog(int32_t needed);
    // The same position in the same sequence as the other generator (its log stays its own).
    void CopyStateFrom(const RandomGenerator& other);
    // At the same position of the same sequence.
    bool SameStateAs(const RandomGenerator& other) const;

    // 0 none, 1 record each draw, 2 count against the recorded log.
    void SetLogMode(int32_t mode);
    // For tests of a rule's chances: the next `count` draws return these
    // results in order (each capped below its bound), and every draw is
    // recorded in the log as in mode 1; past the script the generator's own
    // draws resume. A count of 0 ends the script and leaves the log mode 0.
    void ScriptDraws(const uint32_t* results, int32_t count);
    // Draws taken from the script so far.
    int32_t ScriptedTaken() const { return scriptPosition; }
    int32_t LogMode() const { return logMode; }
    // Counting on (at least 1) adds each draw to drawCount.
    void SetCountDraws(int32_t count);

    int32_t logCount = 0;
    int32_t logCapacity = 0;
    RandomLogEntry* log = nullptr;
    int32_t replayPosition = 0;
    int32_t drawCount = 0;

  private:
    uint32_t Regenerate();
    uint32_t NotedBelow(uint32_t n);
    void NoteDraw(uint32_t bound, uint32_t result);

    uint32_t position = kStateSize; // the next output; the end asks for a twist
    bool seeded = false;
    bool noteDraws = false;        // either the log or the count is on
    uint32_t fastEnd = kStateSize; // 0 while draws are noted
    int32_t logMode = 0;
    int32_t countDraws = 0;
    uint32_t* script = nullptr;
    int32_t scriptCount = 0;
    int32_t scriptPosition = 0;
    uint32_t state[kStateSize + kTwistMirror];
    uint32_t output[kStateSize]; // the tempered state
};

extern RandomGenerator gRandom;       // every chance of the game
extern RandomGenerator gEngineRandom; // pixel noise of the drawing code
