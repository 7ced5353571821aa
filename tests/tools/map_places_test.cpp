// The map art and the scenario places agree: places the projection puts on
// land lie on land in the art, the Channel coast and the borders are where
// they belong, and the maps are drawn the same in every run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "tests/tools/bmp_read.h"
#include "tools/artgen/art_set.h"
#include "tools/artgen/bmp_writer.h"
#include "tools/common/geo_projection.h"

namespace {

// A whole map put together from its sheets.
struct MapArt {
    TestBmp img;
    double pixelsPerUnit;
    MapKind kind;
};

bool Assemble(const std::vector<std::string>& names, int across, MapArt* out) {
    std::vector<TestBmp> parts(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        if (!ReadTestBmp(ArtPath(names[i]), &parts[i])) return false;
    int pw = parts[0].w, ph = parts[0].h, down = int(names.size()) / across;
    out->img.w = pw * across;
    out->img.h = ph * down;
    out->img.px.assign(size_t(out->img.w) * out->img.h, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].w != pw || parts[i].h != ph) return false;
        int ox = int(i % across) * pw, oy = int(i / across) * ph;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                out->img.px[size_t(oy + y) * out->img.w + ox + x] = parts[i].At(x, y);
    }
    return true;
}

// Sea and rivers are drawn in blues, land in buff and the coast line in brown.
bool IsWater(uint32_t p) {
    return (p & 255) > ((p >> 16) & 255) + 8;
}

// Share of land pixels within one mile of the place.
double LandShare(const MapArt& m, double lat, double lon) {
    MapPoint p = ProjectLatLon(m.kind, lat, lon);
    double cx = p.x * m.pixelsPerUnit, cy = p.y * m.pixelsPerUnit, r = std::max(1.5, m.pixelsPerUnit);
    int land = 0, all = 0;
    for (int y = int(cy - r); y <= int(cy + r); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x) {
            if (x < 0 || y < 0 || x >= m.img.w || y >= m.img.h) continue;
            ++all;
            land += !IsWater(m.img.At(x, y));
        }
    return all ? double(land) / all : 0;
}

bool WaterAt(const MapArt& m, double lat, double lon) {
    MapPoint p = ProjectLatLon(m.kind, lat, lon);
    int x = int(p.x * m.pixelsPerUnit), y = int(p.y * m.pixelsPerUnit);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < m.img.w && y < m.img.h) << lat << "N " << lon << "E is off the map";
    if (x < 0 || y < 0 || x >= m.img.w || y >= m.img.h) return false;
    return IsWater(m.img.At(x, y));
}

struct Place {
    const char* name;
    double lat, lon;
};

MapArt Map40Small() {
    MapArt m{{}, 1.0, MapKind::Map40};
    EXPECT_TRUE(Assemble(
        {"mapart/vmapa01.bmp", "mapart/vmapa02.bmp", "mapart/vmapa03.bmp", "mapart/vmapa04.bmp"}, 2, &m));
    return m;
}
MapArt Map40Large() {
    MapArt m{{}, 4.0, MapKind::Map40};
    EXPECT_TRUE(Assemble(
        {"mapart/Velmap000.bmp", "mapart/Velmap001.bmp", "mapart/Velmap002.bmp", "mapart/Velmap003.bmp"}, 2,
        &m));
    return m;
}
MapArt Map43() {
    std::vector<std::string> names;
    for (int t = 0; t < 56; ++t) {
        char n[40];
        std::snprintf(n, sizeof n, "mapart/KSVMap%03d.bmp", t);
        names.push_back(n);
    }
    MapArt m{{}, 2.0, MapKind::Map43};
    EXPECT_TRUE(Assemble(names, 8, &m));
    return m;
}

TEST(MapPlaces, WellKnownPlacesLieOnLand) {
    const Place early[] = {{"London", 51.507, -0.128},     {"Dover", 51.129, 1.317},
                           {"Calais", 50.951, 1.858},      {"Paris", 48.857, 2.352},
                           {"Birmingham", 52.486, -1.890}, {"Amsterdam", 52.370, 4.895},
                           {"Cherbourg", 49.640, -1.616}};
    const Place later[] = {{"London", 51.507, -0.128},  {"Berlin", 52.520, 13.405},
                           {"Rome", 41.893, 12.483},    {"Vienna", 48.208, 16.373},
                           {"Ploesti", 44.940, 26.020}, {"Schweinfurt", 50.049, 10.221},
                           {"Foggia", 41.462, 15.544},  {"Palermo", 38.116, 13.361}};
    MapArt small = Map40Small(), large = Map40Large(), late = Map43();
    for (const Place& p : early) {
        SCOPED_TRACE(p.name);
        EXPECT_GT(LandShare(small, p.lat, p.lon), 0.5);
        EXPECT_GT(LandShare(large, p.lat, p.lon), 0.5);
    }
    for (const Place& p : later) {
        SCOPED_TRACE(p.name);
        EXPECT_GT(LandShare(late, p.lat, p.lon), 0.5);
    }
}

TEST(MapPlaces, TheCoastAtDoverIsWhereTheProjectionPutsIt) {
    MapArt large = Map40Large(), late = Map43();
    for (const MapArt* m : {&large, &late}) {
        // Two miles inland (north-west) is land, two miles out (south-east)
        // is the Strait, and the Channel off Dover is open sea.
        EXPECT_FALSE(WaterAt(*m, 51.150, 1.280));
        EXPECT_TRUE(WaterAt(*m, 51.105, 1.360));
        EXPECT_TRUE(WaterAt(*m, 51.000, 1.500));
        // The North Sea and the Bay of Biscay are sea.
        EXPECT_TRUE(WaterAt(*m, 54.0, 3.0));
    }
    // The Tyrrhenian and the Adriatic are sea; the Alps and Corsica land.
    EXPECT_TRUE(WaterAt(late, 40.0, 12.0));
    EXPECT_TRUE(WaterAt(late, 43.0, 15.0));
    EXPECT_FALSE(WaterAt(late, 46.5, 10.0));
    EXPECT_FALSE(WaterAt(late, 42.15, 9.1));
    // The dimensions agree exactly: the large art is the small art times four.
    MapArt small = Map40Small();
    EXPECT_EQ(large.img.w, small.img.w * 4);
    EXPECT_EQ(large.img.h, small.img.h * 4);
}

// How much redder than green a pixel is: the border band and line stand
// out against the buff of the land this way.
int Redness(uint32_t p) {
    return int((p >> 16) & 255) - int((p >> 8) & 255);
}

int MostRedNear(const MapArt& m, int x, int y) {
    int best = -255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            best = std::max(best, Redness(m.img.At(x + dx, y + dy)));
    return best;
}

GeoData SourceGeography() {
    GeoData g;
    std::string err;
    EXPECT_TRUE(LoadGeoData(std::string(KSV_SOURCE_DIR) + "/data/geo", &g, &err)) << err;
    return g;
}

TEST(MapPlaces, BordersAreDrawnWhereTheDataPutsThem) {
    GeoData g = SourceGeography();
    ASSERT_FALSE(g.borders.empty());
    MapArt large = Map40Large(), late = Map43();
    for (const MapArt* m : {&large, &late}) {
        SCOPED_TRACE(m->kind == MapKind::Map40 ? "1940/41 map" : "1943/44 map");
        int seen = 0, marked = 0;
        for (const auto& line : BordersOn(g, m->kind))
            for (const LatLon& p : line) {
                MapPoint u = ProjectLatLon(m->kind, p.lat, p.lon);
                int x = int(u.x * m->pixelsPerUnit), y = int(u.y * m->pixelsPerUnit);
                if (x < 2 || y < 2 || x >= m->img.w - 2 || y >= m->img.h - 2) continue;
                ++seen;
                marked += MostRedNear(*m, x, y) >= 16;
            }
        EXPECT_GT(seen, 100);
        EXPECT_GT(marked, seen * 9 / 10) << marked << " of " << seen << " border points drawn";
    }
    // Open country away from any border keeps the plain land colour.
    for (const Place& p : {Place{"Northamptonshire", 52.30, -0.75}, Place{"Champagne", 48.95, 4.35}}) {
        SCOPED_TRACE(p.name);
        MapPoint u = ProjectLatLon(MapKind::Map40, p.lat, p.lon);
        EXPECT_LT(MostRedNear(large, int(u.x * 4), int(u.y * 4)), 16);
    }
}

TEST(MapPlaces, FrontiersAreThoseOfTheWarYears) {
    // Alsace-Moselle and Eupen-Malmedy belonged to Germany from 1940: the
    // frontier runs along the Vosges and west of Malmedy, not on the Rhine,
    // the Saar or the Eifel as it does today.
    MapArt late = Map43();
    struct Case {
        Place at;
        bool border;
    };
    const Case cases[] = {
        {{"Col de la Schlucht", 48.063, 7.020}, true},
        {{"Ballon d'Alsace", 47.822, 6.842}, true},
        {{"between Mars-la-Tour and Vionville", 49.10, 5.905}, true},
        {{"between Stavelot and Malmedy", 50.40, 5.975}, true},
        {{"the Rhine above Strasbourg", 48.4897, 7.7707}, false},
        {{"the Rhine at Breisach", 47.9410, 7.5835}, false},
        {{"the Saar", 49.1466, 7.0075}, false},
        {{"the Eifel east of St. Vith", 50.3033, 6.2875}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.name);
        MapPoint u = ProjectLatLon(MapKind::Map43, c.at.lat, c.at.lon);
        const int red = MostRedNear(late, int(u.x * late.pixelsPerUnit), int(u.y * late.pixelsPerUnit));
        if (c.border)
            EXPECT_GE(red, 16);
        else
            EXPECT_LT(red, 16);
    }
}

TEST(MapPlaces, LuxembourgIsACountryIn1940AndPartOfGermanyIn1943) {
    // Occupied in 1940 and annexed in 1942: its frontier with Germany (the
    // Our, the Sauer and the Moselle) shows on the 1940/41 maps only, its
    // frontiers with Belgium and France on both.
    MapArt large = Map40Large(), late = Map43();
    struct Case {
        Place at;
        bool map40, map43;
    };
    const Case cases[] = {
        {{"the Our below Vianden", 49.9385, 6.1903}, true, false},
        {{"the Sauer at Wasserbillig", 49.7123, 6.4999}, true, false},
        {{"the Moselle at Remich", 49.5772, 6.3559}, true, false},
        {{"west of Martelange", 49.8254, 5.7187}, true, true},
        {{"south of Mondorf", 49.4995, 6.1939}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.name);
        for (const MapArt* m : {&large, &late}) {
            SCOPED_TRACE(m->kind == MapKind::Map40 ? "1940/41 map" : "1943/44 map");
            MapPoint u = ProjectLatLon(m->kind, c.at.lat, c.at.lon);
            const int x = int(u.x * m->pixelsPerUnit), y = int(u.y * m->pixelsPerUnit);
            ASSERT_TRUE(x >= 2 && y >= 2 && x < m->img.w - 2 && y < m->img.h - 2) << "off the map";
            const int red = MostRedNear(*m, x, y);
            if (m->kind == MapKind::Map40 ? c.map40 : c.map43)
                EXPECT_GE(red, 16);
            else
                EXPECT_LT(red, 16);
        }
    }
}

TEST(MapPlaces, CampaignMapsAreDrawnTheSameInEveryRun) {
    // The build drew the files in another process; drawing them again here
    // must give the same pixels.
    std::string err;
    ASSERT_TRUE(LoadArtFonts(std::string(KSV_SOURCE_DIR) + "/data/fonts", &err)) << err;
    GeoData g = SourceGeography();
    for (bool game43 : {false, true}) {
        SCOPED_TRACE(game43 ? "1943/44" : "1940/41");
        Canvas c = CampaignMap(g, game43);
        KeepKeyExact(c);
        TestBmp b;
        ASSERT_TRUE(ReadTestBmp(ArtPath(game43 ? "Ksv_campmap.bmp" : "vel_campmap.bmp"), &b));
        ASSERT_EQ(b.w, c.w);
        ASSERT_EQ(b.h, c.h);
        EXPECT_TRUE(b.px == c.px) << "the drawing differs from run to run";
    }
}

// The 1943/44 campaign-selection picture shows the ground the bomber
// offensive was flown over: from the bomber bases of eastern England over
// the Low Countries and Germany to Berlin and the south German targets.
TEST(MapPlaces, TheOffensivePreviewShowsTheBasesAndTheTargets) {
    const MapView v = CampaignMapView(true);
    struct Sight {
        const char* name;
        double lat, lon;
    } sights[] = {{"Lincoln", 53.23, -0.54}, {"Norwich", 52.63, 1.30},    {"London", 51.51, -0.13},
                  {"Ruhr", 51.45, 7.01},     {"Berlin", 52.52, 13.40},    {"Schweinfurt", 50.05, 10.23},
                  {"Munich", 48.14, 11.58},  {"Regensburg", 49.01, 12.10}};
    for (const Sight& p : sights) {
        const MapPoint m = ProjectLatLon(v.kind, p.lat, p.lon);
        const double x = (m.x - v.originX) * v.scaleX, y = (m.y - v.originY) * v.scaleY;
        EXPECT_TRUE(x >= 4 && y >= 4 && x < v.width - 4 && y < v.height - 4)
            << p.name << " at " << x << "," << y << " is not in the picture";
    }
}

} // namespace
