// The preferences screen.
#pragma once

#include "game/data/preferences.h"

// Edits the given block; word 0 says whose block it is (2: the global one).
void PreferencesMenu(PreferenceBlock& block);
