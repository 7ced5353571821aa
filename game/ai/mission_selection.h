// The computer attacker's daily plan: how many missions of which kind, against
// which class of target, where and when. Each mission is one AISetRaid request.
#pragma once

#include <cstdint>

// The 1940/1941 game plans centrally, the 1943/1944 game per attacker command.
void AISelectTargets40();
void AISelectTargets43();
// The missions of gCurrentHQ, by the command's script; also the human side's automatic planning.
void PlanAirMissions();
// Configures and plans the night bomber command of the 1943/1944 game.
void PlanNightBomberHq();
// Re-pick gAttackerTargetType and return the target class of the type now stored.
int32_t PickTargetType40();
int32_t PickTargetType43();
