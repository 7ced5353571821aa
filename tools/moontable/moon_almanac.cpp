/*
 * Computes where the Moon stands in the sky and searches a civil day for the moments it crosses
 * the rise/set altitude. MoonPosition sums the periodic terms of the two tables into ecliptic
 * coordinates and turns them into right ascension, declination and parallax. AboveHorizon combines
 * that position with the sidereal time for a site, and MoonRiseSetMinutes samples it through the
 * day and narrows down each change of sign. MoonRiseSet rounds the minutes found to clock times.
 */
#include "tools/moontable/moon_almanac.h"

#include <cmath>

namespace moon {
namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

// fmod keeps the sign of its argument, so negative remainders are lifted by a full turn: -30
// becomes 330, and 370 becomes 10.
double Norm(double deg) {
    double d = std::fmod(deg, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Periodic terms: multiples of D, M, M', F; longitude (1e-6 deg), distance (1e-3 km).
struct LrTerm {
    int8_t d, m, mp, f;
    double l, r;
};
// One row serves both sums, longitude through the sine and distance through the cosine of the same
// argument. A zero coefficient means that the term adds nothing to that sum, as in the last row,
// which counts for distance alone.
constexpr LrTerm kLr[60] = {
    {0, 0, 1, 0, 6288774, -20905355},
    {2, 0, -1, 0, 1274027, -3699111},
    {2, 0, 0, 0, 658314, -2955968},
    {0, 0, 2, 0, 213618, -569925},
    {0, 1, 0, 0, -185116, 48888},
    {0, 0, 0, 2, -114332, -3149},
    {2, 0, -2, 0, 58793, 246158},
    {2, -1, -1, 0, 57066, -152138},
    {2, 0, 1, 0, 53322, -170733},
    {2, -1, 0, 0, 45758, -204586},
    {0, 1, -1, 0, -40923, -129620},
    {1, 0, 0, 0, -34720, 108743},
    {0, 1, 1, 0, -30383, 104755},
    {2, 0, 0, -2, 15327, 10321},
    {0, 0, 1, 2, -12528, 0},
    {0, 0, 1, -2, 10980, 79661},
    {4, 0, -1, 0, 10675, -34782},
    {0, 0, 3, 0, 10034, -23210},
    {4, 0, -2, 0, 8548, -21636},
    {2, 1, -1, 0, -7888, 24208},
    {2, 1, 0, 0, -6766, 30824},
    {1, 0, -1, 0, -5163, -8379},
    {1, 1, 0, 0, 4987, -16675},
    {2, -1, 1, 0, 4036, -12831},
    {2, 0, 2, 0, 3994, -10445},
    {4, 0, 0, 0, 3861, -11650},
    {2, 0, -3, 0, 3665, 14403},
    {0, 1, -2, 0, -2689, -7003},
    {2, 0, -1, 2, -2602, 0},
    {2, -1, -2, 0, 2390, 10056},
    {1, 0, 1, 0, -2348, 6322},
    {2, -2, 0, 0, 2236, -9884},
    {0, 1, 2, 0, -2120, 5751},
    {0, 2, 0, 0, -2069, 0},
    {2, -2, -1, 0, 2048, -4950},
    {2, 0, 1, -2, -1773, 4130},
    {2, 0, 0, 2, -1595, 0},
    {4, -1, -1, 0, 1215, -3958},
    {0, 0, 2, 2, -1110, 0},
    {3, 0, -1, 0, -892, 3258},
    {2, 1, 1, 0, -810, 2616},
    {4, -1, -2, 0, 759, -1897},
    {0, 2, -1, 0, -713, -2117},
    {2, 2, -1, 0, -700, 2354},
    {2, 1, -2, 0, 691, 0},
    {2, -1, 0, -2, 596, 0},
    {4, 0, 1, 0, 549, -1423},
    {0, 0, 4, 0, 537, -1117},
    {4, -1, 0, 0, 520, -1571},
    {1, 0, -2, 0, -487, -1739},
    {2, 1, 0, -2, -399, 0},
    {0, 0, 2, -2, -381, -4421},
    {1, 1, 1, 0, 351, 0},
    {3, 0, -2, 0, -340, 0},
    {4, 0, -3, 0, 330, 0},
    {2, -1, 2, 0, 327, 0},
    {0, 2, 1, 0, -323, 1165},
    {1, 1, -1, 0, 299, 0},
    {2, 0, 3, 0, 294, 0},
    {2, 0, -1, -2, 0, 8752},
};

// Latitude terms (1e-6 deg).
struct BTerm {
    int8_t d, m, mp, f;
    double b;
};
// These terms go through the sine, like those for longitude, and use the same four multipliers.
constexpr BTerm kB[60] = {
    {0, 0, 0, 1, 5128122}, {0, 0, 1, 1, 280602},  {0, 0, 1, -1, 277693}, {2, 0, 0, -1, 173237},
    {2, 0, -1, 1, 55413},  {2, 0, -1, -1, 46271}, {2, 0, 0, 1, 32573},   {0, 0, 2, 1, 17198},
    {2, 0, 1, -1, 9266},   {0, 0, 2, -1, 8822},   {2, -1, 0, -1, 8216},  {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},    {2, 1, 0, -1, -3359},  {2, -1, -1, 1, 2463},  {2, -1, 0, 1, 2211},
    {2, -1, -1, -1, 2065}, {0, 1, -1, -1, -1870}, {4, 0, -1, -1, 1828},  {0, 1, 0, 1, -1794},
    {0, 0, 0, 3, -1749},   {0, 1, -1, 1, -1565},  {1, 0, 0, 1, -1491},   {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},  {0, 1, 0, -1, -1344},  {1, 0, 0, -1, -1335},  {0, 0, 3, 1, 1107},
    {4, 0, 0, -1, 1021},   {4, 0, -1, 1, 833},    {0, 0, 1, -3, 777},    {4, 0, -2, 1, 671},
    {2, 0, 0, -3, 607},    {2, 0, 2, -1, 596},    {2, -1, 1, -1, 491},   {2, 0, -2, 1, -451},
    {0, 0, 3, -1, 439},    {2, 0, 2, 1, 422},     {2, 0, -3, -1, 421},   {2, 1, -1, 1, -366},
    {2, 1, 0, 1, -351},    {4, 0, 0, 1, 331},     {2, -1, 1, 1, 315},    {2, -2, 0, -1, 302},
    {0, 0, 1, 3, -283},    {2, 1, 1, -1, -229},   {1, 1, 0, -1, 223},    {1, 1, 0, 1, 223},
    {0, 1, -2, -1, -220},  {2, 1, -1, -1, -220},  {1, 0, 1, 1, -185},    {2, -1, -2, -1, 181},
    {0, 1, 2, 1, -177},    {4, 0, -2, -1, 176},   {4, -1, -1, -1, 166},  {1, 0, 1, -1, -164},
    {4, 0, 1, -1, 132},    {1, 0, -1, -1, -119},  {4, -1, 0, -1, 115},   {2, -2, 0, 1, 107},
};
} // namespace

// For 1 January 2000 the date becomes month 13 of 1999, a is 19 and b is -13, and the sum is
// 2452653 + 428 + 1 - 13 - 1524.5 = 2451544.5. The half comes from Julian days starting at noon.
double JulianDay(int32_t year, int32_t month, double day) {
    // January and February count as months 13 and 14 of the year before, so that a leap day falls
    // at the end of the counted year.
    if (month <= 2) {
        year -= 1;
        month += 12;
    }
    const int32_t a = year / 100;
    // The Gregorian correction: century years drop their leap day unless they divide by 400.
    const int32_t b = 2 - a + a / 4;
    return std::floor(365.25 * (year + 4716)) + std::floor(30.6001 * (month + 1)) + day + b - 1524.5;
}

Equatorial MoonPosition(double jde) {
    // Julian centuries from the epoch J2000, negative for earlier dates; the start of 1940 gives
    // about -0.6.
    const double t = (jde - 2451545.0) / 36525.0;
    const double lp = Norm(218.3164477 + 481267.88123421 * t - 0.0015786 * t * t + t * t * t / 538841.0 -
                           t * t * t * t / 65194000.0);
    const double d = Norm(297.8501921 + 445267.1114034 * t - 0.0018819 * t * t + t * t * t / 545868.0 -
                          t * t * t * t / 113065000.0);
    const double m = Norm(357.5291092 + 35999.0502909 * t - 0.0001536 * t * t + t * t * t / 24490000.0);
    const double mp = Norm(134.9633964 + 477198.8675055 * t + 0.0087414 * t * t + t * t * t / 69699.0 -
                           t * t * t * t / 14712000.0);
    const double f = Norm(93.2720950 + 483202.0175233 * t - 0.0036539 * t * t - t * t * t / 3526000.0 +
                          t * t * t * t / 863310000.0);
    const double a1 = Norm(119.75 + 131.849 * t), a2 = Norm(53.09 + 479264.290 * t),
                 a3 = Norm(313.45 + 481266.484 * t);
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t * t;
    // Terms that contain the Sun's mean anomaly shrink with the eccentricity of the Earth's orbit,
    // once for a multiple of 1 and twice for a multiple of 2. The tables hold no larger multiple,
    // so the last case can stand for 2 alone.
    auto ecc = [e](int m_) { return m_ == 0 ? 1.0 : (m_ == 1 || m_ == -1 ? e : e * e); };
    double sl = 0, sr = 0, sb = 0;
    for (const LrTerm& k : kLr) {
        const double arg = (k.d * d + k.m * m + k.mp * mp + k.f * f) * kRad;
        sl += k.l * ecc(k.m) * std::sin(arg);
        sr += k.r * ecc(k.m) * std::cos(arg);
    }
    for (const BTerm& k : kB) {
        const double arg = (k.d * d + k.m * m + k.mp * mp + k.f * f) * kRad;
        sb += k.b * ecc(k.m) * std::sin(arg);
    }
    // These additions are in the units of the tables, so they must come before the division by
    // 1e6.
    sl += 3958 * std::sin(a1 * kRad) + 1962 * std::sin((lp - f) * kRad) + 318 * std::sin(a2 * kRad);
    sb += -2235 * std::sin(lp * kRad) + 382 * std::sin(a3 * kRad) + 175 * std::sin((a1 - f) * kRad) +
          175 * std::sin((a1 + f) * kRad) + 127 * std::sin((lp - mp) * kRad) -
          115 * std::sin((lp + mp) * kRad);
    double lambda = lp + sl / 1e6;
    const double beta = sb / 1e6;
    const double dist = 385000.56 + sr / 1000.0;

    // Nutation, principal terms, and the obliquity of the ecliptic.
    const double omega = Norm(125.04452 - 1934.136261 * t);
    const double ls = Norm(280.4665 + 36000.7698 * t), lm = Norm(218.3165 + 481267.8813 * t);
    const double dpsi = (-17.20 * std::sin(omega * kRad) - 1.32 * std::sin(2 * ls * kRad) -
                         0.23 * std::sin(2 * lm * kRad) + 0.21 * std::sin(2 * omega * kRad)) /
                        3600.0;
    const double deps = (9.20 * std::cos(omega * kRad) + 0.57 * std::cos(2 * ls * kRad) +
                         0.10 * std::cos(2 * lm * kRad) - 0.09 * std::cos(2 * omega * kRad)) /
                        3600.0;
    // Nutation in longitude shifts lambda, while the nutation in obliquity goes into eps below;
    // the latitude beta is left as it is.
    lambda += dpsi;
    const double eps0 =
        23.0 + 26.0 / 60 + 21.448 / 3600 - (46.8150 * t + 0.00059 * t * t - 0.001813 * t * t * t) / 3600;
    const double eps = (eps0 + deps) * kRad;
    const double lr = lambda * kRad, br = beta * kRad;
    Equatorial out;
    // atan2 finds the right quadrant from both signs but returns -180 to 180 degrees, so Norm
    // moves the result into 0 to 360.
    out.ra =
        Norm(std::atan2(std::sin(lr) * std::cos(eps) - std::tan(br) * std::sin(eps), std::cos(lr)) / kRad);
    out.dec = std::asin(std::sin(br) * std::cos(eps) + std::cos(br) * std::sin(eps) * std::sin(lr)) / kRad;
    // The angle under which the Earth's equatorial radius appears from the Moon. The mean distance
    // of 385000.56 km gives about 0.95 degrees.
    out.parallax = std::asin(6378.14 / dist) / kRad;
    return out;
}

double SiderealTime(double jd) {
    const double t = (jd - 2451545.0) / 36525.0;
    return Norm(280.46061837 + 360.98564736629 * (jd - 2451545.0) + 0.000387933 * t * t -
                t * t * t / 38710000.0);
}

namespace {
// Altitude of the Moon's centre above the rise/set altitude h0 at a UT instant.
double AboveHorizon(const Site& site, double jd) {
    // The position series runs on TT and the Earth's rotation on UT, so deltaT is added here but
    // not in the sidereal time below.
    const Equatorial p = MoonPosition(jd + site.deltaT / 86400.0);
    // The limit depends on the parallax and so on the Moon's distance, which is why it is worked
    // out anew for each instant. A parallax of 0.95 gives about 0.12 degrees before the site's
    // shift.
    const double h0 = 0.7275 * p.parallax - 0.5667 + site.horizonShift;
    const double hourAngle = (SiderealTime(jd) + site.longitude - p.ra) * kRad;
    const double phi = site.latitude * kRad, dec = p.dec * kRad;
    const double sinh = std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(hourAngle);
    return std::asin(sinh) / kRad - h0;
}

// With rounding 0, 754.6 minutes become 755 and so 1235; with rounding 1 they become 754 and so
// 1234.
int32_t ToHhmm(double minutes, int32_t rounding) {
    int32_t m = static_cast<int32_t>(std::floor(rounding == 1 ? minutes : minutes + 0.5));
    if (m >= 1440) m = 1439; // an event in the last half minute stays in its day
    return m / 60 * 100 + m % 60;
}
} // namespace

void MoonRiseSetMinutes(const Site& site, int32_t year, int32_t month, int32_t day, double* rise,
                        double* set) {
    *rise = -1;
    *set = -1;
    // Local time ahead of UT starts its day earlier: an offset of 120 minutes puts the start at
    // 22:00 UT of the previous date.
    const double start = JulianDay(year, month, day) - site.utcOffsetMinutes / 1440.0; // local midnight in UT
    constexpr int32_t kStep = 10;                                                      // minutes
    double prev = AboveHorizon(site, start);
    for (int32_t k = kStep; k <= 1440; k += kStep) {
        const double now = AboveHorizon(site, start + k / 1440.0);
        // A value of exactly 0 counts as above the limit, here and in the tests below, so a sample
        // that hits the limit belongs to one side.
        if ((prev < 0) != (now < 0)) {
            double lo = k - kStep, hi = k;
            // Each pass halves the ten-minute bracket and keeps prev's side at lo. Thirty passes
            // leave far less than a millisecond.
            for (int32_t it = 0; it < 30; ++it) {
                const double mid = (lo + hi) / 2;
                const double v = AboveHorizon(site, start + mid / 1440.0);
                if ((v < 0) == (prev < 0))
                    lo = mid;
                else
                    hi = mid;
            }
            const double at = (lo + hi) / 2;
            // The first event of each kind is kept, and the -1 set at the top marks one not yet
            // found.
            if (prev < 0 && *rise < 0) *rise = at;
            if (prev >= 0 && *set < 0) *set = at;
        }
        prev = now;
    }
}

RiseSet MoonRiseSet(const Site& site, int32_t year, int32_t month, int32_t day) {
    double rise, set;
    MoonRiseSetMinutes(site, year, month, day, &rise, &set);
    // 2400 lies above the latest real result, 2359, so it cannot be mistaken for a time.
    return {rise < 0 ? 2400 : ToHhmm(rise, site.rounding), set < 0 ? 2400 : ToHhmm(set, site.rounding)};
}

} // namespace moon
