/*
 * Draws, measures, shortens and wraps text in bitmap fonts. The literal print calls end in
 * DrawString, which draws one glyph image per character and leaves the cursor in gTextX and gTextY
 * for PrintMoreLiteral to go on from; PrintAtLiteral first checks whether a list pane takes the
 * text instead. Fitting, centring and wrapping rest on summed glyph widths. gCurrentFont is shared
 * by nearly all of it, so DrawStringIn swaps it for one call and puts it back.
 */
#include "engine/text_draw.h"

#include <algorithm>

#include <cstring>

#include "engine/image_draw.h"
#include "engine/list_pane.h"

char gPrintBuffer[kPrintBufferSize];
int32_t gTextX = 0, gTextY = 0;
int32_t gTextLeftMargin = 0;

namespace {

// A character at 128 or above, or past the font's glyphs, counts as 0 wide, just as DrawString
// draws nothing for it.
int32_t GlyphWidth(const Font* font, unsigned char c) {
    if (!font || c >= font->glyphCount || c >= 128) return 0;
    return font->glyph[c].width;
}

} // namespace

void DrawString(int32_t x, int32_t y, const char* text, Surface* surface, const EngRect* clip) {
    Font* font = gCurrentFont;
    if (!gGraphicsActive || !font || !text) return;
    gTextX = x;
    gTextY = y;
    for (int32_t i = 0; i < 599 && text[i]; i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 32) {
            if (c == '\n') {
                // A newline returns to gTextLeftMargin, not to the x passed in, so a caller
                // printing several lines sets the margin first.
                gTextX = gTextLeftMargin;
                gTextY += font->height;
            }
            continue;
        }
        if (c >= font->glyphCount || c >= 128) continue;
        RecolourGlyph(font, c);
        DrawImageEx(&font->glyph[c], gTextX, gTextY, clip, 0, 4000, false, surface);
        gTextX += font->glyph[c].width;
    }
}

void DrawStringIn(Font* font, uint32_t colour, int32_t x, int32_t y, const char* text, const EngRect* clip) {
    Font* saved = gCurrentFont;
    if (font) gCurrentFont = font;
    // Nothing needs restoring here: this is reached only with a null font, when gCurrentFont was
    // not changed.
    if (!gCurrentFont) return;
    uint32_t slots[4];
    // The colours are saved after the swap because slot 0 of the font now current is the one
    // overwritten.
    std::memcpy(slots, gCurrentFont->colourSlot, sizeof slots);
    gCurrentFont->colourSlot[0] = colour;
    DrawString(x, y, text, nullptr, clip);
    std::memcpy(gCurrentFont->colourSlot, slots, sizeof slots);
    gCurrentFont = saved;
}

bool PrintsTakeEffect() {
    return gGraphicsActive || ListPaneRedirected();
}

void PrintAtLiteral(int32_t x, int32_t y, const char* text) {
    if (ListPaneRedirected()) {
        // The pane is given coordinates relative to the redirect origin: x 120 with gRedirectX 100
        // becomes 20.
        ListPrintLiteral(gRedirectPane, x - gRedirectX, y - gRedirectY, text);
        return;
    }
    DrawString(x, y, text, nullptr, nullptr);
}

void PrintMoreLiteral(const char* text) {
    DrawString(gTextX, gTextY, text, nullptr, nullptr);
}

void PrintAtClippedLiteral(int32_t x, int32_t y, const EngRect* clip, const char* text) {
    DrawString(x, y, text, nullptr, clip);
}

void PrintOnSurfaceLiteral(int32_t x, int32_t y, Surface* surface, const char* text) {
    DrawString(x, y, text, surface, nullptr);
}

void PrintCentredClippedLiteral(int32_t left, int32_t top, int32_t right, int32_t bottom, const EngRect* clip,
                                const char* text) {
    int32_t w = TextWidth(text);
    // One line's height is used, whatever newlines the text holds.
    int32_t h = gCurrentFont ? gCurrentFont->height : 0;
    // A negative edge places the text at that distance without centring.
    int32_t x = left < 0 ? -left : (left + right - w) >> 1;
    // With top 10, bottom 50 and a font 12 high, y is (60 - 12) >> 1 = 24, which leaves 14 pixels
    // above and below.
    int32_t y = top < 0 ? -top : (top + bottom - h) >> 1;
    DrawString(x, y, text, nullptr, clip);
}

void PrintCentredLiteral(int32_t left, int32_t top, int32_t right, int32_t bottom, const char* text) {
    PrintCentredClippedLiteral(left, top, right, bottom, nullptr, text);
}

int32_t FontTextWidth(const char* text, const Font* font) {
    if (!font) font = gCurrentFont;
    if (!font || !text) return 0;
    int32_t w = 0;
    for (const char* p = text; *p; p++)
        w += GlyphWidth(font, static_cast<unsigned char>(*p));
    return w;
}

int32_t TextWidth(const char* text) {
    return FontTextWidth(text, gCurrentFont);
}

void FitText(const char* text, const Font* font, int32_t width, char* out, int32_t outSize) {
    if (!out || outSize < 1) return;
    // Emptied first, so that the early returns below leave a valid empty string.
    out[0] = 0;
    if (!font) font = gCurrentFont;
    if (!text) return;
    // Capped so that the copy and its terminator fit: an outSize of 8 takes at most 7 characters.
    const int32_t length = int32_t(strnlen(text, size_t(outSize - 1)));
    if (!font || FontTextWidth(text, font) <= width) {
        std::memcpy(out, text, size_t(length));
        out[length] = 0;
        return;
    }
    // The closing stop is paid for in advance. With width 40, a stop 3 wide and letters 8 wide,
    // room is 37 and four letters (32) are kept.
    const int32_t room = width - GlyphWidth(font, '.');
    int32_t n = 0, w = 0;
    // The limit of outSize - 2 leaves a byte each for the stop and the terminator.
    while (n < length && n < outSize - 2) {
        const int32_t g = GlyphWidth(font, static_cast<unsigned char>(text[n]));
        if (w + g > room) break;
        w += g;
        n++;
    }
    // Blanks and punctuation at the cut go before the stop is added: a head of "No. " shrinks to
    // "No" and ends as "No.", not "No. .".
    while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '.' || text[n - 1] == ':'))
        n--;
    if (n == 0) return; // not even one letter and the stop fit
    std::memcpy(out, text, size_t(n));
    out[n] = '.';
    out[n + 1] = 0;
}

Font* gNarrowFont = nullptr;

namespace {
// No blank between the first letter and the last.
bool IsOneWord(const char* text) {
    const char* p = text;
    while (*p == ' ')
        p++;
    const char* end = p + std::strlen(p);
    while (end > p && end[-1] == ' ')
        end--;
    // The test p < end rejects a text that is empty or all blanks.
    return p < end && std::find(p, end, ' ') == end;
}

// text without as few of its leading blanks as let it fit width in font,
// into out; false when even without them it does not fit.
bool FitsWithoutLeadingBlanks(const char* text, const Font* font, int32_t width, char* out, int32_t outSize) {
    // The blank is checked before the text after it is measured, so the loop cannot run past the
    // terminator. For "  2" in a column one digit wide, n = 1 still leaves " 2", and n = 2 leaves
    // "2", which fits.
    for (int32_t n = 1; text[n - 1] == ' '; n++)
        if (FontTextWidth(text + n, font) <= width) {
            FitText(text + n, font, width, out, outSize);
            return true;
        }
    return false;
}
} // namespace

Font* FitTextFont(const char* text, Font* font, int32_t width, char* out, int32_t outSize, int32_t slack) {
    if (!font) font = gCurrentFont;
    if (!font || !text || FontTextWidth(text, font) <= width) {
        FitText(text, font, width, out, outSize);
        return font;
    }
    // The blanks that pad a number to its width give way before its digits
    // are cut (a slot number "  2" before the next column kept nothing).
    if (out && outSize > 0 && FitsWithoutLeadingBlanks(text, font, width, out, outSize)) return font;
    // A narrow font that is font itself counts as none, as it would only repeat the tests that
    // just failed.
    Font* narrow = gNarrowFont && gNarrowFont != font ? gNarrowFont : nullptr;
    if (narrow && FontTextWidth(text, narrow) <= width) {
        FitText(text, narrow, width, out, outSize);
        return narrow;
    }
    if (narrow && out && outSize > 0 && FitsWithoutLeadingBlanks(text, narrow, width, out, outSize)) return narrow;
    // A whole word a little closer to the next column reads better than a
    // cut one: the narrowest face at hand takes part of the gap. Not a
    // phrase: at one space it would run on into the next column's words.
    Font* const tight = narrow ? narrow : font;
    if (slack > 0 && IsOneWord(text) && FontTextWidth(text, tight) <= width + slack) {
        FitText(text, tight, width + slack, out, outSize);
        return tight;
    }
    FitText(text, font, width, out, outSize);
    return font;
}

void PrintFittedLiteral(int32_t x, int32_t y, int32_t right, const char* text) {
    char fitted[kPrintBufferSize];
    // From x 0 to right 40 the text gets 40 - 8 = 32 pixels, and a single word may take 8 - 4 = 4
    // more.
    Font* font = FitTextFont(text, nullptr, right - kTextGap - x, fitted, sizeof fitted, kTextGap - kTightGap);
    // A redirected print goes through PrintAtLiteral even when another font was chosen, since
    // DrawStringIn would bypass the list pane.
    if (font == gCurrentFont || ListPaneRedirected())
        PrintAtLiteral(x, y, fitted);
    else
        DrawStringIn(font, gCurrentFont->colourSlot[0], x, y, fitted, nullptr);
}

// dst needs n + 1 bytes, for the case where no character is dropped. A carriage return becomes a
// blank so that the words around it stay apart.
void StripControlChars(const char* src, int32_t n, char* dst) {
    int32_t k = 0;
    for (int32_t i = 0; i < n; i++) {
        unsigned char c = static_cast<unsigned char>(src[i]);
        if (c == '\r')
            dst[k++] = ' ';
        else if (c >= 32)
            dst[k++] = char(c);
    }
    dst[k] = 0;
}

int32_t WrapText(const char* text, int32_t* lineStart, int32_t* lineLength, int32_t maxLines, int32_t length,
                 int32_t width) {
    if (!text || width <= 0) return 0;
    const Font* font = gCurrentFont;
    int32_t lines = 0, pos = 0;
    while (lines < maxLines && pos < length) {
        // wordEnd is the last non-blank character so far, breakAt the end of the last word
        // followed by a blank, and next stays -1 until a separator sets it.
        int32_t start = pos, w = 0, wordEnd = start, breakAt = start, next = -1;
        bool newlineSeen = false, hasWord = false, wrapped = false;
        int32_t i = start;
        for (; i < length; i++) {
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c == '\n') {
                newlineSeen = true;
                continue;
            }
            // A newline alone does not end a line; the carriage return after it does. A carriage
            // return with no newline before it on the line counts as a blank.
            if (c == '~' || (c == '\r' && newlineSeen)) {
                next = i + 1; // the separator itself belongs to no line
                break;
            }
            if (c == '\r')
                c = ' ';
            else if (c < 32)
                continue;
            w += GlyphWidth(font, c);
            if (c == ' ') {
                breakAt = wordEnd;
            } else {
                wordEnd = i;
                hasWord = true;
            }
            if (w > width) {
                // Falls back to the last whole word. With glyphs 8 wide and width 32, "AB CD"
                // overflows at D (40); breakAt is 1, so the line is "AB" and the next starts at C.
                if (breakAt > start) wordEnd = breakAt;
                wrapped = true;
                break;
            }
        }
        lineStart[lines] = start;
        // A line ended by a separator before any word is empty, not the separator.
        lineLength[lines] = hasWord ? wordEnd - start + 1 : 0;
        lines++;
        // Trailing blanks without a word jump straight to length; wordEnd + 1 would creep through
        // them one character and one empty line at a time.
        if (next < 0) next = (i >= length && !hasWord) ? length : wordEnd + 1;
        // A line wrapped at a space starts with the next word, not the gap.
        if (wrapped)
            while (next < length && text[next] == ' ')
                next++;
        pos = next;
    }
    return lines;
}
