#include "ui/info/replay_screen.h"

// The screen comes with the turn replay; until then it shows nothing.
void ReplayScreen(int16_t) {}
