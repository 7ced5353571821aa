#include "game/screen_state/game_fonts.h"

// Defined beside their header so every library that draws text links alone.
Font gFontBold;
Font gFontThin;
Font gFontNormal;
