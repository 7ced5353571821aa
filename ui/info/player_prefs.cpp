#include "ui/info/player_prefs.h"

#include "engine/engine.h"
#include "game/data/preferences.h"

int32_t PrefVolumeToEngine(int32_t v) { return (v - 100) * 10000 / 400; }

void ApplyPlayerPrefs(int32_t side) {
    if (side < 0 || side > 1) return;
    gPrefs = gSidePrefs[side];
    SetSoundVolume(PrefVolumeToEngine(gPrefs.word[PREF_EFFECTS_VOLUME]));
    SetStreamVolume(PrefVolumeToEngine(gPrefs.word[PREF_MUSIC_VOLUME]));
}
