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
