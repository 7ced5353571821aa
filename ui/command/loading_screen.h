// The start-up screen and the loading bar shown while long set-ups run.
#pragma once

#include <cstdint>

// Draws the start-up art (not presented unless present is set).
void DrawStartupScreen(int32_t present);
// 0 resets the bar; n > 0 advances it by n per cent and presents the screen.
void AdvanceLoadingBar(int32_t n);
// Draws the loading picture of the current game and side with "LOADING".
void ShowLoadingScreen(int32_t present);
// Per cent reached (0-100).
int32_t LoadingBarPercent();
