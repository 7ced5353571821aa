#include "engine/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/heap.h"

namespace fs = std::filesystem;

namespace {

class FilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/ksv_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        SetDataFolders(nullptr, nullptr);
        gSearchPathCount = 0;
        gMarkerFile[0] = 0;
        unsetenv("KSV_DRIVES");
        oldCwd_ = fs::current_path();
        // No heap, as at start-up: a screen test leaves its heap up.
        FreeHeap();
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        unsetenv("KSV_DRIVES");
        FreeHeap();
        fs::remove_all(root_);
    }
    // Creates root/relative (forward slashes) with the given bytes.
    std::string Make(const std::string& relative, const std::string& bytes) {
        fs::path p = fs::path(root_) / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    std::string Read(const std::string& hostPath) {
        std::ifstream in(hostPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string root_;
    fs::path oldCwd_;
};

TEST_F(FilesTest, ResolvePathMatchesExistingComponentsWithoutCase) {
    std::string bmp = Make("Dat/Art/Map.BMP", "x");
    Make("Dat/save/keep", "");
    fs::create_directories(root_ + "/Dat/both");
    fs::create_directories(root_ + "/Dat/BOTH");
    struct Case {
        std::string in, want;
    };
    const Case cases[] = {
        {root_ + "\\dat\\art\\map.bmp", bmp},
        {root_ + "/DAT\\ART/MAP.bmp", bmp},
        {root_ + "\\\\dat\\\\art\\map.bmp", bmp},
        {root_ + "\\dat\\save\\NewFile.Dat", root_ + "/Dat/save/NewFile.Dat"},
        {root_ + "\\dat\\Missing\\Deeper\\File.txt", root_ + "/Dat/Missing/Deeper/File.txt"},
        {root_ + "\\dat\\BOTH", root_ + "/Dat/BOTH"}, // an exact match wins
        {root_ + "\\dat\\Both", root_ + "/Dat/BOTH"}, // else the smallest by byte order
        {root_ + "\\dat\\art\\", root_ + "/Dat/Art"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.in.c_str()), c.want) << c.in;

    fs::current_path(root_);
    EXPECT_EQ(ResolvePath("dat\\ART\\map.bmp"), "Dat/Art/Map.BMP");
    EXPECT_EQ(ResolvePath(""), "");
}

TEST_F(FilesTest, FindDataFolderNeedsNonEmptyMarkerUnderCurrentFolder) {
    fs::current_path(root_);
    Make("dat/ksvfind.txt", "");
    SetDataFolders("previous", nullptr);
    EXPECT_FALSE(FindDataFolder("ksvfind.txt", "ksv\\dat")); // empty counts as missing
    EXPECT_STREQ(gPrimaryBase, "previous");
    Make("dat/ksvfind.txt", "marker");
    EXPECT_TRUE(FindDataFolder("ksvfind.txt", "ksv\\dat"));
    EXPECT_EQ(std::string(gPrimaryBase), fs::current_path().string());
    EXPECT_STREQ(gAlternateBase, ""); // no CD-ROM drives here
    EXPECT_FALSE(FindDataFolder("other.txt", nullptr));
}

TEST_F(FilesTest, SearchPathAndMarkerLimits) {
    std::string longText(300, 'p');
    EXPECT_FALSE(AddSearchPath(longText.c_str()));
    EXPECT_FALSE(SetMarkerFile(longText.c_str()));
    longText.pop_back();
    EXPECT_TRUE(SetMarkerFile(longText.c_str()));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(AddSearchPath(i == 0 ? longText.c_str() : "x")) << i;
    EXPECT_FALSE(AddSearchPath("eleventh"));
    EXPECT_EQ(gSearchPathCount, 10);
}

TEST_F(FilesTest, ScanDrivesKeepsTheLastHitAndSkipsEmptyMarkers) {
    Make("c/dev/ksv/dat/ksvfind.txt", "m");
    Make("d/other/ksvfind.txt", "m");
    Make("e/dev/ksv/dat/ksvfind.txt", ""); // empty: no hit
    char out[512] = "stale";
    EXPECT_STREQ(ScanDrives(out), ""); // no drives at all
    std::string drives = root_ + "/c:" + root_ + "/nosuchdrive:" + root_ + "/d:" + root_ + "/e";
    setenv("KSV_DRIVES", drives.c_str(), 1);
    EXPECT_STREQ(ScanDrives(out), ""); // no search strings stored
    ASSERT_TRUE(SetMarkerFile("ksvfind.txt"));
    ASSERT_TRUE(AddSearchPath("\\dev\\ksv\\dat"));
    EXPECT_EQ(std::string(ScanDrives(out)), root_ + "/c\\\\dev\\ksv\\dat");
    ASSERT_TRUE(AddSearchPath("other"));
    EXPECT_EQ(std::string(ScanDrives(out)), root_ + "/d\\other");
    // The base found leads to the marker through the resolver.
    EXPECT_GT(FileSize((std::string(out) + "\\ksvfind.txt").c_str()), 0);
}

TEST_F(FilesTest, AScanHitHoldingTheDataIsReachedThroughItsParent) {
    // The marker beside the data: the base is the folder above, so base\dat\art
    // is the hit's own art folder, not a "dat" below it.
    Make("c/dev/ksv/dat/ksvfind.txt", "m");
    Make("c/dev/ksv/dat/art/a.bmp", "1");
    std::string hit = root_ + "/c\\dev\\ksv\\dat";
    std::string base = BaseOfMarkerFolder(hit.c_str());
    EXPECT_EQ(base, root_ + "/c\\dev\\ksv");
    SetDataFolders(base.c_str(), nullptr);
    char out[512] = "";
    FindDataFile(out, sizeof out, FOLDER_ART, false, "%s", "a.bmp");
    EXPECT_EQ(FileSize(out), 1) << out;
    EXPECT_EQ(BaseOfMarkerFolder((hit + "\\").c_str()), base); // a trailing separator changes nothing

    // A hit with a "dat" of its own keeps the extra level.
    Make("d/ksv/ksvfind.txt", "m");
    Make("d/ksv/DAT/art/b.bmp", "1");
    EXPECT_EQ(BaseOfMarkerFolder((root_ + "/d/ksv").c_str()), root_ + "/d/ksv");
}

TEST_F(FilesTest, FindDataFolderInTakesANamedFolderWithTheMarker) {
    Make("p/dat/ksvfind.txt", "m");
    Make("q/dat/ksvfind.txt", "");
    SetDataFolders("previous", nullptr);
    EXPECT_FALSE(FindDataFolderIn((root_ + "/q").c_str(), "ksvfind.txt"));
    EXPECT_FALSE(FindDataFolderIn("", "ksvfind.txt"));
    EXPECT_STREQ(gPrimaryBase, "previous");
    EXPECT_TRUE(FindDataFolderIn((root_ + "/p").c_str(), "ksvfind.txt"));
    EXPECT_EQ(std::string(gPrimaryBase), root_ + "/p");
    // The test program lives in the build tree.
    EXPECT_EQ(ExecutableFolder().rfind(KSV_BINARY_DIR, 0), 0u) << ExecutableFolder();
}

TEST_F(FilesTest, FindDataFileJoinsBaseFolderAndFormattedName) {
    std::string primary = root_ + "/p", alternate = root_ + "/a";
    Make("p/dat/art/here.bmp", "1");
    Make("p/dat/art/empty.bmp", "");
    Make("a/dat/art/there.bmp", "1");
    SetDataFolders(primary.c_str(), alternate.c_str());
    char out[512];
    struct Case {
        int32_t folder;
        bool primaryOnly;
        const char* name;
        std::string want;
    };
    const Case cases[] = {
        {FOLDER_ART, false, "here.bmp", primary + "\\dat\\art\\here.bmp"},
        {FOLDER_ART, false, "there.bmp", alternate + "\\dat\\art\\there.bmp"},
        {FOLDER_ART, false, "nowhere.bmp", alternate + "\\dat\\art\\nowhere.bmp"}, // not tested there
        {FOLDER_ART, false, "empty.bmp", alternate + "\\dat\\art\\empty.bmp"},
        {FOLDER_ART, true, "there.bmp", primary + "\\dat\\art\\there.bmp"},
        {FOLDER_SAVE, true, "x.sav", primary + "\\dat\\save\\x.sav"},
        {FOLDER_VIDEO, true, "v.wmv", primary + "\\dat\\video\\v.wmv"},
        {FOLDER_SOUND, true, "s.wav", primary + "\\dat\\sound\\s.wav"},
        {FOLDER_3D, true, "m", primary + "\\dat\\3d\\m"},
        {77, true, "text.txt", primary + "\\dat\\text.txt"},
    };
    for (const Case& c : cases) {
        FindDataFile(out, sizeof out, c.folder, c.primaryOnly, "%s", c.name);
        EXPECT_EQ(out, c.want) << c.name;
    }
    FindDataFile(out, sizeof out, FOLDER_SAVE, true, "VEL\\plpref%d.dat", 1);
    EXPECT_EQ(out, primary + "\\dat\\save\\VEL\\plpref1.dat");
    SetDataFolders(primary.c_str(), nullptr);
    FindDataFile(out, sizeof out, FOLDER_ART, false, "there.bmp");
    EXPECT_EQ(out, primary + "\\dat\\art\\there.bmp");

    char small[16] = "unchanged";
    FindDataFile(small, sizeof small, FOLDER_ART, false, "here.bmp");
    EXPECT_STREQ(small, "unchanged");
    std::string longBase(505, 'b');
    SetDataFolders(longBase.c_str(), nullptr);
    std::strcpy(out, "unchanged");
    FindDataFile(out, sizeof out, FOLDER_ART, false, "here.bmp"); // would pass 511 characters
    EXPECT_STREQ(out, "unchanged");
}

TEST_F(FilesTest, FileSizeOfFilesOnly) {
    Make("dat/Four.bin", "1234");
    EXPECT_EQ(FileSize((root_ + "\\DAT\\four.BIN").c_str()), 4);
    EXPECT_EQ(FileSize((root_ + "\\dat\\none.bin").c_str()), -1);
    EXPECT_EQ(FileSize((root_ + "\\dat").c_str()), -1);
    EXPECT_EQ(FileSize(nullptr), -1);
}

TEST_F(FilesTest, ReadWholeFileIntoBufferBoundedBySize) {
    std::string file = root_ + "\\dat\\pref.dat";
    Make("dat/pref.dat", std::string(400, 'q'));
    Make("dat/zero.dat", "");
    char area[404];
    std::memset(area, '-', sizeof area);
    EXPECT_EQ(ReadWholeFile(file.c_str(), area, sizeof area, false, 404), nullptr);
    EXPECT_EQ(area[0], '-');
    EXPECT_EQ(ReadWholeFile((root_ + "\\dat\\zero.dat").c_str(), area, sizeof area, false, 0), nullptr);
    EXPECT_EQ(ReadWholeFile((root_ + "\\dat\\none.dat").c_str(), area, sizeof area, false, 0), nullptr);
    EXPECT_EQ(ReadWholeFile(file.c_str(), area, 399, false, 0), nullptr); // larger than the area
    EXPECT_EQ(area[0], '-');
    EXPECT_EQ(ReadWholeFile(file.c_str(), area, 400, false, 400), area);
    EXPECT_EQ(area[399], 'q');
    EXPECT_EQ(area[400], '-');
}

TEST_F(FilesTest, ReadWholeFileAllocatesFromHeapOrGeneralAllocator) {
    std::string file = root_ + "\\dat\\data.bin";
    Make("dat/data.bin", "abcdef");
    EXPECT_EQ(ReadWholeFile(file.c_str(), nullptr, 0, false, 0), nullptr); // no heap yet
    void* general = ReadWholeFile(file.c_str(), nullptr, 0, true, 6);
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(std::memcmp(general, "abcdef", 6), 0);
    std::free(general);

    ASSERT_TRUE(InitHeap(4096));
    void* fromHeap = ReadWholeFile(file.c_str(), nullptr, 0, false, 0);
    ASSERT_NE(fromHeap, nullptr);
    EXPECT_GE(static_cast<uint8_t*>(fromHeap), gHeapBase);
    EXPECT_LT(static_cast<uint8_t*>(fromHeap), gHeapBase + gHeapSize);
    EXPECT_EQ(std::memcmp(fromHeap, "abcdef", 6), 0);
    HeapRelease(fromHeap);

    // The sized form tells the caller how much it read; empty or missing files give nothing.
    int32_t size = -1;
    void* sized = ReadWholeFileSized(file.c_str(), true, &size);
    ASSERT_NE(sized, nullptr);
    EXPECT_EQ(size, 6);
    std::free(sized);
    Make("dat/empty.bin", "");
    size = -1;
    EXPECT_EQ(ReadWholeFileSized((root_ + "\\dat\\empty.bin").c_str(), true, &size), nullptr);
    EXPECT_EQ(ReadWholeFileSized((root_ + "\\dat\\missing.bin").c_str(), false, &size), nullptr);
    EXPECT_EQ(size, -1);
}

TEST_F(FilesTest, WriteWholeFileReplacesThroughATemporaryName) {
    Make("dat/save/VEL/PLPREF0.DAT", std::string(404, 'o'));
    std::string path = root_ + "\\dat\\save\\vel\\plpref0.dat";
    EXPECT_EQ(WriteWholeFile(path.c_str(), "new", 3), 3);
    // The existing file (whatever its case) is the one replaced, wholly.
    EXPECT_EQ(Read(root_ + "/dat/save/VEL/PLPREF0.DAT"), "new");
    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\save\\VEL\\Fresh.dat").c_str(), "", 0), 0);
    EXPECT_TRUE(fs::exists(root_ + "/dat/save/VEL/Fresh.dat"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(root_ + "/dat/save/VEL"))
        names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), 2u); // no temporary left behind

    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\nofolder\\x.dat").c_str(), "x", 1), -1);
    fs::create_directories(root_ + "/dat/save/VEL/adir/inner");
    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\save\\VEL\\adir").c_str(), "x", 1), -1);
    names.clear();
    for (const auto& e : fs::directory_iterator(root_ + "/dat/save/VEL"))
        names.push_back(e.path().filename());
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(WriteWholeFile(path.c_str(), nullptr, 5), -1);
    EXPECT_EQ(Read(root_ + "/dat/save/VEL/PLPREF0.DAT"), "new");
}

// A kill during a write leaves its temporary file behind; process ids are
// given out again, so a leftover may carry the id of a live process that is
// not writing. Only a write in progress holds a lock on its file.
TEST_F(FilesTest, WriteWholeFileSweepsEveryUnlockedLeftoverAndPassesOverTakenNames) {
    const pid_t dead = fork();
    if (dead == 0) _exit(0);
    ASSERT_GT(dead, 0);
    waitpid(dead, nullptr, 0);
    const std::string self = std::to_string(getpid()), gone = std::to_string(dead);
    const std::string live = std::to_string(getppid());
    const std::vector<std::string> swept = {".ksvtmp" + gone + "-0", ".ksvtmp" + self + "-300",
                                            ".ksvtmp" + live + "-0"};
    const std::vector<std::string> kept = {
        ".ksvtmp" + live + "-1",     ".ksvtmpx-1",           ".ksvtmp12-",
        ".ksvtmp" + gone + "-0.bak", "ksvtmp" + gone + "-0", "save000.vel"};
    for (const std::string& name : swept)
        Make("dat/save/VEL/" + name, std::string(370, 'x'));
    for (const std::string& name : kept)
        Make("dat/save/VEL/" + name, "keep");
    // A write under way in another process: its file is locked.
    const std::string writing = root_ + "/dat/save/VEL/" + kept[0];
    int locked[2], done[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        // Told to go, or left alone when the test ends.
        close(done[1]);
        const int fd = open(writing.c_str(), O_RDONLY);
        char go = 0;
        if (fd >= 0 && flock(fd, LOCK_EX) == 0 && write(locked[1], "l", 1) == 1) (void)!read(done[0], &go, 1);
        _exit(0);
    }
    ASSERT_GT(writer, 0);
    char told = 0;
    ASSERT_EQ(read(locked[0], &told, 1), 1);
    // Names this process's writes would take, held by more folders than one
    // write tries names; a fifo and a link are no leftovers either.
    for (int n = 0; n < 150; n++)
        fs::create_directories(root_ + "/dat/save/VEL/.ksvtmp" + self + "-" + std::to_string(n));
    ASSERT_EQ(mkfifo((root_ + "/dat/save/VEL/.ksvtmp" + gone + "-1").c_str(), 0600), 0);
    fs::create_symlink(root_ + "/dat/save/VEL/save000.vel", root_ + "/dat/save/VEL/.ksvtmp" + gone + "-2");

    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\save\\VEL\\save001.vel").c_str(), "new", 3), 3);
    EXPECT_EQ(LastWriteError(), 0);
    EXPECT_EQ(write(done[1], "g", 1), 1);
    waitpid(writer, nullptr, 0);
    for (int fd : {locked[0], locked[1], done[0], done[1]})
        close(fd);
    EXPECT_EQ(Read(root_ + "/dat/save/VEL/save001.vel"), "new");
    for (const std::string& name : swept)
        EXPECT_FALSE(fs::exists(root_ + "/dat/save/VEL/" + name)) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(Read(root_ + "/dat/save/VEL/" + name), "keep") << name;
    EXPECT_TRUE(fs::is_directory(root_ + "/dat/save/VEL/.ksvtmp" + self + "-0"));
    EXPECT_TRUE(fs::is_fifo(root_ + "/dat/save/VEL/.ksvtmp" + gone + "-1"));
    EXPECT_TRUE(fs::is_symlink(root_ + "/dat/save/VEL/.ksvtmp" + gone + "-2"));
    // The write leaves no file of its own behind.
    int regular = 0;
    for (const auto& e : fs::directory_iterator(root_ + "/dat/save/VEL"))
        regular += e.is_regular_file() && !e.is_symlink() &&
                   e.path().filename().string().rfind(".ksvtmp" + self, 0) == 0;
    EXPECT_EQ(regular, 0);
}

TEST_F(FilesTest, AFailedWriteTellsItsReason) {
    Make("dat/save/VEL", "a file where the folder should be");
    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\save\\VEL\\save001.vel").c_str(), "x", 1), -1);
    EXPECT_EQ(LastWriteError(), ENOTDIR);
    EXPECT_EQ(WriteWholeFile((root_ + "\\dat\\nofolder\\x.dat").c_str(), "x", 1), -1);
    EXPECT_EQ(LastWriteError(), ENOENT);
}

} // namespace
