// The attacker's headquarters: their target settings, computer control and the
// plotting of their raids by the computer's planners on the player's behalf.
#pragma once

#include <cstdint>

// The settings screen of attacking headquarters h.
void SetTargetsMenu(int16_t h);
// One raid, or a coordinated group, for gCurrentHQ against a target the
// player picks on the planning screen.
void PlotSingleRaid();
void PlotRaidGroup();
// The planning menu's automatic planning of every headquarters under
// computer control, once a day.
void PlotAllHQRaids();
// A command on the map that the automatic planning would plan for.
bool AnyCommandUnderComputer();
