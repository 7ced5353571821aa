// The program's top-level screen: pick a game, then a campaign, multiplayer,
// a saved game or the options.
#pragma once

void StartupMenu();
