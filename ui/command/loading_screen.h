// The start-up screen and the loading bar shown while long set-ups run.
#pragma once

#include <cstdint>

// Draws the start-up art (not presented unless present is set).
void DrawStartupScreen(int32_t present);
// 0 resets the bar; otherwise it grows by percent (capped at 100); redraw
// draws the background first, present shows the screen.
void AdvanceLoadingBar(int32_t percent, int32_t present = 1, int32_t redraw = 0);
// Draws the loading picture of the current game and side with "LOADING".
void ShowLoadingScreen(int32_t present);
// Per cent reached (0-100).
int32_t LoadingBarPercent();
