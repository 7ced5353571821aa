/*
 * Checks the map projection against a table of places with known map coordinates. Each place is
 * projected and compared with its table position, then the projected point goes through the
 * inverse and must return the starting latitude and longitude. A second test pins how a coordinate
 * is rounded to a whole number.
 */
#include "tools/common/geo_projection.h"

#include <gtest/gtest.h>

namespace {

struct Place {
    MapKind map;
    const char* name;
    double lat, lon, x, y;
};

// Reference positions the rules' hard-coded coordinates were fitted to.
const Place kPlaces[] = {
    {MapKind::Map40, "London", 51.507, -0.128, 249.5, 566.5},
    {MapKind::Map40, "Dover", 51.129, 1.317, 312.0, 592.0},
    {MapKind::Map40, "Calais", 50.951, 1.858, 335.7, 603.8},
    {MapKind::Map40, "Plymouth", 50.375, -4.143, 72.8, 639.3},
    {MapKind::Map40, "Paris", 48.857, 2.352, 361.9, 747.6},
    {MapKind::Map40, "Stavanger", 58.970, 5.733, 459.6, 43.1},
    {MapKind::Map43, "London", 51.507, -0.128, 288.4, 244.1},
    {MapKind::Map43, "Berlin", 52.520, 13.405, 904.7, 280.9},
    {MapKind::Map43, "Vienna", 48.208, 16.373, 1017.8, 607.5},
    {MapKind::Map43, "Ploesti", 44.940, 26.020, 1500.7, 847.4},
    {MapKind::Map43, "Rome", 41.893, 12.483, 778.7, 1049.3},
    {MapKind::Map43, "Palermo", 38.116, 13.361, 798.9, 1329.0},
};

TEST(GeoProjection, KnownPlacesLandWhereTheRulesExpect) {
    for (const Place& p : kPlaces) {
        MapPoint m = ProjectLatLon(p.map, p.lat, p.lon);
        EXPECT_NEAR(m.x, p.x, 0.15) << p.name;
        EXPECT_NEAR(m.y, p.y, 0.15) << p.name;
        double lat = 0, lon = 0;
        // The unrounded m goes back in, not the table's x and y: those carry one decimal, too
        // coarse for the 1e-9 degree limit.
        UnprojectToLatLon(p.map, m.x, m.y, &lat, &lon);
        EXPECT_NEAR(lat, p.lat, 1e-9) << p.name;
        EXPECT_NEAR(lon, p.lon, 1e-9) << p.name;
    }
}

TEST(GeoProjection, RoundsHalvesUp) {
    EXPECT_EQ(ProjectRounded(312.0), 312);
    EXPECT_EQ(ProjectRounded(249.5), 250);
    EXPECT_EQ(ProjectRounded(1.49), 1);
}

}  // namespace
