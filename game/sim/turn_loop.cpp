#include "game/sim/turn_loop.h"

uint8_t gEndGameReview;
uint16_t gDetectedRaidNo;
