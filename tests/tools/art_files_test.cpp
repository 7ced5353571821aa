// The art set holds every file the game loads, at the sizes, cell grids and
// colour keys the loaders expect.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tests/tools/bmp_read.h"

namespace {

// Checks the finished bitmaps on disk against what the game needs of them: size, number of cells,
// use of the magenta key and room around the drawn shapes. The tests read each bitmap through
// ReadTestBmp and ArtPath into a TestBmp and then work on its pixels alone, so they share
// constants and helpers but no state and can run in any order. Two of them find out what to expect
// as they run: one takes the highest picture numbers from the scenario tables, the other runs the
// art generator again and compares bytes.
constexpr uint32_t kMagenta = 0xFF00FF;

// Packs 0xRRGGBB into five bits of red, six of green and five of blue by dropping the low bits of
// each channel. Different colours can therefore fall together: 0xFA02FC and the key 0xFF00FF both
// give 0xF81F.
uint16_t To565(uint32_t c) {
    return uint16_t(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

// kKeyed: sprite art on the magenta key; kCornerKey: loaded with the engine's
// default key, so the top-left pixel is the key too; kNone: art that must hold
// no key pixel at all; kAny: either.
enum Key { kKeyed, kCornerKey, kAny, kNone };

// One row of expectations for a bitmap. A zero switches its check off: w and h each on their own,
// while cellW of 0 skips the whole cell check, cellH and the cell counts included. A row with a
// cellW must therefore have a cellH too, as it is used as a divisor.
struct ArtFile {
    const char* name;
    int w, h;         // 0: any size
    int cellW, cellH; // 0: single image
    // Both limits are inclusive; equal values demand an exact number of cells.
    int minCells, maxCells;
    Key key;
};

// The size, cell and count columns of a row must agree with one another. Velmap000.bmp, for
// instance, is 1500 x 1616 in cells of 100 x 202, which makes 15 columns by 8 rows and so exactly
// 120 cells. A new row is picked up by the test below without further changes.
const ArtFile kFiles[] = {
    {"PAXON_INTRO_01.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"PAXON_INTRO_02.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_camp.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_camp.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_campmap.bmp", 0, 0, 0, 0, 0, 0, kNone},
    {"Ksv_campmap.bmp", 0, 0, 0, 0, 0, 0, kNone},
    {"vel_allied_load.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_axis_load.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_allied_load.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_axis_load.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_save.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_save.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_prefs.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_prefs.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_axisstat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_alliedstat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_alliedstat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_axisstat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"vel_DoctrineBG.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"ksv_DoctrineBG.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"VeL_Allied_Victory.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"VeL_Allied_Defeat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"VeL_Draw.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"VeL_Axis_Victory.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"VeL_Axis_Defeat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"KSV_Allied_Victory.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"KSV_Allied_Defeat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"KSV_Draw.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"KSV_Axis_Victory.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"KSV_Axis_Defeat.bmp", 1024, 768, 0, 0, 0, 0, kNone},
    {"if01.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if02.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if03.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if04.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if05.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if06.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if07.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"if08.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"paxon_pop.bmp", 630, 360, 0, 0, 0, 0, kAny},
    {"yesnowide.bmp", 300, 110, 0, 0, 0, 0, kAny},
    {"blackmask.bmp", 0, 0, 0, 0, 0, 0, kAny},
    {"fsmenu.bmp", 0, 0, 0, 0, 0, 0, kAny},
    {"3dviewer.bmp", 0, 0, 0, 0, 0, 0, kKeyed},
    {"radiobutton.bmp", 0, 16, 15, 16, 5, 2500, kKeyed},
    {"radiobuttonbl.bmp", 0, 16, 15, 16, 5, 2500, kKeyed},
    {"radiobuttongr.bmp", 0, 16, 15, 16, 5, 2500, kKeyed},
    {"radiopanels.bmp", 148, 0, 148, 16, 24, 2500, kAny},
    {"radiopangs.bmp", 120, 16, 120, 16, 1, 1, kAny},
    {"radiopangl.bmp", 149, 16, 149, 16, 1, 1, kAny},
    {"radiopanex.bmp", 120, 0, 120, 16, 4, 4, kAny},
    {"scrollbar.bmp", 16, 0, 16, 20, 14, 2500, kKeyed},
    {"arrowbut.bmp", 0, 0, 20, 15, 30, 2500, kAny},
    {"arrowbutbl.bmp", 0, 0, 20, 15, 20, 2500, kAny},
    {"winbut.bmp", 0, 0, 20, 15, 15, 2500, kAny},
    {"pref_but.bmp", 0, 0, 25, 25, 115, 115, kCornerKey},
    {"toolbut.bmp", 0, 0, 25, 25, 5, 2500, kCornerKey},
    {"radioact.bmp", 0, 9, 9, 9, 2, 2500, kCornerKey},
    {"radio_ac.bmp", 0, 9, 9, 9, 2, 2500, kCornerKey},
    {"PAXON_IntroPan.bmp", 133, 0, 133, 16, 11, 2500, kAny},
    {"ksv_doctrine.bmp", 230, 0, 230, 98, 4, 4, kAny},
    {"vel_doctrine.bmp", 230, 0, 230, 98, 4, 4, kAny},
    {"plaintargets.bmp", 0, 165, 165, 165, 31, 31, kNone},
    {"vel_strat.bmp", 119, 128, 0, 0, 0, 0, kAny},
    {"ksv_strat.bmp", 124, 124, 0, 0, 0, 0, kAny},
    {"build0.bmp", 0, 0, 16, 16, 96, 2500, kCornerKey},
    {"build1.bmp", 0, 0, 16, 16, 96, 2500, kCornerKey},
    {"build2.bmp", 0, 0, 28, 28, 96, 2500, kCornerKey},
    {"build4.bmp", 0, 0, 55, 55, 96, 2500, kCornerKey},
    {"build8.bmp", 0, 0, 110, 110, 96, 2500, kCornerKey},
    {"clouds8.bmp", 0, 0, 160, 160, 39, 2500, kCornerKey},
    {"vel_roundels.bmp", 0, 0, 180, 180, 11, 2500, kKeyed},
    {"ksv_roundels.bmp", 0, 0, 180, 180, 11, 2500, kKeyed},
    {"paxon_unkraid.bmp", 0, 32, 32, 32, 4, 4, kKeyed},
    {"explo_8.bmp", 0, 0, 40, 40, 32, 2500, kKeyed},
    {"explo_4.bmp", 0, 0, 20, 20, 16, 2500, kKeyed},
    {"KsV_Aiside.bmp", 0, 0, 150, 60, 1, 199, kNone},
    {"KsV_Axside.bmp", 0, 0, 150, 60, 1, 199, kNone},
    {"vel_Aiside.bmp", 0, 0, 150, 60, 1, 199, kNone},
    {"vel_Axside.bmp", 0, 0, 150, 60, 1, 199, kNone},
    {"KsV_Aitop.bmp", 0, 0, 75, 60, 1, 199, kNone},
    {"KsV_Axtop.bmp", 0, 0, 75, 60, 1, 199, kNone},
    {"vel_Aitop.bmp", 0, 0, 75, 60, 1, 199, kNone},
    {"vel_Axtop.bmp", 0, 0, 75, 60, 1, 199, kNone},
    {"vel_aitopm00.bmp", 0, 0, 75, 60, 1, 199, kCornerKey},
    {"vel_aitopm45.bmp", 0, 0, 75, 66, 1, 199, kCornerKey},
    {"vel_axtopm00.bmp", 0, 0, 75, 60, 1, 199, kCornerKey},
    {"vel_axtopm45.bmp", 0, 0, 75, 66, 1, 199, kCornerKey},
    {"ksv_aitopm00.bmp", 0, 0, 75, 60, 1, 199, kCornerKey},
    {"ksv_aitopm45.bmp", 0, 0, 75, 66, 1, 199, kCornerKey},
    {"ksv_axtopm00.bmp", 0, 0, 75, 60, 1, 199, kCornerKey},
    {"ksv_axtopm45.bmp", 0, 0, 75, 66, 1, 199, kCornerKey},
    // Map art: every zoom-0 and zoom 1-4 cell is required.
    {"mapart/vmapa01.bmp", 375, 404, 75, 101, 20, 20, kNone},
    {"mapart/vmapa02.bmp", 375, 404, 75, 101, 20, 20, kNone},
    {"mapart/vmapa03.bmp", 375, 404, 75, 101, 20, 20, kNone},
    {"mapart/vmapa04.bmp", 375, 404, 75, 101, 20, 20, kNone},
    {"mapart/Velmap000.bmp", 1500, 1616, 100, 202, 120, 120, kNone},
    {"mapart/Velmap001.bmp", 1500, 1616, 100, 202, 120, 120, kNone},
    {"mapart/Velmap002.bmp", 1500, 1616, 100, 202, 120, 120, kNone},
    {"mapart/Velmap003.bmp", 1500, 1616, 100, 202, 120, 120, kNone},
};

// Columns times rows, each rounded up, so a cell cut off at the right or bottom edge still counts.
// A 375 x 404 sheet in cells of 75 x 101 gives 5 * 4 = 20; one pixel more in width would give 24.
int CellCount(const TestBmp& b, int cw, int ch) {
    return ((b.w + cw - 1) / cw) * ((b.h + ch - 1) / ch);
}

// A file that cannot be read ends the test there, so the rows after it go unchecked in that run.
// Wrong sizes, cells or keys only add a failure and the loop goes on to the next file.
TEST(ArtFiles, EveryNamedFileHasItsSizeCellsAndKey) {
    for (const ArtFile& f : kFiles) {
        SCOPED_TRACE(f.name);
        TestBmp b;
        ASSERT_TRUE(ReadTestBmp(ArtPath(f.name), &b)) << "missing or unreadable";
        if (f.w) {
            EXPECT_EQ(b.w, f.w);
        }
        if (f.h) {
            EXPECT_EQ(b.h, f.h);
        }
        if (f.cellW) {
            // Cells cut at the edges would come out narrower than the loader expects.
            EXPECT_EQ(b.w % f.cellW, 0);
            // The count below rounds up, so it would hide a sheet that is not a whole number of
            // cells; these two checks catch that.
            EXPECT_EQ(b.h % f.cellH, 0);
            int n = CellCount(b, f.cellW, f.cellH);
            EXPECT_GE(n, f.minCells);
            EXPECT_LE(n, f.maxCells);
        }
        // The exact key and colours that merely collapse onto it in 16 bits are kept apart: the
        // first may be wanted, depending on the row, while the second is refused for every row,
        // kAny included.
        bool anyKey = false, nearKey = false;
        for (uint32_t p : b.px) {
            if (p == kMagenta)
                anyKey = true;
            else if (To565(p) == To565(kMagenta))
                nearKey = true;
        }
        EXPECT_FALSE(nearKey) << "an opaque pixel reads as the key in 16-bit colour";
        if (f.key == kNone) {
            EXPECT_FALSE(anyKey) << "opaque art with transparent pixels";
        }
        if (f.key == kCornerKey) {
            EXPECT_EQ(b.At(0, 0), kMagenta);
        }
        // For kCornerKey the corner check already implies this one. It matters for kKeyed, where
        // the key may be anywhere in the picture.
        if (f.key == kKeyed || f.key == kCornerKey) {
            EXPECT_TRUE(anyKey) << "sprite art needs a transparent background";
        }
    }
}

// The first tile fixes the size and the others are compared with it. The two sums hold only for
// tiles of 512 x 512: 512 * 8 - 128 = 3968 and 512 * 7 = 3584.
TEST(ArtFiles, MapTilesOfTheLaterGameFormOneGrid) {
    TestBmp first;
    ASSERT_TRUE(ReadTestBmp(ArtPath("mapart/KSVMap000.bmp"), &first));
    // The map is eight tiles across less 128 view units: about 1984 miles at two units a mile.
    EXPECT_EQ(first.w * 8 - 128, 3968);
    EXPECT_EQ(first.h * 7, 3584);
    // Eight columns by seven rows make 56 tiles, numbered 000 to 055.
    for (int t = 0; t < 56; ++t) {
        char name[40];
        std::snprintf(name, sizeof name, "mapart/KSVMap%03d.bmp", t);
        SCOPED_TRACE(name);
        TestBmp b;
        ASSERT_TRUE(ReadTestBmp(ArtPath(name), &b));
        EXPECT_EQ(b.w, first.w);
        EXPECT_EQ(b.h, first.h);
        // Fatal on purpose of brevity: the first key pixel ends the test instead of reporting a
        // failure for every such pixel.
        for (uint32_t p : b.px)
            ASSERT_NE(p, kMagenta) << "map art has no holes";
    }
}

struct TabCase {
    const char* name;
    // Exclusive limits: the window starts at column 1 and row 66 on every tab and ends just before
    // these.
    int right, bottom; // map window; 0 for the full tab without a map
};

TEST(ArtFiles, SideTabsHaveTheirMapHoles) {
    const TabCase cases[] = {
        {"vel_alliedmin.bmp", 750, 639},   {"vel_axismin.bmp", 750, 639},
        {"vel_alliedminw.bmp", 1023, 639}, {"vel_axisminw.bmp", 1023, 639},
        {"vel_alliedmid.bmp", 750, 511},   {"vel_axismid.bmp", 750, 511},
        {"vel_alliedmidw.bmp", 1023, 511}, {"vel_axismidw.bmp", 1023, 511},
        {"vel_alliedmax.bmp", 0, 0},       {"vel_axismax.bmp", 0, 0},
        {"ksv_alliedmin.bmp", 1023, 639},  {"ksv_axismin.bmp", 1023, 639},
        {"ksv_alliedmid.bmp", 1023, 511},  {"ksv_axismid.bmp", 1023, 511},
        {"ksv_alliedmax.bmp", 0, 0},       {"ksv_axismax.bmp", 0, 0},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestBmp b;
        ASSERT_TRUE(ReadTestBmp(ArtPath(c.name), &b));
        ASSERT_EQ(b.w, 1024);
        ASSERT_EQ(b.h, 768);
        // Counting first gives at most two messages a tab, where a check on each pixel could print
        // hundreds of thousands.
        int holes = 0, outside = 0;
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x) {
                // With right at 0 no pixel is in the window, so a full tab must hold no key at
                // all. For 750 and 639 the window is columns 1 to 749 and rows 66 to 638.
                bool inWindow = c.right && x >= 1 && x < c.right && y >= 66 && y < c.bottom;
                bool key = b.At(x, y) == kMagenta;
                if (inWindow && !key) ++holes;
                if (!inWindow && key) ++outside;
            }
        EXPECT_EQ(holes, 0) << "map window not fully transparent";
        EXPECT_EQ(outside, 0) << "transparent pixels outside the map window";
    }
}

// Picture numbers of the scenario tables (data/scenario/<set>/types.tsv),
// with the sheet that shows each type in its game.
std::map<std::string, int> PicturesUsed() {
    // Keyed by the start of the sheet's file name, such as "vel_Ai", with the highest picture
    // number seen. Without a scenario folder it is returned empty, and the caller supplies its own
    // minimum.
    std::map<std::string, int> highest;
    std::filesystem::path root = std::filesystem::path(KSV_SOURCE_DIR) / "data" / "scenario";
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return highest;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (e.path().filename() != "types.tsv") continue;
        // Sets of the 1940/41 game are named for their year or the "vel" prefix.
        std::string set = e.path().parent_path().filename().string();
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        bool early = set.rfind("vel", 0) == 0 || set == "1940" || set == "1941";
        std::ifstream in(e.path());
        std::string line;
        // Stays at -1 until the header has been read, so the first line that is neither blank nor
        // a comment is taken as the header. Columns are found by name and may stand in any order.
        int colIndex = -1, colPicture = -1;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::vector<std::string> f;
            std::stringstream ss(line);
            std::string cell;
            while (std::getline(ss, cell, '\t'))
                f.push_back(cell);
            if (colIndex < 0) {
                for (size_t i = 0; i < f.size(); ++i) {
                    if (f[i] == "index") colIndex = int(i);
                    if (f[i] == "picture") colPicture = int(i);
                }
                if (colIndex < 0 || colPicture < 0) {
                    ADD_FAILURE() << e.path() << " has no index and picture columns";
                    // Gives up on this table only; the failure is recorded and the remaining
                    // tables are still read.
                    break;
                }
                continue;
            }
            // Splitting with getline yields no field after a trailing tab, so rows may come out
            // shorter than the header. Those that do not reach both columns are passed over.
            if (int(f.size()) <= std::max(colIndex, colPicture)) continue;
            int type = std::atoi(f[colIndex].c_str()), pic = std::atoi(f[colPicture].c_str());
            // Picture numbers count from 1; atoi also turns text that is not a number into 0,
            // which is dropped here.
            if (pic <= 0) continue;
            // Type numbers up to 200 belong to the defender and higher ones to the attacker. Type
            // 201 in the 1940 set therefore counts towards "vel_Ax", and in a 1943 set towards
            // "KsV_Ai".
            bool defender = type <= 200;
            // The 1940/41 defender is the British side; the 1943/44 defender the Axis.
            std::string side = early ? (defender ? "vel_Ai" : "vel_Ax") : (defender ? "KsV_Ax" : "KsV_Ai");
            // A side not met before starts at 0, so its first picture number is taken as it is.
            highest[side] = std::max(highest[side], pic);
        }
    }
    return highest;
}

TEST(ArtFiles, AircraftViewsCoverEveryPictureNumber) {
    std::map<std::string, int> used = PicturesUsed();
    // Without scenario tables every sheet still offers the first hundred pictures.
    for (const char* s : {"vel_Ai", "vel_Ax", "KsV_Ai", "KsV_Ax"})
        used[s] = std::max(used[s], 100);
    for (const auto& [side, pic] : used) {
        SCOPED_TRACE(side);
        // The topm sheets have all-lower-case names, unlike the side and top sheets, and the
        // difference matters on a case-sensitive file system.
        std::string lower = side;
        for (char& ch : lower)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        const std::pair<std::string, std::pair<int, int>> sheets[] = {{side + "side.bmp", {150, 60}},
                                                                      {side + "top.bmp", {75, 60}},
                                                                      {lower + "topm00.bmp", {75, 60}},
                                                                      {lower + "topm45.bmp", {75, 66}}};
        for (const auto& [name, cell] : sheets) {
            TestBmp b;
            ASSERT_TRUE(ReadTestBmp(ArtPath(name), &b)) << name;
            // As pictures are numbered from 1, a sheet needs at least as many cells as the highest
            // number used on it.
            EXPECT_GE(CellCount(b, cell.first, cell.second), pic) << name;
        }
    }
}

} // namespace

namespace {

// Width and height of the non-key pixels of one cell (0 x 0 when empty).
std::pair<int, int> InkSize(const TestBmp& b, int cx, int cy, int cw, int ch) {
    // The box starts inside out, so the first drawn pixel sets all four edges, and x1 still at -1
    // afterwards means the cell is empty.
    int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (b.At(cx + x, cy + y) != kMagenta) {
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    // Both edges are inclusive, hence the + 1: ink from column 2 to column 13 is 12 wide.
    return x1 < 0 ? std::make_pair(0, 0) : std::make_pair(x1 - x0 + 1, y1 - y0 + 1);
}

} // namespace

TEST(ArtFiles, SymbolsOfTheWidestZoomLeaveRoomAroundThem) {
    // Places of the widest zooms (one or two pixels a mile) keep a margin in
    // their 16-pixel cells, so that neighbours a dozen miles apart and the
    // outlined copies one pixel larger stay apart.
    TestBmp icons;
    ASSERT_TRUE(ReadTestBmp(ArtPath("build0.bmp"), &icons));
    int drawn = 0;
    for (int i = 0; i < 96; ++i) {
        // Cells run left to right, then down, with as many columns as the sheet's width allows. On
        // a sheet 128 wide there are 8 columns, so cell 10 starts at x 32, y 16.
        auto [w, h] = InkSize(icons, (i % (icons.w / 16)) * 16, (i / (icons.w / 16)) * 16, 16, 16);
        drawn += w > 0;
        EXPECT_LE(std::max(w, h), 12) << "cell " << i;
    }
    // An empty cell measures 0 x 0 and would pass the size limit, so the drawn cells are counted
    // as well.
    EXPECT_EQ(drawn, 96);
    // The attacker's airfields of the 1943/44 map (icon 8) lie a few miles
    // apart in East Anglia: small enough there to stay apart.
    for (int i = 24; i < 27; ++i) {
        // Three cells go to an icon, so icon 8 has cells 24 to 26.
        auto [w, h] = InkSize(icons, (i % (icons.w / 16)) * 16, (i / (icons.w / 16)) * 16, 16, 16);
        EXPECT_LE(std::max(w, h), 6) << "cell " << i;
    }
    // Roundels are drawn at an eighth of their size: at most 16 pixels across.
    TestBmp roundels;
    ASSERT_TRUE(ReadTestBmp(ArtPath("vel_roundels.bmp"), &roundels));
    for (int n = 0; n < 24; ++n) {
        // Eight columns are assumed here whatever the sheet's width, so the 24 roundels must be
        // laid out in three rows of eight.
        auto [w, h] = InkSize(roundels, (n % 8) * 180, (n / 8) * 180, 180, 180);
        EXPECT_GT(w, 64) << "nationality " << n;
        // 130 / 8 is 16.25, which is the 16 pixels above with a little slack; the lower limit of
        // 64 likewise keeps a roundel wider than 8 pixels on the map.
        EXPECT_LE(std::max(w, h), 130) << "nationality " << n;
    }
    // Map sprites show a fighter smaller than a bomber rather than filling
    // every cell alike.
    for (const char* name : {"vel_axtopm00.bmp", "ksv_aitopm00.bmp"}) {
        SCOPED_TRACE(name);
        TestBmp b;
        ASSERT_TRUE(ReadTestBmp(ArtPath(name), &b));
        int smallest = 75, largest = 0;
        for (int c = 0; c < CellCount(b, 75, 60); ++c) {
            int w = InkSize(b, (c % (b.w / 75)) * 75, (c / (b.w / 75)) * 60, 75, 60).first;
            // Unused cells have width 0 and would otherwise become the smallest.
            if (w == 0) continue;
            smallest = std::min(smallest, w);
            largest = std::max(largest, w);
        }
        EXPECT_LE(largest, 64);
        // The widest sprite must be at least a quarter wider than the narrowest, written without
        // fractions. With the limit of 64 above, the narrowest can be 51 at most: 64 * 4 = 256
        // covers 51 * 5 = 255 but not 52 * 5 = 260. A sheet with nothing drawn fails as well, as 0
        // is less than 75 * 5.
        EXPECT_GE(largest * 4, smallest * 5);
    }
}

#ifdef KSV_ARTGEN
// Built only when KSV_ARTGEN names the generator program. It draws into a folder of its own, so
// the art set under test is not overwritten.
TEST(ArtFiles, TheGeneratorDrawsTheSameFilesEveryRun) {
    namespace fs = std::filesystem;
    fs::path out = fs::path(KSV_BINARY_DIR) / "test_artgen_again";
    // Files left by an earlier run that stopped early would otherwise be compared as if they were
    // new.
    fs::remove_all(out);
    fs::create_directories(out);
    // The single quotes keep paths with spaces in one piece for the shell.
    std::string cmd =
        std::string("'") + KSV_ARTGEN + "' '" + KSV_SOURCE_DIR + "/data' '" + out.string() + "' > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    int compared = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        // The path below the output folder is kept, so that files in subfolders such as mapart are
        // compared with their counterparts there.
        fs::path rel = fs::relative(e.path(), out);
        // Comparing inside EXPECT_TRUE makes a mismatch print the file's path rather than the
        // contents of both files.
        EXPECT_TRUE(ReadBytes(e.path().string()) == ReadBytes(ArtPath(rel.string()))) << rel;
        ++compared;
    }
    // Without this a generator that wrote nothing would pass, since the loop goes only over the
    // files it produced.
    EXPECT_GT(compared, 100);
    fs::remove_all(out);
}
#endif
