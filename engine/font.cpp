#include "engine/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/display.h"
#include "engine/files.h"
#include "engine/timer_thread.h"

Font* gCurrentFont = nullptr;
Font* gPrevFont = nullptr;
uint32_t gSavedFontColour[4] = {};

namespace {

std::string gFontFolder; // empty: the data folder's "fonts"

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Every face maps to the shipped serif (metric-compatible with the face the
// screens ask for); the system serif stands in when the data lacks it.
struct FaceChoice {
    std::string path;
    bool embolden = false;
};

std::string ShippedFont(const char* name) {
    if (!gFontFolder.empty()) return gFontFolder + "/" + name;
    char path[kPathLimit] = {};
    FindDataFile(path, sizeof path, FOLDER_DAT, false, "fonts\\%s", name);
    return ResolvePath(path);
}

FaceChoice ChooseFace(int32_t weight) {
    bool bold = weight >= 550;
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string regular[] = {ShippedFont("gelasio-regular.woff"), dejavu + "DejaVuSerif.ttf"};
    const std::string heavy[] = {ShippedFont("gelasio-semibold.woff"), dejavu + "DejaVuSerif-Bold.ttf"};
    if (bold) {
        for (const std::string& p : heavy)
            if (FileExists(p)) return {p, false};
    }
    for (const std::string& p : regular)
        if (FileExists(p)) return {p, bold};
    return {};
}

// One character as the cell renderer sees it: a 0/1/2 grid of the scratch
// area (outside the cell, cell background, ink).
struct Scratch {
    int32_t size = 0;
    uint8_t px[100 * 100] = {};
    void Clear(int32_t n) {
        size = n;
        std::memset(px, 0, sizeof px);
    }
    uint8_t& At(int32_t x, int32_t y) { return px[y * size + x]; }
};

class Rasteriser {
  public:
    ~Rasteriser() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    bool Open(int32_t height, int32_t weight) { return Open(ChooseFace(weight), height); }
    bool Open(const FaceChoice& choice, int32_t height) {
        if (choice.path.empty() || height < 1) return false;
        // The face is opened by its library: only a regular file is handed to it.
        const int fd = OpenRegularFile(choice.path.c_str());
        if (fd < 0) return false;
        close(fd);
        if (FT_Init_FreeType(&lib_)) return false;
        if (FT_New_Face(lib_, choice.path.c_str(), 0, &face_)) return false;
        embolden_ = choice.embolden;
        // The cell of the face the screens ask for, which our serif matches
        // in widths: ascent 1878 and descent 449 in 2048 units, so that a
        // height of 14 gives the same em size and baseline as there.
        const int32_t asc = 1878, desc = 449, unitsPerEm = 2048;
        FT_F26Dot6 ppem = FT_F26Dot6((int64_t(height) * 64 * unitsPerEm) / (asc + desc));
        if (FT_Set_Char_Size(face_, 0, ppem, 72, 72)) return false;
        cellHeight_ = height;
        ascent_ = int32_t((int64_t(asc) * height * 2 + (asc + desc)) / (2 * (asc + desc)));
        return true;
    }

    // Draws code c at (0, 0) of the scratch in opaque mode: the cell
    // (advance x cell height) as background, the glyph's pixels as ink.
    void Draw(int32_t c, Scratch& s) {
        if (c == 0) return; // a one-character string of code 0 is empty
        FT_UInt index = GlyphIndex(c);
        // Light hinting snaps only vertically, so the advances stay the
        // face's own: full hinting rounds them unevenly at this size.
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT)) return;
        FT_GlyphSlot g = face_->glyph;
        int32_t advance = int32_t((g->linearHoriAdvance + 0x8000) >> 16);
        // A blank space keeps the column the cell rule cuts and the spacing
        // column inked glyphs carry, so words never run together.
        if (c == ' ') advance += 2;
        if (embolden_ && g->format == FT_GLYPH_FORMAT_OUTLINE) {
            FT_Pos strength = FT_MulFix(face_->units_per_EM, face_->size->metrics.y_scale) / 24;
            FT_Outline_Embolden(&g->outline, strength);
            advance += int32_t((strength + 32) >> 6);
        }
        if (FT_Render_Glyph(g, FT_RENDER_MODE_MONO)) return;
        for (int32_t y = 0; y < cellHeight_ && y < s.size; y++)
            for (int32_t x = 0; x < advance && x < s.size; x++)
                s.At(x, y) = 1;
        const FT_Bitmap& bm = g->bitmap;
        for (uint32_t row = 0; row < bm.rows; row++) {
            const uint8_t* line = bm.buffer + int64_t(row) * bm.pitch;
            for (uint32_t col = 0; col < bm.width; col++) {
                bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (line[col >> 3] >> (7 - (col & 7))) & 1
                                                              : line[col] >= 128;
                if (!on) continue;
                int32_t x = g->bitmap_left + int32_t(col), y = ascent_ - g->bitmap_top + int32_t(row);
                if (x >= 0 && y >= 0 && x < s.size && y < s.size) s.At(x, y) = 2;
            }
        }
    }

  private:
    // Digits use the face's lining figures where it has them: the default
    // old-style ones sink below the line and read badly at this size.
    FT_UInt GlyphIndex(int32_t c) const {
        static const char* const kLining[10] = {"zero.lf", "one.lf", "two.lf",   "three.lf", "four.lf",
                                                "five.lf", "six.lf", "seven.lf", "eight.lf", "nine.lf"};
        if (c >= '0' && c <= '9' && FT_HAS_GLYPH_NAMES(face_)) {
            FT_UInt lining = FT_Get_Name_Index(face_, kLining[c - '0']);
            if (lining != 0) return lining;
        }
        return FT_Get_Char_Index(face_, FT_ULong(c));
    }

    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    bool embolden_ = false;
    int32_t cellHeight_ = 0;
    int32_t ascent_ = 0;
};

void StoreName(Font* font, const char* faceName, int32_t weight, int32_t height) {
    std::snprintf(font->faceName, sizeof font->faceName, "%s", faceName ? faceName : "");
    font->weight = weight;
    font->requestedHeight = height;
}

bool MakeGlyph(Image& img, int32_t w, int32_t h) {
    if (!CreateBlankImageToFill(&img, w, h)) return false;
    img.hotX = img.hotY = 0;
    uint16_t key = uint16_t(ColourToPixel(RGB_MAGENTA));
    Surface* s = img.surface;
    for (int32_t y = 0; y < s->height; y++)
        for (int32_t x = 0; x < s->width; x++)
            s->pixels[y * s->pitch + x] = key;
    return true;
}

// The cells a face draws at a height, kept after the first build: fonts are built again on every
// activation, and the face file and its rendering do not change in a run.
struct DrawnCells {
    static constexpr int32_t kSize = 40;
    uint8_t px[128][kSize * kSize];
};

const DrawnCells* CellsOf(const FaceChoice& choice, int32_t height) {
    static std::map<std::tuple<std::string, bool, int32_t>, std::unique_ptr<DrawnCells>> kept;
    auto key = std::make_tuple(choice.path, choice.embolden, height);
    auto it = kept.find(key);
    if (it != kept.end()) return it->second.get();
    Rasteriser ras;
    if (!ras.Open(choice, height)) return nullptr;
    auto cells = std::make_unique<DrawnCells>();
    static Scratch scratch;
    for (int32_t c = 0; c < 128; c++) {
        scratch.Clear(DrawnCells::kSize);
        ras.Draw(c, scratch);
        std::memcpy(cells->px[c], scratch.px, sizeof cells->px[c]);
    }
    return kept.emplace(std::move(key), std::move(cells)).first->second.get();
}

} // namespace

void SetFontFolder(const char* folder) {
    gFontFolder = folder ? folder : "";
}

bool BuildFont(Font* font, const char* faceName, int32_t height, int32_t weight, int32_t extraSpacing) {
    if (!font || !gGraphicsActive) return false;
    const DrawnCells* cells = CellsOf(ChooseFace(weight), height);
    if (!cells) return false;
    uint16_t white = uint16_t(ColourToPixel(0xFFFFFF));
    constexpr int32_t kCell = DrawnCells::kSize;
    int32_t widest = 0, tallest = 0;
    for (int32_t c = 0; c < 128; c++) {
        const uint8_t* cell = cells->px[c];
        auto at = [cell](int32_t x, int32_t y) { return cell[y * kCell + x]; };
        int32_t width = 1, h = 1;
        for (int32_t y = 0; y < kCell; y++)
            for (int32_t x = 0; x < kCell; x++) {
                uint8_t v = at(x, y);
                if (v == 1) {
                    if (x > width) width = x;
                    if (y > h) h = y;
                } else if (v == 2 && x + extraSpacing + 1 > width) {
                    width = x + extraSpacing + 1;
                }
            }
        Image& img = font->glyph[c];
        if (!MakeGlyph(img, width, h)) return false;
        for (int32_t y = 0; y < h && y < kCell; y++)
            for (int32_t x = 0; x < width && x < kCell; x++)
                if (at(x, y) == 2) img.surface->pixels[y * img.surface->pitch + x] = white;
        font->paintedColour[c][0] = 0xFFFFFF;
        font->paintedColour[c][1] = font->paintedColour[c][2] = font->paintedColour[c][3] = 0;
        if (width > widest) widest = width;
        if (h > tallest) tallest = h;
    }
    font->noneColour = 0;
    font->colourSlot[0] = 0xFFFFFF;
    font->colourSlot[1] = font->colourSlot[2] = font->colourSlot[3] = 0;
    font->glyphCount = 128;
    font->cellWidth = widest;
    font->height = tallest;
    StoreName(font, faceName, weight, height);
    return true;
}

bool BuildFontCharset(Font* font, const char* faceName, int32_t height, int32_t weight, int32_t) {
    if (!font || !gGraphicsActive) return false;
    Rasteriser ras;
    if (!ras.Open(height, weight)) return false;
    static Scratch scratch;
    int32_t widths[128];
    int32_t widest = 0, tallest = 0;
    bool noneSet = false;
    // First pass: the cell of each character gives its size.
    for (int32_t c = 0; c < 128; c++) {
        scratch.Clear(100);
        ras.Draw(c, scratch);
        int32_t w = 0, h = 0;
        while (w < 100 && scratch.At(w, 0) != 0)
            w++;
        while (h < 100 && scratch.At(0, h) != 0)
            h++;
        if (w < 1) w = 1;
        if (h < 1) h = 1;
        if (!noneSet && (scratch.At(0, 0) != 0)) {
            // The background is what reads back first.
            font->noneColour = scratch.At(0, 0) == 1 ? RGB_MAGENTA : 0x00FF00;
            for (uint32_t& s : font->colourSlot)
                s = font->noneColour;
            noneSet = true;
        }
        widths[c] = w;
        if (w > widest) widest = w;
        if (h > tallest) tallest = h;
    }
    uint16_t paint = uint16_t(ColourToPixel(0xF0F0F0));
    int32_t painted = 0;
    for (int32_t c = 0; c < 128; c++) {
        Image& img = font->glyph[c];
        if (!MakeGlyph(img, widths[c], tallest)) continue;
        scratch.Clear(100);
        ras.Draw(c, scratch);
        for (int32_t y = 0; y < tallest && y < 100; y++)
            for (int32_t x = 0; x < widths[c] && x < 100; x++)
                if (scratch.At(x, y) == 2) img.surface->pixels[y * img.surface->pitch + x] = paint;
        font->paintedColour[c][0] = 0xF0F0F0;
        painted++;
    }
    font->colourSlot[0] = 0xF0F0F0;
    font->glyphCount = 128;
    font->cellWidth = widest;
    font->height = tallest;
    if (painted == 0) return false;
    StoreName(font, faceName, weight, height);
    return true;
}

void FreeFont(Font* font) {
    if (!font) return;
    PauseTimerThread();
    for (Image& g : font->glyph) {
        ReleaseSurface(g.surface);
        g.surface = nullptr;
    }
    ResumeTimerThread();
}

void SetFont(Font* font) {
    gPrevFont = gCurrentFont;
    gCurrentFont = font;
}

void RestoreFont() {
    gCurrentFont = gPrevFont;
}

void SetFontColour(Font* font, int32_t slot, uint32_t colour) {
    if (!font || slot < 0 || slot > 3) return;
    gSavedFontColour[slot] = font->colourSlot[slot];
    font->colourSlot[slot] = colour;
}

void RestoreFontColour(int32_t slot) {
    if (!gCurrentFont || slot < 0 || slot > 3) return;
    gCurrentFont->colourSlot[slot] = gSavedFontColour[slot];
}

void RecolourGlyph(Font* font, int32_t c) {
    if (!font || !gGraphicsActive || c < 0 || c >= font->glyphCount || c >= 128) return;
    uint32_t* painted = font->paintedColour[c];
    if (std::memcmp(painted, font->colourSlot, sizeof font->colourSlot) == 0) return;
    bool anyPaints = false;
    for (int k = 0; k < 4; k++)
        anyPaints =
            anyPaints || (font->colourSlot[k] != painted[k] && font->colourSlot[k] != font->noneColour);
    if (!anyPaints) return;
    Surface* s = font->glyph[c].surface;
    if (s) {
        uint32_t oldPx[4], newPx[4];
        for (int k = 0; k < 4; k++) {
            oldPx[k] = ColourToPixel(painted[k]);
            newPx[k] = ColourToPixel(font->colourSlot[k]);
        }
        uint32_t none = ColourToPixel(font->noneColour);
        for (int32_t y = 0; y < s->height; y++) {
            uint16_t* row = s->pixels + int64_t(y) * s->pitch;
            for (int32_t x = 0; x < s->width; x++)
                for (int k = 0; k < 4; k++) {
                    uint32_t p = row[x];
                    if (newPx[k] != none && p != none && p == oldPx[k] && p != newPx[k])
                        row[x] = uint16_t(newPx[k]);
                }
        }
    }
    // A slot that did not paint keeps its old colour on record, so that the
    // record stays true to the pixels and a later colour still finds them.
    for (int k = 0; k < 4; k++)
        if (ColourToPixel(font->colourSlot[k]) != ColourToPixel(font->noneColour))
            painted[k] = font->colourSlot[k];
}
