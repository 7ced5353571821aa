// Turn-loop state kept outside the campaign block.
#pragma once

#include <cstdint>

extern uint8_t gEndGameReview;   // the player chose to examine the final data
extern uint16_t gDetectedRaidNo; // running number of detected raids, from 0 each day
