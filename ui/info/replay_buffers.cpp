#include "ui/info/replay_buffers.h"

ReplayIndex gReplayMinutes;
ReplaySample gReplayBuffer[kReplaySamples];
ReplayMessage gMessageLog[kReplayMessages];

#include <cstring>

void StartReplayRecording() {
    if (gReplayMinutes.recording) {
        std::memset(&gReplayMinutes, 0, sizeof gReplayMinutes);
        std::memset(gReplayBuffer, 0, sizeof gReplayBuffer);
        std::memset(gMessageLog, 0, sizeof gMessageLog);
    }
    gReplayMinutes.recording = 1;
}
