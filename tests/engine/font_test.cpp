#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/ui_fixture.h"

namespace {

using uitest::UiTest;

class FontTest : public UiTest {};

// Rightmost column holding ink (any pixel that is not the magenta key), -1 none.
int32_t InkRight(const Image& g) {
    int32_t right = -1;
    uint16_t key = uint16_t(ColourToPixel(0xFF00FF));
    for (int32_t y = 0; y < g.surface->height; y++)
        for (int32_t x = 0; x < g.surface->width; x++)
            if (g.surface->pixels[y * g.surface->pitch + x] != key) right = std::max(right, x);
    return right;
}

int32_t InkCount(const Font& f) {
    int32_t n = 0;
    uint16_t key = uint16_t(ColourToPixel(0xFF00FF));
    for (int32_t c = 33; c < 127; c++) {
        const Surface* s = f.glyph[c].surface;
        for (int32_t i = 0; i < s->height; i++)
            for (int32_t x = 0; x < s->width; x++)
                n += s->pixels[i * s->pitch + x] != key;
    }
    return n;
}

TEST_F(FontTest, GameFontsHaveTheCellRules) {
    for (const Font* f : {&uitest::gBold, &uitest::gPlain, &uitest::gLight}) {
        EXPECT_EQ(f->glyphCount, 128);
        // A 14-pixel cell gives glyphs one row lower.
        EXPECT_EQ(f->height, 13);
        int32_t widest = 0;
        for (const Image& g : f->glyph)
            widest = std::max(widest, g.width);
        EXPECT_EQ(f->cellWidth, widest);
        EXPECT_EQ(f->colourSlot[0], 0xFFFFFFu);
        EXPECT_EQ(f->noneColour, 0u);
        EXPECT_STREQ(f->faceName, "Georgia");
        // Code 0 is an empty string to the renderer: the starting 1 x 1.
        EXPECT_EQ(f->glyph[0].width, 1);
        EXPECT_EQ(f->glyph[0].height, 1);
        EXPECT_EQ(InkRight(f->glyph[uint8_t(' ')]), -1);
    }
    EXPECT_GT(InkCount(uitest::gBold), InkCount(uitest::gPlain));
}

TEST_F(FontTest, ExtraSpacingWidensInkedGlyphsByOneColumn) {
    Font tight, spaced;
    ASSERT_TRUE(BuildFont(&tight, "Georgia", 14, 400, 0));
    ASSERT_TRUE(BuildFont(&spaced, "Georgia", 14, 400, 1));
    for (int32_t c = 1; c < 128; c++) {
        int32_t ink = InkRight(spaced.glyph[c]);
        EXPECT_EQ(InkRight(tight.glyph[c]), ink) << c;
        if (ink < 0) {
            EXPECT_EQ(spaced.glyph[c].width, tight.glyph[c].width) << c; // the space: cell width - 1
        } else {
            // Ink in the cell's last row (cut from the glyph) widens it too,
            // so the visible ink only bounds the widths from below.
            EXPECT_GE(tight.glyph[c].width, ink + 1) << c;
            EXPECT_GE(spaced.glyph[c].width, ink + 2) << c;
            int32_t grow = spaced.glyph[c].width - tight.glyph[c].width;
            EXPECT_TRUE(grow == 0 || grow == 1) << c;
            if (tight.glyph[c].width == ink + 1) {
                EXPECT_EQ(grow, 1) << c;
            }
        }
    }
    FreeFont(&tight);
    FreeFont(&spaced);
    EXPECT_EQ(tight.glyph[uint8_t('A')].surface, nullptr);
}

// Top and bottom rows holding ink, {-1, -1} none.
std::pair<int32_t, int32_t> InkRows(const Image& g) {
    int32_t top = -1, bottom = -1;
    uint16_t key = uint16_t(ColourToPixel(0xFF00FF));
    for (int32_t y = 0; y < g.surface->height; y++)
        for (int32_t x = 0; x < g.surface->width; x++)
            if (g.surface->pixels[y * g.surface->pitch + x] != key) {
                if (top < 0) top = y;
                bottom = y;
            }
    return {top, bottom};
}

TEST_F(FontTest, DigitsAreLiningFiguresStandingOnTheLine) {
    for (const Font* f : {&uitest::gBold, &uitest::gPlain, &uitest::gLight}) {
        auto capital = InkRows(f->glyph[uint8_t('H')]);
        for (int32_t c = '0'; c <= '9'; c++) {
            // Old-style 3, 4, 5, 7 and 9 sink below the line; 0, 1 and 2 stay at x-height.
            auto digit = InkRows(f->glyph[c]);
            EXPECT_LE(digit.first, capital.first + 1) << char(c);
            EXPECT_LE(digit.second, capital.second) << char(c);
        }
    }
}

TEST_F(FontTest, WordGapsAreWiderThanLetterGaps) {
    for (const Font* f : {&uitest::gBold, &uitest::gPlain, &uitest::gLight}) {
        // The blank columns between "s" and "i", with and without a space between.
        int32_t letterGap = f->glyph[uint8_t('s')].width - 1 - InkRight(f->glyph[uint8_t('s')]);
        int32_t wordGap = letterGap + f->glyph[uint8_t(' ')].width;
        EXPECT_GE(f->glyph[uint8_t(' ')].width, 3);
        EXPECT_GE(wordGap, 2 * letterGap + 2);
        // Advances stay even: no lower-case letter carries more than two blank columns.
        for (int32_t c = 'a'; c <= 'z'; c++)
            EXPECT_LE(f->glyph[c].width - 1 - InkRight(f->glyph[c]), 2) << char(c);
    }
}

TEST_F(FontTest, RecolourPaintsOnlyRealColours) {
    Font f;
    ASSERT_TRUE(BuildFont(&f, "Georgia", 14, 400, 1));
    const Surface* s = f.glyph[uint8_t('H')].surface;
    auto count = [&](uint32_t rgb) {
        return std::count(s->pixels, s->pixels + s->pitch * s->height, uint16_t(ColourToPixel(rgb)));
    };
    auto white = count(0xFFFFFF);
    ASSERT_GT(white, 0);
    SetFontColour(&f, 0, 0); // the "none" colour never paints
    RecolourGlyph(&f, 'H');
    EXPECT_EQ(count(0xFFFFFF), white);
    SetFontColour(&f, 0, 0x101010);
    RecolourGlyph(&f, 'H');
    EXPECT_EQ(count(0x101010), white);
    EXPECT_EQ(count(0xFF00FF), s->width * s->height - white);
    FreeFont(&f);
}

TEST_F(FontTest, CurrentFontAndColourRestoreOneLevel) {
    Font a, b;
    SetFont(&a);
    SetFont(&b);
    RestoreFont();
    EXPECT_EQ(gCurrentFont, &a);
    RestoreFont();
    EXPECT_EQ(gCurrentFont, &a);
    a.colourSlot[1] = 0x111111;
    b.colourSlot[1] = 0x222222;
    SetFontColour(&a, 1, 0x333333);
    SetFont(&b);
    RestoreFontColour(1); // goes to the current font, not to a
    EXPECT_EQ(b.colourSlot[1], 0x111111u);
    EXPECT_EQ(a.colourSlot[1], 0x333333u);
    SetFontColour(&a, 4, 1); // no such slot
    EXPECT_EQ(a.colourSlot[1], 0x333333u);
}

TEST_F(FontTest, FallsBackToTheSystemSerifAndFailsWhenInactive) {
    Font f;
    SetFontFolder("/nonexistent");
    bool fallback = BuildFont(&f, "Georgia", 14, 400, 1);
    SetFontFolder(KSV_SOURCE_DIR "/data/fonts");
    ASSERT_TRUE(fallback);
    EXPECT_EQ(f.glyphCount, 128);
    EXPECT_GT(InkRight(f.glyph[uint8_t('W')]), 0);
    FreeFont(&f);

    Font g;
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(BuildFont(&g, "Georgia", 14, 400, 1));
    InterlockedSet(&gGraphicsActive, 1);
    EXPECT_EQ(g.glyphCount, 0);
}

TEST_F(FontTest, ShippedFilesAreFoundInTheRuntimeDataFolder) {
    SetDataFolders(KSV_RUNTIME_DIR, "");
    SetFontFolder("");
    Font f;
    bool built = BuildFont(&f, "Georgia", 14, 400, 1);
    SetFontFolder(KSV_SOURCE_DIR "/data/fonts");
    ASSERT_TRUE(built);
    // The same glyphs as from the sources, not the fallback's.
    for (int32_t c = 32; c < 127; c++)
        EXPECT_EQ(f.glyph[c].width, uitest::gPlain.glyph[c].width) << c;
    FreeFont(&f);
}

TEST_F(FontTest, CharsetBuildUsesItsOwnColours) {
    Font f;
    ASSERT_TRUE(BuildFontCharset(&f, "Georgia", 16, 400, 1));
    EXPECT_EQ(f.colourSlot[0], 0xF0F0F0u);
    EXPECT_EQ(f.paintedColour[uint8_t('x')][0], 0xF0F0F0u);
    EXPECT_EQ(f.glyph[uint8_t('x')].height, f.height);
    // The run down column 0 may go on through ink below the cell.
    EXPECT_GE(f.height, 16);
    FreeFont(&f);
}

} // namespace

namespace {

// Everything a build leaves in a font that the screens read.
struct FontPicture {
    int32_t height = 0, cellWidth = 0;
    std::vector<int32_t> sizes;
    std::vector<uint16_t> pixels;
    bool operator==(const FontPicture&) const = default;
};

FontPicture PictureOf(const Font& f) {
    FontPicture p{f.height, f.cellWidth, {}, {}};
    for (const Image& g : f.glyph) {
        p.sizes.push_back(g.width);
        p.sizes.push_back(g.height);
        const Surface* s = g.surface;
        for (int32_t y = 0; y < s->height; y++)
            p.pixels.insert(p.pixels.end(), s->pixels + y * s->pitch, s->pixels + y * s->pitch + s->width);
    }
    return p;
}

// The drawn cells are kept by face and height: a build again after others,
// in another order, gives what its first build gave, and no two faces or
// heights share their cells.
TEST_F(FontTest, BuildsAgainMatchTheirFirstBuildWhateverCameBetween) {
    struct Build {
        const char* folder;
        int32_t height, weight;
    } builds[] = {
        {KSV_SOURCE_DIR "/data/fonts", 14, 400}, {KSV_SOURCE_DIR "/data/fonts", 12, 400},
        {KSV_SOURCE_DIR "/data/fonts", 16, 400}, {KSV_SOURCE_DIR "/data/fonts", 14, 600},
        {"/nonexistent", 14, 400},               {"/nonexistent", 14, 600},
    };
    std::vector<FontPicture> first;
    auto build = [](const Build& b) {
        SetFontFolder(b.folder);
        Font f;
        const bool ok = BuildFont(&f, "Georgia", b.height, b.weight, 1);
        SetFontFolder(KSV_SOURCE_DIR "/data/fonts");
        EXPECT_TRUE(ok) << b.folder << " " << b.height << " " << b.weight;
        FontPicture p = ok ? PictureOf(f) : FontPicture{};
        FreeFont(&f);
        return p;
    };
    for (const Build& b : builds)
        first.push_back(build(b));
    for (size_t i = 0; i < first.size(); i++)
        for (size_t j = i + 1; j < first.size(); j++)
            EXPECT_FALSE(first[i] == first[j]) << "builds " << i << " and " << j << " came out the same";
    for (size_t i = std::size(builds); i-- > 0;)
        EXPECT_TRUE(build(builds[i]) == first[i]) << "build " << i << " again";
}

} // namespace
