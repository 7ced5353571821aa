// The start-up screen and the loading bar shown while long set-ups run.
#pragma once

#include <cstdint>
#include "game/screen_calls.h"

// Draws the start-up art (not presented unless present is set).
void DrawStartupScreen(int32_t present);
// Draws the loading picture of the current game and side with "LOADING".
void ShowLoadingScreen(int32_t present);
// Per cent reached (0-100).
int32_t LoadingBarPercent();
