// Switching the preferences in force to one side's block.
#pragma once

#include <cstdint>

// Copies the side's block into gPrefs and sets the effect and music volumes
// from its words 35 and 34.
void ApplyPlayerPrefs(int32_t side);
// Copies gPrefs into the current side's block.
void StorePrefs();
// A volume word 0-100 as engine volume in hundredths of a dB (100 is full).
int32_t PrefVolumeToEngine(int32_t v);
