// The 1943/44 air forces on the move: the defender's fighters between forward
// and rear fields, the attacker's advance, dated changes to its order of
// battle, and the unit services these moves use.
#pragma once

#include <cstdint>

void DefenderMoveGroups();
void FighterAdvance();
void MoveCommandsForward();
void ScheduledGroupChanges();
void BuildAirForce(int32_t command);
// Distance to the nearest place of the defender (side 1) or the attacker (side 0); 9,999 for none.
int32_t NearestDefenderDistance(int32_t place);
int32_t NearestAttackerDistance(int32_t place);
// Moves a group to a new base, keeping the bases' group counts.
void MoveGroupToBase(int32_t group, int32_t base);
void ReleaseGroupPlanes(int32_t group);
void SetGroupDefaultDevices(int32_t group);
