#include "ui/command/doctrine_screen.h"

// The screen comes with the doctrine screen; until then it shows nothing.
void DoctrineMenu(int16_t) {}
