// The planned raids' paths on the map, their summaries and the place filters of planning.
#pragma once

#include <cstdint>

void DrawMissionPath(int16_t r, int16_t g);
void DrawMissionPaths(int16_t r);
void FormatRaidSummary(int16_t r, char* text);
void ShowAllPlaces();
void HideTargetedPlaces();
