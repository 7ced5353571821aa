/*
 * Keeps loaded sound effects in a fixed table of slots, where parallel arrays hold a slot's used
 * flag, buffer and format. InitSound opens the device and sets gSoundAvailable; while that is 0,
 * LoadSound and PlaySoundBuffer do nothing. LoadSound claims a slot, reads the wave data and
 * copies it into a new buffer, which PlaySoundBuffer later positions and starts. ShutdownSound
 * stops the stream and frees the slots before it closes the device.
 */
#include "engine/sound.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/files.h"
#include "engine/display.h"

uint8_t gSoundAvailable = 0;
SoundDevice gSoundDevices[kSoundDevicesMax];
int32_t gSoundDeviceCount = 0;
uint8_t gSoundSlotUsed[kSoundSlots];
SoundBuffer* gSoundBuffers[kSoundSlots];
WaveFormat gSoundFormats[kSoundSlots];
int32_t gSoundVolume = 0;
int32_t gStreamVolume = 0;

namespace {

void OnMusicEvent() {
    HandleMusicEvent(0);
}

// Also undoes a half-finished load: a slot with no buffer yet skips the stop and release and just
// has its format and flag cleared.
void FreeSlot(int32_t slot) {
    if (gSoundBuffers[slot]) {
        StopSoundBuffer(gSoundBuffers[slot]);
        ReleaseSoundBuffer(gSoundBuffers[slot]);
    }
    gSoundBuffers[slot] = nullptr;
    gSoundFormats[slot] = WaveFormat{};
    gSoundSlotUsed[slot] = 0;
}

} // namespace

bool InitSound() {
    // The platform offers one device, the default one.
    gSoundDeviceCount = 0;
    SoundDevice& d = gSoundDevices[gSoundDeviceCount++];
    std::memset(&d, 0, sizeof d);
    std::snprintf(d.description, sizeof d.description, "%.99s", "Primary Sound Driver");
    if (!OpenSoundDevice()) return gSoundAvailable;
    gMusicEventHandler = OnMusicEvent;
    gSoundAvailable = 1;
    return true;
}

void ShutdownSound() {
    StopStream();
    ReleaseStreamStaging();
    for (int32_t i = 0; i < kSoundSlots; i++)
        FreeSlot(i);
    CloseSoundDevice();
    gSoundAvailable = 0;
}

// The slot table keeps ownership of the returned buffer until ShutdownSound releases it. Names are
// not compared, so loading one twice fills two slots.
SoundBuffer* LoadSound(const char* name) {
    if (!gSoundAvailable || !name) return nullptr;
    int32_t slot = 0;
    while (slot < kSoundSlots && gSoundSlotUsed[slot])
        slot++;
    if (slot == kSoundSlots) return nullptr;
    gSoundSlotUsed[slot] = 1;

    char path[512] = "";
    FindDataFile(path, sizeof path, FOLDER_SOUND, false, "%s", name);
    WaveFile wave;
    // The size limit is exclusive: 4194303 bytes pass, 4194304 are refused.
    if (!wave.Open(ResolvePath(path).c_str(), WAVE_FMT_AT_LEAST_16) ||
        wave.DataSize() >= kSoundEffectMaxBytes) {
        NoteMissingDataFile("sound", name);
        FreeSlot(slot);
        return nullptr;
    }
    uint32_t size = wave.DataSize();
    std::unique_ptr<uint8_t[]> temp(new uint8_t[size ? size : 1]);
    if (wave.Read(temp.get(), int32_t(size)) != int32_t(size)) {
        FreeSlot(slot);
        return nullptr;
    }
    gSoundFormats[slot] = wave.Format();
    SoundBuffer* b = CreateSoundBuffer(wave.Format(), size);
    if (!b) {
        FreeSlot(slot);
        return nullptr;
    }
    gSoundBuffers[slot] = b;
    if (!WriteSoundBuffer(b, 0, temp.get(), size)) {
        FreeSlot(slot);
        return nullptr;
    }
    return b;
}

void PlaySoundBuffer(SoundBuffer* buffer, int32_t offset, int32_t volume) {
    if (offset < 0 || offset >= kSoundStartOffsetLimit) return;
    if (!gSoundAvailable || !buffer || !gGraphicsActive) return;
    uint32_t status = 0;
    if (!GetSoundBufferStatus(buffer, &status)) return;
    // A buffer has a single cursor, so going on would cut off the sound still playing.
    if (status & SOUND_STATUS_PLAYING) return;
    SetSoundBufferPosition(buffer, uint32_t(offset));
    SetSoundBufferVolume(buffer, volume > 0 ? gSoundVolume : volume);
    StartSoundBuffer(buffer, false);
}

void SetSoundVolume(int32_t v) {
    gSoundVolume = v;
}

void HandleMusicEvent(int32_t) {
    // The stream is the only music player; nothing else sends these events.
}
