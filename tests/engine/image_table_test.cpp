/*
 * Checks the engine's image table and the drawing primitives beneath it, reading results back from
 * gImage, gImageCount, gCurrentColour and surface pixels. A slot is taken first and given its id
 * afterwards, and lookups by id must follow later changes to the ids. The remaining tests cover
 * key colours, rectangles, pixel access and blits, with expected pixels written as small letter
 * pictures or worked out by a plain loop.
 */
#include "draw_fixture.h"

using namespace drawtest;

namespace {

class ImageTableTest : public DrawTest {};

// Taking a slot and naming it are two steps: FindImage knows the slot only once SetImageId has
// given it an id. The -1 of a full table is passed on and names nothing.
int32_t AllocWithId(int32_t id) {
    int32_t s = AllocImageSlot();
    if (s > 0) SetImageId(s, id);
    return s;
}

TEST_F(ImageTableTest, SlotsAreHandedOutFromOneAndTrimmedOnFree) {
    EXPECT_EQ(FindImage(0), -1); // slot 0's id is 0, yet id 0 finds nothing
    EXPECT_EQ(AllocWithId(500), 1);
    EXPECT_EQ(gImageCount, 2);
    EXPECT_EQ(AllocWithId(501), 2);
    EXPECT_EQ(AllocWithId(502), 3);
    EXPECT_EQ(FindImage(502), 3);

    FreeImageSlot(2, false); // retired, still below the count
    EXPECT_EQ(gImage[2].id, IMAGE_RETIRED);
    EXPECT_EQ(FindImage(IMAGE_RETIRED), 2);
    EXPECT_EQ(gImageCount, 4);

    // FreeImage takes an id where FreeImageSlot takes a slot. With slot 3 cleared the retired slot
    // 2 is on top and is cleared too; slot 1 still holds 500, so the count stops at 2.
    FreeImage(502, true); // the top goes, and the retired slot under it with it
    EXPECT_EQ(gImageCount, 2);
    EXPECT_EQ(gImage[2].id, 0);
    FreeImage(500, true);
    EXPECT_EQ(gImageCount, 1); // never below 1
    FreeImageSlot(0, true);    // slot 0 is never freed
    FreeImageSlot(-3, true);
    EXPECT_EQ(gImageCount, 1);
    EXPECT_EQ(AllocImageSlot(), 1);
}

TEST_F(ImageTableTest, FullTableReusesFreeSlotsThenTheHighestRetired) {
    for (int32_t i = 1; i < gImageCapacity; i++)
        ASSERT_EQ(AllocWithId(1000 + i), i);
    EXPECT_EQ(AllocImageSlot(), -1);
    SetImageId(700, IMAGE_RETIRED);
    SetImageId(9000, IMAGE_RETIRED);
    EXPECT_EQ(AllocImageSlot(), 9000); // no free slot: highest retired
    // Slot 9000 gets an id again, which leaves 700 as the retired slot. Slots 50 and 60 become
    // free through id 0, and the lower of them must be the answer.
    SetImageId(9000, 77);
    SetImageId(50, 0);
    SetImageId(60, 0);
    EXPECT_EQ(AllocImageSlot(), 50); // first free slot wins over any retired one
}

// What FindImage answered before it kept an index: the first slot in use.
int32_t ScanForImage(int32_t id) {
    // Slot 0 and freed slots carry id 0, so without this test a search for 0 would answer with
    // slot 0.
    if (id == 0) return -1;
    for (int32_t i = 0; i < gImageCount; i++)
        if (gImage[i].id == id) return i;
    return -1;
}

TEST_F(ImageTableTest, FindImageAgreesWithAScanThroughDuplicatesFreesAndRewrites) {
    // Ids 1..6 over slots that are taken, retired, freed, trimmed and given
    // ids twice over, with the lowest of several copies going first.
    struct Step {
        enum { Alloc, Set, Retire, Forget } op;
        int32_t slot, id;
    } steps[] = {
        {Step::Alloc, 0, 1},  {Step::Alloc, 0, 2},  {Step::Alloc, 0, 1},  {Step::Alloc, 0, 3},
        {Step::Set, 1, 3},    {Step::Set, 3, 2},    {Step::Retire, 2, 0}, {Step::Set, 2, 3},
        {Step::Alloc, 0, 4},  {Step::Forget, 5, 0}, {Step::Forget, 4, 0}, {Step::Set, 1, 0},
        {Step::Alloc, 0, 5},  {Step::Set, 3, 5},    {Step::Forget, 3, 0}, {Step::Alloc, 0, 6},
        {Step::Retire, 1, 0}, {Step::Forget, 2, 0}, {Step::Forget, 1, 0},
    };
    // The four allocations give slots 1 to 4 the ids 1, 2, 1, 3. Once slot 1 is set to 3, id 1
    // must be found at slot 3. Setting slot 3 to 2 must leave id 2 at slot 2, the lower of its two
    // copies.
    int n = 0;
    for (const Step& st : steps) {
        switch (st.op) {
        case Step::Alloc:
            AllocWithId(st.id);
            break;
        case Step::Set:
            SetImageId(st.slot, st.id);
            break;
        case Step::Retire:
            FreeImageSlot(st.slot, false);
            break;
        case Step::Forget:
            FreeImageSlot(st.slot, true);
            break;
        }
        // Ids the step did not touch are asked for as well, so a stale index entry shows at the
        // step that left it behind.
        for (int32_t id : {0, 1, 2, 3, 4, 5, 6, IMAGE_RETIRED})
            EXPECT_EQ(FindImage(id), ScanForImage(id)) << "step " << n << " id " << id;
        n++;
    }
    // A table rewritten past SetImageId is read again once told.
    for (int32_t i = 0; i < gImageCapacity; i++)
        gImage[i] = Image{};
    // These writes go straight to the count and the array, so the index knows nothing of them.
    // ForgetImageIds has to come before the next lookup; slot 2 is found because it lies below the
    // count of 3.
    gImageCount = 3;
    gImage[2].id = 9;
    ForgetImageIds();
    EXPECT_EQ(FindImage(9), 2);
    EXPECT_EQ(FindImage(6), -1);
}

// ValidateImageSlot gets the slot by pointer and may rewrite it: to the slot found by id when the
// given one is out of range, or to -1 when nothing usable is left. An id below 1 fails but leaves
// the slot as it was.
TEST_F(ImageTableTest, ValidateImageSlotLooksUpAgainAndDropsEmptySlots) {
    Surface* px = Blank(2, 2);
    Image* img = MakeImage(4242, px, kMagenta, 0, 0);
    int32_t real = int32_t(img - gImage);
    int32_t emptySlot = AllocWithId(4343);

    struct Case {
        int32_t slot, id;
        bool ok;
        int32_t slotAfter;
    } cases[] = {
        {real, 4242, true, real},     {real, 0, false, real}, // id below 1
        {-5, 4242, true, real},                               // out of range: found again by id
        {20000, 4242, true, real},    {-5, 999, false, -1},   // not in the table
        {real, 999, true, real},                              // in range: the id is not compared
        {emptySlot, 4343, false, -1},                         // no surface: freed
    };
    for (const Case& c : cases) {
        int32_t s = c.slot;
        EXPECT_EQ(ValidateImageSlot(&s, c.id), c.ok) << c.slot << "/" << c.id;
        EXPECT_EQ(s, c.slotAfter) << c.slot << "/" << c.id;
    }
    EXPECT_EQ(gImage[emptySlot].id, 0);
}

TEST_F(ImageTableTest, CreateImageSurfaceKeysAndClipsToTheScreen) {
    Image img;
    // The rectangle hangs over the left edge of the screen and over its bottom at 48. The surface
    // is made only as large as the part inside, 30 by 8 instead of 40 by 20.
    EngRect r{-10, 40, 30, 60};
    ASSERT_TRUE(CreateImageSurface(&img, &r, 0x00FF00, 0, true));
    EXPECT_EQ(img.width, 30); // 0..30
    EXPECT_EQ(img.height, 8); // 40..48
    EXPECT_EQ(img.hotX, 0);
    EXPECT_EQ(img.surface->colourKey, kGreen);
    EXPECT_EQ(img.keyColour.pixel16, kGreen);
    EXPECT_EQ(gCurrentColour.rgb, 0x00FF00u);
    ASSERT_TRUE(CreateBlankImage(&img, 5, 4));
    EXPECT_EQ(img.surface->width, 5);
    EXPECT_EQ(img.keyColour.pixel16, kMagenta);
    EngRect empty{3, 3, 3, 9};
    EXPECT_FALSE(CreateImageSurface(&img, &empty, 0, 0, false));
    EXPECT_EQ(img.surface, nullptr);
    ReleaseSurface(img.surface);
}

TEST_F(ImageTableTest, ColoursConvertFromWindowsOrder) {
    // Red sits in the low byte of rgb, while the pixel holds 5 bits of red, 6 of green and 5 of
    // blue from the top down. For 0x101010 that is 2 << 11 | 4 << 5 | 2 = 0x1082.
    struct Case {
        uint32_t rgb;
        uint16_t pixel;
    } cases[] = {{0x0000FF, kRed},   {0xFF0000, kBlue},  {0x00FF00, kGreen}, {0xFF00FF, kMagenta},
                 {0xFFFFFF, kWhite}, {0x101010, 0x1082}, {0x000000, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ColourToPixel(c.rgb), c.pixel) << std::hex << c.rgb;
        ColourRecord rec;
        MatchColour(c.rgb, &rec);
        EXPECT_EQ(rec.pixel16, c.pixel);
        EXPECT_EQ(gCurrentColour.pixel16, c.pixel);
    }
    // Seven colours went through a cache of five: the early ones convert again.
    ColourRecord again;
    MatchColour(0x0000FF, &again);
    EXPECT_EQ(again.pixel16, kRed);
    uint32_t key = 0;
    ColourKeyValue(&again, &key);
    EXPECT_EQ(key, kRed);
}

TEST_F(ImageTableTest, SplitAndCompareColours) {
    ColourRecord white;
    white.pixel16 = 0xFFFF;
    SplitColour(&white);
    EXPECT_EQ(white.red, 7u);
    EXPECT_EQ(white.green, 31u);
    EXPECT_EQ(white.blue, 31u);
    ColourRecord a, b;
    a.pixel16 = b.pixel16 = 0x1234;
    a.rgb = 1;
    EXPECT_TRUE(SameColour(&a, &b));
    b.pixel16 = 0x1235;
    EXPECT_FALSE(SameColour(&a, &b));
}

TEST_F(ImageTableTest, RectangleHelpers) {
    EngRect bounds{0, 0, 10, 10};
    EngRect r{-3, 2, 12, 15};
    EngRect companion{100, 200, 300, 400};
    // The companion's edges move by as much as r's do: left goes in by 3, right by 2 and bottom by
    // 5, so 100 becomes 103, 300 becomes 298 and 400 becomes 395. The top of r already lies
    // inside, so 200 stays.
    ClipRect(&companion, &bounds, &r);
    EXPECT_EQ((std::vector<int32_t>{r.left, r.top, r.right, r.bottom}), (std::vector<int32_t>{0, 2, 10, 10}));
    EXPECT_EQ((std::vector<int32_t>{companion.left, companion.top, companion.right, companion.bottom}),
              (std::vector<int32_t>{103, 200, 298, 395}));

    // A left of -1 marks an empty accumulator, so the first union takes over a as it is. Merged as
    // a real rectangle, its top of 0 would remain and could not end as 6.
    EngRect acc{-1, 0, 0, 0};
    EngRect a{5, 6, 7, 8}, b{1, 7, 3, 20};
    UnionRect(&acc, &a);
    EXPECT_EQ(acc.left, 5);
    UnionRect(&acc, &b);
    EXPECT_EQ((std::vector<int32_t>{acc.left, acc.top, acc.right, acc.bottom}),
              (std::vector<int32_t>{1, 6, 7, 20}));

    EXPECT_TRUE(PointInRect(0, 0, &bounds));
    EXPECT_FALSE(PointInRect(10, 5, &bounds));
    EXPECT_FALSE(PointInRect(5, -1, &bounds));
}

TEST_F(ImageTableTest, PixelAccessStaysInside) {
    Surface* s = Blank(4, 3);
    ColourRecord c;
    c.pixel16 = 0xABCD;
    // (3,2) is the last pixel of the surface. The x of 4 tried below must be refused by its
    // column, because its offset still lies inside the pixel block.
    EXPECT_TRUE(SetPixelColour(s, 3, 2, &c, true, nullptr));
    ColourRecord got;
    EXPECT_TRUE(GetSurfacePixel(s, 3, 2, &got));
    EXPECT_EQ(got.pixel16, 0xABCD);
    EXPECT_FALSE(SetPixelColour(s, 4, 0, &c, true, nullptr));
    EXPECT_FALSE(SetPixelColour(s, -1, 0, &c, true, nullptr));
    EXPECT_FALSE(GetSurfacePixel(s, 0, -1, &got));
    ASSERT_TRUE(LockSurface(s));
    EXPECT_TRUE(GetPixelColour(nullptr, 3, 2, &got, false)); // the locked surface
    EXPECT_EQ(got.pixel16, 0xABCD);
    UnlockSurface();
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(LockSurface(s));
    EXPECT_FALSE(GetSurfacePixel(s, 0, 0, &got));
}

TEST_F(ImageTableTest, BlitsKeyStretchClipAndGiveUpOnLostSurfaces) {
    Surface* src = Make({"ab", "cm"}, {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'m', kMagenta}});
    src->colourKey = kMagenta;
    src->hasColourKey = 1;
    auto pal = {std::pair<char, uint16_t>{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'m', kMagenta}};

    Surface* dst = Blank(5, 4, kWhite);
    // Two source columns spread over four, so each is taken twice. The keyed 'm' leaves two white
    // pixels at the end of its row.
    EngRect dr{1, 1, 5, 3}; // doubled across, same height
    ASSERT_TRUE(BltSurface(src, dst, nullptr, &dr, BLT_KEYSRC));
    EXPECT_EQ(Read(dst, kWhite, pal), (std::vector<std::string>{".....", ".aabb", ".cc..", "....."}));

    Surface* plain = Blank(3, 3, kWhite);
    EngRect off{-1, -1, 1, 1}; // clipped: only source pixel (1,1) lands, at (0,0)
    // CopySurface does not apply the colour key: the magenta pixel is written although src has its
    // key set.
    ASSERT_TRUE(CopySurface(src, plain, nullptr, &off));
    EXPECT_EQ(Read(plain, kWhite, pal), (std::vector<std::string>{"m..", "...", "..."}));

    // A lost surface costs the caller one call: the blit that restores it returns false, and the
    // same blit has to be made again.
    dst->lost = 1;
    EXPECT_FALSE(BltSurface(src, dst, nullptr, nullptr, 0));
    EXPECT_EQ(dst->lost, 0); // restored, the draw given up
    EXPECT_TRUE(BltSurface(src, dst, nullptr, nullptr, 0));

    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(BltSurface(src, gPrimary, nullptr, nullptr, 0));
    EXPECT_TRUE(BltSurface(src, dst, nullptr, nullptr, 0));
}

// Every destination pixel takes the source pixel floor(i x source / destination)
// along each axis, keyed pixels leaving the destination alone: the rule the
// copy, stretch and shrink paths must all keep.
TEST_F(ImageTableTest, BlitsTakeTheNearestLowerSourcePixelAtEverySize) {
    Surface* src = Blank(13, 9);
    for (int32_t i = 0; i < 13 * 9; i++)
        src->pixels[i] = i % 7 == 3 ? kMagenta : uint16_t(0x0841 * (i % 29) + i);
    src->colourKey = kMagenta;
    src->hasColourKey = 1;
    struct Case {
        EngRect sr, dr;
        uint32_t flags;
    };
    const Case cases[] = {
        {{0, 0, 13, 9}, {2, 1, 15, 10}, 0},            // same size
        {{0, 0, 13, 9}, {2, 1, 15, 10}, BLT_KEYSRC},   // same size, keyed
        {{3, 2, 8, 6}, {0, 0, 10, 8}, BLT_KEYSRC},     // doubled
        {{3, 2, 8, 6}, {1, 1, 16, 13}, 0},             // tripled
        {{0, 0, 13, 9}, {0, 0, 5, 4}, BLT_KEYSRC},     // shrunk
        {{1, 1, 12, 8}, {4, 3, 27, 11}, BLT_KEYSRC},   // uneven across, unchanged down
        {{0, 0, 1024, 9}, {0, 0, 30, 20}, 0},          // source beyond the picture: refused
        {{0, 0, 13, 9}, {20, 10, 40, 30}, BLT_KEYSRC}, // destination beyond the target: refused
    };
    for (const Case& c : cases) {
        Surface* dst = Blank(30, 20, kWhite);
        std::vector<uint16_t> want(dst->pixels, dst->pixels + 30 * 20);
        const int32_t sw = c.sr.right - c.sr.left, sh = c.sr.bottom - c.sr.top;
        const int32_t dw = c.dr.right - c.dr.left, dh = c.dr.bottom - c.dr.top;
        // A rectangle reaching beyond either surface gets the whole blit refused. The loops are
        // then skipped and want stays white, so a refusal that had drawn a part would fail the
        // comparison.
        const bool fits = c.sr.right <= 13 && c.sr.bottom <= 9 && c.dr.right <= 30 && c.dr.bottom <= 20;
        for (int32_t y = 0; fits && y < dh; y++)
            for (int32_t x = 0; x < dw; x++) {
                // Integer division gives the floor: shrinking 13 columns to 5 takes columns 0, 2,
                // 5, 7 and 10. The row steps of 13 and 30 rely on surfaces without padding between
                // rows.
                const uint16_t p = src->pixels[(c.sr.top + y * sh / dh) * 13 + c.sr.left + x * sw / dw];
                if ((c.flags & BLT_KEYSRC) && p == kMagenta) continue;
                want[(c.dr.top + y) * 30 + c.dr.left + x] = p;
            }
        EXPECT_EQ(BlitRects(src, dst, c.sr, c.dr, c.flags, false), fits) << c.dr.right << " " << c.dr.bottom;
        EXPECT_EQ(std::vector<uint16_t>(dst->pixels, dst->pixels + 30 * 20), want)
            << c.sr.left << "," << c.sr.top << " -> " << c.dr.left << "," << c.dr.top << " " << dw << "x"
            << dh;
    }
    // A part of one surface copied onto itself in place leaves it as it was.
    std::vector<uint16_t> before(src->pixels, src->pixels + 13 * 9);
    EXPECT_TRUE(BlitRects(src, src, EngRect{0, 0, 13, 9}, EngRect{0, 0, 13, 9}, 0, false));
    EXPECT_EQ(std::vector<uint16_t>(src->pixels, src->pixels + 13 * 9), before);
}

TEST_F(ImageTableTest, CloseLikeFreeingReleasesEverySlotButZero) {
    Surface* px = Blank(2, 2);
    MakeImage(10, px, kMagenta, 0, 0);
    MakeImage(11, px, kMagenta, 0, 0);
    FreeAllImageSlots();
    EXPECT_EQ(FindImage(10), -1);
    EXPECT_EQ(FindImage(11), -1);
    EXPECT_EQ(gImageCount, 1);
}

} // namespace
