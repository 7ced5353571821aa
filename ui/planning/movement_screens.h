// The moves of the planning phases: AA guns, air units and rail flak.
#pragma once

#include <cstdint>

extern int16_t gTransferHQ; // the command of the base of the unit being rebased

void MoveAAGunsMenu(int16_t side);
void SelectAirfieldMenu(int16_t side);
void RailFlakMenu();

// The unit chosen at an airfield and rebased, or -1.
int16_t SelectTransferGroup(int16_t location);
void TransferBaseMenu(int16_t group);
// The AA unit chosen at a place and moved, or -1.
int16_t SelectFlakUnitMenu(int16_t location);
void MoveRailFlakMenu(int16_t unit);

// Whether the unit may be rebased to the place, and the rebasing itself:
// the unit's planes pay one operation each, or wait 180 minutes more.
bool CanRebaseTo(int16_t group, int16_t destination);
void RebaseGroup(int16_t group, int16_t destination);
// Whether the AA unit may go to the place, and the move by rail.
bool CanMoveRailFlakTo(int16_t unit, int16_t destination);
void MoveRailFlak(int16_t unit, int16_t destination);
