// Streamed music: one file at a time through a looping ring of four quarters.
// The timer thread fills the quarter after the one being played; the tail of
// the file is played to its end and the rest of its quarter is silence.
#include <cstring>

#include "engine/files.h"
#include "engine/heap.h"
#include "engine/display.h"
#include "engine/sound.h"
#include "engine/sound_stream.h"
#include "engine/timer_thread.h"

WaveFormat gWaveFormat;
SoundBuffer* gStreamBuffer = nullptr;
WaveFile* gStreamFile = nullptr;
uint8_t* gStreamStaging = nullptr;
int32_t gStreamQuarter = 0;
std::atomic<int32_t> gStreamEnd{-1};
std::atomic<int32_t> gStreamActive{0};

namespace {

void CloseStreamFile() {
    delete gStreamFile;
    gStreamFile = nullptr;
}

void ReleaseStreamBuffer() {
    if (gStreamBuffer) {
        StopSoundBuffer(gStreamBuffer);
        ReleaseSoundBuffer(gStreamBuffer);
    }
    gStreamBuffer = nullptr;
}

void EndStream() {
    ReleaseStreamBuffer();
    CloseStreamFile();
    gStreamActive.store(0);
}

// The file's data ends n bytes into quarter q: silence after it, the buffer
// stops itself there, and the file has nothing more to give.
void MarkStreamTail(int32_t q, int32_t n) {
    uint32_t start = uint32_t(q) * kStreamQuarterBytes;
    uint32_t used = n > 0 ? uint32_t(n) : 0;
    FillSoundBufferSilence(gStreamBuffer, start + used, kStreamQuarterBytes - used);
    SetSoundBufferStopAt(gStreamBuffer, start + used);
    CloseStreamFile();
    gStreamEnd.store(0);
}

} // namespace

bool PlayStream(const char* name) {
    if (!gSoundAvailable || gStreamActive || !gGraphicsActive || !name) return false;
    PauseTimerThread();
    ReleaseStreamBuffer();
    CloseStreamFile();
    bool ok = false;
    char path[512] = "";
    FindDataFile(path, sizeof path, FOLDER_SOUND, false, "%s", name);
    auto* file = new WaveFile;
    const bool opened = file->Open(ResolvePath(path).c_str(), WAVE_FMT_EXACTLY_16);
    if (!opened) NoteMissingDataFile("music", name);
    if (opened) {
        gStreamFile = file;
        gWaveFormat = file->Format();
        if (!gStreamStaging) gStreamStaging = static_cast<uint8_t*>(HeapCalloc(1, kStreamBufferBytes));
        if (gStreamStaging) gStreamBuffer = CreateSoundBuffer(gWaveFormat, kStreamBufferBytes);
        if (gStreamBuffer) {
            int32_t n = gStreamFile->Read(gStreamStaging, int32_t(kStreamQuarterBytes));
            if (n > 0 && WriteSoundBuffer(gStreamBuffer, 0, gStreamStaging, uint32_t(n))) {
                gStreamQuarter = 0;
                gStreamEnd.store(-1);
                SetSoundBufferVolume(gStreamBuffer, gStreamVolume);
                if (uint32_t(n) < kStreamQuarterBytes) MarkStreamTail(0, n);
                StartSoundBuffer(gStreamBuffer, true);
                gStreamActive.store(1);
                ok = true;
            }
        }
        if (!ok) {
            ReleaseStreamBuffer();
            CloseStreamFile();
        }
    } else {
        delete file;
    }
    ResumeTimerThread();
    return ok;
}

void StopStream() {
    PauseTimerThread();
    EndStream();
    ResumeTimerThread();
}

void SetStreamVolume(int32_t v) {
    gStreamVolume = v;
    // Inside the gate: the timer thread may otherwise release the buffer meanwhile.
    PauseTimerThread();
    if (gStreamBuffer) SetSoundBufferVolume(gStreamBuffer, v);
    ResumeTimerThread();
}

void RefillStream() {
    if (!gStreamActive) return;
    uint32_t status = 0;
    if (!gStreamBuffer || !gStreamFile || !GetSoundBufferStatus(gStreamBuffer, &status)) {
        if (gStreamEnd != 0) {
            // No tail was marked: nothing sensible is left to play.
            if (gStreamBuffer) StopSoundBuffer(gStreamBuffer);
            gStreamEnd.store(0);
        }
        return;
    }
    uint32_t play = 0, write = 0;
    if (!GetSoundBufferPositions(gStreamBuffer, &play, &write)) return;
    int32_t q = int32_t((write / kStreamQuarterBytes + 1) % 4);
    if (q == gStreamQuarter) return;
    int32_t n = gStreamFile->Read(gStreamStaging, int32_t(kStreamQuarterBytes));
    uint32_t got = n > 0 ? uint32_t(n) : 0;
    if (!WriteSoundBuffer(gStreamBuffer, uint32_t(q) * kStreamQuarterBytes, gStreamStaging, got)) {
        EndStream();
        return;
    }
    gStreamQuarter = q;
    if (got < kStreamQuarterBytes) MarkStreamTail(q, int32_t(got));
}

void CheckStreamEnd() {
    if (!gStreamActive) return;
    uint32_t status = 0;
    // Over once the buffer stopped: at the end of the tail, or by a failure.
    if (!gStreamBuffer || !GetSoundBufferStatus(gStreamBuffer, &status) || !(status & SOUND_STATUS_PLAYING))
        EndStream();
}

void ReleaseStreamStaging() {
    if (gStreamStaging) HeapRelease(gStreamStaging);
    gStreamStaging = nullptr;
}
