// The planned raids' paths on the map, their summaries and the place filters of planning.
#pragma once

#include <cstdint>

// The buffer FormatRaidSummary fills: the summary fits a hover help text
// after the mission list's "show this mission ~ " lead.
constexpr int32_t kRaidSummarySize = 480;

// Raid r's path and, when g is a group, g's rendezvous and escort range.
void DrawMissionPath(int16_t r, int16_t g);
// Every planned raid's path, and r's.
void DrawMissionPaths(int16_t r);
// Raid r's planes by type into text (kRaidSummarySize chars); a type line
// that would not fit is left off whole.
void FormatRaidSummary(int16_t r, char* text);
void ShowAllPlaces();
// The places a planned raid already attacks drop off the map.
void HideTargetedPlaces();
