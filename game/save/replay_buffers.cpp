#include "game/save/replay_buffers.h"

#include "engine/heap.h"

ReplayIndex gReplayMinutes;
ReplaySample gReplayBuffer[kReplaySamples];
ReplayMessage gMessageLog[kReplayMessages];

void ClearReplayBuffers() {
    ZeroFill(&gReplayMinutes, sizeof gReplayMinutes);
}

bool StartReplayRecording() {
    if (gReplayMinutes.recording) ClearReplayBuffers();
    gReplayMinutes.recording = 1;
    return true;
}

void GetReplayTimeSpan(uint16_t* first, uint16_t* last) {
    if (!gReplayMinutes.recording) return;
    const int32_t frames = gReplayMinutes.frameCount;
    if (frames < 1 || frames > kReplayFrames) {
        *first = *last = 0;
        return;
    }
    *first = gReplayMinutes.frameTime[0];
    *last = gReplayMinutes.frameTime[frames - 1];
}
