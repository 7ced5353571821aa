/*
 * Draws small pictures of lettered pixels onto blank targets and compares the result row by row,
 * with key or background pixels read as dots. The cases cover placement by hot spot, scaling,
 * clipping, rotation and the recovery of lost surfaces. A scale of 4000 is full size, and the
 * right edge of a clip is not drawn. Rotations of the same size reuse one scratch surface, so a
 * rotated result has to be read before the next rotation.
 */
#include "draw_fixture.h"

using namespace drawtest;

namespace {

class ImageDrawTest : public DrawTest {};

auto kPal = {std::pair<char, uint16_t>{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'d', kWhite}};

TEST_F(ImageDrawTest, PlacesByHotSpotAndKeepsKeyedPixels) {
    Surface* px = Make({"am", "bc"}, {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'m', kMagenta}});
    // Hot spot (1, 1) drawn at (2, 2) puts the top-left corner at 2 - 1 = 1 on both axes. The m
    // then falls on (2, 1) and, being the key, leaves the target as it was.
    Image* img = MakeImage(1, px, kMagenta, 1, 1);
    Surface* t = Blank(4, 4);
    EXPECT_TRUE(DrawImage(img, 2, 2, nullptr, 4000, t));
    EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{"....", ".a..", ".bc.", "...."}));
    EXPECT_FALSE(DrawImage(nullptr, 0, 0, nullptr, 4000, t));
    Image empty;
    EXPECT_FALSE(DrawImage(&empty, 0, 0, nullptr, 4000, t));
    // The same call succeeded above, so the cleared flag alone must make it fail.
    InterlockedSet(&gGraphicsActive, 0);
    EXPECT_FALSE(DrawImage(img, 2, 2, nullptr, 4000, t));
}

TEST_F(ImageDrawTest, HalfScaleHalvesSidesAndHotSpot) {
    Surface* px =
        Make({"aabb", "aabb", "ccdd", "ccdd"}, {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'d', kWhite}});
    // At 2000 the hot spot (2, 2) shrinks to (1, 1), so the 2 x 2 result starts at (1, 1). Each 2
    // x 2 block has one colour, so whichever of its pixels is sampled gives the same letter.
    Image* img = MakeImage(2, px, kMagenta, 2, 2);
    Surface* t = Blank(4, 4);
    EXPECT_TRUE(DrawImage(img, 2, 2, nullptr, 2000, t));
    EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{"....", ".ab.", ".cd.", "...."}));
    Surface* big = Blank(8, 8);
    EXPECT_TRUE(DrawImage(img, 4, 4, nullptr, 8000, big)); // hot spot doubles to (4, 4)
    EXPECT_EQ(Read(big, 0, kPal)[0], "aaaabbbb");
    EXPECT_EQ(Read(big, 0, kPal)[7], "ccccdddd");
}

TEST_F(ImageDrawTest, ClipCutsFromTheScaledSourceColumn) {
    Surface* px = Make({"abcd"}, {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'d', kWhite}});
    Image* img = MakeImage(3, px, kMagenta, 0, 0);
    Surface* t = Blank(6, 1);
    EngRect clip{2, 0, 6, 1};
    EXPECT_TRUE(DrawImage(img, 0, 0, &clip, 4000, t));
    EXPECT_EQ(Read(t, 0, kPal)[0], "..cd..");
    Surface* t2 = Blank(8, 2);
    // Unclipped, the row would be aabbccdd in columns 0 to 7. Columns 2 to 6 survive, because the
    // right edge 7 is exclusive.
    EngRect clip2{2, 0, 7, 2};
    EXPECT_TRUE(DrawImage(img, 0, 0, &clip2, 8000, t2)); // cut 2 screen pixels = 1 source column
    EXPECT_EQ(Read(t2, 0, kPal)[0], "..bbccd.");
    // A clip larger than the target is held to the target.
    Surface* t3 = Blank(2, 1);
    EngRect wide{-10, -10, 100, 100};
    EXPECT_TRUE(DrawImage(img, 1, 0, &wide, 4000, t3));
    EXPECT_EQ(Read(t3, 0, kPal)[0], ".a");
    EXPECT_FALSE(DrawImage(img, 10, 0, nullptr, 4000, t3)); // wholly outside
}

TEST_F(ImageDrawTest, RotationByNinetyDegrees) {
    Surface* big = Blank(75, 66, kRed);
    Image* img = MakeImage(4, big, kMagenta, 0, 0);
    Image* r = RotateImage(img, 90);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->width, 66);
    EXPECT_EQ(r->height, 75);
    // A clockwise quarter turn takes (x, y) to (height - 1 - y, x), so (0, 0) becomes (66 - 1 - 0,
    // 0).
    EXPECT_EQ(r->hotX, 65);
    EXPECT_EQ(r->hotY, 0);
    EXPECT_EQ(r->id, 4);

    // Small picture: rotation is clockwise on the screen, about the centre.
    Surface* px = Make({"abm", "cdm", "mmm"},
                       {{'a', kRed}, {'b', kBlue}, {'c', kGreen}, {'d', kWhite}, {'m', kMagenta}});
    Image* small = MakeImage(5, px, kMagenta, 1, 1);
    Image* q = RotateImage(small, 90);
    ASSERT_NE(q, nullptr);
    Surface* same = q->surface;
    EXPECT_EQ(q->hotX, 1);
    EXPECT_EQ(q->hotY, 1);
    EXPECT_EQ(Read(q->surface, kMagenta, kPal), (std::vector<std::string>{".ca", ".db", "..."}));
    // The same rotated size keeps the scratch surface.
    Image* again = RotateImage(small, 180);
    EXPECT_EQ(again->surface, same);
    // A black pixel is stored as 1 so that it never reads as a key.
    Surface* black = Make({"zm", "mm"}, {{'z', 0}, {'m', kMagenta}});
    Image* bimg = MakeImage(6, black, kMagenta, 1, 1);
    Image* b = RotateImage(bimg, 180);
    ASSERT_NE(b, nullptr);
    // Exactly one pixel may hold 1: the turned black one. The keyed pixels around it must not
    // become 1 as well.
    int32_t ones = 0;
    for (int32_t i = 0; i < b->width * b->height; i++)
        ones += b->surface->pixels[i] == 1;
    EXPECT_EQ(ones, 1);
}

TEST_F(ImageDrawTest, DrawImageExRotatesOnlyForPositiveAngles) {
    Surface* px = Make({"ab"}, {{'a', kRed}, {'b', kBlue}});
    Image* img = MakeImage(7, px, kMagenta, 0, 0);
    for (int32_t angle : {0, -90}) {
        Surface* t = Blank(3, 3);
        EXPECT_TRUE(DrawImageEx(img, 1, 1, nullptr, angle, 4000, false, t));
        EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{"...", ".ab", "..."})) << angle;
    }
    Surface* row = Make({"abc"}, {{'a', kRed}, {'b', kBlue}, {'c', kGreen}});
    // Hot spot (1, 0) of the 3 x 1 row turns into (0, 1) of a 1 x 3 column, so drawing at (1, 1)
    // starts the column at (1, 0).
    Image* three = MakeImage(9, row, kMagenta, 1, 0);
    Surface* t = Blank(3, 3);
    EXPECT_TRUE(DrawImageEx(three, 1, 1, nullptr, 90, 4000, false, t));
    EXPECT_EQ(Read(t, 0, kPal), (std::vector<std::string>{".a.", ".b.", ".c."}));
}

TEST_F(ImageDrawTest, LostTargetIsRestoredAndTheDrawGivenUp) {
    Surface* px = Make({"a"}, {{'a', kRed}});
    Image* img = MakeImage(8, px, kMagenta, 0, 0);
    Surface* t = Blank(2, 2);
    // With both surfaces lost, the first call only restores them and returns false; the picture
    // appears only if the caller draws again.
    t->lost = 1;
    img->surface->lost = 1;
    EXPECT_FALSE(DrawImageEx(img, 0, 0, nullptr, 0, 4000, false, t));
    EXPECT_EQ(t->lost, 0);
    EXPECT_EQ(img->surface->lost, 0); // the extended draw restores the picture too
    EXPECT_TRUE(DrawImageEx(img, 0, 0, nullptr, 0, 4000, false, t));
}

} // namespace
