// The lists of place types and of the places of one type, for browsing and picks.
#pragma once

#include <cstdint>

extern int16_t gPickedLocation; // a destination or target picked on a place list, -1 none
extern uint32_t gFlakMoveMode;  // 1 while the AA-gun move runs the type list

void LocationTypeList();
// The defender's places of one type, with their true figures; in the pick
// modes its rows pick a base, a destination, a rail-flak unit or flak to move.
void PickLocationList(int16_t type);
// The attacker's view of the places of one type; picks raid targets.
void PickTargetList(int16_t type);

// The key a place list orders a place by; 0 when the place is not listed.
int32_t PlaceListKey(int32_t location, int32_t type, bool reported);
