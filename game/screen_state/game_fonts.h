// The game's three 14-point fonts, built at start-up and after every
// re-activation of the window.
#pragma once

#include "engine/font.h"

extern Font gFontBold;
extern Font gFontThin;
extern Font gFontNormal;
