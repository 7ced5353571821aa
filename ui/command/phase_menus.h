// The screens of the phases: attacker planning, the action screen, the
// defender's menu and the briefing.
#pragma once

#include <cstdint>

extern uint8_t gAutoPlan;

// Each may set gQuitGame or gLoadRequest, which the turn loop reads after it returns.
void PlanningMenu();
void ReactMenu();
void DefenderMenu();
void BriefingMenu();
