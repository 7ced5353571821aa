#include "ui/command/mission_overlays.h"

// The screen comes with hand planning; until then it shows nothing.
void DrawMissionPath(int16_t, int16_t) {}
void DrawMissionPaths(int16_t) {}
void FormatRaidSummary(int16_t, char* text) {
    if (text) text[0] = 0;
}
void ShowAllPlaces() {}
void HideTargetedPlaces() {}
