/*
 * Holds sample data in memory, and resamples and mixes it into stereo output when the audio device
 * calls MixSoundBuffers. CreateSoundBuffer puts a buffer on gBuffers and ReleaseSoundBuffer takes
 * it off; the mixer walks that list and hands the playing ones to MixOne. Functions that start,
 * stop, move or fill a buffer share its cursor, flags and data with the mixer, so they change them
 * under AudioLock. Byte offsets for positions and stops become whole frames, the unit the cursor
 * counts.
 */
#include "engine/sound_buffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/platform.h"

struct SoundBuffer {
    WaveFormat format;
    std::vector<uint8_t> data;
    uint32_t frames = 0;
    bool playing = false;
    bool looping = false;
    uint64_t cursor = 0;  // source frames advanced, 32.32 fixed point; grows past frames when looping
    int64_t stopAt = -1;  // whole frames of cursor where a looping buffer stops
    int32_t gain = 65536; // 16.16
};

namespace {

std::vector<SoundBuffer*> gBuffers; // every live buffer, guarded by the audio lock
bool gDeviceOpen = false;

struct AudioLock {
    AudioLock() { PlatLockAudio(); }
    ~AudioLock() { PlatUnlockAudio(); }
};

// Returns a sample in 16-bit range. 8-bit data is unsigned around 128, so 255 gives 127 * 256 =
// 32512; 16-bit data is low byte first. Mono ignores channel, so both outputs get the same sample.
int32_t SampleAt(const SoundBuffer* b, uint32_t frame, int32_t channel) {
    const WaveFormat& f = b->format;
    uint32_t at = frame * f.blockAlign;
    if (f.channels == 2) at += uint32_t(channel) * (f.bitsPerSample / 8);
    if (f.bitsPerSample == 8) return (int32_t(b->data[at]) - 128) << 8;
    return int16_t(uint16_t(b->data[at] | b->data[at + 1] << 8));
}

void MixOne(SoundBuffer* b, int32_t* acc, int32_t frames) {
    // Source frames per output frame: 22050 Hz data on a 44100 Hz output would advance by 0.5,
    // stored as 0x80000000.
    const uint64_t step = (uint64_t(b->format.samplesPerSec) << 32) / uint64_t(PlatAudioRate);
    for (int32_t i = 0; i < frames; i++) {
        uint64_t whole = b->cursor >> 32;
        if (b->looping) {
            if (b->stopAt >= 0 && int64_t(whole) >= b->stopAt) {
                b->playing = false;
                b->stopAt = -1;
                return;
            }
        } else if (whole >= b->frames) {
            b->playing = false;
            // Parked exactly at the end, where StartSoundBuffer recognises a finished one-shot and
            // rewinds it.
            b->cursor = uint64_t(b->frames) << 32;
            return;
        }
        uint32_t f0 = uint32_t(whole % b->frames);
        uint32_t f1 = f0 + 1;
        // The last frame blends into the first when looping and into itself otherwise, which keeps
        // the read inside data.
        if (f1 >= b->frames) f1 = b->looping ? 0 : f0;
        int64_t frac = int64_t((b->cursor >> 16) & 0xFFFF);
        for (int32_t c = 0; c < 2; c++) {
            int64_t s0 = SampleAt(b, f0, c), s1 = SampleAt(b, f1, c);
            int64_t s = s0 + (((s1 - s0) * frac) >> 16);
            acc[i * 2 + c] += int32_t((s * b->gain) >> 16);
        }
        b->cursor += step;
    }
}

bool ValidFormat(const WaveFormat& f) {
    if (f.formatTag != 1) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    // SampleAt strides through data by blockAlign, so it must agree with the channels and sample
    // width.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

} // namespace

int32_t VolumeToGain(int32_t v) {
    if (v >= 0) return 65536;
    if (v <= kSoundVolumeMin) return 0;
    // Amplitude falls tenfold per 20 dB: -2000 gives 65536 / 10, rounded to 6554.
    return int32_t(std::lround(65536.0 * std::pow(10.0, double(v) / 2000.0)));
}

void MixSoundBuffers(int16_t* out, int32_t frames, void*) {
    if (!out || frames <= 0) return;
    // Runs on the audio thread: the scratch block is reused, not reallocated.
    static std::vector<int32_t> acc;
    acc.assign(size_t(frames) * 2, 0);
    for (SoundBuffer* b : gBuffers)
        if (b->playing && b->frames) MixOne(b, acc.data(), frames);
    // Sums stay in 32 bits until here, so 30000 + 10000 clips to 32767 instead of wrapping.
    for (size_t i = 0; i < acc.size(); i++)
        out[i] = int16_t(std::clamp(acc[i], -32768, 32767));
}

bool OpenSoundDevice() {
    if (gDeviceOpen) return true;
    gDeviceOpen = PlatOpenAudio(MixSoundBuffers, nullptr);
    return gDeviceOpen;
}

void CloseSoundDevice() {
    if (gDeviceOpen) PlatCloseAudio();
    gDeviceOpen = false;
}

SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t bytes) {
    // At least one whole frame is required, because positions are later taken modulo frames.
    if (!ValidFormat(format) || bytes < format.blockAlign) return nullptr;
    auto* b = new SoundBuffer;
    b->format = format;
    b->format.extraSize = 0;
    b->data.assign(bytes, format.bitsPerSample == 8 ? 0x80 : 0);
    b->frames = bytes / format.blockAlign;
    AudioLock lock;
    gBuffers.push_back(b);
    return b;
}

void ReleaseSoundBuffer(SoundBuffer* b) {
    if (!b) return;
    {
        AudioLock lock;
        gBuffers.erase(std::remove(gBuffers.begin(), gBuffers.end(), b), gBuffers.end());
    }
    // Off the list by now, so the mixer can no longer reach it.
    delete b;
}

bool GetSoundBufferStatus(const SoundBuffer* b, uint32_t* status) {
    if (!b || !status) return false;
    AudioLock lock;
    *status = (b->playing ? SOUND_STATUS_PLAYING : 0) | (b->playing && b->looping ? SOUND_STATUS_LOOPING : 0);
    return true;
}

bool GetSoundBufferPositions(const SoundBuffer* b, uint32_t* play, uint32_t* write) {
    if (!b) return false;
    AudioLock lock;
    uint32_t frame = uint32_t((b->cursor >> 32) % b->frames);
    if (play) *play = frame * b->format.blockAlign;
    if (write) *write = frame * b->format.blockAlign;
    return true;
}

bool SetSoundBufferPosition(SoundBuffer* b, uint32_t offset) {
    if (!b || offset >= b->data.size()) return false;
    AudioLock lock;
    // Rounds down to a whole frame: with 4-byte frames, offset 10 gives frame 2. A pending stop is
    // dropped too, as it was counted from the old cursor.
    b->cursor = uint64_t(offset / b->format.blockAlign) << 32;
    b->stopAt = -1;
    return true;
}

bool SetSoundBufferVolume(SoundBuffer* b, int32_t v) {
    if (!b) return false;
    AudioLock lock;
    b->gain = VolumeToGain(v);
    return true;
}

bool StartSoundBuffer(SoundBuffer* b, bool looping) {
    if (!b) return false;
    AudioLock lock;
    if (!looping && (b->cursor >> 32) >= b->frames) b->cursor = 0;
    b->looping = looping;
    b->playing = true;
    return true;
}

bool StopSoundBuffer(SoundBuffer* b) {
    if (!b) return false;
    AudioLock lock;
    b->playing = false;
    return true;
}

bool WriteSoundBuffer(SoundBuffer* b, uint32_t offset, const void* src, uint32_t n) {
    // Subtracting offset from the size, rather than adding n to it, avoids 32-bit wraparound for a
    // large n.
    if (!b || !src || offset > b->data.size() || n > b->data.size() - offset) return false;
    AudioLock lock;
    std::memcpy(b->data.data() + offset, src, n);
    return true;
}

bool FillSoundBufferSilence(SoundBuffer* b, uint32_t offset, uint32_t n) {
    if (!b || offset > b->data.size() || n > b->data.size() - offset) return false;
    AudioLock lock;
    std::memset(b->data.data() + offset, b->format.bitsPerSample == 8 ? 0x80 : 0, n);
    return true;
}

bool SetSoundBufferStopAt(SoundBuffer* b, uint32_t offset) {
    if (!b || offset > b->data.size()) return false;
    AudioLock lock;
    uint64_t whole = b->cursor >> 32;
    uint32_t now = uint32_t(whole % b->frames);
    uint32_t target = (offset / b->format.blockAlign) % b->frames;
    // Distance forward to the target, wrapping past the end. With 1000 frames, whole 2900 and
    // target 100, now is 900, ahead 200 and stopAt 3100, which compares directly with the growing
    // cursor.
    uint32_t ahead = (target + b->frames - now) % b->frames;
    b->stopAt = int64_t(whole + ahead);
    return true;
}

uint32_t SoundBufferSize(const SoundBuffer* b) {
    return b ? uint32_t(b->data.size()) : 0;
}
