// The compiled moon table is the almanac's output, and the almanac gives the
// reference rows of the game's calendar.
#include <gtest/gtest.h>

#include "game/sim/calendar.h"
#include "tools/moontable/moon_almanac.h"

namespace {
const moon::Site kSite = {50.88, 6.93, 60, 26.0};
}

TEST(MoonTable, CompiledTableIsTheAlmanacOutput) {
    for (int32_t m = 0; m < kMoonTableMonths; ++m) {
        const int32_t month = (7 + m) % 12 + 1;
        const int32_t year = 1943 + (7 + m) / 12;
        const int32_t days = MonthLength(month);
        for (int32_t d = 1; d <= days; ++d) {
            const moon::RiseSet rs = moon::MoonRiseSet(kSite, year, month, d);
            ASSERT_EQ(kMoonTable[m][d - 1][0], rs.rise) << year << "-" << month << "-" << d;
            ASSERT_EQ(kMoonTable[m][d - 1][1], rs.set) << year << "-" << month << "-" << d;
        }
    }
}

TEST(MoonTable, AlmanacPositionAgainstAPublishedExample) {
    // 12 April 1992, 0h TD: apparent RA 134.688470, declination 13.768368 degrees.
    const moon::Equatorial p = moon::MoonPosition(moon::JulianDay(1992, 4, 12.0));
    EXPECT_NEAR(p.ra, 134.688470, 0.0005);
    EXPECT_NEAR(p.dec, 13.768368, 0.0005);
    EXPECT_NEAR(p.parallax, 0.991990, 0.00001);
}
