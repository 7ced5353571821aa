// Turn-loop state kept outside the campaign block.
#pragma once

#include <cstdint>

enum ControlMode : uint16_t {
    CONTROL_COMPUTER_ATTACKER = 0,
    CONTROL_COMPUTER_DEFENDER = 1,
    CONTROL_BOTH_HUMAN = 2,
    CONTROL_BOTH_COMPUTER = 3,
};

extern uint16_t gControlMode;    // ControlMode
extern uint8_t gEndGameReview;   // the player chose to examine the final data
extern uint16_t gDetectedRaidNo; // running number of detected raids, from 0 each day
