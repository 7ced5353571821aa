// The action screen around the live map: the command strip, the map
// toggles, the game buttons and the status panel, and their callbacks.
#pragma once

#include <cstdint>

extern uint32_t gStatusRefreshTime; // clock before which the light redraw does not present again

constexpr int32_t kStatusRefreshMs = 200;

// kind is always 4; commandLoop builds the command-loop layout; full
// rebuilds every control, else only the map and the status panel are drawn.
void DrawReactScreen(int32_t kind, int32_t commandLoop, int32_t full);
// The day's losses: defender types 0-200 and attacker types 201-499.
int32_t DefenderLossesToday();
int32_t AttackerLossesToday();

void OnGameOptions(int32_t id);
void OnSaveGame(int32_t id);
void OnLoadGame(int32_t id);
void OnAboutGame(int32_t id);
void OnQuitGame(int32_t id);
void OnGameSpeed(int32_t id);
void OnMessageLevel(int32_t id);
void OnToggleTargetDamage(int32_t id);
void OnToggleAttackerPlanes(int32_t id);
void OnToggleDefenderPlanes(int32_t id);
void OnToggleFlightLines(int32_t id);
void OnToggleStragglers(int32_t id);
void OnToggleUrbanAreas(int32_t id);
void OnToggleClouds(int32_t id);
void OnToggleSoundEffects(int32_t id);
void OnToggleMusic(int32_t id);
void OnToggleFollowingUnits(int32_t id);
void OnToggleRadarRanges(int32_t id);
void OnToggleStratMap(int32_t id);
void OnContinuousPlay(int32_t id);
void OnWeaponsDatabase(int32_t id);
void OnCampaignProgress(int32_t id);
void OnEmptyClick();
