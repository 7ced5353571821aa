// Latitude and longitude to map units for the two maps. The scenario
// compiler and the map-art generator both place things through these, so
// places and art always agree.
#pragma once

enum class MapKind { Map40, Map43 };

struct MapPoint {
    double x = 0, y = 0;
};

// Degrees north and east to map units (unrounded; y grows southward).
MapPoint ProjectLatLon(MapKind map, double latDeg, double lonDeg);
// The inverse: map units back to degrees.
void UnprojectToLatLon(MapKind map, double x, double y, double* latDeg, double* lonDeg);
// Rounded to whole units; a position below 2 is off the map.
int ProjectRounded(double v);
