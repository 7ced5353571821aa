// Scenario corrections of the order of battle made after a database load:
// pilot thinning and spreading, held-back groups, invasion damage, the
// scenario command filters, the Jet Age types and the fast-forward of days.
#pragma once

#include <cstdint>

void ThinAxisPilots(int32_t percent);
void SpreadWingPilots();
void DelayOffMapGroups(int32_t hq);
void DamageInvasionRegion();
void KeepDayScenarioCommands();
void KeepIntroductoryCommands();
void KeepNightCommands();
void SetupJetAgeTypes();
void FastForwardDays(int32_t n);
