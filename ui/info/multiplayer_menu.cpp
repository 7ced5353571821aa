#include "ui/info/multiplayer_menu.h"

// The screen comes with multiplayer play; until then it returns at once.
void MultiPlayerMenu(int32_t, int32_t) {}
