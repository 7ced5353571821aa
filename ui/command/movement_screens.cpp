#include "ui/command/movement_screens.h"

// The screen comes with the movement screens; until then it shows nothing.
void MoveAAGunsMenu(int16_t) {}
void SelectAirfieldMenu(int16_t) {}
void RailFlakMenu() {}
