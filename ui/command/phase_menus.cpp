#include "ui/command/phase_menus.h"

uint8_t gAutoPlan;

// The screen arrives with the command screens.
void DefenderMenu() {}
