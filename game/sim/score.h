// The score of both sides and the victory checks.
#pragma once

#include <cstdint>

// The attacker's points from the defender's sector airfields in the last
// recount; not saved.
extern int32_t gAirfieldDamagePoints;

// Recomputes both sides' points and the best ratio.
void AddScore();
void AreaDamageScore();
void ScenarioScore101();
void ScenarioScore108();
// 1 when the game is over (the end-of-game screen has been shown), else 0.
uint8_t CheckVictory();
uint8_t CheckVictory43();
