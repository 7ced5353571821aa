// The turn loop and its state kept outside the campaign block.
#pragma once

#include <cstdint>

extern uint8_t gEndGameReview;   // the player chose to examine the final data
extern uint16_t gDetectedRaidNo; // running number of detected raids, from 0 each day
extern uint8_t gQuitGame;        // leave the game at the end of the phase
extern uint8_t gLoadRequest;     // open the saved-games screen at the end of the phase
extern uint8_t gContinuousPlay;
extern int16_t gCurrentSide;

// Runs the game from the phase in gPhase until it ends.
void GameLoop();
