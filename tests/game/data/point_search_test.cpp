#include "record_fixture.h"

namespace {

using PointSearchTest = RecordTest;

// The place at a point by a look at every slot: the defender's non-flak place
// nearest the point that holds it within its radius (at least 1), among those
// within the window along x; equal distances to the smaller slot.
int16_t PlaceAtPointByScan(int32_t x, int32_t y) {
    const int32_t w = (x > 500 || gMenuMode == 3) ? 800 : 50;
    int16_t found = -1;
    int32_t best = 0;
    for (int32_t i = 0; i < kLocationSlots; ++i) {
        const Location& l = gLocation[i];
        if (l.side != 1 || l.type == LOC_AA_SITE || l.x < x - w || l.x >= x + w) continue;
        const int32_t d = MapDistance(l.x, l.y, x, y);
        if (d >= std::max(LocationRadius(l), 1)) continue;
        if (found < 0 || d < best) {
            found = static_cast<int16_t>(i);
            best = d;
        }
    }
    return found;
}

// Every point of a stretch of map, east and west of the 500 line where the
// window widens, against the scan.
void ExpectEveryPointAsTheScan(const char* when) {
    SCOPED_TRACE(when);
    for (int32_t x = 380; x <= 720; x += 3)
        for (int32_t y = 60; y <= 340; y += 4)
            ASSERT_EQ(FindLocationAtPoint(x, y), PlaceAtPointByScan(x, y)) << x << "," << y;
}

TEST_F(PointSearchTest, APlaceGrownOrMovedIsFoundAsAFreshScanFindsIt) {
    // Small places on a grid, a few wide areas, flak sites and attacker places among them.
    int32_t slot = 1;
    for (int16_t x = 400; x <= 700; x += 37)
        for (int16_t y = 80; y <= 320; y += 41) {
            const int16_t type = slot % 7 == 0 ? LOC_AA_SITE : LOC_FACTORY;
            Place(slot, type, slot % 5 == 0 ? 0 : 1, x, y, static_cast<int16_t>(100 + (slot % 4) * 150));
            ++slot;
        }
    Place(slot++, LOC_AREA, 1, 470, 200, 4000);    // radius 40, across the 500 line
    Place(slot++, LOC_AREA, 0, 620, 150, 9000);    // the attacker's: never found
    Place(slot++, LOC_AA_SITE, 1, 560, 260, 9000); // a flak site: never found
    const int32_t grower = slot++;
    Place(grower, LOC_TROOPS, 1, 650, 300, 10);
    RebuildLocationIndex();
    ExpectEveryPointAsTheScan("as placed");

    // Troops that grow far past every other radius hold points the old widest would miss.
    gLocation[grower].size = 12000;
    ForgetLocationLayout();
    ExpectEveryPointAsTheScan("troops grown");

    // The widest place moves; the index is rebuilt, as after any move.
    gLocation[grower].x = 420;
    gLocationPos[grower].x = 420;
    RebuildLocationIndex();
    ExpectEveryPointAsTheScan("troops moved");

    // And shrink again: the others' radii bound the search once more.
    gLocation[grower].size = 10;
    ForgetLocationLayout();
    ExpectEveryPointAsTheScan("troops shrunk");

    // The map screen always looks wide.
    gMenuMode = 3;
    ExpectEveryPointAsTheScan("map screen");
}

TEST_F(PointSearchTest, FarPointsFindNothingAndCloseOnesTheNearestPlace) {
    Place(1, LOC_AREA, 1, 600, 200, 6000); // radius 60
    Place(2, LOC_FACTORY, 1, 640, 200, 500);
    RebuildLocationIndex();
    struct Case {
        int32_t x, y;
        int16_t found;
    } cases[] = {
        {600, 200, 1},    {642, 200, 2},  // the factory is nearer
        {659, 200, 1},                    // outside the factory's radius, inside the area's
        {600, 259, 1},    {600, 260, -1}, // on the radius is outside
        {70000, 200, -1}, {600, -5, -1},  // off any map
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindLocationAtPoint(c.x, c.y), c.found) << c.x << "," << c.y;
}

} // namespace
