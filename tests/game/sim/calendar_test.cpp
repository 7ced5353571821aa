/*
 * Checks the calendar rules through global state: a test writes the date, clock or moon variables,
 * calls a routine, and reads back what it changed. Clock times are minutes that run on past
 * midnight, so 1560 is 02:00 the next morning, while moon times are also kept as HHMM numbers. The
 * later tests build scenario blocks as raw bytes in gScenarioFile, look them up by id and apply
 * them to the date and the campaign length. Values left by one call carry into the next, and some
 * checks rely on that.
 */
#include "game/sim/calendar.h"

#include "sim_fixture.h"

using CalendarTest = SimTest;

TEST_F(CalendarTest, NextDayTurnsMonthsAndYearsAndStartsAt0430) {
    struct Case {
        int16_t day, month, year, nextDay, nextMonth, nextYear;
    };
    // February has 28 days in 1944 as in 1943: there is no leap day, so 28/2/44 goes straight to 1
    // March.
    const Case cases[] = {
        {31, 12, 43, 1, 1, 44}, {28, 2, 44, 1, 3, 44},  {28, 2, 43, 1, 3, 43},
        {30, 4, 44, 1, 5, 44},  {30, 5, 44, 31, 5, 44}, {15, 6, 44, 16, 6, 44},
    };
    for (const Case& c : cases) {
        gDayOfMonth = c.day;
        gMonth = c.month;
        gYear = c.year;
        // 1680 is 28 x 60, or 04:00 on the running clock; the new day restarts it at 4 x 60 + 30 =
        // 270, in step with gHour and gMinute.
        gClock = 1680;
        gHour = 4;
        gMinute = 0;
        gSortiesToday[1] = 7;
        gPilotsKilledToday[0] = 3;
        gFlakDamagedToday = 5;
        gTypeLossesToday[499] = 2;
        gSorties[1] = 9;
        NextDay();
        EXPECT_EQ(gDayOfMonth, c.nextDay) << c.day << "/" << c.month;
        EXPECT_EQ(gMonth, c.nextMonth) << c.day << "/" << c.month;
        EXPECT_EQ(gYear, c.nextYear) << c.day << "/" << c.month;
        EXPECT_EQ(gClock, 270);
        EXPECT_EQ(gHour, 4);
        EXPECT_EQ(gMinute, 30);
        EXPECT_EQ(gSortiesToday[1], 0);
        EXPECT_EQ(gPilotsKilledToday[0], 0);
        EXPECT_EQ(gFlakDamagedToday, 0);
        EXPECT_EQ(gTypeLossesToday[499], 0);
        EXPECT_EQ(gSorties[1], 9); // campaign totals stay
    }
}

// The result is the brighter of the sun's ramp and, between moonrise and moonset, the moon phase.
// On 1 January dawn is 391 and dusk 950, so 420 gives 420 - 391 = 29 and 960 gives 100 - 10 = 90.
TEST_F(CalendarTest, DaylightRampsAndMoonlight) {
    struct Case {
        int16_t day, month, clock, phase;
        uint16_t rise, set;
        int16_t expected;
    };
    // The sun's ramp takes the clock less 1440 past midnight, but the moon window takes it as it
    // stands: 1560 counts as 120 against dawn, yet lies within 1400 to 1700. At 395 the ramp gives
    // only 4, so phase 26 wins.
    const Case cases[] = {
        {1, 1, 420, 0, 0, 0, 29},    // dawn 06:31
        {1, 1, 960, 0, 0, 0, 90},    // dusk 15:50
        {1, 1, 391, 0, 0, 0, 0},     // the dawn minute itself is still night
        {1, 1, 491, 0, 0, 0, 100},   // dawn + 100
        {1, 1, 1560, 0, 0, 0, 0},    // 02:00 next morning read as 02:00
        {21, 6, 220, 0, 0, 0, 0},    // d = 182: dawn 220
        {21, 6, 1121, 0, 0, 0, 100}, // dusk 18:41
        {21, 6, 1122, 0, 0, 0, 99},
        {1, 1, 1560, 20, 1400, 1700, 20}, // moon up: the phase lights the night
        {1, 1, 1560, 0, 1400, 1700, 0},
        {1, 1, 1560, 20, 1600, 1700, 0}, // moon not yet up
        {1, 1, 420, 26, 300, 1700, 29},  // moonlight never darkens the day
        {1, 1, 395, 26, 300, 1700, 26},
    };
    for (const Case& c : cases) {
        gDayOfMonth = c.day;
        gMonth = c.month;
        gClock = c.clock;
        gMoonPhase = c.phase;
        gMoonrise = c.rise;
        gMoonset = c.set;
        ComputeDaylight();
        EXPECT_EQ(gDaylight, c.expected) << c.day << "/" << c.month << " " << c.clock;
    }
}

TEST_F(CalendarTest, DaylightClampsAMonthOutOfRange) {
    gMonth = 13;
    gDayOfMonth = 31;
    // Noon is full daylight on every date, since dawn + 100 is at most 501 and dusk at least 939,
    // so the expected 100 does not depend on which month 13 is taken for.
    gClock = 720;
    ComputeDaylight();
    EXPECT_EQ(gDaylight, 100);
}

// The two ends differ: 26 + 2 = 28 is cut back to 26, but a phase that falls below 1 is kept as it
// is and only the step changes sign.
TEST_F(CalendarTest, MoonPhaseSwings) {
    gMoonPhase = 26;
    gMoonPhaseStep = 2;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 26);
    EXPECT_EQ(gMoonPhaseStep, -2);
    // The step is still -2 from the call above, so 2 falls to 0 and turns the swing there.
    gMoonPhase = 2;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 0);
    EXPECT_EQ(gMoonPhaseStep, 2);
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, 2);
    gMoonPhase = 1;
    gMoonPhaseStep = -2;
    UpdateMoon();
    EXPECT_EQ(gMoonPhase, -1); // the phase keeps its value
    EXPECT_EQ(gMoonPhaseStep, 2);
}

TEST_F(CalendarTest, MoonTimesOfThe1940And1941Campaigns) {
    struct Case {
        int16_t year, day, dayOfMonth;
        uint16_t riseHHMM, setHHMM, rise, set;
    };
    // On day 1 the steps are the days since the campaign's first date, and later gDay itself: day
    // 1 on the 14th is 2 steps, day 3 is 3 steps or 111 minutes, 15:19 to 17:10. A moonset before
    // moonrise gains 1440, so 00:20 becomes 1460.
    const Case cases[] = {
        {40, 0, 12, 1519, 20, 919, 1460},     {40, 1, 12, 1519, 20, 919, 1460},
        {40, 3, 14, 1710, 211, 1030, 1571},   {40, 1, 14, 1633, 134, 993, 1534}, // day 1 counts from the 12th
        {41, 1, 1, 800, 2344, 480, 1424},     {41, 2, 2, 914, 58, 554, 1498},
        {41, 100, 9, 2140, 1324, 1300, 2244}, // 3700 minutes later: wraps whole days
    };
    for (const Case& c : cases) {
        gYear = c.year;
        gDay = c.day;
        gDayOfMonth = c.dayOfMonth;
        SetMoonTimes();
        EXPECT_EQ(gMoonriseHHMM, c.riseHHMM) << c.year << " day " << c.day;
        EXPECT_EQ(gMoonsetHHMM, c.setHHMM) << c.year << " day " << c.day;
        EXPECT_EQ(gMoonrise, c.rise) << c.year << " day " << c.day;
        EXPECT_EQ(gMoonset, c.set) << c.year << " day " << c.day;
    }
}

TEST_F(CalendarTest, MoonTableRows) {
    Game43();
    struct Case {
        int16_t day, month, year;
        uint16_t riseHHMM, setHHMM, rise, set;
    };
    // HHMM becomes minutes as hours x 60 + minutes, so 507 gives 307. Midnight may stand as 2400,
    // which is 1440; 00:47 comes before its moonrise and so becomes 47 + 1440 = 1487.
    const Case cases[] = {
        {1, 8, 43, 507, 2029, 307, 1229},
        {2, 8, 43, 607, 2058, 367, 1258},
        {3, 8, 43, 709, 2124, 429, 1284},
        {4, 8, 43, 813, 2147, 493, 1307},
        {5, 8, 43, 917, 2209, 557, 1329},
        {1, 9, 43, 710, 2014, 430, 1214},
        {2, 9, 43, 815, 2036, 495, 1236},
        {3, 9, 43, 922, 2059, 562, 1259},
        {1, 1, 44, 1203, 2331, 723, 1411},
        {2, 1, 44, 1228, 2400, 748, 1440},
        {3, 1, 44, 1252, 47, 772, 1487},
        {1, 10, 45, 507, 2029, 307, 1229}, // October 1945 reads August 1943 again
        {1, 6, 43, 507, 2029, 307, 1229},  // before the table: its first month
    };
    for (const Case& c : cases) {
        gDayOfMonth = c.day;
        gMonth = c.month;
        gYear = c.year;
        SetMoonTimes();
        EXPECT_EQ(gMoonriseHHMM, c.riseHHMM) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(gMoonsetHHMM, c.setHHMM) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(gMoonrise, c.rise) << c.day << "/" << c.month << "/" << c.year;
        EXPECT_EQ(gMoonset, c.set) << c.day << "/" << c.month << "/" << c.year;
    }
}

TEST_F(CalendarTest, MoonTableHasEveryDayAndNoneBeyond) {
    const int32_t firstYearMonth = 8;
    for (int32_t m = 0; m < kMoonTableMonths; ++m) {
        // Row 0 is August, so m = 5 gives (7 + 5) % 12 + 1 = 1, January. Both m and d count from
        // zero.
        const int32_t month = (firstYearMonth - 1 + m) % 12 + 1;
        for (int32_t d = 0; d < 31; ++d) {
            const uint16_t rise = kMoonTable[m][d][0], set = kMoonTable[m][d][1];
            // Each month has 31 slots; those past its length must stay zero.
            if (d >= MonthLength(month)) {
                EXPECT_EQ(rise, 0) << m << " " << d;
                EXPECT_EQ(set, 0) << m << " " << d;
                continue;
            }
            EXPECT_LE(rise, 2400);
            EXPECT_LE(set, 2400);
            // The last two digits are minutes, so a value such as 1260 would be malformed even
            // though it is below 2400.
            EXPECT_LT(rise % 100, 60);
            EXPECT_LT(set % 100, 60);
        }
    }
}

// Months are counted from August 1943 as zero: September 1945 is 2 x 12 + 9 - 8 = 25.
TEST_F(CalendarTest, CampaignMonth) {
    struct Case {
        int16_t month, year, expected;
    };
    const Case cases[] = {{8, 43, 0}, {12, 43, 4}, {1, 44, 5}, {12, 44, 16}, {1, 45, 17}, {9, 45, 25}};
    for (const Case& c : cases) {
        gMonth = c.month;
        gYear = c.year;
        EXPECT_EQ(GetCampaignMonth(), c.expected);
    }
}

namespace {
// Blocks lie end to end after an 8-byte header; k is the position in the file, not the scenario
// id.
uint8_t* Block(int32_t k) {
    return gScenarioFile + 8 + kScenarioBlockSize * static_cast<uint32_t>(k);
}
// Copies the four bytes with memcpy, so the offset need not be aligned for an int32_t.
void Put(uint8_t* block, uint32_t offset, int32_t v) {
    std::memcpy(block + offset, &v, 4);
}
void WriteBlock(int32_t k, int32_t day, int32_t month, int32_t year, int32_t days, int32_t alt, int32_t id) {
    uint8_t* b = Block(k);
    Put(b, SB_START_DAY, day);
    Put(b, SB_START_MONTH, month);
    Put(b, SB_START_YEAR, year);
    Put(b, SB_CAMPAIGN_DAYS, days);
    Put(b, SB_ALT_CAMPAIGN_DAYS, alt);
    Put(b, SB_SCENARIO_ID, id);
}
} // namespace

TEST_F(CalendarTest, ScenarioOptionsNeedTheLoadedFile) {
    WriteBlock(0, 10, 8, 40, 79, 0, 0);
    gDay = 1;
    gDayOfMonth = 12;
    gLastDay = 7;
    ApplyScenarioOptions(GetScenarioOptions(0));
    EXPECT_EQ(gDayOfMonth, 12); // present flag 0: nothing read
    EXPECT_EQ(gLastDay, 7);
    // The first four header bytes are the present flag. With it set, a null block must still leave
    // everything unchanged.
    Put(gScenarioFile, 0, 1);
    ApplyScenarioOptions(nullptr);
    EXPECT_EQ(gLastDay, 7);
}

TEST_F(CalendarTest, ScenarioOptionsDateAndLength) {
    Put(gScenarioFile, 0, 1);
    WriteBlock(0, 10, 8, 40, 79, 0, 0);
    struct Case {
        int16_t choice, lastDay;
    };
    // On entry gDay holds the length choice: 0, 1 and 2 give fixed lengths of 1, 7 and 31 days,
    // and 3 takes the block's own 79.
    for (const Case& c : {Case{0, 1}, Case{1, 7}, Case{2, 31}, Case{3, 79}}) {
        gYear = 40;
        gDay = c.choice;
        ApplyScenarioOptions(GetScenarioOptions(0));
        EXPECT_EQ(gDayOfMonth, 10);
        EXPECT_EQ(gMonth, 8);
        EXPECT_EQ(gLastDay, c.lastDay) << c.choice;
    }
    Game43();
    WriteBlock(5, 22, 8, 43, 42, 7, 102);
    // The alternative length 9 differs from the normal length 1, so using it by mistake would show
    // in the short pass.
    WriteBlock(8, 14, 10, 43, 1, 9, 110);
    for (int s = 0; s < 2; ++s) {
        gShortScenario = static_cast<uint8_t>(s);
        gDay = 0; // the 1943/44 game ignores the length choice
        ApplyScenarioOptions(GetScenarioOptions(102));
        EXPECT_EQ(gLastDay, s ? 7 : 42);
        ApplyScenarioOptions(GetScenarioOptions(110));
        EXPECT_EQ(gLastDay, 1); // no short form
    }
    // No block was written with id 4, and the lookup reports that as null.
    EXPECT_EQ(GetScenarioOptions(4), nullptr);
}

TEST_F(CalendarTest, DayBeforeStart) {
    Put(gScenarioFile, 0, 1);
    Game43();
    struct Case {
        int32_t startDay;
        int16_t month, year, day, expMonth, expYear;
    };
    const Case cases[] = {
        {17, 8, 43, 16, 8, 43}, {1, 3, 44, 28, 2, 44}, {1, 1, 44, 31, 12, 43}, {1, 5, 41, 30, 4, 41}};
    for (const Case& c : cases) {
        // The same block is rewritten for each case, found by id 1 though it sits at position 2.
        // Stepping back from the 1st takes the previous month's length, again 28 for February
        // 1944, and from 1 January also the previous year.
        WriteBlock(2, c.startDay, c.month, c.year, 700, 0, 1);
        gMonth = c.month;
        gYear = c.year;
        gDayOfMonth = static_cast<int16_t>(c.startDay);
        SetDayBeforeStart(GetScenarioOptions(1));
        EXPECT_EQ(gDayOfMonth, c.day);
        EXPECT_EQ(gMonth, c.expMonth);
        EXPECT_EQ(gYear, c.expYear);
    }
}
