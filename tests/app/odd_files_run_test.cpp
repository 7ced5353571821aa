// The real program, headless, with a named pipe where it reads a settings
// or handle file: an open of a pipe waits for a writer that never comes.
// The game must go on without the file and say which file it passed over.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;

TEST(OddFilesRun, APipeInAFilesPlaceIsNamedOnScreenAndNothingWaitsForIt) {
    const struct {
        const char* what;
        const char* file;
        const char* script;
        bool quits; // the script ends with the quit; otherwise the idle limit ends the run
    } cases[] = {
        {"side preferences at start-up", "dat/save/VEL/plpref0.dat", "wait 3000\nchar v\nwait 1000\nchar q\n",
         true},
        {"handle file at the multiplayer menu", "dat/ksvuser.dat",
         "wait 3000\nchar v\nwait 500\nclick 356 717\nwait 2000\n", false},
    };
    for (const auto& c : cases) {
        const fs::path dir = gamerun::MakeRunFolder("odd-files", c.file[4] == 's' ? "prefs" : "handles");
        fs::create_directories(dir / "dat/save/VEL");
        ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0600), 0) << c.what;
        scripted::WriteFile(dir / "script.txt", c.script);
        int code = -1;
        // A run that waits in an open never ends by itself: the timeout ends it.
        const std::string out =
            gamerun::Shell("cd '" + dir.string() +
                               "' && timeout 120 env KSV_DRIVES= KSV_PLATFORM=headless KSV_IDLE_LIMIT=20000 "
                               "KSV_CONFIG='" +
                               (dir / "settings.conf").string() + "' KSV_INPUT='" +
                               (dir / "script.txt").string() + "' '" KSV_BINARY_DIR "/kessavar' -w",
                           &code);
        EXPECT_NE(code, 124) << c.what << ": the run waited\n" << out;
        if (c.quits) {
            EXPECT_EQ(code, 0) << c.what << "\n" << out;
        }
        const std::string name = fs::path(c.file).filename().string();
        const size_t said = out.find("[Data file] The file ");
        ASSERT_NE(said, std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find(name, said), std::string::npos) << c.what << "\n" << out;
        EXPECT_NE(out.find("not a regular file", said), std::string::npos) << c.what << "\n" << out;
        // The pipe is left as it was.
        EXPECT_TRUE(fs::is_fifo(dir / c.file)) << c.what;
    }
}

// Without the long campaign's description or the campaign map picture, the
// 1943/44 new-game screen says so in the player's view, not only on the
// error stream: a message box names each file once.
TEST(OddFilesRun, AMissingDescriptionOrCampaignMapIsNamedOnScreen) {
    const fs::path dir = gamerun::MakeRunFolder("odd-files", "new-game-screen");
    fs::remove(dir / "dat/camp_43.txt");
    const fs::path art = fs::path(KSV_RUNTIME_DIR) / "dat/art";
    fs::remove(dir / "dat/art");
    fs::create_directories(dir / "dat/art");
    for (const fs::directory_entry& e : fs::directory_iterator(art))
        if (e.path().filename() != "Ksv_campmap.bmp")
            fs::create_symlink(e.path(), dir / "dat/art" / e.path().filename());
    // The 1943/44 game, its new-campaign screen, the Campaign 43 row (the
    // second), and back out.
    scripted::WriteFile(dir / "script.txt", "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\n"
                                            "click 57 297\nwait 1000\nchar ESC\nwait 500\nchar q\n");
    int code = -1;
    const std::string out = gamerun::Shell(
        "cd '" + dir.string() +
            "' && timeout 120 env KSV_DRIVES= KSV_PLATFORM=headless KSV_IDLE_LIMIT=20000 KSV_CONFIG='" +
            (dir / "settings.conf").string() + "' KSV_INPUT='" + (dir / "script.txt").string() +
            "' '" KSV_BINARY_DIR "/kessavar' -w",
        &code);
    EXPECT_NE(code, 124) << out;
    for (const char* said : {"[Data file] The file camp_43.txt is missing or damaged",
                             "[Data file] The file Ksv_campmap.bmp is missing or damaged"}) {
        const size_t at = out.find(said);
        EXPECT_NE(at, std::string::npos) << said << "\n" << out;
        // Once, though the screen is drawn again on every pass.
        if (at != std::string::npos) {
            EXPECT_EQ(out.find(said, at + 1), std::string::npos) << said;
        }
    }
}

} // namespace
