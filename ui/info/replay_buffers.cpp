#include "ui/info/replay_buffers.h"

ReplayIndex gReplayMinutes;
ReplaySample gReplayBuffer[kReplaySamples];
ReplayMessage gMessageLog[kReplayMessages];
