// E-mail play: the handle check behind CheckEmailUsers (game/screen_calls.h)
// and the prompts for the pass phrase that seals the game's turn files.
#pragma once

#include <cstdint>
#include <string>

#include "game/screen_calls.h"

// The handle check alone, without the binding screen or the message.
bool LocalUserMayPlay(int32_t side);

// Asks for the pass phrase of an e-mail game being loaded; false when none was typed.
bool AskEmailPassPhrase(std::string* phrase);
// Shows which e-mail game, new to this computer, a turn file would switch to,
// and asks whether to take it up.
bool AskSwitchEmailGame(const char* what);
// Asks the pass phrase of a new e-mail game twice and starts the game's seal
// with it; false (after saying why) when the two differ or none was typed.
bool AgreeEmailPassPhrase();
