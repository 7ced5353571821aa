// The turn loop and its state kept outside the campaign block.
#pragma once

#include <cstdint>

extern uint8_t gEndGameReview;   // the player chose to examine the final data
extern uint16_t gDetectedRaidNo; // running number of detected raids, from 0 each day
extern uint8_t gQuitGame;        // leave the game at the end of the phase
extern uint8_t gLoadRequest;     // open the saved-games screen at the end of the phase
extern uint8_t gContinuousPlay;
extern int16_t gCurrentSide;
extern uint8_t gPaused;           // the game clock stands still
extern uint16_t gTimeStepSetting; // the player's clock speed, copied into gTimeStep between frames
extern uint16_t gCurrentHQ;

// The phase codes of gPhase, in the order they run: 0, 1, 4, 2, 3.
enum GamePhase : uint16_t {
    PHASE_ATTACKER_PLANNING = 0,
    PHASE_ACTION = 1,
    PHASE_DEFENDER_PLANNING = 2,
    PHASE_BRIEFING = 3,
    PHASE_END_OF_DAY = 4,
};

// Runs the game from the phase in gPhase until it ends, the player quits or
// asks to load, or an e-mail hand-off is due.
void GameLoop();
// The day advance: clears the day, moves the calendar on and saves.
void AdvanceDay();

// Called on entry to the loop (with kLoopEntry, before the quit test) and at
// each phase's start; the campaign runner and the tests watch the game through
// it, and a quit request set on entry leaves the game as the set-up made it.
// Null when nobody watches.
constexpr uint16_t kLoopEntry = 0xFFFF;
extern void (*gPhaseHook)(uint16_t phase);
