#include "game/sim/turn_loop.h"

uint16_t gControlMode;
uint8_t gEndGameReview;
uint16_t gDetectedRaidNo;
