// The attacker's planned raids in the tab over the map: their paths, reopening
// one on the planning screen, cancelling one.
#pragma once

void MissionList();
