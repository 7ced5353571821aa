// The end-of-game screen.
#pragma once

#include <cstdint>
#include "game/screen_calls.h"

// The last game's result (0 attacker won, 1 defender won, 2 draw; -1 none
// yet) and the outcome number of its final score screen.
extern int32_t gEndGameResult;
extern int32_t gEndGameOutcome;

// The outcome number of a result for the running game and control mode.
int32_t EndGameOutcome(int32_t result);
// The modal final score screen of an outcome; at once when the computer
// plays both sides.
void ShowFinalScore(int32_t outcome);
// Draws the outcome's picture full screen; nothing when it cannot be loaded.
void ShowEndPicture(int32_t present, int32_t outcome);
// The picture's file name and the story file of an outcome (story 1..5).
const char* EndPictureFile(int32_t outcome);
void EndStoryFile(char* out, int32_t size, int32_t outcome, int32_t story);
// The music row of the outcome's result.
int32_t EndMusicRow(int32_t result);
// Aircraft lost over the campaign by side (0 attacker, 1 defender).
int32_t SideAircraftLosses(int32_t side);
