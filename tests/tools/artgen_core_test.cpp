// The art generator's readers reject bad sources with a message, and its
// primitives keep the colour key and the even-odd fill right.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/artgen/aircraft.h"
#include "tools/artgen/bmp_writer.h"
#include "tools/artgen/canvas.h"
#include "tools/artgen/geo_map.h"

namespace {

std::string TempDir(const char* name) {
    std::string d = std::string(KSV_BINARY_DIR) + "/artgen_test/" + name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct GeoCase {
    const char* what;
    const char* coast;
    const char* expect;  // part of the message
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
    GeoData g;
    std::string err;
    ASSERT_TRUE(LoadGeoData(d, &g, &err)) << err;
    ASSERT_EQ(g.land.size(), 1u);
    EXPECT_DOUBLE_EQ(g.land[0][2].lat, 51.0);
    EXPECT_EQ(g.lakes.size(), 1u);
    EXPECT_EQ(g.rivers[0].size(), 2u);
}

TEST(ArtgenSources, AircraftTableRejectsImpossibleLayouts) {
    const char* bad[] = {
        "vel_ai 0 11 9 1 ellipse single prop raf f inline low Zero\n",  // picture 0
        "vel_ai 200 11 9 1 ellipse single prop raf f inline low Big\n",  // beyond the 199 cells
        "vel_ai 1 11 9 7 ellipse single prop raf f inline low Seven\n",  // seven engines
        "vel_ai 1 11 9 1 ellipse single prop raf f inline\n",  // fields missing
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
    c.Set(1, 0, 0xFA02FC);  // the same 16-bit value as the key
    c.Set(2, 0, 0xF000F0);  // a visibly different purple, left alone
    KeepKeyExact(c);
    EXPECT_EQ(c.Get(0, 0), kKey);
    EXPECT_NE(c.Get(1, 0), 0xFA02FCu);
    uint32_t p = c.Get(1, 0);
    EXPECT_GE((p >> 8) & 255, 4u) << "still reads as the key";
    EXPECT_EQ(c.Get(2, 0), 0xF000F0u);
}

TEST(ArtgenCanvas, EvenOddFillLeavesHolesOpen) {
    // A square with a square hole, as land with a lake.
    std::vector<std::vector<PointF>> rings = {{{1, 1}, {9, 1}, {9, 9}, {1, 9}}, {{4, 4}, {6, 4}, {6, 6}, {4, 6}}};
    std::vector<uint8_t> m = PolygonMask(10, 10, rings);
    EXPECT_EQ(m[2 * 10 + 2], 1);
    EXPECT_EQ(m[5 * 10 + 5], 0);
    EXPECT_EQ(m[0], 0);
    EXPECT_EQ(m[9 * 10 + 9], 0);
    // Edges on pixel boundaries cover exactly the pixels inside.
    int count = 0;
    for (uint8_t v : m) count += v;
    EXPECT_EQ(count, 64 - 4);
}

TEST(ArtgenCanvas, BmpIsBottomUpWithPaddedRows) {
    Canvas c(3, 2, 0);
    c.Set(0, 0, 0x112233);  // top-left
    c.Set(2, 1, 0x445566);  // bottom-right
    std::string path = TempDir("bmp") + "/t.bmp";
    ASSERT_TRUE(WriteBmp(path, c));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(b.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
    // The first stored row is the bottom one; pixels are blue, green, red.
    EXPECT_EQ(b[54 + 6], 0x66);
    EXPECT_EQ(b[54 + 8], 0x44);
    EXPECT_EQ(b[54 + 12 + 0], 0x33);
    EXPECT_EQ(b[54 + 12 + 2], 0x11);
}

}  // namespace
