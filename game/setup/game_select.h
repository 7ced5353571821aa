// Which of the two games runs: 0 the 1940/41 game, 1 the 1943/44 game.
#pragma once

#include <cstdint>

extern uint8_t gGameSelect;
