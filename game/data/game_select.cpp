#include "game/data/game_select.h"

uint8_t gGameSelect;
