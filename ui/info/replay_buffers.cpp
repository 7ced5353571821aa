#include "ui/info/replay_buffers.h"

#include "engine/heap.h"

ReplayIndex gReplayMinutes;
ReplaySample gReplayBuffer[kReplaySamples];
ReplayMessage gMessageLog[kReplayMessages];

void StartReplayRecording() {
    if (gReplayMinutes.recording) {
        ZeroFill(&gReplayMinutes, sizeof gReplayMinutes);
        ZeroFill(gReplayBuffer, sizeof gReplayBuffer);
        ZeroFill(gMessageLog, sizeof gMessageLog);
    }
    gReplayMinutes.recording = 1;
}
