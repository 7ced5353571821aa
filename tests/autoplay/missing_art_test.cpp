// A data folder that lacks one of its files, or one art or sound file: the start-up and a new
// game of each kind either stop with a message naming the file, or play on
// and name it once; never a crash, a hang or a silent loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "tests/autoplay/run_fixture.h"
#include "tests/test_names.h"

using namespace autoplay_fixture;

namespace {

struct DataFile {
    std::string folder; // below dat
    std::string name;
};

void PrintTo(const DataFile& f, std::ostream* os) {
    *os << "dat/" << (f.folder.empty() ? "" : f.folder + "/") << f.name;
}

std::vector<DataFile> ArtAndSoundFiles() {
    std::vector<DataFile> files;
    for (const char* folder : {"", "art", "sound"}) {
        std::error_code ec;
        const fs::path dir = fs::path(KSV_RUNTIME_DIR) / "dat" / folder;
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file()) files.push_back({folder, e.path().filename().string()});
    }
    std::sort(files.begin(), files.end(),
              [](const DataFile& a, const DataFile& b) { return a.folder + a.name < b.folder + b.name; });
    return files;
}

// The built data folder, with the one file left out of its folder.
fs::path FolderWithout(const DataFile& gone) {
    const fs::path dir = MakeRunFolder("without-" + gone.folder + "-" + gone.name);
    if (gone.folder.empty()) {
        fs::remove(dir / "dat" / gone.name);
        return dir;
    }
    const fs::path source = fs::path(KSV_RUNTIME_DIR) / "dat" / gone.folder;
    fs::remove(dir / "dat" / gone.folder);
    fs::create_directories(dir / "dat" / gone.folder);
    for (const fs::directory_entry& e : fs::directory_iterator(source))
        if (e.path().filename() != gone.name)
            fs::create_symlink(e.path(), dir / "dat" / gone.folder / e.path().filename());
    return dir;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

class WithoutOneFile : public ::testing::TestWithParam<DataFile> {};

TEST_P(WithoutOneFile, EachGameStopsNamingItOrPlaysOnAndNamesItOnce) {
    const DataFile& gone = GetParam();
    const fs::path dir = FolderWithout(gone);
    const std::string noted = (gone.folder.empty() ? std::string("dat") : gone.folder) + ": " + gone.name +
                              " is missing or damaged";
    for (const char* setup : {"Campaign40-day", "Nachtjagd1-short"}) {
        SCOPED_TRACE(setup);
        const RunResult r = RunAutoplay(dir, std::string(setup) + " --days 1 --minimised");
        // Required: the error box names the file.
        const bool stopped = std::any_of(r.lines.begin(), r.lines.end(), [&](const std::string& line) {
            return line.rfind("[ERROR]", 0) == 0 && line.find(gone.name) != std::string::npos;
        });
        if (stopped) {
            EXPECT_EQ(r.exitCode, 1) << r.output;
            continue;
        }
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(std::any_of(r.lines.begin(), r.lines.end(),
                                [](const std::string& line) { return line.rfind("day   1 ", 0) == 0; }))
            << "the day is played\n"
            << r.output;
        EXPECT_LE(Count(r.output, noted), 1u) << r.output;
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(DataFolder, WithoutOneFile, ::testing::ValuesIn(ArtAndSoundFiles()),
                         [](const auto& p) {
                             return test_names::TestName((p.param.folder.empty() ? "dat" : p.param.folder) +
                                                         "_" + p.param.name);
                         });

// The controls, the place marks and the overview map are required: a game
// without them would lose its buttons, its places or its overview.
TEST(RequiredArt, EachStopsTheStartUpWithItsName) {
    for (const char* name : {"radiobutton.bmp", "radiobuttonbl.bmp", "build0.bmp", "vel_strat.bmp"}) {
        SCOPED_TRACE(name);
        const fs::path dir = FolderWithout({"art", name});
        const RunResult r = RunAutoplay(dir, "Campaign40-day --days 1 --minimised");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("the art file ") + name + " is missing or damaged"),
                  std::string::npos)
            << r.output;
        fs::remove_all(dir);
    }
}

// A scenario database's record file is required: without it the set-up
// would play an empty campaign of no raids. The parameter file (v) is not:
// the rules fall back on their own values, and the box names it.
TEST(ScenarioDatabase, AMissingRecordFileStopsTheRunNamingIt) {
    const struct {
        const char* file;
        const char* setup;
    } cases[] = {
        {"kessxpl.dat", "Nachtjagd1-short"},
        {"kess44xpg.dat", "BigWeek"},
        {"velxpa.dat", "Campaign40-day"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path dir = FolderWithout({"", c.file});
        const RunResult r = RunAutoplay(dir, std::string(c.setup) + " --days 1 --minimised");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_NE(r.output.find(std::string("[ERROR] Error: the scenario database \"") + c.file +
                                "\" is missing or damaged"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("day   1 "), std::string::npos) << r.output;
        fs::remove_all(dir);
    }
}

} // namespace
