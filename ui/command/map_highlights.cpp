#include "ui/command/map_highlights.h"

// These arrive with the action screen.
void HighlightFlight(int32_t, int32_t) {}
void HighlightTarget(int32_t) {}
void ShowExplosionsSpread(int32_t, int32_t, int32_t, int32_t) {}
void ShowExplosions(int32_t, int32_t, int32_t) {}
void PauseFor(int32_t) {}
void PauseForSound(int32_t) {}
