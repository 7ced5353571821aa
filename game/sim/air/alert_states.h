// Alert states, reaction delays and the recovery of damage during the day.
#pragma once

#include <cstdint>

void UpdateAlertStates();
// Night 0 charges every group but the night fighters, 1 only night fighters.
void ChargeAlertFatigue(int32_t minutes, int32_t night);
void RecoverLocations(int32_t minutes);
void UpdateMapCells(int32_t minutes);
// Minutes a base needs before its fighters can react, 0..30.
int32_t GetReactionDelay(int32_t base);
int32_t ReactionDelay43(int32_t base);
// Fatigue points a waiting pilot gains per minute at the alert type (-1 rest .. 3).
inline int32_t AlertFatigueRate(int32_t alertType) {
    const int32_t a = (alertType < 0 ? 0 : alertType > 5 ? 5 : alertType) - 1;
    return a > 0 ? a - 1 : a;
}
