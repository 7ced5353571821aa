// The outline a place symbol carries on the strategic map, chosen by what
// the screen over the map is about: bases to pick, bases of an aircraft
// type, the side's own bases, damage, flak and balloons, the chosen command.
#pragma once

#include <cstdint>

// 0 browse, 1 pick a base, 2 pick a destination base, 98 pick a destination
// place, 99 pick a rail-flak unit.
extern uint32_t gPickMode;
extern uint8_t gHQSelected;   // gCurrentHQ was chosen on the map
extern int16_t gSelectedItem; // the entry chosen in the current list screen; a base in a base pick

// 0 none, 1 blue, 2 red, 3 orange, 4 yellow, 5 green outline, seen by side.
int32_t PlaceMark(int32_t location, int32_t side);
// In the attacker's 1943/44 view only primary airfields attached to the
// base picked first may take the move.
bool CanPickDestinationBase(int32_t location);
// A group flying gUnitListType is based at the place.
bool BaseHasPlaneType(int32_t location);
// A radar station's cover, or the chosen command's target range around the
// selected place; drawn under the place's symbol.
void DrawPlaceRanges(int32_t location);
