#include "game/sim/air/alert_states.h"

// These arrive with the alert states and damage recovery.
void UpdateAlertStates() {}
void ChargeAlertFatigue(int32_t, int32_t) {}
void RecoverLocations(int32_t) {}
void UpdateMapCells(int32_t) {}
int32_t GetReactionDelay(int32_t) {
    return 0;
}
