/*
 * Checks RandomGenerator against a separately written Mersenne Twister and against fixed expected
 * values. Most sequence tests draw from both in lockstep, so one extra or missing draw on either
 * side shows up as a mismatch in later outputs. The remaining tests cover bounded draws and rolls,
 * copying of state, the draw log with its counters, and scripted results that temporarily replace
 * the generator's own sequence.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An independent MT19937 written from the published algorithm in its classic
// form (split loops, magnitude table), seeded the 1998 way by x *= 69069.
class ReferenceMt {
  public:
    explicit ReferenceMt(uint32_t seed) {
        mt_[0] = seed;
        // The member itself is the loop counter, so it ends at kN and the first Next() regenerates
        // the block before giving an output.
        for (mti_ = 1; mti_ < kN; ++mti_)
            mt_[mti_] = 69069u * mt_[mti_ - 1];
    }
    uint32_t Next() {
        static const uint32_t mag01[2] = {0u, 0x9908B0DFu};
        uint32_t y;
        if (mti_ >= kN) {
            int kk;
            // Splitting the loop at kN - kM = 227 avoids a modulo: here kk + kM reaches at most
            // 623.
            for (kk = 0; kk < kN - kM; ++kk) {
                y = (mt_[kk] & kUpper) | (mt_[kk + 1] & kLower);
                mt_[kk] = mt_[kk + kM] ^ (y >> 1) ^ mag01[y & 1u];
            }
            for (; kk < kN - 1; ++kk) {
                y = (mt_[kk] & kUpper) | (mt_[kk + 1] & kLower);
                // The index is kk - 227, a word already replaced in this pass; the in-place update
                // relies on going upwards.
                mt_[kk] = mt_[kk + (kM - kN)] ^ (y >> 1) ^ mag01[y & 1u];
            }
            // The last word pairs with mt_[0], which already holds its new value.
            y = (mt_[kN - 1] & kUpper) | (mt_[0] & kLower);
            mt_[kN - 1] = mt_[kM - 1] ^ (y >> 1) ^ mag01[y & 1u];
            mti_ = 0;
        }
        y = mt_[mti_++];
        // Tempering changes only the local y, so the stored state stays untempered for the next
        // regeneration. The four steps must keep this order.
        y ^= y >> 11;
        y ^= (y << 7) & 0x9D2C5680u;
        y ^= (y << 15) & 0xEFC60000u;
        y ^= y >> 18;
        return y;
    }

  private:
    static constexpr int kN = 624, kM = 397;
    // Each new word joins the top bit of one state word with the low 31 bits of the next.
    static constexpr uint32_t kUpper = 0x80000000u, kLower = 0x7FFFFFFFu;
    uint32_t mt_[kN];
    int mti_;
};

TEST(RandomGenerator, UnseededMatchesPublishedDefaultSeedOutputs) {
    // The first outputs of the reference code's integer output file for seed 4357.
    const uint32_t published[] = {3510405877u, 4290933890u, 2191955339u, 564929546u, 152112058u};
    RandomGenerator g;
    for (uint32_t v : published)
        EXPECT_EQ(g.RandomNext(), v);
}

TEST(RandomGenerator, MatchesIndependentReferenceAcrossRegenerations) {
    ReferenceMt ref(4357u);
    RandomGenerator unseeded;
    RandomGenerator seeded;
    seeded.SeedRandom(4357u);
    // 1877 draws use up three blocks of 624 and go five outputs into a fourth, so several
    // regenerations are compared.
    for (int i = 0; i < 624 * 3 + 5; ++i) {
        uint32_t want = ref.Next();
        ASSERT_EQ(unseeded.RandomNext(), want) << "draw " << i;
        ASSERT_EQ(seeded.RandomNext(), want) << "draw " << i;
    }
}

TEST(RandomGenerator, SeedForcesLowBitAndReseedRestarts) {
    RandomGenerator even, odd;
    // Forcing the low bit turns 4356 into 4357, so both generators must give the same sequence.
    even.SeedRandom(4356u);
    odd.SeedRandom(4357u);
    std::vector<uint32_t> first;
    for (int i = 0; i < 700; ++i) {
        uint32_t a = even.RandomNext();
        ASSERT_EQ(a, odd.RandomNext());
        first.push_back(a);
    }
    // ReferenceMt does not force the low bit, so an odd seed is needed for the two to agree.
    ReferenceMt ref(12345u);
    odd.SeedRandom(12345u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(odd.RandomNext(), ref.Next());
    // Reseeding in the middle of a block must also reset the position, or the old sequence would
    // not restart from its first output.
    odd.SeedRandom(4357u);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(odd.RandomNext(), first[static_cast<size_t>(i)]);
}

TEST(RandomGenerator, CopiedStateContinuesTheSameSequence) {
    // Copied before any draw, inside a block of outputs, at its very end, and after a reseed.
    struct Case {
        int drawsFirst;
        bool reseed;
    };
    // 623 leaves one output in the block, 624 uses it up exactly, and 1250 is two outputs into the
    // third block.
    const Case cases[] = {{0, false},   {1, false},    {300, false}, {623, false},
                          {624, false}, {1250, false}, {0, true},    {5, true}};
    for (const Case& c : cases) {
        RandomGenerator source;
        if (c.reseed) source.SeedRandom(99u);
        for (int i = 0; i < c.drawsFirst; ++i)
            source.RandomNext();
        RandomGenerator copy;
        copy.RandomNext(); // its own position is overwritten
        copy.CopyStateFrom(source);
        EXPECT_TRUE(copy.SameStateAs(source));
        // 1251 draws cross at least two block boundaries from any starting position, so the copied
        // words are checked as well as the copied position.
        for (int i = 0; i < 624 * 2 + 3; ++i)
            ASSERT_EQ(copy.RandomNext(), source.RandomNext()) << c.drawsFirst << " then " << i;
        // One draw on the copy alone must not move the source, so the two states now differ.
        copy.RandomNext();
        EXPECT_FALSE(copy.SameStateAs(source)) << c.drawsFirst;
    }
}

TEST(RandomGenerator, BelowMapsUpperHalfOfProductAndConsumesOneOutput) {
    ReferenceMt ref(4357u);
    RandomGenerator g;
    struct Case {
        uint32_t n;
    };
    // A bound of 0 gives 0 whatever the output was; only the following draws staying in step show
    // that an output was consumed.
    const Case cases[] = {{0}, {1}, {2}, {6}, {1000}, {0x80000000u}, {0xFFFFFFFFu}, {0}};
    for (const Case& c : cases) {
        uint32_t out = ref.Next();
        // The result is the high 32 bits of output * n: an output of 0x80000000 with n = 6 gives
        // 3.
        uint32_t want = static_cast<uint32_t>((static_cast<uint64_t>(out) * c.n) >> 32);
        EXPECT_EQ(g.RandomBelow(c.n), want) << "n=" << c.n;
        if (c.n == 0) {
            EXPECT_EQ(want, 0u);
        }
        if (c.n == 0xFFFFFFFFu) {
            // out * (2^32 - 1) equals out * 2^32 - out, so the high half is out - 1 for any
            // nonzero output.
            EXPECT_EQ(want, out == 0 ? 0u : out - 1);
        }
    }
    // RandomRoll(0) is 1 and still consumes a draw.
    uint32_t skipped = ref.Next();
    (void)skipped;
    EXPECT_EQ(g.RandomRoll(0), 1u);
    EXPECT_EQ(g.RandomNext(), ref.Next());
}

TEST(RandomGenerator, BelowStaysInRange) {
    RandomGenerator g;
    for (uint32_t n : {1u, 3u, 7u, 100u, 4000u}) {
        for (int i = 0; i < 2000; ++i) {
            uint32_t r = g.RandomBelow(n);
            ASSERT_LT(r, n);
            // A roll is a bounded draw plus one, hence 1 to n instead of 0 to n - 1.
            uint32_t roll = g.RandomRoll(n);
            ASSERT_GE(roll, 1u);
            ASSERT_LE(roll, n);
        }
    }
}

TEST(RandomGenerator, NegativeBoundReadAsSignedIsNegativeAboutHalfTheTime) {
    RandomGenerator g;
    int negatives = 0;
    const int draws = 10000;
    for (int i = 0; i < draws; ++i) {
        // -10 becomes 4294967286 as unsigned, so results cover nearly the whole 32-bit range and
        // about half have the top bit set. The unseeded sequence is fixed, so the count is the
        // same on every run.
        int32_t r = static_cast<int32_t>(g.RandomBelow(static_cast<uint32_t>(-10)));
        if (r < 0) ++negatives;
    }
    EXPECT_GT(negatives, draws * 45 / 100);
    EXPECT_LT(negatives, draws * 55 / 100);
}

TEST(RandomGenerator, LogRecordsDrawsAndReplayCountsWithinLog) {
    RandomGenerator g;
    g.SetLogMode(1);
    g.SetCountDraws(1);
    uint32_t a = g.RandomBelow(10);
    uint32_t b = g.RandomBelow(0);
    ASSERT_EQ(g.logCount, 2);
    EXPECT_GE(g.logCapacity, 500000);
    EXPECT_EQ(g.log[0].bound, 10u);
    EXPECT_EQ(g.log[0].result, a);
    EXPECT_EQ(g.log[1].bound, 0u);
    EXPECT_EQ(g.log[1].result, b);
    EXPECT_EQ(g.drawCount, 2);

    g.SetLogMode(2);
    // Five draws against a log of two entries: the replay position stops at 2, while the draw
    // count still rises from 2 to 7.
    for (int i = 0; i < 5; ++i)
        g.RandomBelow(3);
    EXPECT_EQ(g.replayPosition, 2);
    EXPECT_EQ(g.logCount, 2);
    EXPECT_EQ(g.drawCount, 7);

    // With the log off, counting goes on alone; with both off nothing is noted.
    g.SetLogMode(0);
    g.RandomBelow(3);
    EXPECT_EQ(g.drawCount, 8);
    EXPECT_EQ(g.replayPosition, 2);
    g.SetCountDraws(0);
    g.RandomBelow(3);
    EXPECT_EQ(g.drawCount, 8);
    // Returning to mode 1 appends to the existing log instead of starting a new one.
    g.SetLogMode(1);
    g.RandomBelow(4);
    EXPECT_EQ(g.logCount, 3);
    EXPECT_EQ(g.drawCount, 8);
}

TEST(RandomGenerator, GrowLogKeepsEntriesAndHonoursLargeRequests) {
    RandomGenerator g;
    EXPECT_EQ(g.GrowRandomLog(-1), 0); // below the capacity: unchanged
    EXPECT_EQ(g.GrowRandomLog(1), 500000);
    g.log[0] = {7, 3};
    g.logCount = 1;
    EXPECT_EQ(g.GrowRandomLog(10), 500000);
    // A request equal to the capacity already triggers growth, so an index of 500000 would then
    // fit.
    EXPECT_EQ(g.GrowRandomLog(500000), 1000000);
    // A request beyond the usual growth step is met exactly.
    EXPECT_EQ(g.GrowRandomLog(2500000), 2500000);
    EXPECT_EQ(g.log[0].bound, 7u);
    EXPECT_EQ(g.log[0].result, 3u);
    // Entries not yet written read as zero after the log has grown.
    EXPECT_EQ(g.log[1].bound, 0u);
}

} // namespace

// A rule's test fixes its chances: the script's results come back in order,
// capped below each bound, every bound is logged, and the generator's own
// sequence takes over where the script ends, untouched by it.
TEST(RandomGenerator, ScriptedDrawsComeBackInOrderAndThenTheOwnSequenceResumes) {
    RandomGenerator reference;
    // The generator's own first result, expected again below once the script has run out.
    const uint32_t first = reference.RandomBelow(1000);

    RandomGenerator g;
    const uint32_t script[] = {7, 50, 3, 0};
    g.ScriptDraws(script, 4);
    EXPECT_EQ(g.RandomBelow(10), 7u);
    EXPECT_EQ(g.RandomBelow(20), 19u); // 50 capped below the bound
    // The script's 3 is used up here even though a bound of 0 forces the result to 0.
    EXPECT_EQ(g.RandomBelow(0), 0u);
    EXPECT_EQ(g.RandomRoll(6), 1u); // 0 + 1
    EXPECT_EQ(g.ScriptedTaken(), 4);
    EXPECT_EQ(g.RandomBelow(1000), first);
    // ScriptDraws turns logging on by itself, and the fifth entry is the draw made after the
    // script ended.
    ASSERT_EQ(g.logCount, 5);
    const uint32_t bounds[] = {10, 20, 0, 6, 1000};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(g.log[i].bound, bounds[i]) << i;

    // An empty script switches logging off and empties the log.
    g.ScriptDraws(nullptr, 0);
    EXPECT_EQ(g.LogMode(), 0);
    EXPECT_EQ(g.logCount, 0);
}
