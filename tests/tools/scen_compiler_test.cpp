/*
 * Compiles small tab-separated scenario sets and checks the binary images, or the error text, that
 * come out. Each test starts from one valid set held in memory, changes it if needed, and has
 * Fixture write it to a temporary folder that CompileSet reads. Results are then read back at
 * fixed byte offsets, so these tests pin the file layout as well as the values. The tables refer
 * to each other by index, so an edit to one row of the shared set can upset several tests.
 */
#include "tools/scenc/scen_compiler.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// A small but complete 1940 set: two commands, a sector airfield, a satellite,
// an attacker base, a factory, one fighter type and one bomber type.
std::map<std::string, std::string> BaseFixture() {
    std::map<std::string, std::string> f;
    f["devices.tsv"] =
        "index\tname\tkind\tcost\trange\teff\tpen\tacc\ts1\ts2\ts3\ts4\n"
        "1\t.303 Browning\t0\t1\t300\t10\t2\t50\t0\t0\t0\t0\n"
        "15\tSC250\t3\t250\t0\t250\t50\t40\t0\t0\t0\t0\n"
        "61\t3.7in AA\t12\t0\t30000\t40\t0\t30\t0\t0\t0\t0\n"
        "101\tAirframe jigs\t14\t0\t1\t5\t0\t10\t0\t0\t7\t3\n";
    // A device entry such as 15*8@11 reads as device 15, count 8, then a third number, 11, which
    // is stored in a column of its own.
    f["types.tsv"] =
        "index\tname\tclass\tpicture\tceiling\tspeed\tcruise\tclimb\tmaneuver\tfuel\tarmor\tdurab\tload\tavail\tend\t"
        "output\trepair\tfueluse\tservice\tupgrade\tnext\tprev\tdevices\n"
        "1\tHurricane I\t0\t1\t34200\t328\t210\t2300\t60\t90\t2\t12\t0\t12/37\t-\t3,1,0,0,0,0\t30\t2\t0\t0\t0\t0\t1*8@0\n"
        "201\tHe 111H\t4\t1\t26000\t258\t180\t800\t20\t300\t3\t30\t2000\t5/39\t-\t2,1,0,0,0,0\t60\t6\t1\t0\t0\t0\t15*8@11\n"
        "499\tv1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t-\t-\t-\t0\t0\t0\t0\t0\t0\t-\n";
    // The two top commands, 501 and 2501, name themselves as parent; a headquarters with parent 0
    // is refused. In 101*3=12 the number after the equals sign goes to a separate column.
    f["locations.tsv"] =
        "index\tname\ttype\tlat\tlon\tparent\tcapacity\tsize\tdelay\tfacility\tdevices\n"
        "501\tFighter Command\t4\t51.627\t-0.351\t501\t0\t0\t0\t0\t-\n"
        "502\tNo 11 Group\t4\t51.546\t-0.418\t501\t0\t0\t0\t0\t-\n"
        "10\tBiggin Hill\t5\t51.331\t0.033\t502\t3\t0\t0\t0\t61*4\n"
        "11\tWest Malling\t6\t51.270\t0.402\t10\t0\t0\t0\t0\t-\n"
        "100\tLondon\t0\t51.507\t-0.128\t0\t10\t600\t0\t0\t-\n"
        "101\tHawker Kingston\t17\t51.412\t-0.301\t100\t25\t0\t0\t0\t101*3=12\n"
        "2501\tLuftflotte 2\t4\t50.850\t4.350\t2501\t0\t0\t0\t0\t-\n"
        "2600\tLille-Vendeville\t5\t50.570\t3.100\t2501\t4\t0\t0\t0\t-\n";
    // The squadron leaves hq at 0 so that the compiler has to find its command through base 10;
    // the other unit names 2501 outright.
    f["groups.tsv"] =
        "index\tname\tkind\ttype\tnat\tbase\thq\tace\tmorale\texp\tready\trepair\tdelay\n"
        "700\tNo 32 Sqn\t5\t1\t5\t10\t0\t1\t0\t0\t12\t4\t0\n"
        "1\tI/KG 53\t0\t201\t0\t2600\t2501\t0\t0\t0\t27\t3\t0\n";
    // The link runs both ways: this row names group 700 and that group's ace column names 1. A
    // mismatch is refused.
    f["aces.tsv"] =
        "index\tname\trated\tlead\tinsp\tgroup\trank\tskill\n"
        "1\tJ. Worrall\t1\t0\t0\t700\t4\t12\n";
    std::string s = "block\tindustry\tscorebase\tendcheck\tday\tmonth\tyear\tdays\taltdays\twin\twinshort\tlossratio\n";
    // One row for each parameter block. Only 1940 has its industry worked out from the locations;
    // the others carry a fixed 8500, which shows whether the two kinds of value get mixed up.
    for (int k : scenc::kBlockKeys) {
        s += std::to_string(k) + "\t" + (k == 1940 ? "auto" : "8500") + "\t0\t1\t10\t7\t40\t112\t28\t24\t0\t3\n";
    }
    f["scenarios.tsv"] = s;
    f["pools.tsv"] = "block\tkind\tindex\tcount\n*\tplane\t1\t40\n1940\tdevice\t61\t12\n";
    return f;
}

// Owns one source folder on disk: the constructor writes the files under root/set and the
// destructor deletes the whole tree. The path depends only on the process and the test name, so a
// test must not keep two of these alive at once; the loop over broken cases ends one before it
// makes the next.
struct Fixture {
    fs::path root;
    explicit Fixture(const std::map<std::string, std::string>& files, const std::string& set = "1940") {
        // The process in the name: two builds' suites may run at once.
        root = fs::temp_directory_path() / ("scenc_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / set);
        // The stream is a temporary, so each file is flushed and closed before the next one and
        // before the compiler reads it.
        for (auto& [name, text] : files) std::ofstream(root / set / name) << text;
    }
    ~Fixture() { fs::remove_all(root); }
};

// Reads a little-endian number of 1, 2 or 4 bytes. Two-byte values are sign-extended, so FF FF
// gives -1, while a single byte stays 0 to 255. The caller must keep off + bytes within the image,
// as nothing is checked here.
int32_t Get(const std::vector<uint8_t>& b, size_t off, int bytes) {
    uint32_t v = 0;
    for (int k = 0; k < bytes; ++k) v |= static_cast<uint32_t>(b[off + k]) << (8 * k);
    if (bytes == 2) return static_cast<int16_t>(v);
    return static_cast<int32_t>(v);
}

TEST(ScenarioCompiler, WritesColumnsAtTheirOffsets) {
    Fixture fx(BaseFixture());
    scenc::Images im;
    std::string err;
    ASSERT_TRUE(scenc::CompileSet(fx.root.string(), *scenc::FindSet("1940"), &im, &err)) << err;
    for (int k = 0; k < 7; ++k) EXPECT_EQ(im.file[k].size(), scenc::kFileSizes[k]);
    const auto& l = im.file[0];
    // London lands where the projection puts it (249.5, 566.5).
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&l[20 * 100]), 6), "London");
    // Each column is an array over the record index, so an offset is the column start plus index
    // times element width: London's x is at 138000 + 2 * 100.
    EXPECT_EQ(Get(l, 138000 + 2 * 100, 2), 250);
    EXPECT_EQ(Get(l, 150000 + 2 * 100, 2), 566);
    EXPECT_EQ(l[120000 + 101], 17);
    EXPECT_EQ(l[354000 + 101], 25);
    EXPECT_EQ(Get(l, 432000 + 2 * 11, 2), 10);
    // The device arrays: slot 0 of record 10 is element 100 of the column.
    EXPECT_EQ(Get(l, 162000 + 2 * 100, 2), 61);
    // The count of 61*4 sits in a byte column, at the same element number as the device index but
    // without the factor of 2.
    EXPECT_EQ(l[282000 + 100], 4);
    // Ten slots per record: location 101, slot 0 is element 1010. The 12 comes from the end of
    // 101*3=12.
    EXPECT_EQ(Get(l, 480000 + 2 * 1010, 2), 12);
    const auto& g = im.file[1];
    EXPECT_EQ(Get(g, 44000 + 2 * 700, 2), 1);
    EXPECT_EQ(Get(g, 48000 + 4 * 700, 4), 1);
    EXPECT_EQ(Get(g, 64000 + 2 * 700, 2), 10);
    EXPECT_EQ(Get(g, 68000 + 2 * 7000, 2), 1);  // the type's guns
    // Group rows list no devices. The 8 is copied from the 1*8@0 of aircraft type 1, into slot 0
    // of group 700.
    EXPECT_EQ(g[108000 + 7000], 8);
    EXPECT_EQ(g[152000 + 1], 27);
    EXPECT_EQ(Get(g, 56000 + 2 * 700, 2), 502);  // the command above the base
    EXPECT_EQ(Get(g, 56000 + 2 * 1, 2), 2501);
    EXPECT_EQ(g[156000 + 700], 5);
    const auto& a = im.file[2];
    EXPECT_EQ(Get(a, 13000 + 2 * 201, 2), 258);
    EXPECT_EQ(a[33500 + 2010], 11);
    // The date 5/39 is split into two byte columns, 5 here and 39 in the next.
    EXPECT_EQ(a[39500 + 201], 5);
    EXPECT_EQ(a[40000 + 201], 39);
    // The output list 3,1,0,0,0,0 is spread over columns 500 bytes apart, so its second entry is
    // found at 52500.
    EXPECT_EQ(a[52000 + 1], 3);  // 1940 output
    EXPECT_EQ(a[52500 + 1], 1);  // 1941 output
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&a[20 * 499]), 2), "v1");
    const auto& d = im.file[3];
    EXPECT_EQ(Get(d, 10000 + 2 * 101, 2), 14);
    EXPECT_EQ(Get(d, 18000 + 2 * 101, 2), 7);
    // The ace flies as pilot 1 of his unit.
    const auto& p = im.file[5];
    // Pilot columns hold 4-byte values, so + 4 is pilot 1. His group, ace index and skill must
    // match the row in aces.tsv.
    EXPECT_EQ(Get(p, 1400000 + 4, 4), 700);
    EXPECT_EQ(Get(p, 1800000 + 4, 4), 1);
    EXPECT_EQ(Get(p, 1200000 + 4, 4), 12);
    const auto& v = im.file[6];
    EXPECT_EQ(Get(v, 0, 4), 1);
    // Industry: the factory (25 x 10) and the London rail area (10 x 10).
    EXPECT_EQ(im.industryTotal, 350);
    // The parameter blocks start at byte 8 and are 12972 bytes long. The first is 1940, whose
    // "auto" becomes the computed 350; the next one keeps its 8500.
    EXPECT_EQ(Get(v, 8, 4), 350);
    EXPECT_EQ(Get(v, 8 + 12972 + 0, 4), 8500);
    EXPECT_EQ(Get(v, 8 + 12972 * 4 + 52, 4), 101);
    EXPECT_EQ(Get(v, 8 + 2076 + 4, 4), 40);
    // Device counts start 76 bytes into a block and are indexed by device. The pool row names 1940
    // only, so the same place in the second block must be 0.
    EXPECT_EQ(Get(v, 8 + 76 + 4 * 61, 4), 12);
    EXPECT_EQ(Get(v, 8 + 12972 + 76 + 4 * 61, 4), 0);
    EXPECT_EQ(Get(v, 8 + 12172, 4), 24);
}

// One edit that spoils the valid set, and the refusal it has to cause. Only the first match of the
// text is replaced, so it must include enough neighbouring cells, tabs and all, to hit the
// intended row.
struct Broken {
    const char* what;
    const char* file;
    const char* from;  // text replaced in the fixture file
    const char* to;
    const char* message;  // expected part of the refusal
};

TEST(ScenarioCompiler, RefusesBrokenSources) {
    const Broken cases[] = {
        {"long name", "locations.tsv", "West Malling", "West Malling Satellite Field", "locations.tsv:5: name: name 'West Malling Satellite Field' is longer than 20 bytes"},
        {"index out of range", "locations.tsv", "100\tLondon", "6000\tLondon", "locations.tsv:6: index: 6000 out of range 1..5999"},
        {"troop slots", "locations.tsv", "100\tLondon", "1600\tLondon", "1500..2498"},
        // The ground war's fixed places in the troop range belong to the 1943/44 map only.
        {"ground-war place on the 1940 map", "locations.tsv", "100\tLondon", "2197\tLondon", "1500..2498"},
        {"missing parent", "locations.tsv", "\t10\t0\t0\t0\t0\t-\n", "\t12\t0\t0\t0\t0\t-\n", "locations.tsv:5: parent: location 12 does not exist"},
        {"parent of wrong kind", "locations.tsv", "\t-0.418\t501\t", "\t-0.418\t10\t", "locations.tsv:3: parent: location 10 is type 5, not a headquarters"},
        {"airfield under an area", "locations.tsv", "\t502\t3\t", "\t100\t3\t", "locations.tsv:4: parent: location 100 is type 0, not a headquarters"},
        {"attacker base under a defender", "locations.tsv", "\t2501\t4\t0", "\t501\t4\t0", "own side"},
        {"two records in one slot", "locations.tsv", "11\tWest", "10\tWest", "locations.tsv:5: index: slot 10 already holds the record of line 4"},
        {"off the map", "locations.tsv", "51.270\t0.402", "45.0\t0.402", "locations.tsv:5: lat: position"},
        {"unknown device", "locations.tsv", "61*4", "62*4", "locations.tsv:4: devices: device 62 does not exist"},
        {"bad slot", "locations.tsv", "61*4", "61x4", "bad slot '61x4'"},
        {"base missing", "groups.tsv", "\t10\t0\t1\t", "\t9\t0\t1\t", "groups.tsv:2: base: location 9 does not exist"},
        {"base not an airfield", "groups.tsv", "\t10\t0\t1\t", "\t100\t0\t1\t", "groups.tsv:2: base: location 100 is type 0, not an airfield"},
        {"hq not a headquarters", "groups.tsv", "\t2600\t2501\t", "\t2600\t2600\t", "groups.tsv:3: hq: location 2600 is not a headquarters"},
        {"no command above the base", "locations.tsv", "\t-0.418\t501\t", "\t-0.418\t0\t", "locations.tsv:3: parent: a headquarters needs a parent"},
        {"type missing", "groups.tsv", "\t5\t1\t5\t", "\t5\t2\t5\t", "groups.tsv:2: type: aircraft type 2 does not exist"},
        {"type not flyable", "groups.tsv", "\t5\t1\t5\t", "\t5\t499\t5\t", "aircraft type 499 is not flyable"},
        {"group slot for detachments", "groups.tsv", "700\tNo 32", "1500\tNo 32", "groups.tsv:2: index: 1500 out of range 1..1499"},
        {"ace of another unit", "aces.tsv", "\t700\t4\t", "\t1\t4\t", "groups.tsv:2: ace: ace 1 flies with another group"},
        {"attacker on a defender field", "groups.tsv", "\t0\t201\t0\t2600\t", "\t0\t201\t0\t10\t", "groups.tsv:3: base: an attacking unit"},
        {"broken variant chain", "types.tsv", "\t0\t0\t0\t1*8@0", "\t0\t201\t0\t1*8@0", "types.tsv:2: next: type 201 does not name this type back as prev"},
        {"unknown column", "groups.tsv", "\tdelay\n", "\tdelayed\n", "groups.tsv:1: delayed: unknown column"},
        {"short row", "devices.tsv", "\t0\t0\t0\t0\n101", "\t0\t0\t0\n101", "devices.tsv:4: row: 11 fields where the header has 12"},
        {"not a number", "devices.tsv", "\t250\t0\t250", "\tlots\t0\t250", "devices.tsv:3: cost: not a number: 'lots'"},
        {"unknown block", "pools.tsv", "1940\tdevice", "1942\tdevice", "pools.tsv:3: block: no parameter block 1942"},
    };
    for (const Broken& c : cases) {
        // A fresh copy for each case, so that the refusal can only come from this one edit.
        auto files = BaseFixture();
        std::string& text = files[c.file];
        size_t at = text.find(c.from);
        // Catches an edit that no longer fits the fixture. It also catches a mistyped file name,
        // because the map then creates an empty text in which nothing is found.
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, std::strlen(c.from), c.to);
        Fixture fx(files);
        scenc::Images im;
        std::string err;
        EXPECT_FALSE(scenc::CompileSet(fx.root.string(), *scenc::FindSet("1940"), &im, &err)) << c.what;
        // The message is checked as well as the failure, since an edit could be refused for some
        // unrelated reason.
        EXPECT_NE(err.find(c.message), std::string::npos) << c.what << ": got '" << err << "'";
    }
}

// Adds a second bomber unit and a list of surnames, then expects a pilot for each of the two units
// that have no ace. The squadron already has its ace, so nobody is added for it.
TEST(ScenarioCompiler, UnitsWithoutAnAceGetACommandingOfficer) {
    auto files = BaseFixture();
    // A field taken by the attacker keeps its slot below 2500.
    files["locations.tsv"] += "12\tCaptured Field\t5\t50.700\t3.200\t2501\t0\t0\t0\t0\t-\n";
    files["groups.tsv"] += "2\tII/KG 53\t0\t201\t0\t12\t0\t0\t0\t0\t0\t0\t0\n";
    Fixture fx(files);
    // The surname list lies in the root, beside the set folders and not inside one. Its nat values
    // match those of the groups, so both bomber units draw from the first row.
    std::ofstream(fx.root / "names.tsv") << "nat\tsurnames\n0\tSchmidt,Becker\n5\tSmith\n";
    scenc::Images im;
    std::string err;
    ASSERT_TRUE(scenc::CompileSet(fx.root.string(), *scenc::FindSet("1940"), &im, &err)) << err;
    const auto& p = im.file[5];
    // Pilot 1 is the ace of No 32 Sqn; the two Gruppen follow with a Hauptmann each.
    EXPECT_EQ(Get(p, 1400000 + 4, 4), 700);
    int found = 0;
    for (int n = 2; n <= 3; ++n) {
        int g = Get(p, 1400000 + 4 * n, 4);
        // Which of the two units comes first is left open.
        EXPECT_TRUE(g == 1 || g == 2) << g;
        EXPECT_EQ(Get(p, 1000000 + 4 * n, 4), 16);
        // An ace index of 0 marks an officer who was filled in, where pilot 1 has his ace's index.
        EXPECT_EQ(Get(p, 1800000 + 4 * n, 4), 0);
        // The full 20-byte name field is taken, padding included, hence the search for a surname
        // in place of an exact match.
        std::string name(reinterpret_cast<const char*>(&p[20 * n]), 20);
        found += name.find("Schmidt") != std::string::npos || name.find("Becker") != std::string::npos;
    }
    EXPECT_EQ(found, 2);
    // Pilot 4 has no group: the list ends after the ace and two officers.
    EXPECT_EQ(Get(p, 1400000 + 16, 4), 0);
    // The new unit gives hq as 0, so 2501 must come from the parent of its base, location 12.
    EXPECT_EQ(Get(im.file[1], 56000 + 2 * 2, 2), 2501);
}

// The 1941 folder holds only differences and the rest comes from 1940. A change row sets one field
// of a record or, with a dash and "delete", removes the record; a row in an ordinary table
// replaces the base row with the same index.
TEST(ScenarioCompiler, DerivedSetLaysRowsAndChangesOverItsBase) {
    Fixture fx(BaseFixture());
    // A stream does not create folders, so without this the 1941 files would silently not be
    // written.
    fs::create_directories(fx.root / "1941");
    std::ofstream(fx.root / "1941" / "changes.tsv") << "table\tindex\tfield\tvalue\n"
                                                       "groups\t700\tdelay\t14\n"
                                                       "locations\t11\t-\tdelete\n";
    std::ofstream(fx.root / "1941" / "aces.tsv") << "index\tname\trated\tlead\tinsp\tgroup\trank\tskill\n"
                                                    "1\tR. Stanford Tuck\t1\t0\t0\t700\t4\t14\n";
    scenc::Images im;
    std::string err;
    ASSERT_TRUE(scenc::CompileSet(fx.root.string(), *scenc::FindSet("1941"), &im, &err)) << err;
    EXPECT_EQ(Get(im.file[1], 158000 + 2 * 700, 2), 14);
    // Slot 11 must read as empty, with type and first name byte both 0. No unit is based there and
    // no other location has it as parent, so its removal breaks no link.
    EXPECT_EQ(im.file[0][120000 + 11], 0);
    EXPECT_EQ(im.file[0][20 * 11], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&im.file[4][20]), 5), "R. St");

    std::ofstream(fx.root / "1941" / "changes.tsv") << "table\tindex\tfield\tvalue\n"
                                                       "groups\t701\tdelay\t14\n";
    EXPECT_FALSE(scenc::CompileSet(fx.root.string(), *scenc::FindSet("1941"), &im, &err));
    EXPECT_NE(err.find("changes.tsv:2: index: no record 701 to change"), std::string::npos) << err;
}

}  // namespace
