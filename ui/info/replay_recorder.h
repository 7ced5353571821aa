// The replay recorder of the action phase.
#pragma once

#include <cstdint>

// Stores the time, the light and one position record per flight in use.
void RecordReplayMinute();

// Keeps a message of the action phase with its level and map position for
// the replay; the text is stored as given.
void RecordReplayMessage(int32_t level, int32_t x, int32_t y, const char* text);
