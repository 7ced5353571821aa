// The replay recorder of the action phase.
#pragma once

#include <cstdint>

// One frame per tick: the clock, the daylight, where each sample and message
// range starts, and one sample per flight on the map. Frames past the index's
// last are not kept; samples past the buffer's end are dropped, their frame
// still counted.
void RecordReplayMinute();

// Keeps a message with its level and map position (-1, -1 none) for the
// replay, cut to what its record holds; the text is taken as it is, never
// as a format.
void RecordReplayMessage(int32_t level, int32_t x, int32_t y, const char* text);
