// The settings file as players and a second running copy leave it: a write
// keeps what it does not set, goes through a link to its file, and never
// overwrites a file it could not read; every failed write is told.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/platform.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes exact. A file that cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void WriteAll(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next call reads it.
    std::ofstream(p, std::ios::binary) << text;
}

std::string gHookPath, gHookWhy;
// The hook is a plain function with no test object to reach, so it copies its arguments into
// globals for the tests to check after the call.
void Hook(const char* path, const char* why) {
    gHookPath = path;
    gHookWhy = why;
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ksv_settings_store_XXXXXX";
        dir = mkdtemp(tmpl);
        // Just a name at this point: each test decides what stands there, or leaves it missing.
        path = dir / "settings.conf";
        setenv("KSV_CONFIG", path.c_str(), 1);
        // Drops whatever an earlier test had loaded, now that KSV_CONFIG names the new path.
        PlatReloadSettings();
        gHookPath.clear();
        gHookWhy.clear();
        PlatSetSettingsFailureHook(Hook);
    }
    void TearDown() override {
        PlatSetSettingsFailureHook(nullptr);
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
        std::error_code ec;
        // Deleting entries needs write permission on their folder, so rights are restored before
        // remove_all. The error code overloads keep a failed cleanup from throwing.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    fs::path dir, path;
};

TEST_F(SettingsFile, AWriteKeepsCommentsUnknownLinesAndWhatAnotherCopyWrote) {
    WriteAll(path, "# the player's note\nSaveArchivePassword=word\na line the game does not know\n"
                   "EmailTurnaa=3\n");
    std::string v;
    ASSERT_TRUE(PlatGetSettingText("EmailTurnaa", &v)); // this copy has read the file
    // Another running copy moves its own game's counter meanwhile.
    WriteAll(path, ReadAll(path) + "EmailTurnbb=7\n");
    // This copy loaded the file before EmailTurnbb was added. Writing out just what it had loaded
    // would lose that line, so the write has to start from the file as it now stands.
    ASSERT_TRUE(PlatSetSettingText("EmailTurnaa", "4"));
    EXPECT_EQ(ReadAll(path), "# the player's note\nSaveArchivePassword=word\na line the game does not know\n"
                             "EmailTurnaa=4\nEmailTurnbb=7\n");
    ASSERT_TRUE(PlatGetSettingText("EmailTurnbb", &v));
    EXPECT_EQ(v, "7") << "the other copy's write is read back";
    ASSERT_TRUE(PlatSetSettingText("Windowed", "1"));
    // A name not yet in the file goes at its end; "Windowed=1" and its newline are 11 characters.
    EXPECT_EQ(ReadAll(path).substr(ReadAll(path).size() - 11), "Windowed=1\n");
    EXPECT_TRUE(PlatSettingsError().empty());
    EXPECT_TRUE(gHookPath.empty());
}

TEST_F(SettingsFile, ALinkIsWrittenThroughToTheFileItNames) {
    fs::create_directories(dir / "real");
    WriteAll(dir / "real" / "kept.conf", "Platform=sdl\n");
    // A relative target is resolved from the link's own folder, not from the working directory.
    fs::create_symlink("real/kept.conf", path);
    ASSERT_TRUE(PlatSetSettingText("Windowed", "0"));
    // Renaming a new file over the path would replace the link itself and leave the real file
    // unchanged.
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(ReadAll(dir / "real" / "kept.conf"), "Platform=sdl\nWindowed=0\n");
}

// What stands where the file should be, and the same text afterwards.
struct Unwritable {
    const char* name;
    // The lambdas below capture nothing, so they convert to this plain function pointer.
    void (*make)(const fs::path& path);
    const char* why;
};

TEST_F(SettingsFile, AFileThatCannotBeReadOrIsReadOnlyIsNeverWrittenOverAndTheFailureIsTold) {
    const Unwritable cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"read-only",
         [](const fs::path& p) {
             WriteAll(p, "SaveArchivePassword=word\n");
             fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
         },
         "read-only"},
    };
    for (const Unwritable& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The previous case may have left a read-only file or a folder here, and the first case
        // finds nothing; ec absorbs that error.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path, ec);
        c.make(path);
        PlatReloadSettings();
        gHookPath.clear();
        // Comparing the type before and after shows that a folder or pipe was not replaced by a
        // new file.
        const auto before = fs::status(path).type();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(PlatSetSettingText("EmailUserKey", "ab"));
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(gHookPath, path.string());
        EXPECT_NE(gHookWhy.find(c.why), std::string::npos) << gHookWhy;
        EXPECT_NE(log.find(path.string()), std::string::npos) << log;
        EXPECT_EQ(fs::status(path).type(), before);
        if (fs::is_regular_file(path)) {
            EXPECT_EQ(ReadAll(path), "SaveArchivePassword=word\n");
        }
        std::string v;
        // A refused write must not leave the new value in memory either, or the running program
        // would disagree with the file.
        EXPECT_FALSE(PlatGetSettingText("EmailUserKey", &v));
    }
}

} // namespace
