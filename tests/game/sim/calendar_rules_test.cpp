// The daylight, moonlight and moon-time rules worked by hand: dawn and dusk in both halves of
// the year and at the year's wrap, the twilight ramps, the moonlit window, the 37-minute daily
// moon step with its carry, the 03:00 limit of moonrise, and the top of the moon's swing.
#include <gtest/gtest.h>

#include <string>

#include "game/data/campaign_block.h"
#include "game/sim/calendar.h"
#include "tests/game/data/record_fixture.h"

namespace {

class CalendarRulesTest : public RecordTest {
  protected:
    void SetUp() override {
        RecordTest::SetUp();
        gYear = 40;
        gMoonPhase = 0;
        gMoonrise = 0;
        gMoonset = 0;
    }
};

TEST_F(CalendarRulesTest, DaylightByDateAndClock) {
    // d = day of the year + 10, less 365 past 365. Below 183: dawn 402 - d, dusk d + 939; else
    // dawn d + 35, dusk 1304 - d. Ramps of 100 minutes after dawn and after dusk.
    struct Case {
        int16_t day, month, clock, light;
    };
    const Case cases[] = {
        // 1 January, d 11: dawn 391, dusk 950.
        {1, 1, 391, 0}, {1, 1, 392, 1}, {1, 1, 490, 99}, {1, 1, 491, 100}, {1, 1, 950, 100},
        {1, 1, 951, 99}, {1, 1, 1049, 1}, {1, 1, 1050, 0}, {1, 1, 1940, 100}, // 1940 is 08:20 next morning
        // 21 June, d 182: dawn 220; 22 June, d 183: dawn 218.
        {21, 6, 221, 1}, {22, 6, 219, 1}, {22, 6, 218, 0},
        // 1 September, d 254: dawn 289, dusk 1050.
        {1, 9, 290, 1}, {1, 9, 388, 99}, {1, 9, 389, 100}, {1, 9, 1050, 100}, {1, 9, 1051, 99},
        {1, 9, 1149, 1}, {1, 9, 1150, 0},
        // 21 December, d 365: still dawn 400; 31 December, d 375 - 365 = 10: dawn 392.
        {21, 12, 401, 1}, {21, 12, 400, 0}, {31, 12, 393, 1}, {31, 12, 392, 0},
    };
    for (const Case& c : cases) {
        gDayOfMonth = c.day;
        gMonth = c.month;
        gClock = c.clock;
        ComputeDaylight();
        EXPECT_EQ(gDaylight, c.light) << c.day << "/" << c.month << " at " << c.clock;
    }
}

TEST_F(CalendarRulesTest, MoonlightLiftsTheDarkWhileTheMoonIsUp) {
    // 1 January (dusk 950); moon phase 20, up from 1200 to 1500 minutes.
    struct Case {
        int16_t clock, light;
    };
    const Case cases[] = {{1199, 0}, {1200, 20}, {1500, 20}, {1501, 0}, {1040, 10}};
    for (const Case& c : cases) {
        gDayOfMonth = 1;
        gMonth = 1;
        gMoonPhase = 20;
        gMoonrise = 1200;
        gMoonset = 1500;
        gClock = c.clock;
        ComputeDaylight();
        EXPECT_EQ(gDaylight, c.light) << c.clock;
    }
    // Brighter twilight stays; inside the window the moon only lifts.
    gMoonrise = 900;
    gClock = 1000; // 50 into the dusk ramp
    ComputeDaylight();
    EXPECT_EQ(gDaylight, 50);
    gClock = 1040;
    ComputeDaylight();
    EXPECT_EQ(gDaylight, 20);
}

TEST_F(CalendarRulesTest, MoonTimesStepThirtySevenMinutesADayWithTheirCarry) {
    // n days on, both times move n x 37 minutes: the hours n x 37 / 60, then the minutes with
    // a carry at 60; hours wrap at 24. Moonrise before 03:00 moves to the next day; moonset
    // follows until it is not before moonrise.
    struct Case {
        int16_t year, day;
        uint16_t riseHHMM, setHHMM, rise, set;
    };
    const Case cases[] = {
        // 1940, 53 days: 32 h 41 min; 15:19 -> 00:00 (the minutes reach exactly 60), 00:20 -> 09:01.
        {40, 53, 0, 901, 1440, 541 + 1440},
        // 1940, 2 days: 74 minutes; 15:19 -> 16:33, 00:20 -> 01:34.
        {40, 2, 1633, 134, 993, 94 + 1440},
        // 1941, 420 days: 259 h; 08:00 -> 03:00 (not before 03:00), 23:44 -> 18:44.
        {41, 420, 300, 1844, 180, 1124},
        // 1941, 419 days: 258 h 23 min; 08:00 -> 02:23, moved on; 23:44 -> 18:07, moved past it.
        {41, 419, 223, 1807, 143 + 1440, 1087 + 1440},
    };
    for (const Case& c : cases) {
        gYear = c.year;
        gDay = c.day;
        gDayOfMonth = 10;
        SetMoonTimes();
        const std::string what = std::to_string(c.year) + " day " + std::to_string(c.day);
        EXPECT_EQ(gMoonriseHHMM, c.riseHHMM) << what;
        EXPECT_EQ(gMoonsetHHMM, c.setHHMM) << what;
        EXPECT_EQ(gMoonrise, c.rise) << what;
        EXPECT_EQ(gMoonset, c.set) << what;
    }
}

TEST_F(CalendarRulesTest, MoonPhaseTurnsOnlyAbove26) {
    gMoonPhase = 24;
    gMoonPhaseStep = 2;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 26);
    EXPECT_EQ(gMoonPhaseStep, 2) << "26 itself does not turn the swing";
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 26);
    EXPECT_EQ(gMoonPhaseStep, -2);
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 24);
    gMoonPhase = 1;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, -1) << "the phase keeps its value below 1";
    EXPECT_EQ(gMoonPhaseStep, 2);
}

} // namespace

namespace {

// An odd phase rising past 26 (25 + 2 = 27) is held at 26 and turns the swing, as 28 would.
TEST_F(CalendarRulesTest, AnOddPhasePast26IsHeldThereAndTurns) {
    gMoonPhase = 25;
    gMoonPhaseStep = 2;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 26);
    EXPECT_EQ(gMoonPhaseStep, -2);
}

} // namespace
