// The day a delayed place comes onto the map, either side of each threshold.
#include "game/sim/economy/daily_countdowns.h"

#include "economy_fixture.h"

class CountdownThresholdsTest : public EconomyTest {};

// Most places show at delay 30, airfields at 7, and every place below 2.
TEST_F(CountdownThresholdsTest, APlaceShowsWhenItsDelayFallsToItsThreshold) {
    struct Case {
        int16_t type;
        int16_t delay; // before the evening
        bool shows;
    };
    const Case cases[] = {
        {LOC_FACTORY, 32, false},         {LOC_FACTORY, 31, true},           {LOC_FACTORY, 30, false},
        {LOC_FACTORY, 3, false},          {LOC_FACTORY, 2, true},            {LOC_PORT, 31, true},
        {LOC_PRIMARY_AIRFIELD, 8, true},  {LOC_PRIMARY_AIRFIELD, 9, false},  {LOC_PRIMARY_AIRFIELD, 7, false},
        {LOC_SECONDARY_AIRFIELD, 8, true}, {LOC_SECONDARY_AIRFIELD, 3, false}, {LOC_SECONDARY_AIRFIELD, 2, true},
        {LOC_AA_SITE, 8, false},          {LOC_AA_SITE, 3, false},           {LOC_AA_SITE, 2, true},
        {LOC_TROOPS, 8, false},           {LOC_TROOPS, 2, true},             {LOC_FACTORY, 8, false},
    };
    for (const Case& c : cases) {
        ClearEconomyTables();
        gDay = 4;
        Location& l = gLocation[12];
        l.type = c.type;
        l.x = 300;
        l.y = 200;
        l.delay = c.delay;
        gLocationPos[12].x = -1;
        gLocationPos[12].y = -1;
        ReduceTimeDelay();
        EXPECT_EQ(gLocation[12].delay, c.delay - 1);
        EXPECT_EQ(gLocationPos[12].x == 300, c.shows) << "type " << c.type << " delay " << c.delay;
    }
}
