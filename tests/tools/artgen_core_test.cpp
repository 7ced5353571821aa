// The art generator's readers reject bad sources with a message, and its
// primitives keep the colour key and the even-odd fill right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/artgen/aircraft.h"
#include "tools/artgen/bmp_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/geo_map.h"
#include "tools/artgen/scenario_types.h"

namespace {

std::string TempDir(const char* name) {
    std::string d = std::string(KSV_BINARY_DIR) + "/artgen_test/" + name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

struct GeoCase {
    const char* what;
    const char* coast;  // or the file under test
    const char* expect; // part of the message
};

TEST(ArtgenSources, BadGeographyFilesAreRefusedWithTheirLine) {
    const GeoCase cases[] = {
        {"short ring", "ring 3\n1000000 51000000\n2000000 51000000\n", "cut short"},
        {"bad count", "ring -4\n", "bad point count"},
        {"bad tag", "polygon 3\n", "expected 'ring'"},
        {"latitude out of range", "ring 3\n0 95000000\n1 1\n2 2\n", "out of range"},
        {"not a number", "ring 3\n0 x\n1 1\n2 2\n", "bad point"},
    };
    for (const GeoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string d = TempDir("geo");
        WriteFile(d + "/coast.txt", c.coast);
        WriteFile(d + "/lakes.txt", "");
        WriteFile(d + "/rivers.txt", "");
        WriteFile(d + "/borders.txt", "");
        WriteFile(d + "/labels.txt", "");
        GeoData g;
        std::string err;
        EXPECT_FALSE(LoadGeoData(d, &g, &err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
    // A well-formed set reads, names and all.
    std::string d = TempDir("geo_ok");
    WriteFile(d + "/coast.txt", "# comment\nring 3\n0 50000000\n1000000 50000000\n0 51000000\n");
    WriteFile(d + "/lakes.txt", "lake Test 3\n50.1 0.1\n50.2 0.1\n50.1 0.2\n");
    WriteFile(d + "/rivers.txt", "river Test 2\n50.1 0.1\n50.2 0.2\n");
    WriteFile(d + "/borders.txt", "border A|B 2\n6000000 50000000\n6100000 50200000\n"
                                  "border A|C 2 40\n6000000 50000000\n6000000 49000000\n");
    WriteFile(d + "/labels.txt", "# names\nsea 43 9 45.3 -4.2 BAY OF BISCAY\n");
    GeoData g;
    std::string err;
    ASSERT_TRUE(LoadGeoData(d, &g, &err)) << err;
    ASSERT_EQ(g.land.size(), 1u);
    EXPECT_DOUBLE_EQ(g.land[0][2].lat, 51.0);
    EXPECT_EQ(g.lakes.size(), 1u);
    EXPECT_EQ(g.rivers[0].size(), 2u);
    ASSERT_EQ(g.borders.size(), 2u);
    EXPECT_DOUBLE_EQ(g.borders[0].line[1].lat, 50.2);
    EXPECT_DOUBLE_EQ(g.borders[0].line[1].lon, 6.1);
    // The second frontier is drawn on the 1940/41 maps alone.
    EXPECT_EQ(BordersOn(g, MapKind::Map40).size(), 2u);
    ASSERT_EQ(BordersOn(g, MapKind::Map43).size(), 1u);
    EXPECT_DOUBLE_EQ(BordersOn(g, MapKind::Map43)[0][1].lat, 50.2);
    ASSERT_EQ(g.labels.size(), 1u);
    EXPECT_EQ(g.labels[0].text, "BAY OF BISCAY");
    EXPECT_TRUE(g.labels[0].sea);
    EXPECT_FALSE(g.labels[0].map40);
    EXPECT_TRUE(g.labels[0].map43);
    // A frontier names the one map that draws it, or none.
    WriteFile(d + "/borders.txt", "border A|C 2 42\n6000000 50000000\n6000000 49000000\n");
    EXPECT_FALSE(LoadGeoData(d, &g, &err));
    EXPECT_NE(err.find("must be 40 or 43"), std::string::npos) << err;
}

TEST(ArtgenSources, BadLabelsAreRefusedWithTheirLine) {
    const GeoCase cases[] = {
        {"unknown kind", "hill both 5 50 1 DOWNS\n", ":1: expected"},
        {"unknown map", "# c\nland 42 5 50 1 FRANCE\n", ":2: expected"},
        {"no text", "land both 5 50 1\n", ":1: bad label"},
        {"no size", "land both x 50 1 FRANCE\n", ":1: expected"},
        {"latitude out of range", "land both 5 95 1 FRANCE\n", ":1: bad label"},
    };
    for (const GeoCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string d = TempDir("labels");
        WriteFile(d + "/coast.txt", "");
        WriteFile(d + "/lakes.txt", "");
        WriteFile(d + "/rivers.txt", "");
        WriteFile(d + "/borders.txt", "");
        WriteFile(d + "/labels.txt", c.coast);
        GeoData g;
        std::string err;
        EXPECT_FALSE(LoadGeoData(d, &g, &err));
        EXPECT_NE(err.find(c.expect), std::string::npos) << err;
    }
}

TEST(ArtgenSources, AircraftTableRejectsImpossibleLayouts) {
    const char* bad[] = {
        "vel_ai 0 11 9 1 ellipse single prop raf f inline low Zero\n",   // picture 0
        "vel_ai 200 11 9 1 ellipse single prop raf f inline low Big\n",  // beyond the 199 cells
        "vel_ai 1 11 9 7 ellipse single prop raf f inline low Seven\n",  // seven engines
        "vel_ai 1 11 9 1 ellipse single prop raf f inline\n",            // fields missing
        "vel_ia 1 11 9 1 ellipse single prop raf f inline low Sheet\n",  // no such sheet
        "vel_ai 1 11 9 1 elipse single prop raf f inline low Wing\n",    // misspelt wing
        "vel_ai 1 11 9 1 ellipse single prop raf f inline middle Pos\n", // unknown wing position
    };
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        std::string d = TempDir("types");
        WriteFile(d + "/aircraft.txt", line);
        std::vector<AircraftLayout> t;
        std::string err;
        EXPECT_FALSE(LoadAircraftTable(d + "/aircraft.txt", &t, &err));
        EXPECT_NE(err.find(":1:"), std::string::npos) << err;
    }
}

TEST(ArtgenCanvas, NearKeyColoursAreMovedOffTheKeyButTheKeyStays) {
    Canvas c(3, 1, kKey);
    c.Set(1, 0, 0xFA02FC); // the same 16-bit value as the key
    c.Set(2, 0, 0xF000F0); // a visibly different purple, left alone
    KeepKeyExact(c);
    EXPECT_EQ(c.Get(0, 0), kKey);
    EXPECT_NE(c.Get(1, 0), 0xFA02FCu);
    uint32_t p = c.Get(1, 0);
    EXPECT_GE((p >> 8) & 255, 4u) << "still reads as the key";
    EXPECT_EQ(c.Get(2, 0), 0xF000F0u);
}

TEST(ArtgenCanvas, EvenOddFillLeavesHolesOpen) {
    // A square with a square hole, as land with a lake.
    std::vector<std::vector<PointF>> rings = {{{1, 1}, {9, 1}, {9, 9}, {1, 9}},
                                              {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    std::vector<uint8_t> m = PolygonMask(10, 10, rings);
    EXPECT_EQ(m[2 * 10 + 2], 1);
    EXPECT_EQ(m[5 * 10 + 5], 0);
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(m[9 * 10 + 9], 0);
    // Edges on pixel boundaries cover exactly the pixels inside.
    int count = 0;
    for (uint8_t v : m)
        count += v;
    EXPECT_EQ(count, 64 - 4);
}

TEST(ArtgenCanvas, ShapesAreSmoothOverArtAndCleanOverTheKey) {
    struct ShapeCase {
        const char* what;
        void (*draw)(Canvas&, uint32_t);
    };
    const ShapeCase cases[] = {
        {"circle", [](Canvas& c, uint32_t col) { FillCircle(c, 10.3, 9.7, 6.2, col); }},
        {"ring", [](Canvas& c, uint32_t col) { Ring(c, 10, 10, 7.5, 2, col); }},
        {"line", [](Canvas& c, uint32_t col) { Line(c, 2.2, 3.1, 17.6, 15.4, col, 2.5); }},
        {"polygon",
         [](Canvas& c, uint32_t col) {
             FillPolygon(c, {{3.3, 2.1}, {17.2, 6.6}, {6.1, 17.8}}, col);
         }},
    };
    const uint32_t ink = 0x204080, paper = 0xF0E0C0;
    for (const ShapeCase& sc : cases) {
        SCOPED_TRACE(sc.what);
        // Over opaque art the edge is anti-aliased: blends between ink and paper.
        Canvas art(20, 20, paper);
        sc.draw(art, ink);
        int inked = 0, blended = 0;
        for (uint32_t p : art.px) {
            inked += p == ink;
            blended += p != ink && p != paper;
        }
        EXPECT_GT(inked, 0);
        EXPECT_GT(blended, 0);
        // Over the key every pixel is either the key or the ink itself (but
        // for rounding): no fringe of blends with magenta.
        Canvas sprite(20, 20, kKey);
        sc.draw(sprite, ink);
        auto nearInk = [&](uint32_t p) {
            for (int sh = 0; sh <= 16; sh += 8)
                if (std::abs(int((p >> sh) & 255) - int((ink >> sh) & 255)) > 2) return false;
            return true;
        };
        int kept = 0;
        for (uint32_t p : sprite.px) {
            EXPECT_TRUE(p == kKey || nearInk(p)) << std::hex << p;
            kept += p != kKey;
        }
        // Pixels more than half covered stay: as many as the opaque picture's
        // ink, give or take its blended edge.
        EXPECT_GE(kept, inked);
        EXPECT_LE(kept, inked + blended);
    }
}

TEST(ArtgenCanvas, ShapesOffTheCanvasAreClipped) {
    Canvas c(8, 8, 0x101010);
    FillCircle(c, -20, -20, 5, 0xFFFFFF);
    Line(c, 30, 2, 40, 6, 0xFFFFFF, 3);
    FillCircle(c, 8, 4, 3, 0xFFFFFF); // half over the right edge
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(c.Get(x, y), 0x101010u);
    EXPECT_EQ(c.Get(7, 4), 0xFFFFFFu);
}

TEST(ArtgenText, LettersInTheShippedSerifAntiAliasedAndRepeatable) {
    std::string err;
    EXPECT_FALSE(LoadArtFonts(TempDir("nofonts"), &err));
    EXPECT_NE(err.find("gelasio"), std::string::npos) << err;
    ASSERT_TRUE(LoadArtFonts(std::string(KSV_SOURCE_DIR) + "/data/fonts", &err)) << err;

    EXPECT_EQ(TextWidth("", 2), 0);
    EXPECT_GT(TextWidth("MM", 1), TextWidth("M", 1));
    EXPECT_GT(TextWidth("MAP", 3), TextWidth("MAP", 1) * 2);
    for (int scale : {1, 2, 4}) {
        SCOPED_TRACE(scale);
        auto draw = [&] {
            Canvas c(120 * scale, 14 * scale, 0x000000);
            DrawText(c, 2, 3 * scale, "HELMET", 0xFFFFFF, scale);
            return c;
        };
        Canvas c = draw();
        // Capitals stand 7 x scale from the given top, give or take a pixel.
        int top = c.h, bottom = -1, right = -1, grey = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                uint32_t p = c.Get(x, y);
                if ((p & 255) < 96) continue;
                top = std::min(top, y), bottom = std::max(bottom, y), right = std::max(right, x);
            }
        for (uint32_t p : c.px)
            grey += p != 0 && p != 0xFFFFFF;
        EXPECT_NEAR(top, 3 * scale, 1);
        EXPECT_NEAR(bottom - top + 1, 7 * scale, 1 + scale / 2);
        EXPECT_LE(right, 2 + TextWidth("HELMET", scale));
        EXPECT_GT(grey, 0) << "edges are anti-aliased";
        EXPECT_EQ(draw().px, c.px) << "the same text draws the same pixels";
    }
}

TEST(ArtgenCanvas, BmpIsBottomUpWithPaddedRows) {
    Canvas c(3, 2, 0);
    c.Set(0, 0, 0x112233); // top-left
    c.Set(2, 1, 0x445566); // bottom-right
    std::string path = TempDir("bmp") + "/t.bmp";
    ASSERT_TRUE(WriteBmp(path, c));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), 54u + 2 * 12); // rows of 9 bytes padded to 12
    // The first stored row is the bottom one; pixels are blue, green, red.
    EXPECT_EQ(b[54 + 6], 0x66);
    EXPECT_EQ(b[54 + 8], 0x44);
    EXPECT_EQ(b[54 + 12 + 0], 0x33);
    EXPECT_EQ(b[54 + 12 + 2], 0x11);
}

} // namespace

namespace {

TEST(ArtgenScenarioTypes, TypesFindTheirDrawnLayoutByName) {
    std::vector<AircraftLayout> layouts;
    std::string err;
    ASSERT_TRUE(LoadAircraftTable(std::string(KSV_SOURCE_DIR) + "/data/art/aircraft.txt", &layouts, &err))
        << err;
    struct Case {
        const char* sheet;
        const char* typeName;
        const char* layout; // "" when nothing fits
    };
    const Case cases[] = {
        {"vel_ax", "Bf 109E-4", "Bf109E"},
        {"vel_ax", "Fiat CR.42", "CR42"},
        {"vel_ai", "Hurricane IIA", "Hurricane_IIA"}, // the longest name wins over Hurricane_I
        {"vel_ax", "He 111H-3", "He111"},             // this game's drawing before the other game's
        {"vel_ai", "Spitfire IX", "Spitfire_IX"},     // found in the other game on the same side
        {"ksv_ax", "Me 262A-1a", "Me262"},
        {"ksv_ai", "F-5B Lightning", "P-38"},     // by a second name of the layout
        {"ksv_ai", "Spitfire VB", "Spitfire_VB"}, // the exact name beats the generic "Spitfire"
        {"ksv_ai", "Zeppelin Staaken", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        auto m = MatchScenarioPictures({{c.sheet, 7, c.typeName}}, layouts);
        if (!*c.layout) {
            EXPECT_TRUE(m.empty());
            continue;
        }
        ASSERT_EQ(m.size(), 1u);
        const AircraftLayout& a = m.begin()->second;
        EXPECT_EQ(a.name.substr(0, a.name.find('|')), c.layout);
        EXPECT_EQ(a.sheet, c.sheet);
        EXPECT_EQ(a.picture, 7);
    }
}

TEST(ArtgenScenarioTypes, ReadsPicturesPerSideAndRefusesTablesWithoutColumns) {
    std::string root = TempDir("scenario");
    std::filesystem::create_directories(root + "/1940");
    std::filesystem::create_directories(root + "/1943");
    WriteFile(root + "/1940/types.tsv", "# comment\nindex\tname\tclass\tpicture\n1\tHurricane "
                                        "I\t0\t1\n201\tBf 109E-4\t0\t1\n202\tBf 109E-4/B\t0\t1\n");
    WriteFile(root + "/1943/types.tsv", "index\tname\tpicture\n5\tFw 190A-6\t2\n250\tB-17F\t1\n");
    std::vector<ScenarioPicture> pics;
    std::string err;
    ASSERT_TRUE(ReadScenarioPictures(root, &pics, &err)) << err;
    ASSERT_EQ(pics.size(), 4u); // the second type on picture 1 of vel_ax names nothing
    EXPECT_EQ(pics[0].sheet, "vel_ai");
    EXPECT_EQ(pics[1].sheet, "vel_ax");
    EXPECT_EQ(pics[1].typeName, "Bf 109E-4");
    EXPECT_EQ(pics[2].sheet, "ksv_ax"); // the 1943/44 defender is the Axis
    EXPECT_EQ(pics[3].sheet, "ksv_ai");

    WriteFile(root + "/1943/types.tsv", "index\tname\n5\tFw 190A-6\n");
    pics.clear();
    EXPECT_FALSE(ReadScenarioPictures(root, &pics, &err));
    EXPECT_NE(err.find("picture"), std::string::npos) << err;
}

} // namespace
