// The walks over the places of a window of map columns.
#include <utility>
#include <vector>

#include "air_fixture.h"
#include "game/sim/air/location_walk.h"

namespace {

using LocationWalkTest = AirTest;

// The defender's places a walk of the whole index meets over columns x0 .. end - 1.
std::vector<int32_t> DefenderPlacesByScan(int32_t x0, int32_t end) {
    std::vector<int32_t> out;
    ForEachLocationInColumns(x0, end - 1, [&](int32_t i, const Location& l) {
        if (l.side == 1) out.push_back(i);
    });
    return out;
}

std::vector<int32_t> DefenderPlacesWalked(int32_t x0, int32_t end) {
    std::vector<int32_t> out;
    ForEachDefenderPlaceBefore(x0, end, [&](int32_t i, const Location&) { out.push_back(i); });
    return out;
}

TEST_F(LocationWalkTest, DefenderWalkMeetsTheDefendersOfTheWholeIndexThroughEveryChange) {
    for (int32_t i = 1; i <= 150; ++i)
        Place(i, static_cast<int16_t>(i % 7), static_cast<int16_t>(i % 3 == 0 ? 0 : 1),
              static_cast<int16_t>(20 + (i * 41) % 600), static_cast<int16_t>(20 + (i * 29) % 700));
    RebuildLocationIndex();
    auto expectSame = [](const char* step) {
        for (const auto& [x0, end] :
             {std::pair{0, 2000}, {100, 108}, {250, 251}, {590, 700}, {-50, 30}, {700, 900}})
            ASSERT_EQ(DefenderPlacesWalked(x0, end), DefenderPlacesByScan(x0, end)) << step << " " << x0;
        for (int32_t x = 10; x < 640; x += 13)
            ASSERT_EQ(DefenderPlacesWalked(x - 7, x + 8), DefenderPlacesByScan(x - 7, x + 8))
                << step << " " << x;
    };
    expectSame("built");
    // Captures forget the layout; a place put into the index by itself; places moved with it rebuilt.
    gLocation[3].side = 1;
    gLocation[4].side = 0;
    ForgetLocationLayout();
    expectSame("captured");
    Place(400, LOC_FACTORY, 1, 250, 300);
    InsertLocationIndex(400);
    expectSame("inserted");
    gLocation[10].x = gLocationPos[10].x = 5;
    gLocation[11].x = gLocationPos[11].x = 640;
    RebuildLocationIndex();
    expectSame("moved");
    // A walk whose own work changes the layout (a place's size) goes on over the same places.
    const std::vector<int32_t> expected = DefenderPlacesByScan(0, 2000);
    std::vector<int32_t> walked;
    ForEachDefenderPlaceBefore(0, 2000, [&](int32_t i, const Location&) {
        walked.push_back(i);
        gLocation[i].size = static_cast<int16_t>(gLocation[i].size + 1);
        ForgetLocationLayout();
    });
    EXPECT_EQ(walked, expected);
}

} // namespace
