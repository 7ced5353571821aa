/*
 * Runs the evening countdown, ReduceTimeDelay, on blank record tables and checks what a call does
 * to fronts, arriving groups, delayed places, capture timers, slot outputs and pilots. The tests
 * write raw values straight into the global tables, make the call and read the same records back.
 * The fixture blanks those tables first, since globals would otherwise carry values over from one
 * test to the next.
 */
#include "game/sim/economy/daily_countdowns.h"

#include <vector>

#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/planes_pilots.h"
#include "tests/game/sim/sim_fixture.h"

class CountdownTest : public SimTest {
  protected:
    // The pilot buffer is static because gPilot still points into it after SetUp returns; it is
    // allocated once and blanked again for each test.
    void SetUp() override {
        SimTest::SetUp();
        static std::vector<Pilot> pilots(kPilotSlots);
        std::fill(pilots.begin(), pilots.end(), Pilot{});
        gPilot = pilots.data();
        ForgetPlaneTableTops();
        std::memset(gLocation, 0, sizeof gLocation);
        std::memset(gLocationPos, 0, sizeof gLocationPos);
        std::memset(gGroup, 0, sizeof gGroup);
        gLocationCount = kLocationSlots;
    }
    // The map position starts at -1, apart from the place's own (100, 200), so a test can tell a
    // place that was shown (x becomes 100) from one left alone.
    static Location& Delayed(int32_t i, int16_t type, int16_t delay) {
        Location& l = gLocation[i];
        l.type = type;
        l.x = 100;
        l.y = 200;
        l.delay = delay;
        gLocationPos[i].x = -1;
        gLocationPos[i].y = -1;
        return l;
    }
};

TEST_F(CountdownTest, FrontsMoveFromTheFirstEveningOnAndArrivalsGetTallies) {
    gFrontDelay[0] = 5;
    gFrontDelay[2] = 0;
    gGroup[7].arrivalDelay = 1;
    // On day 0 the front keeps its 5, while group 7's delay still runs out but brings no ready
    // plane.
    gDay = 0;
    ReduceTimeDelay();
    EXPECT_EQ(gFrontDelay[0], 5);
    EXPECT_EQ(gGroup[7].arrivalDelay, 0);
    EXPECT_EQ(PlanesByStatus(gGroup[7], PLANE_READY), 0);

    // A fresh group is needed, as group 7's delay has already reached 0.
    gGroup[8].arrivalDelay = 1;
    gDay = 3;
    ReduceTimeDelay();
    EXPECT_EQ(gFrontDelay[0], 4);
    EXPECT_EQ(gFrontDelay[2], 0);
    EXPECT_EQ(PlanesByStatus(gGroup[8], PLANE_READY), 1);
    EXPECT_EQ(PlanesByStatus(gGroup[8], PLANE_REPAIRING), 1);
}

TEST_F(CountdownTest, PlacesShowOnTheMapAtTheirThreshold) {
    struct Case {
        int16_t type, delay;
        bool shows;
    };
    // The delays are those before the call. A factory shows on going from 31 to 30 but not from 8
    // to 7, so its threshold is one exact step and not "this low or lower"; a primary airfield
    // shows on going from 8 to 7.
    const Case cases[] = {
        {LOC_PRIMARY_AIRFIELD, 8, true}, {LOC_SECONDARY_AIRFIELD, 9, false}, {LOC_FACTORY, 31, true},
        {LOC_FACTORY, 8, false},         {LOC_AA_SITE, 31, false},           {LOC_TROOPS, 31, false},
        {LOC_AA_SITE, 2, true},          {LOC_PRIMARY_AIRFIELD, 31, false},  {LOC_RADAR, 1, true},
    };
    int32_t i = 10;
    for (const Case& c : cases)
        Delayed(i++, c.type, c.delay);
    ReduceTimeDelay();
    i = 10;
    for (const Case& c : cases) {
        EXPECT_EQ(gLocation[i].delay, c.delay - 1) << i;
        EXPECT_EQ(gLocationPos[i].x == 100, c.shows) << "type " << c.type << " delay " << c.delay;
        ++i;
    }
    // The index holds the places shown.
    EXPECT_GT(gLocationByXCount, 0u);
}

TEST_F(CountdownTest, CaptureTimersAndCounters) {
    // A timer of 2 drops straight to 0, while a timer of 1 is left as it is.
    gLocation[20].captureTimer = 2;
    gLocation[21].captureTimer = 1;
    gLocation[22].captureTimer = 999;
    gLocation[23].slotOutput[3] = 2;
    gLocation[24].type = LOC_PRIMARY_AIRFIELD;
    // An airfield with no facility name gets 51 if primary and 61 if secondary; one already set,
    // like the 64 below, is kept.
    gLocation[25].type = LOC_SECONDARY_AIRFIELD;
    gLocation[26].type = LOC_SECONDARY_AIRFIELD;
    gLocation[26].facilityName = 64;
    gPilot[49999].unavailable = 3;
    gLocation[30].delay = -5; // read as a long delay
    ReduceTimeDelay();
    EXPECT_EQ(gLocation[20].captureTimer, 0);
    EXPECT_EQ(gLocation[21].captureTimer, 1);
    EXPECT_EQ(gLocation[22].captureTimer, 998);
    EXPECT_EQ(gLocation[23].slotOutput[3], 1);
    EXPECT_EQ(gLocation[24].facilityName, 51);
    EXPECT_EQ(gLocation[25].facilityName, 61);
    EXPECT_EQ(gLocation[26].facilityName, 64);
    EXPECT_EQ(gPilot[49999].unavailable, 2);
    EXPECT_EQ(gLocation[30].delay, -6);
}

TEST_F(CountdownTest, Two1943PlacesStayOffTheMap) {
    gYear = 43;
    Delayed(2584, LOC_FACTORY, 31);
    Delayed(2594, LOC_FACTORY, 2);
    // A position already on the map must be cleared to 0, not merely left unset.
    gLocationPos[2584].x = 500;
    ReduceTimeDelay();
    // Both delays are overwritten, not counted down: 31 becomes 239 instead of 30, and 2 becomes
    // 99 instead of 1.
    EXPECT_EQ(gLocation[2584].delay, 239);
    EXPECT_EQ(gLocation[2594].delay, 99);
    EXPECT_EQ(gLocationPos[2584].x, 0);
    EXPECT_EQ(gLocationPos[2594].x, 0);
    gYear = 44;
    Delayed(2584, LOC_FACTORY, 31);
    ReduceTimeDelay();
    EXPECT_EQ(gLocationPos[2584].x, 100);
}

TEST_F(CountdownTest, EverySlotsOutputCountsDownToZeroAndStays) {
    // Outputs are unsigned: 0x8000 and 0xFFFF count down as large values, where a signed reading
    // would take them for negative. A zero must not wrap round to 0xFFFF.
    const uint16_t before[10] = {0, 1, 2, 0xFFFF, 0x8000, 7, 0, 1, 0, 300};
    const uint16_t after[10] = {0, 0, 1, 0xFFFE, 0x7FFF, 6, 0, 0, 0, 299};
    std::memcpy(gLocation[40].slotOutput, before, sizeof before);
    gLocation[40].deviceSlot[8] = 77; // a neighbouring field stays as it was
    gLocation[41].slotOutput[0] = 5;
    ReduceTimeDelay();
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(gLocation[40].slotOutput[k], after[k]) << k;
    EXPECT_EQ(gLocation[40].deviceSlot[8], 77);
    EXPECT_EQ(gLocation[41].slotOutput[0], 4);
}
