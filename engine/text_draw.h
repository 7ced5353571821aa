// Text drawing from the bitmap fonts: the print family (formatted once into
// the shared print buffer), a text cursor, measuring and word wrapping.
#pragma once

#include <cstdint>

#include "engine/display.h"
#include "engine/font.h"
#include "engine/format.h"

constexpr int32_t kPrintBufferSize = 1024;
extern char gPrintBuffer[kPrintBufferSize];
extern int32_t gTextX, gTextY;
extern int32_t gTextLeftMargin;

// Draws at most the first 599 characters of text with its top left at (x, y).
void DrawString(int32_t x, int32_t y, const char* text, Surface* surface, const EngRect* clip);
// DrawString in font (null: the current font) with ink colour, leaving the
// current font and the font's colours as they were.
void DrawStringIn(Font* font, uint32_t colour, int32_t x, int32_t y, const char* text, const EngRect* clip);

// Literal forms: the text is printed as it stands (data-file and player texts).
void PrintAtLiteral(int32_t x, int32_t y, const char* text);
void PrintMoreLiteral(const char* text);
void PrintAtClippedLiteral(int32_t x, int32_t y, const EngRect* clip, const char* text);
void PrintOnSurfaceLiteral(int32_t x, int32_t y, Surface* surface, const char* text);
void PrintCentredLiteral(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text);
void PrintCentredClippedLiteral(int32_t left, int32_t top, int32_t right, int32_t bottom, const EngRect* clip,
                                const char* text);

// False while a print leaves no mark: no graphics, and no list pane taking the text in. The
// formatted forms below then skip the formatting, as nothing reads the print buffer but them.
bool PrintsTakeEffect();

// Formatted forms: the engine formatter builds gPrintBuffer from the format.
template <FmtValue... A> void PrintAt(int32_t x, int32_t y, const char* format, const A&... args) {
    if (!PrintsTakeEffect()) return;
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintAtLiteral(x, y, gPrintBuffer);
}
template <FmtValue... A> void PrintMore(const char* format, const A&... args) {
    if (!PrintsTakeEffect()) return;
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintMoreLiteral(gPrintBuffer);
}
template <FmtValue... A>
void PrintAtClipped(int32_t x, int32_t y, const EngRect* clip, const char* format, const A&... args) {
    if (!PrintsTakeEffect()) return;
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintAtClippedLiteral(x, y, clip, gPrintBuffer);
}
template <FmtValue... A>
void PrintOnSurface(int32_t x, int32_t y, Surface* surface, const char* format, const A&... args) {
    if (!PrintsTakeEffect()) return;
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintOnSurfaceLiteral(x, y, surface, gPrintBuffer);
}
template <FmtValue... A>
void PrintCentred(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* format,
                  const A&... args) {
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintCentredLiteral(left, top, right, bottom, gPrintBuffer);
}
template <FmtValue... A>
void PrintCentredClipped(int32_t left, int32_t top, int32_t right, int32_t bottom, const EngRect* clip,
                         const char* format, const A&... args) {
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintCentredClippedLiteral(left, top, right, bottom, clip, gPrintBuffer);
}

int32_t TextWidth(const char* text);
int32_t FontTextWidth(const char* text, const Font* font);
// Gap kept between a text and the item after it on its line: two word
// spaces of the game's fonts, as at one space a rank and the name after it
// ("Squadron Leader D. Bader") read as one phrase.
constexpr int32_t kTextGap = 8;
// The least of that gap a single word in the narrow face keeps rather than
// be cut: one word space ("BOMB" in a column of 40 pixels).
constexpr int32_t kTightGap = 4;
// text as it fits width pixels in font (null: the current font), into out:
// a cut text keeps its longest head that fits with a closing full stop, so
// that it reads as shortened and never runs into what follows.
void FitText(const char* text, const Font* font, int32_t width, char* out, int32_t outSize);
// The narrower face that a text too wide for its column is drawn in before
// it is cut (null: none); the game names its light font.
extern Font* gNarrowFont;
// The font to draw text in within width pixels, with the text into out: font
// when the text fits, or fits without some of its leading blanks (a padded
// number), else the narrow font likewise, else, for a single word, the narrow
// font (or font when there is none) when the word fits it within width +
// slack (the part of a gap after width that may go), else font with the text
// cut as FitText cuts it.
Font* FitTextFont(const char* text, Font* font, int32_t width, char* out, int32_t outSize, int32_t slack = 0);
// PrintAt that ends kTextGap short of right.
void PrintFittedLiteral(int32_t x, int32_t y, int32_t right, const char* text);
template <FmtValue... A>
void PrintFitted(int32_t x, int32_t y, int32_t right, const char* format, const A&... args) {
    if (!PrintsTakeEffect()) return;
    Sprintf(gPrintBuffer, sizeof gPrintBuffer, format, args...);
    PrintFittedLiteral(x, y, right, gPrintBuffer);
}
void StripControlChars(const char* src, int32_t n, char* dst);
int32_t WrapText(const char* text, int32_t* lineStart, int32_t* lineLength, int32_t maxLines, int32_t length,
                 int32_t width);
