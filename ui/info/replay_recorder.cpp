#include "ui/info/replay_recorder.h"

// This arrives with the replay screens.
void RecordReplayMinute() {}
// The message log arrives with the turn replay.
void RecordReplayMessage(int32_t, int32_t, int32_t, const char*) {}
