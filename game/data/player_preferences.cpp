/*
 * Storage for the two sides' blocks, all words zero until filled.
 */
#include "game/data/player_preferences.h"

PreferenceBlock gSidePrefs[2];
