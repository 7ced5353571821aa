#include "ui/kit/player_prefs.h"

#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"

int32_t PrefVolumeToEngine(int32_t v) {
    // The word comes from a preference file: any value maps without overflow.
    const int64_t e = (int64_t{v} - 100) * 10000 / 400;
    return static_cast<int32_t>(std::clamp<int64_t>(e, INT32_MIN, INT32_MAX));
}

void ApplyPlayerPrefs(int32_t side) {
    if (side < 0 || side > 1) return;
    gPrefs = gSidePrefs[side];
    // A saved game's blocks are outside input as much as the files are.
    ClampPrefWords(gPrefs);
    SetSoundVolume(PrefVolumeToEngine(gPrefs.word[PREF_EFFECTS_VOLUME]));
    SetStreamVolume(PrefVolumeToEngine(gPrefs.word[PREF_MUSIC_VOLUME]));
}

void StorePrefs() {
    if (gCurrentSide == 0 || gCurrentSide == 1) gSidePrefs[gCurrentSide] = gPrefs;
}
