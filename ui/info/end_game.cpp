#include "ui/info/end_game.h"

#include "game/data/game_select.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"

int32_t gEndGameResult = -1;
int32_t gEndGameOutcome = -1;

int32_t EndGameOutcome(int32_t result) {
    if (result < 0 || result > 2) result = 2;
    const bool humanAttacker = gControlMode == 1;
    if (gGameSelect == 0) {
        static const int32_t kComputer[3] = {1, 0, 2};
        static const int32_t kHuman[3] = {3, 4, 5};
        return humanAttacker ? kHuman[result] : kComputer[result];
    }
    static const int32_t kHuman[3] = {6, 7, 8};
    static const int32_t kComputer[3] = {10, 9, 11};
    return humanAttacker ? kHuman[result] : kComputer[result];
}

// The final score screen arrives with the information screens; the outcome
// is kept for it and for the campaign runner.
void EndGame(int32_t result) {
    gEndGameResult = result;
    gEndGameOutcome = EndGameOutcome(result);
    gContinuousPlay = 0;
    gQuitGame = 0;
}
