#include <gtest/gtest.h>

#include <functional>

#include "game/ai/raid_places.h"
#include "game/data/campaign_block.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "tests/game/ai/ai_fixture.h"

namespace {

constexpr int16_t kPlant = 17;

// The search for an alternative target looks along the place index by x
// when it lists every place; without it, at every defender place. Both must
// find the same place.
class PlaceWindowsTest : public AiTest {
  protected:
    void SetUp() override {
        AiTest::SetUp();
        gCurrentHQ = 0;
        gLastDay = 60;
        std::memset(gCloudCell, 0, sizeof gCloudCell);
        int32_t slot = 10;
        const int16_t types[] = {kPlant, LOC_AREA, LOC_SECONDARY_AIRFIELD, LOC_OIL_REFINERY, LOC_PORT};
        for (int16_t x = 120; x <= 480; x += 23)
            for (int16_t y = 130; y <= 470; y += 29) {
                Location& l = Site(slot, types[slot % 5], slot % 7 == 0 ? 0 : 1, x, y, 0);
                l.capacity = static_cast<int16_t>(2 + (slot * 7) % 35);
                ++slot;
            }
        // Equal places at equal x either side of (300, 300): the index lists the later slot first.
        for (const int32_t i : {900, 901}) {
            Location& l = Site(i, kPlant, 1, 300, i == 900 ? 280 : 320, 0);
            l.capacity = 12;
        }
    }
    void TearDown() override { std::memset(gCloudCell, 0, sizeof gCloudCell); }

    // The search with the index, and again with an index that lists no place.
    static void ExpectAsAWholeScan(const std::function<int32_t(int32_t, int32_t)>& search, const char* what) {
        SCOPED_TRACE(what);
        RebuildLocationIndex();
        const uint32_t listed = gLocationByXCount;
        ASSERT_GT(listed, 0u);
        for (int32_t x = 100; x <= 500; x += 7)
            for (int32_t y = 110; y <= 490; y += 11) {
                const int32_t windowed = search(x, y);
                gLocationByXCount = 0;
                const int32_t whole = search(x, y);
                gLocationByXCount = listed;
                ASSERT_EQ(windowed, whole) << x << "," << y;
            }
    }
};

TEST_F(PlaceWindowsTest, AlternateTargetsAreThoseOfAWholeScan) {
    const struct {
        const char* name;
        std::function<int32_t(int32_t, int32_t)> search;
    } kSearches[] = {
        {"alternate of the type", [](int32_t x, int32_t y) { return FindAlternateTarget(x, y, kPlant); }},
        {"alternate of any type",
         [](int32_t x, int32_t y) { return FindAlternateTarget(x, y, 100 + kPlant); }},
        {"alternate of the class, wide",
         [](int32_t x, int32_t y) { return FindAlternateTarget(x, y, 300 + LOC_OIL_REFINERY); }},
    };
    for (const auto& s : kSearches)
        ExpectAsAWholeScan(s.search, s.name);
    EXPECT_EQ(FindAlternateTarget(300, 300, 100 + kPlant), 900) << "equals go to the smaller slot";

    // A lone plant at the edge of each search's reach along x, either side.
    Site(950, kPlant, 1, 700, 700, 0).capacity = 30; // weighs a quarter of its distance
    RebuildLocationIndex();
    const struct {
        int32_t x;
        int32_t alternate, nearby;
    } kEdges[] = {{621, 950, -1},  {779, 950, -1},  {620, -1, -1},  {780, -1, -1},
                  {626, 950, 950}, {774, 950, 950}, {625, 950, -1}, {775, 950, -1}};
    for (const auto& e : kEdges) {
        EXPECT_EQ(FindAlternateTarget(e.x, 700, kPlant), e.alternate) << e.x;
        EXPECT_EQ(FindNearbyTarget(e.x, 700), e.nearby) << e.x;
    }

    // Places taken, moved and given to the attacker: the index is rebuilt, as after any move.
    gLocation[900].targeted = 1;
    gLocation[40].x = 301;
    gLocation[41].side = 0;
    ForgetLocationLayout();
    for (const auto& s : kSearches)
        ExpectAsAWholeScan(s.search, s.name);
}

} // namespace
