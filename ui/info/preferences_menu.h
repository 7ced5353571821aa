// The preferences screen.
#pragma once

#include <cstdint>

#include "game/screen_state/preferences.h"

// Edits the given block; word 0 says whose block it is (2: the global one).
void PreferencesMenu(PreferenceBlock& block);

// A machine-wide option into the settings file; the root and type are kept
// for the callers' sake and not used. A failed write is ignored.
void WriteRegistryDword(uint32_t root, const char* valueName, uint32_t type, int32_t value);

// The radio groups: the value a button stores and the button a value shows.
int32_t VolumeOfButton(int32_t k);
int32_t VolumeButton(int32_t value);
int32_t ScrollSpeedOfButton(int32_t k);
int32_t ScrollSpeedButton(int32_t value);
int32_t ClockSpeedOfButton(int32_t k);
int32_t ClockSpeedButton(int32_t value);
int32_t PlaneSizeOfButton(int32_t k);
int32_t PlaneSizeButton(int32_t value);

// "Allied", "Luftwaffe" or "Start" for a block's word 0; a word out of range
// reads as "Start".
const char* PrefsOwnerName(int32_t owner);
// The label of the clock speed row for a stored tick delay.
void ClockSpeedLabel(char* out, int32_t size, const char* name, int32_t value);
// The side's preference file in the save folder for game 0 or 1.
void SidePrefPath(char* out, int32_t size, int32_t game, int32_t side);
// Writes the block as its side's file; true when all 404 bytes were written.
bool LockSidePrefs(const PreferenceBlock& block);
// The windowed mode row's label: the setting, and a window opened by the
// command line while the setting is off.
void WindowedModeLabel(char* out, int32_t size, int32_t setting, bool inWindowNow);
// Copies the words changed from before to after into both side blocks of the
// chosen game and writes both side files; false when a write failed.
bool KeepForBothSides(const PreferenceBlock& before, const PreferenceBlock& after);
