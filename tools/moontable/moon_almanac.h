// The Moon's geocentric position from the truncated ELP-2000/82 series of
// the standard astronomical algorithms (60 + 60 periodic terms), and the
// moonrise and moonset of a civil day at a place.
#pragma once

#include <cstdint>

namespace moon {

struct Equatorial {
    double ra;       // degrees
    double dec;      // degrees
    double parallax; // degrees, equatorial horizontal
};

// Julian day of a Gregorian calendar date at 0h, plus the day fraction.
double JulianDay(int32_t year, int32_t month, double day);
// Apparent geocentric right ascension and declination at a Julian day (TT).
Equatorial MoonPosition(double jde);
// Greenwich mean sidereal time in degrees at a Julian day (UT).
double SiderealTime(double jd);

struct Site {
    double latitude;          // degrees north
    double longitude;         // degrees east
    int32_t utcOffsetMinutes; // local civil time - UT
    double deltaT;            // TT - UT in seconds
    double horizonShift = 0;  // degrees added to the standard rise/set altitude
    int32_t rounding = 0;     // 0 nearest minute, 1 minute begun (truncated)
};

// Rise and set of the day as HHMM (rounded to the minute); 2400 when the
// event does not happen that day. The day runs from 00:00 to 24:00 local.
struct RiseSet {
    int32_t rise, set;
};
RiseSet MoonRiseSet(const Site& site, int32_t year, int32_t month, int32_t day);
// The same in minutes after local midnight, unrounded; -1 when none.
void MoonRiseSetMinutes(const Site& site, int32_t year, int32_t month, int32_t day, double* rise,
                        double* set);

} // namespace moon
