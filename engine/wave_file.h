// Our reader of RIFF WAVE files: finds the format and the sample data and
// reads the samples, never past the end of the "data" chunk.
#pragma once

#include <cstdint>
#include <cstdio>

struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0; // always 0: only the 16 base bytes are kept
};

enum WaveFmtRule : int32_t {
    WAVE_FMT_AT_LEAST_16 = 0, // effects: the first 16 bytes of a longer chunk
    WAVE_FMT_EXACTLY_16 = 1,  // streams
};

class WaveFile {
  public:
    WaveFile() = default;
    ~WaveFile() { Close(); }
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // Opens a Linux path and positions at the start of the samples. False (and
    // closed) when the file is not RIFF/"WAVE" with a "fmt " chunk that obeys
    // the rule and a "data" chunk after it, both inside the file.
    bool Open(const char* path, WaveFmtRule rule);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // Reads up to n bytes of samples; returns the count, 0 at the end, -1 on
    // a read error.
    int32_t Read(void* dst, int32_t n);

    const WaveFormat& Format() const { return format_; }
    uint32_t DataSize() const { return dataSize_; }
    uint32_t DataLeft() const { return dataSize_ - dataRead_; }

  private:
    std::FILE* file_ = nullptr;
    WaveFormat format_;
    uint32_t dataSize_ = 0;
    uint32_t dataRead_ = 0;
};
