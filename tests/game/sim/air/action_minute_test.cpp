// The tick gate, the tick itself and the end of the action day.
#include "game/sim/air/action_minute.h"

#include "air_fixture.h"
#include "engine/display.h"

namespace {

class MinuteTest : public AirTest {
  protected:
    void SetUp() override {
        AirTest::SetUp();
        for (Raid& r : gRaid)
            r.startMinute = 0; // as the day leaves them
        Type(1, CLASS_LEVEL_BOMBER);
        BasedUnit(1, 1, 0, 2600, 900, 100);
        gPrefs.word[PREF_TICK_MS] = 200;
        SleepMs(300);
    }
};

TEST_F(MinuteTest, PausedClockRunsNoTick) {
    gPaused = 1;
    const uint32_t ticks = gTickCount;
    EXPECT_FALSE(OneMinute());
    EXPECT_EQ(gTickCount, ticks);
    EXPECT_EQ(gClock, 600);
}

TEST_F(MinuteTest, TickDelayGatesTheFrames) {
    // A raid due within the hour keeps the idle-time skip from jumping.
    gRaid[2].leadGroup = 1;
    gRaid[2].startMinute = 650;
    ASSERT_TRUE(TickGate());
    const uint32_t ticks = gTickCount;
    SleepMs(100);
    EXPECT_FALSE(OneMinute());
    SleepMs(100);
    EXPECT_TRUE(OneMinute());
    EXPECT_EQ(gTickCount, ticks + 1);
    EXPECT_EQ(gClock, 601);
}

TEST_F(MinuteTest, TickMovesFlightsAndAdvancesTheClockByTheStep) {
    gTimeStep = 4;
    Fly(1, 1, 100, 100);
    AddWaypoint(1, 180, 100);
    gFlight[1].speed = 200;
    RecountFlights();
    EXPECT_TRUE(OneMinute());
    EXPECT_EQ(gClock, 604);
    EXPECT_EQ(gMinute, 4);
    EXPECT_EQ(gFlightPos[1].x, 113); // 70,400 feet: 13 cells
}

TEST_F(MinuteTest, DayWithoutRaidsIsOverAtOnce) {
    gClock = 270;
    EXPECT_TRUE(AllRaidsComplete());
}

TEST_F(MinuteTest, RaidStartKeepsTheDayOpenForOneTick) {
    gRaid[5].startMinute = 420; // even a cancelled raid's slot counts
    for (int16_t step : {1, 4}) {
        gTimeStep = step;
        gClock = static_cast<int16_t>(420 + step);
        EXPECT_FALSE(AllRaidsComplete()) << step;
        gClock = static_cast<int16_t>(421 + step);
        EXPECT_TRUE(AllRaidsComplete()) << step;
    }
}

TEST_F(MinuteTest, AirborneFlightKeepsTheDayOpenUntilNoon) {
    Flight& f = Fly(201, 1, 300, 300, 0, 2, MISSION_BOMBING);
    gClock = 1380; // 23:00
    EXPECT_FALSE(AllRaidsComplete());
    gClock = 1800;
    gDaylight = 99;
    EXPECT_FALSE(AllRaidsComplete());
    EXPECT_EQ(f.missionType, MISSION_BOMBING);
    gDaylight = 100; // full daylight of the next morning turns it home
    EXPECT_FALSE(AllRaidsComplete());
    EXPECT_EQ(f.missionType, MISSION_RETURNING);
    EXPECT_EQ(f.routedHome, 1);
    gClock = 2160;
    EXPECT_TRUE(AllRaidsComplete());
    // Once it has landed the day ends before noon.
    gClock = 1800;
    gFlightPos[201].x = gFlightPos[201].y = -1;
    EXPECT_TRUE(AllRaidsComplete());
}

} // namespace
