// The engine's sound layer: PCM buffers with volume, one-shot and looping
// play, play and write positions and writes into a playing buffer, mixed in
// our own code into the platform's 16-bit stereo output.
#pragma once

#include <cstdint>

#include "engine/wave_file.h"

struct SoundBuffer;

constexpr uint32_t SOUND_STATUS_PLAYING = 1;
constexpr uint32_t SOUND_STATUS_LOOPING = 4;

constexpr int32_t kSoundVolumeMin = -10000; // hundredths of a dB: silence

// Opens the platform's audio device with our mixer; false without one.
bool OpenSoundDevice();
void CloseSoundDevice();

// A buffer of bytes in the format, zero-filled (silent); null when the format
// is not 8- or 16-bit PCM with one or two channels, or bytes is 0.
SoundBuffer* CreateSoundBuffer(const WaveFormat& format, uint32_t bytes);
void ReleaseSoundBuffer(SoundBuffer* b);

bool GetSoundBufferStatus(const SoundBuffer* b, uint32_t* status);
// Play position: the next byte to be heard; the write position is where the
// caller may write safely, which in our mixer is the same byte.
bool GetSoundBufferPositions(const SoundBuffer* b, uint32_t* play, uint32_t* write);
bool SetSoundBufferPosition(SoundBuffer* b, uint32_t offset);
// Volumes outside -10000..0 are taken as the nearer end.
bool SetSoundBufferVolume(SoundBuffer* b, int32_t hundredthsDb);
bool StartSoundBuffer(SoundBuffer* b, bool looping);
bool StopSoundBuffer(SoundBuffer* b);
// Copies n bytes in at offset; false when they do not fit.
bool WriteSoundBuffer(SoundBuffer* b, uint32_t offset, const void* src, uint32_t n);
bool FillSoundBufferSilence(SoundBuffer* b, uint32_t offset, uint32_t n);
// A looping buffer stops by itself when its play position next reaches the
// byte offset (now when it is there already).
bool SetSoundBufferStopAt(SoundBuffer* b, uint32_t offset);
uint32_t SoundBufferSize(const SoundBuffer* b);

// Gain of a volume in hundredths of a dB as a 16.16 factor (0 dB = 65536).
int32_t VolumeToGain(int32_t hundredthsDb);

// The mixer: adds every playing buffer into frames stereo frames.
void MixSoundBuffers(int16_t* out, int32_t frames, void* user);
