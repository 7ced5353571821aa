// Screen art shared by every screen: the text palette, the start-up pictures
// and presenting the finished screen.
#pragma once

#include <cstdint>

#include "engine/font.h"

constexpr int32_t kTextPaletteSize = 9;
extern const uint32_t gTextPalette[kTextPaletteSize];

// Colour slot 0 of the font from palette entry n; n of 9 and above does nothing.
void SetFontColor(Font* font, int32_t n);
// Palette entry n as the current font's text colour.
void SetTextColor(int32_t n);
// The second start-up picture full screen: the start-up menu's background.
void ShowIntroPicture();
// Draws the campaign screen background of the current game and loads its
// campaign map picture beside it (114500 / 114000), not drawn.
void LoadCampaignArt();
// The side tab over the map for panel sizes 0, 1 and 2.
void DrawSideTabArt(uint32_t size);
// Presents the back buffer.
void RefreshScreen();
// Loads a picture under id with its hot spot at the top-left; fatal with
// the given text when it is missing. Returns its slot.
int32_t LoadScreenPicture(const char* file, int32_t id, const char* fatalText);
