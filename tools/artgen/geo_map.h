// The coastline extract and the rendering of land, sea, lakes, rivers and
// borders through a map's projection.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/canvas.h"
#include "tools/common/geo_projection.h"

struct LatLon {
    double lat, lon;
};

// A country or sea name lettered on the maps.
struct GeoLabel {
    bool sea = false;
    bool map40 = true, map43 = true; // which maps show it
    double size = 0;                 // letter height in miles
    LatLon at{};
    std::string text;
};

// A frontier and the maps that draw it: a country annexed between the two
// games keeps its frontier on the earlier map only.
struct GeoBorder {
    bool map40 = true, map43 = true;
    std::vector<LatLon> line;
};

struct GeoData {
    std::vector<std::vector<LatLon>> land;
    std::vector<std::vector<LatLon>> lakes;
    std::vector<std::vector<LatLon>> rivers;
    std::vector<GeoBorder> borders;
    std::vector<GeoLabel> labels;
};

// Reads coast.txt, lakes.txt, rivers.txt, borders.txt and labels.txt of the folder; false with a
// message in err on a missing or malformed file.
bool LoadGeoData(const std::string& dir, GeoData* geo, std::string* err);
// The frontiers that the map of that kind draws.
std::vector<std::vector<LatLon>> BordersOn(const GeoData& geo, MapKind kind);

// Which part of which map a picture shows: pixel = (map unit - origin) x scale.
struct MapView {
    MapKind kind;
    double originX, originY;
    double scaleX, scaleY;
    int width, height;
};

// The map in the daylight colours of a printed period map.
Canvas RenderMap(const GeoData& geo, const MapView& view);
