/*
 * Converts between degrees and map units with a spherical Lambert conformal conic projection. Both
 * directions pick the map's parameters, derive the cone constants from them on each call, and work
 * with a radius and an angle around the cone's apex.
 */
#include "tools/common/geo_projection.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarthRadius = 3958.7613;  // miles

struct Lambert {
    double p1, p2, lon0, p0, k, x0, y0;
};

// Spherical Lambert conformal conic, fitted per map to the places the rules name.
const Lambert& Params(MapKind map) {
    static const Lambert map40{49.0, 57.0, 0.0, 52.0, 1.000, 255.0, 532.5};
    static const Lambert map43{40.0, 48.0, 21.5, 46.0, 1.058, 1267.5, 776.5};
    return map == MapKind::Map40 ? map40 : map43;
}

double Rad(double d) { return d * kPi / 180.0; }

struct Derived {
    double n, f, rho0;
};

// n is the cone constant and rho0 the radius of parallel p0. The two standard parallels p1 and p2
// must differ, or n becomes 0/0.
Derived Derive(const Lambert& l) {
    double p1 = Rad(l.p1), p2 = Rad(l.p2), p0 = Rad(l.p0);
    double n = std::log(std::cos(p1) / std::cos(p2)) /
               std::log(std::tan(kPi / 4 + p2 / 2) / std::tan(kPi / 4 + p1 / 2));
    double f = std::cos(p1) * std::pow(std::tan(kPi / 4 + p1 / 2), n) / n;
    double rho0 = kEarthRadius * f / std::pow(std::tan(kPi / 4 + p0 / 2), n);
    return {n, f, rho0};
}

}  // namespace

MapPoint ProjectLatLon(MapKind map, double latDeg, double lonDeg) {
    const Lambert& l = Params(map);
    Derived d = Derive(l);
    double rho = kEarthRadius * d.f / std::pow(std::tan(kPi / 4 + Rad(latDeg) / 2), d.n);
    double theta = d.n * Rad(lonDeg - l.lon0);
    // At lon0 and p0 theta is 0 and rho equals rho0, which gives (x0, y0); farther south rho
    // grows, and y with it.
    return {l.x0 + l.k * rho * std::sin(theta), l.y0 + l.k * (rho * std::cos(theta) - d.rho0)};
}

void UnprojectToLatLon(MapKind map, double x, double y, double* latDeg, double* lonDeg) {
    const Lambert& l = Params(map);
    Derived d = Derive(l);
    double e = (x - l.x0) / l.k;
    double nn = d.rho0 + (y - l.y0) / l.k;
    double rho = std::sqrt(e * e + nn * nn);
    double theta = std::atan2(e, nn);
    *lonDeg = l.lon0 + theta / d.n * 180.0 / kPi;
    *latDeg = (2 * std::atan(std::pow(kEarthRadius * d.f / rho, 1 / d.n)) - kPi / 2) * 180.0 / kPi;
}

// Halves go upward for negative values too: 2.5 gives 3 and -2.5 gives -2.
int ProjectRounded(double v) { return static_cast<int>(std::floor(v + 0.5)); }
