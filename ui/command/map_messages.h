// Messages of the strategic map and command screens: panel texts and map
// messages at a flight, recorded for the replay.
#pragma once

#include <cstdint>

void ShowMessage(int32_t wait, const char* format, ...);
void ShowLevelMessage(int32_t level, const char* format, ...);
// Shown when the message level reaches the given level; level 0 pauses and closes the panel.
void ShowMessageIfLevel(int32_t level, const char* format, ...);
void ShowMapMessage(int32_t flight, int32_t level, const char* format, ...);
