// A clear stops at the entries taken since the one before: whatever the
// adds in between, every entry of both lists must read free after it.
#include <gtest/gtest.h>

#include "ui/map/map_overlays.h"

namespace {

int32_t UsedBoxes() {
    int32_t n = 0;
    for (const MapBox& b : gMapBoxes)
        n += b.x >= 1;
    return n;
}

int32_t UsedLines() {
    int32_t n = 0;
    for (const MapLine& l : gMapLines)
        n += l.x1 >= 1;
    return n;
}

TEST(OverlayClearTest, EveryEntryIsFreeAfterEachClear) {
    ClearMapBoxes();
    ClearMapLines();
    // Rounds of adds between clears: shrinking, growing, none, and one that fills the lists.
    const int32_t rounds[] = {40, 3, 0, 120, 7, kMapOverlaySlots, 1, 0, 25};
    for (const int32_t adds : rounds) {
        for (int32_t i = 0; i < adds; i++) {
            ASSERT_TRUE(AddMapBox(10 + i, 20, 0xff, 5));
            ASSERT_EQ(AddMapLine(10 + i, 20, 30, 40, 0xff), 1);
            // A box or line at x 0 is stored free: the next add takes its entry again.
            AddMapBox(0, 5, 0xff, 5);
            AddMapLine(0, 5, 6, 7, 0xff);
        }
        ASSERT_EQ(UsedBoxes(), adds);
        ASSERT_EQ(UsedLines(), adds);
        ClearMapBoxes();
        ClearMapLines();
        EXPECT_EQ(UsedBoxes(), 0) << "after " << adds << " adds";
        EXPECT_EQ(UsedLines(), 0) << "after " << adds << " adds";
        // The next adds start again at the first entry.
        ASSERT_TRUE(AddMapBox(99, 98, 0xff, 5));
        EXPECT_EQ(gMapBoxes[0].x, 99);
        ASSERT_EQ(AddMapLine(97, 96, 1, 1, 0xff), 1);
        EXPECT_EQ(gMapLines[0].x1, 97);
        ClearMapBoxes();
        ClearMapLines();
    }
    EXPECT_EQ(gMapBoxCount, kMapOverlaySlots); // the high mark stays where the fullest round left it
}

} // namespace
