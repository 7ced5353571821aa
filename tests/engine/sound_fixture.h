// Wave files for the sound tests, and a fixture that opens the sound device
// of the headless platform over a sound folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/files.h"
#include "engine/heap.h"
#include "engine/sound.h"
#include "engine/timer_thread.h"
#include "platform/platform.h"

namespace soundtest {

// Multi-byte values in a wave file are little-endian, so the low byte goes first: 0x1234 is stored
// as 34 12.
inline void Put16(std::string& s, uint32_t v) {
    s.push_back(char(v & 0xFF)), s.push_back(char((v >> 8) & 0xFF));
}
inline void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF), Put16(s, v >> 16);
}

// The defaults describe 16-bit mono PCM at the output rate, which needs no conversion. fmtSize is
// the length FmtBody cuts or pads its result to, not a field of the chunk body.
struct WaveShape {
    uint16_t tag = 1, channels = 1, bits = 16;
    uint32_t rate = PlatAudioRate;
    uint32_t fmtSize = 16;
};

// sizeField is written as given, even if it disagrees with the body, so a test can claim a length
// the file does not hold. An odd body gets a pad byte that the size does not count.
inline std::string Chunk(const char* id, const std::string& body, uint32_t sizeField) {
    std::string s(id, 4);
    Put32(s, sizeField);
    s += body;
    if (body.size() & 1) s.push_back('\0');
    return s;
}
inline std::string Chunk(const char* id, const std::string& body) {
    return Chunk(id, body, uint32_t(body.size()));
}

inline std::string FmtBody(const WaveShape& w) {
    std::string f;
    uint16_t align = uint16_t(w.channels * w.bits / 8);
    Put16(f, w.tag), Put16(f, w.channels), Put32(f, w.rate), Put32(f, w.rate * align), Put16(f, align),
        Put16(f, w.bits);
    // The fields above take 16 bytes: a size of 14 loses the bits field, and 18 adds two zero
    // bytes.
    f.resize(w.fmtSize, '\0');
    return f;
}

inline std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
    Put32(s, uint32_t(4 + chunks.size()));
    return s + "WAVE" + chunks;
}

inline std::string Samples16(const std::vector<int16_t>& v) {
    std::string s;
    for (int16_t x : v)
        Put16(s, uint16_t(x));
    return s;
}

inline std::string Wave(const std::vector<int16_t>& samples, const WaveShape& w = {}) {
    return Riff(Chunk("fmt ", FmtBody(w)) + Chunk("data", Samples16(samples)));
}

class SoundFolderTest : public ::testing::Test {
  protected:
    // The device opened, its effects silent, over an empty dat/sound below base.
    void StartSound(const std::filesystem::path& base) {
        PlatInit();
        // The heap outlives a single test, so only the first one in a process sets it up.
        if (!gHeapReady) {
            ASSERT_TRUE(InitHeap(4000000));
        }
        base_ = base;
        std::filesystem::remove_all(base_);
        std::filesystem::create_directories(base_ / "dat" / "sound");
        SetDataFolders(base_.c_str(), nullptr);
        // PlaySoundBuffer ignores requests while this flag is 0.
        InterlockedSet(&gGraphicsActive, 1);
        ASSERT_TRUE(InitSound());
        // Volumes are attenuations in hundredths of a decibel, so 0 leaves the samples at full
        // scale and tests can compare them exactly.
        SetSoundVolume(0);
    }
    // Sound stops first, since a stream may still be reading a file in the folder being removed.
    void TearDown() override {
        ShutdownSound();
        std::filesystem::remove_all(base_);
    }
    void Write(const char* name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(base_ / "dat" / "sound" / name, std::ios::binary) << bytes;
    }
    std::filesystem::path base_;
};

} // namespace soundtest
