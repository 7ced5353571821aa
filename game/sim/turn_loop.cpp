#include "game/sim/turn_loop.h"

uint8_t gEndGameReview;
uint16_t gDetectedRaidNo;
uint8_t gQuitGame;
uint8_t gLoadRequest;
uint8_t gContinuousPlay;
int16_t gCurrentSide;

// The phases arrive with the turn loop.
void GameLoop() {}
