// Names of the places and divisions the ground war makes.
#pragma once

#include "game/data/locations.h"

// The text through the formatter (its message number dropped), cut to the
// 20-character field; a name of 20 fills it without a terminator.
void SetPlaceName(Location& l, const char* text);
