#include "ui/info/replay_recorder.h"

// This arrives with the replay screens.
void RecordReplayMinute() {}
