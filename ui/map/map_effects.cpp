#include "ui/map/map_effects.h"

// These arrive with the map explosions and the action screen.
void HighlightFlight(int32_t, int32_t) {}
void HighlightRaid(int32_t) {}
void ShowExplosions(int32_t, int32_t, int32_t) {}
void ShowExplosionsSpread(int32_t, int32_t, int32_t, int32_t) {}
void ShowSmallExplosions(int32_t, int32_t, int32_t, int32_t) {}
void PauseFor(int32_t) {}
void PauseForSound(int32_t) {}
void ShowTextPage(const char*, ...) {}
void RequestMapRedraw() {}
