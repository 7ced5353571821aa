#include "ui/command/phase_menus.h"

uint8_t gAutoPlan;

// The planning, defender and briefing screens arrive with the command
// screens; until then every side plays as the computer does, and the menus
// return at once.
void PlanningMenu() {}
void DefenderMenu() {}
void BriefingMenu() {}
