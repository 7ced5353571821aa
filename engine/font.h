// Bitmap fonts: the 128 character codes of a face, rasterised once into
// colour-keyed glyph images, recoloured in place when a slot colour changes.
#pragma once

#include <cstdint>

#include "engine/image_table.h"

struct Font {
    int32_t glyphCount = 0;  // 128 once built; codes at or above are not drawn
    int32_t cellWidth = 0;   // widest glyph
    int32_t height = 0;      // tallest glyph: the line height
    uint32_t noneColour = 0;
    uint32_t colourSlot[4] = {};
    uint32_t paintedColour[128][4] = {};
    Image glyph[128] = {};
    char faceName[512] = {};
    int32_t weight = 0;
    int32_t requestedHeight = 0;
};

extern Font* gCurrentFont;
extern Font* gPrevFont;
extern uint32_t gSavedFontColour[4];

// Where the shipped font files are looked for (empty: "fonts" in the data
// folder); the system serif is the fallback.
void SetFontFolder(const char* folder);

bool BuildFont(Font* font, const char* faceName, int32_t height, int32_t weight, int32_t extraSpacing);
bool BuildFontCharset(Font* font, const char* faceName, int32_t height, int32_t weight, int32_t charset);
void FreeFont(Font* font);
void SetFont(Font* font);
void RestoreFont();
void SetFontColour(Font* font, int32_t slot, uint32_t colour);
void RestoreFontColour(int32_t slot);
void RecolourGlyph(Font* font, int32_t c);
