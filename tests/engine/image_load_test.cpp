/*
 * Checks the path from the bytes of a BMP file to pictures in the global image table. The decoder
 * is first fed files built in memory, well formed and malformed, and its 16-bit pixels are
 * compared top row first. Then files written to the art folder are loaded whole or cut into cells,
 * and the results are looked up by id. An id that is already loaded keeps its picture, so each
 * load that should read a file needs a fresh id. The last tests plant old pixels in released
 * surfaces to show that loading overwrites every pixel.
 */
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "bmp_files.h"
#include "engine/bmp_decode.h"
#include "engine/files.h"
#include "engine/image_load.h"

using namespace bmptest;

namespace {

using ImageLoadTest = ArtFolderTest;

TEST_F(ImageLoadTest, DecodesUncompressedForms) {
    auto pal = {std::pair<char, uint16_t>{'r', kRed}, {'g', kGreen}, {'b', kBlue}, {'m', kMagenta}};
    for (bool topDown : {false, true}) {
        Bitmap bmp;
        auto bytes = MakeBmp(4, 4, 24, topDown, Quadrants);
        ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), &bmp)) << topDown;
        // A bare Surface borrows the decoded pixels so that Read can turn them into letters. The
        // Bitmap still owns them, so they may be freed only after the comparison.
        Surface s;
        s.width = s.height = s.pitch = 4;
        s.pixels = bmp.pixels;
        EXPECT_EQ(Read(&s, 0, pal), (std::vector<std::string>{"rrgg", "rrgg", "bbmm", "bbmm"})) << topDown;
        FreeBitmap(&bmp);
    }
    Bitmap bmp;
    // Three one-byte pixels leave each row a byte short of the four-byte boundary, so a decoder
    // that ignored padding would read the second row shifted.
    auto eight = MakeBmp(3, 2, 8, false, Index, {0xFF0000, 0x00FF00, 0x0000FF});
    ASSERT_TRUE(DecodeBmp(eight.data(), eight.size(), &bmp));
    EXPECT_EQ((std::vector<uint16_t>(bmp.pixels, bmp.pixels + 6)),
              (std::vector<uint16_t>{kRed, kGreen, kBlue, kGreen, kBlue, kRed}));
    FreeBitmap(&bmp);
    // Three 4-bit pixels end halfway through a byte, which tests the odd last pixel of a row.
    auto four = MakeBmp(3, 1, 4, true, Index, {0xFF0000, 0x00FF00, 0x0000FF});
    ASSERT_TRUE(DecodeBmp(four.data(), four.size(), &bmp));
    EXPECT_EQ((std::vector<uint16_t>(bmp.pixels, bmp.pixels + 3)),
              (std::vector<uint16_t>{kRed, kGreen, kBlue}));
    FreeBitmap(&bmp);
}

// A bottom-up file with a 40-byte header (12 with core), its rows given as bytes.
std::vector<uint8_t> RawBmp(int32_t w, uint32_t bits, uint32_t compression,
                            const std::vector<uint32_t>& extra, const std::vector<std::vector<uint8_t>>& rows,
                            bool core = false) {
    const size_t hdr = core ? 12 : 40;
    // Rows are padded to whole 32-bit words: 5 pixels of 1 bit give (5 + 31) / 32 * 4 = 4 bytes,
    // and 2 pixels of 24 bits give 79 / 32 * 4 = 8. A row passed in must not be longer than this,
    // as the copy below does not check.
    const size_t rowBytes = ((size_t(w) * bits + 31) / 32) * 4;
    // A core header has 3-byte palette entries and the longer header 4-byte ones. Two entries
    // after a core header put the pixels at 14 + 12 + 6 = 32.
    const size_t off = 14 + hdr + extra.size() * (core ? 3 : 4);
    // Starting from zeros supplies the row padding and the header fields that are not set below.
    std::vector<uint8_t> v(off + rowBytes * rows.size(), 0);
    v[0] = 'B';
    v[1] = 'M';
    Put32(v, 10, uint32_t(off));
    Put32(v, 14, uint32_t(hdr));
    if (core) {
        Put16(v, 18, uint32_t(w));
        Put16(v, 20, uint32_t(rows.size()));
        Put16(v, 22, 1);
        Put16(v, 24, bits);
    } else {
        // A positive height marks the rows as stored bottom-up, which the copy at the end relies
        // on.
        Put32(v, 18, uint32_t(w));
        Put32(v, 22, uint32_t(rows.size()));
        Put16(v, 26, 1);
        Put16(v, 28, bits);
        Put32(v, 30, compression);
        // Only without compression is extra a palette whose length belongs in the header. With
        // compression 3 it holds the colour masks, so the count stays 0.
        if (compression == 0) Put32(v, 46, uint32_t(extra.size()));
    }
    for (size_t i = 0; i < extra.size(); i++) { // palette entries or the three masks
        if (core) {
            // The low byte goes first, giving the file's order of blue, green, red from a 0xRRGGBB
            // value.
            v[14 + hdr + i * 3] = uint8_t(extra[i]);
            v[14 + hdr + i * 3 + 1] = uint8_t(extra[i] >> 8);
            v[14 + hdr + i * 3 + 2] = uint8_t(extra[i] >> 16);
        } else {
            Put32(v, 14 + hdr + i * 4, extra[i]);
        }
    }
    // rows[0] is the top row, so it goes last in the file: with two rows it lands at off +
    // rowBytes and rows[1] at off.
    for (size_t y = 0; y < rows.size(); y++)
        std::copy(rows[y].begin(), rows[y].end(), v.begin() + long(off + rowBytes * (rows.size() - 1 - y)));
    return v;
}

TEST_F(ImageLoadTest, DecodesEveryPixelWidth) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> want; // top row first
    };
    // The expected values can be worked out by hand. 0xB0 is 10110000, and its first five bits
    // give white, black, white, white, black. The bytes 0x56, 0x34, 0x12 are blue, green and red;
    // cut to 5-6-5 they become 2, 13 and 10, or 0x1000 | 0x01A0 | 0x000A = 0x11AA.
    std::vector<Case> cases = {
        {"one bit", RawBmp(5, 1, 0, {0x000000, 0xFFFFFF}, {{0xB0}}), {0xFFFF, 0, 0xFFFF, 0xFFFF, 0}},
        {"core header, 24 bits",
         RawBmp(2, 24, 0, {}, {{0x56, 0x34, 0x12, 0, 0, 0xFF}}, true),
         {0x11AA, kRed}},
        {"core header, palette", RawBmp(2, 8, 0, {0x0000FF, 0x00FF00}, {{1, 0}}, true), {kGreen, kBlue}},
        // 5-5-5 fields widened to 8 bits: (10, 20, 5) is (82, 164, 41).
        {"16 bits", RawBmp(2, 16, 0, {}, {{0x85, 0x2A, 0x00, 0x7C}}), {0x5525, kRed}},
        {"32 bits", RawBmp(2, 32, 0, {}, {{0x56, 0x34, 0x12, 0, 0xFF, 0, 0, 0}}), {0x11AA, kBlue}},
        // 5-6-5 fields given by masks: (10, 20, 5) is (82, 80, 41).
        {"16-bit fields",
         RawBmp(2, 16, 3, {0xF800, 0x07E0, 0x001F}, {{0x85, 0x52, 0xFF, 0xFF}}),
         {0x5285, 0xFFFF}},
        {"32-bit fields, blue first",
         RawBmp(1, 32, 3, {0xFF, 0xFF00, 0xFF0000}, {{0x12, 0x34, 0x56, 0}}),
         {0x11AA}},
        {"two rows, bottom up", RawBmp(1, 24, 0, {}, {{0xFF, 0, 0}, {0, 0xFF, 0}}), {kBlue, kGreen}},
    };
    // A row long enough for the eight-at-a-time pass and its tail.
    auto shade = [](int32_t x, int32_t y) { return uint32_t(x * 0x0B1D37 + y * 0x3F0A05) & 0xFFFFFF; };
    // The expected pixels are listed top row first although the file is bottom-up, so a decoder
    // that failed to flip the rows would not match.
    std::vector<uint16_t> shades;
    for (int32_t y = 0; y < 2; y++)
        for (int32_t x = 0; x < 19; x++)
            shades.push_back(RgbTo565(shade(x, y)));
    // The plus sign turns the captureless lambda into a plain function pointer.
    cases.push_back({"19 pixels a row", MakeBmp(19, 2, 24, false, +shade), shades});
    for (const Case& c : cases) {
        Bitmap bmp;
        ASSERT_TRUE(DecodeBmp(c.bytes.data(), c.bytes.size(), &bmp)) << c.what;
        EXPECT_EQ(std::vector<uint16_t>(bmp.pixels, bmp.pixels + size_t(bmp.width) * size_t(bmp.height)),
                  c.want)
            << c.what;
        FreeBitmap(&bmp);
    }
}

TEST_F(ImageLoadTest, RefusesMalformedFiles) {
    auto good = MakeBmp(4, 4, 24, false, Quadrants);
    auto eight = MakeBmp(3, 2, 8, false, Index, {0xFF0000, 0x00FF00});
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The bytes are taken by value, so each edit damages a copy; good and eight stay intact for
    // the later cases and for the decode at the end.
    auto with = [&](const char* what, std::vector<uint8_t> v, void (*edit)(std::vector<uint8_t>&)) {
        edit(v);
        cases.push_back({what, v});
    };
    cases.push_back({"empty", {}});
    // Twenty bytes hold the 14-byte file header and only the first six bytes of the header after
    // it.
    cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 20)});
    // Rows of 4 * 3 = 12 bytes need no padding, so the missing byte belongs to a pixel.
    cases.push_back({"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    with("bad magic", good, [](std::vector<uint8_t>& v) { v[0] = 'X'; });
    with("zero width", good, [](std::vector<uint8_t>& v) { Put32(v, 18, 0); });
    // This width times 24 bits does not fit in 32 bits, so a row size computed that narrowly would
    // wrap.
    with("huge width", good, [](std::vector<uint8_t>& v) { Put32(v, 18, 1u << 30); });
    // As a signed number this is the lowest 32-bit value. A negative height means top-down rows,
    // but this one has no positive counterpart to serve as a row count.
    with("huge height", good, [](std::vector<uint8_t>& v) { Put32(v, 22, 0x80000000u); });
    // In 32 bits, adding the 48 bytes of pixels wraps to 0xFFFFFFF0 + 0x30 = 0x20, which would
    // look like an end inside the file.
    with("pixel offset past the end", good, [](std::vector<uint8_t>& v) { Put32(v, 10, 0xFFFFFFF0u); });
    with("run-length compressed", eight, [](std::vector<uint8_t>& v) { Put32(v, 30, 1); });
    with("two bits per pixel", good, [](std::vector<uint8_t>& v) { Put16(v, 28, 2); });
    with("two planes", good, [](std::vector<uint8_t>& v) { Put16(v, 26, 2); });
    with("header size past the end", good, [](std::vector<uint8_t>& v) { Put32(v, 14, 100000); });
    for (const Case& c : cases) {
        Bitmap bmp;
        EXPECT_FALSE(DecodeBmp(c.bytes.data(), c.bytes.size(), &bmp)) << c.what;
        // A refused file must leave no pixels behind, as the caller frees nothing after a failure.
        EXPECT_EQ(bmp.pixels, nullptr) << c.what;
    }
    // An index beyond a short palette reads as black rather than past it.
    Bitmap bmp;
    ASSERT_TRUE(DecodeBmp(eight.data(), eight.size(), &bmp));
    EXPECT_EQ(bmp.pixels[2], 0);
    FreeBitmap(&bmp);
}

TEST_F(ImageLoadTest, WholeImageLoadsOnceWithCentreHotSpotAndKey) {
    Write("quad.bmp", MakeBmp(4, 4, 24, false, Quadrants));
    int32_t slot = LoadImageFile("QUAD.BMP", 7000, -1); // names match without regard to case
    ASSERT_GT(slot, 0);
    const Image& img = gImage[slot];
    EXPECT_EQ(img.id, 7000);
    EXPECT_EQ(img.width, 4);
    EXPECT_EQ(img.hotX, 2);
    EXPECT_EQ(img.hotY, 2);
    EXPECT_EQ(img.keyColour.pixel16, kRed); // top-left pixel
    EXPECT_EQ(img.surface->colourKey, kRed);
    // Decoded into the image as a bitmap decodes.
    auto bytes = MakeBmp(4, 4, 24, false, Quadrants);
    Bitmap bmp;
    ASSERT_TRUE(DecodeBmp(bytes.data(), bytes.size(), &bmp));
    EXPECT_EQ(std::vector<uint16_t>(img.surface->pixels, img.surface->pixels + 16),
              std::vector<uint16_t>(bmp.pixels, bmp.pixels + 16));
    FreeBitmap(&bmp);
    // The same id again: the first slot, whatever the name.
    EXPECT_EQ(LoadImageFile("missing.bmp", 7000, -1), slot);

    // A new id makes a separate picture from the same file, and an explicit key replaces the one
    // taken from the top-left pixel.
    int32_t keyed = LoadImageFile("quad.bmp", 7001, 0xFF00FF);
    ASSERT_GT(keyed, 0);
    EXPECT_EQ(gImage[keyed].surface->colourKey, kMagenta);
    EXPECT_EQ(LoadImageFile("missing.bmp", 7002, -1), -1);
    // A failed load must not leave its id taken in the table.
    EXPECT_EQ(FindImage(7002), -1);
}

TEST_F(ImageLoadTest, SheetsAreCutWithTheAutomaticCellSizes) {
    struct Case {
        int32_t w, h, key;
        int32_t cellW, cellH, made;
        int32_t lastW, lastH;
    } cases[] = {
        {200, 80, -1, 100, 80, 2, 100, 80},
        {250, 300, -1, 50, 50, 30, 50, 50}, // the height search starts at 50
        {33, 33, -1, 10, 10, 16, 3, 3},
        {40, 53, -4, 40, 25, 2, 40, 25},  // three rows skipped; 50 lies before 40, so not tried
        {160, 55, -1, 80, 10, 12, 80, 5}, // no candidate divides 55: 10, with a last row of 5
    };
    int32_t base = 200000;
    for (const Case& c : cases) {
        WriteSheet("sheet.bmp", c.w, c.h);
        int32_t cw = 0, ch = 0;
        // A key below -1 also tells how many rows to skip: -4 gives -1 - (-4) = 3, so the 53-row
        // sheet is divided as 50 rows, two cells of 25.
        ChooseCellSize(c.w, c.h - (c.key < -1 ? -1 - c.key : 0), &cw, &ch);
        EXPECT_EQ(cw, c.cellW) << c.w << "x" << c.h;
        EXPECT_EQ(ch, c.cellH) << c.w << "x" << c.h;
        // Cell sizes of 0, 0 ask for the automatic choice. Cut cells at the edges count too: 33 x
        // 33 in tens makes 4 * 4 = 16 cells, the last one 3 x 3.
        EXPECT_EQ(LoadImageCells("sheet.bmp", base, 0, 0, c.key), c.made) << c.w << "x" << c.h;
        int32_t first = FindImage(base), last = FindImage(base + c.made - 1);
        ASSERT_GT(first, 0);
        ASSERT_GT(last, 0);
        EXPECT_EQ(gImage[first].hotX, 0);
        EXPECT_EQ(gImage[last].width, c.lastW);
        EXPECT_EQ(gImage[last].height, c.lastH);
        // Cells take consecutive ids from base, so the first id after the last cell must still be
        // free.
        EXPECT_EQ(FindImage(base + c.made), -1);
        base += 10000;
    }
}

TEST_F(ImageLoadTest, SheetCellsKeepTheirPixelsAndExistingCellsStay) {
    Write("quad.bmp", MakeBmp(4, 4, 24, true, Quadrants));
    int32_t keep = LoadImageFile("quad.bmp", 301, 0xFF00FF); // cell 1 exists already
    // Ids run row by row, 300 to 303 for the four quadrants. The result counts only the cells
    // newly made, so the occupied 301 leaves 3.
    EXPECT_EQ(LoadImageCells("quad.bmp", 300, 2, 2, 0xFF00FF), 3);
    EXPECT_EQ(FindImage(301), keep);
    EXPECT_EQ(gImage[keep].width, 4);
    struct Cell {
        int32_t id;
        uint16_t colour;
    } cells[] = {{300, kRed}, {302, kBlue}, {303, kMagenta}};
    for (const Cell& c : cells) {
        int32_t s = FindImage(c.id);
        ASSERT_GT(s, 0);
        EXPECT_EQ(gImage[s].width, 2);
        // Index 3 is the last pixel of a 2 x 2 cell, so a cell copied only in part would show
        // here.
        EXPECT_EQ(gImage[s].surface->pixels[3], c.colour) << c.id;
        EXPECT_EQ(gImage[s].surface->colourKey, kMagenta);
    }
    EXPECT_EQ(LoadImageCells("missing.bmp", 400, 0, 0, -1), 0);
    EXPECT_EQ(LoadImageCells("quad.bmp", 500, 2, 0, -1), 0); // no cell height: no grid
}

} // namespace

// Cell pictures are made without zeroing: the copy from the sheet must reach
// every pixel, even where the allocator hands back a block with old pixels in it.
TEST_F(ImageLoadTest, SheetCellsHoldNoPixelOfAnEarlierPicture) {
    constexpr uint16_t kStale = 0x1234;
    // Sheets of 30 x 20 and 25 x 14, in 10-pixel cells: whole cells and the cut ones at the edges.
    const struct { int32_t w, h; } sheets[] = {{30, 20}, {25, 14}};
    int32_t base = 600000;
    for (const auto& sheet : sheets) {
        // No sheet pixel can equal kStale by chance: blue is 0x30 throughout, which is 6 in the
        // 5-bit field, while the low five bits of 0x1234 are 20.
        Write("shade.bmp", MakeBmp(sheet.w, sheet.h, 24, false, [](int32_t x, int32_t y) {
                  return uint32_t(0x102030 + x * 0x040000 + y * 0x000400);
              }));
        // Blocks of each cell's size, filled and given back: the cells are likely to get them.
        std::vector<Surface*> stale;
        // These are the pixel counts of the cells: 10 x 10, and for the 25 x 14 sheet also 5 x 10,
        // 10 x 4 and 5 x 4.
        for (const int32_t size : {100, 50, 40, 20})
            for (int32_t k = 0; k < 8; k++) {
                stale.push_back(CreateSurface(size, 1));
                std::fill_n(stale.back()->pixels, size, kStale);
            }
        // The blocks are released only once all of them exist; releasing each at once could hand
        // the same block out again and leave just one with old pixels.
        for (Surface* s : stale)
            ReleaseSurface(s);
        const int32_t made = LoadImageCells("shade.bmp", base, 10, 10, -1);
        ASSERT_GT(made, 0);
        for (int32_t n = 0; n < made; n++) {
            const int32_t slot = FindImage(base + n);
            ASSERT_GT(slot, 0);
            const Surface* s = gImage[slot].surface;
            for (int32_t i = 0; i < s->width * s->height; i++)
                ASSERT_NE(s->pixels[i], kStale) << sheet.w << "x" << sheet.h << " cell " << n << " at " << i;
        }
        base += 1000;
    }
}

// Whole pictures are decoded into surfaces left unzeroed: every form the
// decoder reads must reach every pixel, an index past a short palette too.
TEST_F(ImageLoadTest, WholePicturesHoldNoPixelOfAnEarlierPicture) {
    constexpr uint16_t kStale = 0x1234;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int32_t w, h;
    } cases[] = {
        {"24 bits bottom-up", MakeBmp(19, 7, 24, false, Quadrants), 19, 7},
        {"24 bits top-down", MakeBmp(12, 9, 24, true, Quadrants), 12, 9},
        {"8 bits, index 2 past the palette", MakeBmp(13, 6, 8, false, Index, {0xFF0000, 0x00FF00}), 13, 6},
        {"4 bits", MakeBmp(11, 5, 4, true, Index, {0xFF0000, 0x00FF00, 0x0000FF}), 11, 5},
    };
    int32_t id = 700000;
    for (const Case& c : cases) {
        Write("whole.bmp", c.bytes);
        std::vector<Surface*> stale;
        for (int32_t k = 0; k < 8; k++) {
            stale.push_back(CreateSurface(c.w, c.h));
            std::fill_n(stale.back()->pixels, c.w * c.h, kStale);
        }
        for (Surface* s : stale)
            ReleaseSurface(s);
        // Each case takes a new id, since a repeated one would return the earlier slot without
        // decoding the new file.
        const int32_t slot = LoadImageFile("whole.bmp", id++, -1);
        ASSERT_GT(slot, 0) << c.what;
        const Surface* s = gImage[slot].surface;
        ASSERT_EQ(s->width * s->height, c.w * c.h) << c.what;
        // None of the expected colours is kStale, and an index past the palette must be written as
        // black, so a match means a pixel was skipped.
        for (int32_t i = 0; i < c.w * c.h; i++)
            ASSERT_NE(s->pixels[i], kStale) << c.what << " at " << i;
    }
}
