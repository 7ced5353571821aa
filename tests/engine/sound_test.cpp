/*
 * Checks effects and streamed music by the samples that come out: each test writes wave files into
 * its own folder, starts them through the engine, pulls mixed stereo frames from the platform and
 * compares them with the input. SoundTest opens the device anew for each test and covers effects
 * and file parsing. StreamTest builds on it and makes the timer thread's refill and end checks
 * itself between pulls, so they fall at known points in the output; the last test leaves them to
 * the real thread. An effect must be pulled to its end before it can be started again, which is
 * why some tests pull frames they do not look at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/heap.h"
#include "engine/timer_thread.h"
#include "engine/display.h"
#include "engine/sound.h"
#include "engine/wave_file.h"
#include "platform/platform.h"
#include "tests/engine/sound_fixture.h"

namespace fs = std::filesystem;

namespace {

using namespace soundtest;

// Sample i of the test streams: distinct over any window the tests look at.
int16_t StreamSample(int32_t i) {
    // 37 and 30011 share no factor, so the values within one period of 30011 samples all differ,
    // and the last term shifts each later period by one: sample 0 is -15000, sample 30011 is
    // -14999. Samples a quarter (128,000) apart differ as well, so a skipped, repeated or swapped
    // quarter cannot pass for the right one.
    return int16_t((i * 37) % 30011 - 15000 + (i / 30011));
}

class SoundTest : public soundtest::SoundFolderTest {
  protected:
    // The folder carries the test's name, so tests running at the same time do not delete each
    // other's files. A stream volume of 0 is full scale.
    void SetUp() override {
        StartSound(fs::path(KSV_BINARY_DIR) / "test_sound" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetStreamVolume(0);
    }
    static std::vector<int16_t> Pull(int32_t frames) {
        // The filler is neither silence nor a sample the tests expect, so frames the platform
        // leaves unwritten do not pass for quiet output.
        std::vector<int16_t> out(size_t(frames) * 2, 0x7777);
        EXPECT_EQ(PlatPullAudio(out.data(), frames), frames);
        return out;
    }
    // Frames are interleaved left, right, so the left channel is at the even indices.
    static std::vector<int16_t> Left(const std::vector<int16_t>& stereo) {
        std::vector<int16_t> l;
        for (size_t i = 0; i < stereo.size(); i += 2)
            l.push_back(stereo[i]);
        return l;
    }
};

TEST_F(SoundTest, EffectPlaysOnceAndIsNotRestartedWhilePlaying) {
    std::vector<int16_t> ramp(1000);
    // The ramp runs from 1 to 9991 and never touches 0, so a zero in the output can only be
    // silence.
    for (int i = 0; i < 1000; i++)
        ramp[size_t(i)] = int16_t(i * 10 + 1);
    Write("ramp.wav", Wave(ramp));
    SoundBuffer* b = LoadSound("RAMP.WAV"); // names match without regard to case
    ASSERT_NE(b, nullptr);

    PlaySoundBuffer(b, 0, 1);
    std::vector<int16_t> a = Pull(400);
    // At frame 400 the ramp stands at 4001. A restart would give 1 there and a second overlapping
    // copy 4002, so the comparison below catches both.
    PlaySoundBuffer(b, 0, 1); // still playing: neither restarts nor overlaps
    std::vector<int16_t> rest = Pull(800);
    a.insert(a.end(), rest.begin(), rest.end());
    for (int i = 0; i < 1200; i++) {
        int16_t want = i < 1000 ? ramp[size_t(i)] : 0;
        ASSERT_EQ(a[size_t(i) * 2], want) << "frame " << i;
        ASSERT_EQ(a[size_t(i) * 2 + 1], want) << "frame " << i;
    }
    // Once over it plays again from the start.
    PlaySoundBuffer(b, 0, 1);
    EXPECT_EQ(Pull(1)[0], ramp[0]);
}

TEST_F(SoundTest, PlayRequestsThatDoNothing) {
    Write("one.wav", Wave(std::vector<int16_t>(500, 1000)));
    SoundBuffer* b = LoadSound("one.wav");
    ASSERT_NE(b, nullptr);
    // The second argument is accepted from 0 to 199. 200 and -1 lie just outside, and 199 is
    // played at the end of the test.
    PlaySoundBuffer(b, 200, 1);
    PlaySoundBuffer(b, -1, 1);
    EXPECT_EQ(Pull(10)[0], 0);
    InterlockedSet(&gGraphicsActive, 0);
    PlaySoundBuffer(b, 0, 1);
    EXPECT_EQ(Pull(10)[0], 0);
    InterlockedSet(&gGraphicsActive, 1);
    // A null buffer is ignored, and the request after it still plays.
    PlaySoundBuffer(nullptr, 0, 1);
    PlaySoundBuffer(b, 199, 1);
    EXPECT_EQ(Pull(10)[0], 1000);
}

TEST_F(SoundTest, VolumesAreHundredthsOfADecibel) {
    Write("loud.wav", Wave(std::vector<int16_t>(2000, 20000)));
    SoundBuffer* b = LoadSound("loud.wav");
    ASSERT_NE(b, nullptr);
    // The gain is 10 to the power of volume / 2000: -600 gives 0.5012 and -2000 gives 0.1. At
    // -10000 a sample of 20000 shrinks to 0.2, which is silence in 16 bits.
    struct Case {
        int32_t stored, passed;
        double gain;
    } cases[] = {
        {0, 1, 1.0},      {-600, 1, 0.5012}, // above 0: the stored volume
        {-2000, 1, 0.1},  {0, -2000, 0.1},   // 0 or below: used as given
        {-10000, 1, 0.0}, {-600, 0, 1.0},
    };
    for (const Case& c : cases) {
        SetSoundVolume(c.stored);
        PlaySoundBuffer(b, 0, c.passed);
        int16_t got = Pull(100)[20];
        // The tolerance is 41 steps at this level, which leaves room for rounding in the gain.
        EXPECT_NEAR(got, 20000 * c.gain, 20000 * 0.002 + 1) << c.stored << " " << c.passed;
        // Plays out the remaining 1900 frames, because the next case's request would be ignored
        // while this one still sounds.
        Pull(2000);
    }
}

TEST_F(SoundTest, FormatsAreConvertedToTheOutput) {
    // 8-bit stereo at half the output rate: each frame is heard twice, channels kept apart.
    std::string data;
    // 8-bit samples are unsigned with silence at 0x80, so these two stand for +64 on the left and
    // -32 on the right. In 16 bits they become 16384 and -8192.
    for (int i = 0; i < 100; i++)
        data += std::string{char(0x80 + 64), char(0x80 - 32)};
    WaveShape w;
    w.channels = 2, w.bits = 8, w.rate = PlatAudioRate / 2;
    Write("st8.wav", Riff(Chunk("fmt ", FmtBody(w)) + Chunk("data", data)));
    SoundBuffer* b = LoadSound("st8.wav");
    ASSERT_NE(b, nullptr);
    PlaySoundBuffer(b, 0, 1);
    std::vector<int16_t> out = Pull(220);
    // Indices 20 and 21 are the left and right samples of output frame 10.
    EXPECT_EQ(out[20], 64 << 8);
    EXPECT_EQ(out[21], -32 << 8);
    EXPECT_EQ(Pull(10)[0], 0); // 100 frames at half rate last 200 output frames
}

TEST_F(SoundTest, MalformedWaveFilesAreRefused) {
    std::string goodFmt = Chunk("fmt ", FmtBody({}));
    std::string data = Chunk("data", Samples16({1, 2, 3, 4}));
    // 14 bytes end just before the bits field, so the sample size is missing.
    WaveShape fmt14;
    fmt14.fmtSize = 14;
    WaveShape floatTag;
    floatTag.tag = 3;
    WaveShape bits24;
    bits24.bits = 24;
    WaveShape noChannels;
    noChannels.channels = 0;
    std::string wrongAlign = goodFmt;
    // Skips the 8-byte chunk header and the first 12 bytes of the body to reach the low byte of
    // the block alignment, which is 2 for 16-bit mono.
    wrongAlign[8 + 12] = 3;
    // The data chunk claims 400 bytes but holds 4.
    std::string truncated = Riff(goodFmt + Chunk("data", Samples16({1, 2}), 400));
    // The chunk's body starts at byte 20, and 20 + 0xFFFFFFF0 wraps to 4 in 32 bits. A walk that
    // does not check the size could jump backwards and go on to find the valid chunks.
    std::string hugeChunk = Riff(Chunk("LIST", "ab", 0xFFFFFFF0u) + goodFmt + data);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"shorter than a header", "RIFF\4\0\0\0WA"},
        {"not RIFF", "RIFX" + Riff(goodFmt + data).substr(4)},
        {"not WAVE", Riff(goodFmt + data).replace(8, 4, "AVI ")},
        {"no fmt", Riff(data)},
        {"fmt of 14 bytes", Riff(Chunk("fmt ", FmtBody(fmt14)) + data)},
        {"no data", Riff(goodFmt)},
        {"data before fmt", Riff(data + goodFmt)},
        {"data past the end of the file", truncated},
        {"chunk size past the end", hugeChunk},
        {"not PCM", Riff(Chunk("fmt ", FmtBody(floatTag)) + data)},
        {"24-bit", Riff(Chunk("fmt ", FmtBody(bits24)) + data)},
        {"no channels", Riff(Chunk("fmt ", FmtBody(noChannels)) + data)},
        {"block alignment wrong", Riff(wrongAlign + data)},
        {"empty data", Riff(goodFmt + Chunk("data", ""))},
    };
    // Effects and streams must both refuse each file, so every case goes through both.
    for (const Case& c : cases) {
        Write("bad.wav", c.bytes);
        EXPECT_EQ(LoadSound("bad.wav"), nullptr) << c.what;
        EXPECT_FALSE(PlayStream("bad.wav")) << c.what;
        EXPECT_EQ(gSoundSlotUsed[0], 0) << c.what; // a failed load gives its slot back
    }
    EXPECT_EQ(LoadSound("missing.wav"), nullptr);
    EXPECT_EQ(gSoundSlotUsed[0], 0);
}

// The LIST body is 3 bytes plus a pad byte. A walk that skipped only the 3 would look for the fmt
// chunk one byte too early.
TEST_F(SoundTest, ChunksAreWalkedAndReadsStopAtTheDataChunk) {
    // An odd-sized chunk before fmt and a chunk after data, which must not be heard.
    std::string bytes =
        Riff(Chunk("LIST", "odd") + Chunk("fmt ", FmtBody({})) + Chunk("data", Samples16({100, 200, 300})) +
             Chunk("junk", Samples16({9999, 9999})));
    Write("chunks.wav", bytes);
    WaveFile f;
    ASSERT_TRUE(f.Open((base_ / "dat" / "sound" / "chunks.wav").c_str(), WAVE_FMT_EXACTLY_16));
    EXPECT_EQ(f.DataSize(), 6u);
    char buf[64];
    // A read is cut to what is left of the data chunk, here 6 bytes for three samples, and then
    // gives 0 instead of running on into the junk chunk.
    EXPECT_EQ(f.Read(buf, 64), 6);
    EXPECT_EQ(f.Read(buf, 64), 0);

    SoundBuffer* b = LoadSound("chunks.wav");
    ASSERT_NE(b, nullptr);
    PlaySoundBuffer(b, 0, 1);
    std::vector<int16_t> l = Left(Pull(5));
    EXPECT_EQ(l, (std::vector<int16_t>{100, 200, 300, 0, 0}));
}

// Effects accept extra bytes after the 16 standard ones, while streams insist on exactly 16.
TEST_F(SoundTest, FmtOf18BytesLoadsAsEffectButNotAsStream) {
    WaveShape w;
    w.fmtSize = 18;
    Write("fmt18.wav", Wave(std::vector<int16_t>(10, 5), w));
    EXPECT_NE(LoadSound("fmt18.wav"), nullptr);
    EXPECT_FALSE(PlayStream("fmt18.wav"));
}

// The limit itself is already too much: samples take 2 bytes, so half the limit in samples hits it
// exactly and one sample fewer fits.
TEST_F(SoundTest, EffectDataLimitIsBelowFourMegabytes) {
    // 4,194,304 bytes refused, two bytes fewer accepted.
    Write("limit.wav", Wave(std::vector<int16_t>(kSoundEffectMaxBytes / 2, 0)));
    EXPECT_EQ(LoadSound("limit.wav"), nullptr);
    Write("under.wav", Wave(std::vector<int16_t>(kSoundEffectMaxBytes / 2 - 1, 0)));
    EXPECT_NE(LoadSound("under.wav"), nullptr);
}

// Loading the same name again takes a new slot each time, so one small file is enough to fill the
// table.
TEST_F(SoundTest, TheTwoHundredAndFirstLoadFails) {
    Write("s.wav", Wave({1, 2, 3}));
    for (int i = 0; i < kSoundSlots; i++)
        ASSERT_NE(LoadSound("s.wav"), nullptr) << i;
    EXPECT_EQ(LoadSound("s.wav"), nullptr);
}

TEST_F(SoundTest, NothingWorksWithoutSound) {
    Write("s.wav", Wave({1, 2, 3}));
    ShutdownSound();
    EXPECT_EQ(LoadSound("s.wav"), nullptr);
    EXPECT_FALSE(PlayStream("s.wav"));
    // Opens the device again so that TearDown has one to shut down, and shows that sound can be
    // restarted.
    ASSERT_TRUE(InitSound());
}

// The timer thread is not running unless a test starts it, so nothing refills or ends a stream
// behind the test's back.
class StreamTest : public SoundTest {
  protected:
    // Runs the timer thread's service every 100 ms of output until the stream
    // ends or limit frames were pulled; returns the left channel heard.
    std::vector<int16_t> PlayOut(int32_t limit, int32_t* framesAfterEnd = nullptr) {
        std::vector<int16_t> heard;
        int32_t firstSilentService = -1, services = 0;
        // The limit keeps a stream that fails to end from looping forever. It is tested before
        // each pull, so the result can be up to a tenth of a second longer.
        while (gStreamActive && int32_t(heard.size()) < limit) {
            std::vector<int16_t> l = Left(Pull(PlatAudioRate / 10));
            heard.insert(heard.end(), l.begin(), l.end());
            RefillStream();
            CheckStreamEnd();
            services++;
            if (firstSilentService < 0 && l.back() == 0 && gStreamEnd == 0) firstSilentService = services;
        }
        if (framesAfterEnd) *framesAfterEnd = services - firstSilentService;
        return heard;
    }
    static std::vector<int16_t> StreamData(int32_t frames) {
        std::vector<int16_t> v(static_cast<size_t>(frames));
        for (int32_t i = 0; i < frames; i++)
            v[size_t(i)] = StreamSample(i);
        return v;
    }
};

TEST_F(StreamTest, QuartersAreRefilledInOrderAndTheTailIsHeardToTheEnd) {
    // Mono 16-bit: a quarter holds 128,000 frames; 5.5 quarters wrap the ring.
    const int32_t frames = 128000 * 11 / 2 + 77;
    std::vector<int16_t> data = StreamData(frames);
    Write("music.wav", Wave(data));
    ASSERT_TRUE(PlayStream("music.wav"));
    EXPECT_EQ(gStreamActive.load(), 1);
    EXPECT_FALSE(PlayStream("music.wav")); // one stream at a time; the playing one goes on

    std::vector<int32_t> quarters;
    std::vector<int16_t> heard;
    // Twice the stream's length is the bound, in case the end is never noticed.
    while (gStreamActive && heard.size() < size_t(frames) * 2) {
        std::vector<int16_t> l = Left(Pull(PlatAudioRate / 10));
        heard.insert(heard.end(), l.begin(), l.end());
        RefillStream();
        // Noted only when it changes, so the list shows the order of the quarters and not the
        // number of services.
        if (quarters.empty() || quarters.back() != gStreamQuarter) quarters.push_back(gStreamQuarter);
        CheckStreamEnd();
    }
    EXPECT_EQ(gStreamActive.load(), 0);
    // The index wraps from 3 to 0 and comes back to 1 for the tail.
    EXPECT_EQ(quarters, (std::vector<int32_t>{1, 2, 3, 0, 1}));
    // Stops the test here if too little was heard, since the loop below indexes up to frames.
    ASSERT_GE(heard.size(), size_t(frames));
    for (int32_t i = 0; i < frames; i++)
        ASSERT_EQ(heard[size_t(i)], data[size_t(i)]) << "frame " << i;
    for (size_t i = size_t(frames); i < heard.size(); i++)
        ASSERT_EQ(heard[i], 0) << "after the end " << i;
    // Over within one service of the last sample being heard.
    EXPECT_LT(heard.size(), size_t(frames) + PlatAudioRate / 10 * 2);
    EXPECT_EQ(Pull(100)[0], 0);
}

TEST_F(StreamTest, AShortStreamPlaysWhole) {
    std::vector<int16_t> data = StreamData(9000); // well under a quarter
    Write("short.wav", Wave(data));
    ASSERT_TRUE(PlayStream("short.wav"));
    EXPECT_EQ(gStreamFile, nullptr); // all its data is in the buffer
    std::vector<int16_t> heard = PlayOut(100000);
    EXPECT_EQ(gStreamActive.load(), 0);
    ASSERT_GE(heard.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), heard.begin()));
    // What follows the data in the buffer must be silence, not leftovers.
    EXPECT_TRUE(std::all_of(heard.begin() + 9000, heard.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(StreamTest, AStreamEndingOnAQuarterBoundaryStopsThere) {
    // Exactly two quarters, so no partly filled quarter shows where the data ends.
    std::vector<int16_t> data = StreamData(128000 * 2);
    Write("even.wav", Wave(data));
    ASSERT_TRUE(PlayStream("even.wav"));
    // The limit is one full turn of the ring, long enough for old quarters to be heard again if
    // the stream did not stop.
    std::vector<int16_t> heard = PlayOut(128000 * 4);
    EXPECT_EQ(gStreamActive.load(), 0);
    ASSERT_GE(heard.size(), data.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + 128000 * 2, heard.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(StreamTest, StopVolumeAndRestart) {
    // More than two quarters long, so the stream cannot run out during this test.
    Write("loud.wav", Wave(std::vector<int16_t>(300000, 16000)));
    SetStreamVolume(-2000);
    ASSERT_TRUE(PlayStream("loud.wav"));
    // -2000 is a gain of 0.1, which turns 16000 into 1600.
    EXPECT_NEAR(Pull(10)[0], 1600, 3);
    SetStreamVolume(0); // applies to the playing stream at once
    EXPECT_EQ(Pull(10)[0], 16000);
    StopStream();
    EXPECT_EQ(gStreamActive.load(), 0);
    EXPECT_EQ(gStreamBuffer, nullptr);
    EXPECT_EQ(Pull(10)[0], 0);
    // Stopping frees the single stream place, so the file can start again, and the volume set
    // before the stop still holds.
    ASSERT_TRUE(PlayStream("loud.wav"));
    EXPECT_EQ(Pull(10)[0], 16000);
}

TEST_F(StreamTest, StreamAndEffectsMix) {
    Write("m.wav", Wave(std::vector<int16_t>(300000, 1000)));
    Write("e.wav", Wave(std::vector<int16_t>(100, 30000)));
    SoundBuffer* e = LoadSound("e.wav");
    ASSERT_TRUE(PlayStream("m.wav"));
    PlaySoundBuffer(e, 0, 1);
    std::vector<int16_t> out = Pull(200);
    EXPECT_EQ(out[0], 31000);
    // Frame 120 lies past the effect's 100 frames, so only the stream is left.
    EXPECT_EQ(out[120 * 2], 1000);
    PlaySoundBuffer(e, 0, 1);
    // Ignored, since the effect is still playing. A second copy would push the sum to the 32767
    // limit instead of 31000.
    PlaySoundBuffer(e, 0, 1);
    EXPECT_EQ(Pull(1)[0], 31000);
    // Two loud effects together are clipped, not wrapped.
    SoundBuffer* e2 = LoadSound("e.wav");
    PlaySoundBuffer(e2, 0, 1);
    // Outlasts both effects, so that both can start again on the same frame.
    Pull(150);
    PlaySoundBuffer(e, 0, 1);
    PlaySoundBuffer(e2, 0, 1);
    // The sum is 1000 + 30000 + 30000 = 61000, which would wrap to -4536 in 16 bits.
    EXPECT_EQ(Pull(1)[0], 32767);
}

TEST_F(StreamTest, TheTimerThreadStreamsAWholeFile) {
    // 321,234 frames, two and a half quarters and a little more, so the thread has to refill
    // during playback.
    const int32_t frames = 128000 * 5 / 2 + 1234;
    std::vector<int16_t> data = StreamData(frames);
    Write("timed.wav", Wave(data));
    ASSERT_TRUE(StartTimerThread());
    ASSERT_TRUE(PlayStream("timed.wav"));
    std::vector<int16_t> heard;
    // At most 200 rounds, which is 20 seconds of output, in case the stream never ends.
    for (int i = 0; i < 200 && gStreamActive.load(); i++) {
        std::vector<int16_t> l = Left(Pull(PlatAudioRate / 10));
        heard.insert(heard.end(), l.begin(), l.end());
        // Moves the clock on by as much time as the frames just pulled, so refills fall due in
        // step with the playback.
        SleepMs(100);
        // Let the thread give the service that is now due (it runs in real time).
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // A refill time still in the past means the thread has not served this round yet. The
        // two-second deadline lets a stuck thread fail the test instead of hanging it.
        while (gStreamActive.load() && gNextRefillTime.load() < GetTickMs() &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The thread is stopped before the checks and before TearDown shuts the sound down, so no
    // service runs during either.
    StopTimerThread();
    EXPECT_EQ(gStreamActive.load(), 0);
    ASSERT_GE(heard.size(), size_t(frames));
    for (int32_t i = 0; i < frames; i++)
        ASSERT_EQ(heard[size_t(i)], data[size_t(i)]) << "frame " << i;
}

} // namespace
