#include "game/data/startup_menu.h"

// The menu screen comes with the new-game screens; until then start-up ends here.
void StartupMenu() {}
