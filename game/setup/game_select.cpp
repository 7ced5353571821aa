/*
 * Defines the game selector, zero until other code sets it.
 */
#include "game/setup/game_select.h"

uint8_t gGameSelect;
