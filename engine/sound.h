// Sound effects, loaded whole into buffers of their own, and streamed music
// played from a looping ring of four quarters that the timer thread refills.
#pragma once

#include <cstdint>

#include "engine/sound_buffer.h"
#include "engine/sound_stream.h"
#include "engine/wave_file.h"

constexpr int32_t kSoundSlots = 200;
constexpr int32_t kSoundDevicesMax = 20;
constexpr uint32_t kSoundEffectMaxBytes = 4194304; // effect data must stay below this
constexpr int32_t kSoundStartOffsetLimit = 200;    // effects start at offsets 0..199

struct SoundDevice {
    uint8_t guid[16]; // all zero: the default device
    char description[100];
    char module[100];
};

extern uint8_t gSoundAvailable;
extern SoundDevice gSoundDevices[kSoundDevicesMax];
extern int32_t gSoundDeviceCount;
extern uint8_t gSoundSlotUsed[kSoundSlots];
extern SoundBuffer* gSoundBuffers[kSoundSlots];
extern WaveFormat gSoundFormats[kSoundSlots];
extern int32_t gSoundVolume; // hundredths of a dB: 0 full, negative attenuates
extern int32_t gStreamVolume;

bool InitSound();
// Releases every buffer and the device; the program's last step.
void ShutdownSound();

SoundBuffer* LoadSound(const char* name);
// Plays an effect once from offset (0..199) unless it is playing already.
// volume above 0: the stored effects volume; 0 or below: used as given.
void PlaySoundBuffer(SoundBuffer* buffer, int32_t offset, int32_t volume);
void SetSoundVolume(int32_t v);
void HandleMusicEvent(int32_t value);
