// The parts of the generated art set. Each writer puts its files under the
// art folder and returns false when a file cannot be written.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/aircraft.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/geo_map.h"

struct ArtContext {
    std::string artDir; // ".../dat/art"
    GeoData geo;
    std::vector<AircraftLayout> aircraft;
    // Layouts chosen for the picture numbers of the scenario tables.
    std::map<std::pair<std::string, int>, AircraftLayout> scenarioPictures;
    Canvas map40; // 750 x 808, one pixel a mile
    Canvas map43; // 4096 x 3584 view units (two a mile)
    bool ok = true;
    std::string error;
};

// Writes one BMP under the art folder (name may hold "mapart/").
void SaveArt(ArtContext& ctx, const std::string& name, const Canvas& c);

void WriteMapArt(ArtContext& ctx);
// The map picture of a campaign-selection screen.
// The part of the map each game's campaign-selection picture shows.
MapView CampaignMapView(bool game43);
Canvas CampaignMap(const GeoData& g, bool game43);
void WriteScreenArt(ArtContext& ctx);
void WriteControlArt(ArtContext& ctx);
void WriteSymbolArt(ArtContext& ctx);
void WriteAircraftArt(ArtContext& ctx);

// Shared look of the screens.
struct Theme {
    uint32_t base, dark, light, accent, text;
};
Theme ThemeFor(bool game43, bool allied);
void PanelBackground(Canvas& c, const Theme& t, int x, int y, int w, int h);
void Inset(Canvas& c, const Theme& t, int x, int y, int w, int h);
void Rivets(Canvas& c, const Theme& t, int x, int y, int w, int h, int step);
// One aircraft picture of a sheet, reusing table lines for unlisted numbers.
const AircraftLayout& LayoutFor(const ArtContext& ctx, const std::string& sheet, int picture);
// A line of the layout table by name (the first line when none has it).
const AircraftLayout& LayoutNamed(const ArtContext& ctx, const std::string& name);
// Non-key pixels of src over dst at (dx, dy).
void Overlay(Canvas& dst, const Canvas& src, int dx, int dy);
void DrawRoundel(Canvas& c, int nationality, double cx, double cy, double r);
