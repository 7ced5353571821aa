// The saved-games menu in the test's own process, over a data folder of its
// own: a load hands GameLoop the blocks as saved and keeps the trace stack
// level however often a loaded game asks to load again; the e-mail save
// lets the player out only by a save, the close box or a disk that keeps
// refusing; comments stay inside their field.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/trace_stack.h"
#include "engine/files.h"
#include "game/data/planes_pilots.h"
#include "game/save/save_block_table.h"
#include "game/save/save_game.h"
#include "game/setup/game_select.h"
#include "platform/platform.h"
#include "tests/app/scripted_run.h"
#include "tests/ui/kit/screen_fixture.h"
#include "tools/autoplay/autoplay.h"
#include "ui/info/save_load_menu.h"

namespace {

namespace fs = std::filesystem;

std::vector<Plane> gPlanes(kPlaneSlots);
std::vector<Pilot> gPilots(kPilotSlots);

constexpr int32_t kSlot1X = 40, kSlot1Y = 283;   // slot 1 in save mode, the first row
constexpr int32_t kLoadSlot1Y = 315;             // in load mode, under slot 0
constexpr int32_t kActionX = 37, kActionY = 683; // SAVE or LOAD
constexpr int32_t kCommentsX = 402, kCommentsY = 683;

class SaveLoadMenuTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A screen that never returns fails the test rather than the suite.
        alarm(240);
        base = fs::path(KSV_BINARY_DIR) / "test-tmp" / "save-menu-unit" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(base);
        fs::create_directories(base / "dat" / "save" / "VEL");
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KSV_RUNTIME_DIR) / "dat"))
            if (e.path().filename() != "save")
                fs::create_symlink(e.path(), base / "dat" / e.path().filename());
        setenv("KSV_CONFIG", (base / "settings.conf").c_str(), 1);
        PlatReloadSettings();
        SetDataFolders(base.c_str(), base.c_str());
        gPlane = gPlanes.data();
        gPilot = gPilots.data();
        SaveBlockTable[FindSaveBlock(22)].data = gPilot;
        SaveBlockTable[FindSaveBlock(23)].data = gPlane;
        gGameSelect = 0;
        gQuitGame = gLoadRequest = 0;
        // Messages are not waited for: queued input would be dropped by the wait.
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
    }
    void TearDown() override {
        gPhaseHook = nullptr;
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
        alarm(0);
        ScreenTest::TearDown();
    }
    fs::path Slot(int32_t s) const {
        char name[32];
        std::snprintf(name, sizeof name, "save%3.3d.vel", s);
        return base / "dat" / "save" / "VEL" / name;
    }
    static void ClickAt(int32_t x, int32_t y, uint32_t at) {
        Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, at);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, at + 10);
        Queue(PLAT_EV_LBUTTON_UP, x, y, 0, at + 20);
    }
    static void CharAt(int32_t c, uint32_t at) { Queue(PLAT_EV_CHAR, 0, 0, c, at); }
    // Lets the queued input up to `until` (from start) pass unseen.
    static void DrainUntil(uint32_t start, uint32_t until) {
        while (GetTickMs() - start < until + 100)
            SleepMs(100);
        FlushMessages();
        gClosePending = 0;
    }
    fs::path base;
};

// The real program saves a RAF action day into slot 1 of folder dir.
void SaveActionDay(const fs::path& dir) {
    scripted::WriteFile(dir / "settings.conf", "SkipIntro=1\n");
    scripted::WriteFile(dir / "script.txt",
                        "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 500\n"
                        "click 57 278\nwait 500\nclick 567 708\nwait 5000\nchar CTRL+S\n"
                        "wait 6000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\n"
                        "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n");
    const std::string cmd =
        "cd '" + dir.string() + "' && env KSV_DRIVES= KSV_PLATFORM=headless KSV_CONFIG='" +
        (dir / "settings.conf").string() + "' KSV_INPUT='" + (dir / "script.txt").string() +
        "' '" KSV_BINARY_DIR "/kessavar' -w > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
}

struct LoopWatch {
    int32_t entries = 0;
    int32_t loadRequests = 0; // entries that ask to load again
    std::vector<int32_t> depths;
    uint64_t digest = 0;
};
LoopWatch gWatch;

TEST_F(SaveLoadMenuTest, ALoadHandsTheSavedBlocksToTheGameAndKeepsTheTraceStackLevel) {
    SaveActionDay(base);
    ASSERT_TRUE(fs::exists(Slot(1)));
    uint32_t size = 0;
    LoadGame(1, true, &size);
    ASSERT_TRUE(LoadGame(1, false, &size));
    const uint64_t saved = SavedStateDigest();
    ResetGameData();

    // Each loaded game stops at once; the first two ask to load again.
    gWatch = LoopWatch{};
    gWatch.loadRequests = 2;
    gPhaseHook = [](uint16_t phase) {
        if (phase != kLoopEntry) return;
        gWatch.depths.push_back(gDStackDepth);
        if (gWatch.entries++ == 0) gWatch.digest = SavedStateDigest();
        gQuitGame = 1;
        if (gWatch.entries <= gWatch.loadRequests) gLoadRequest = 1;
    };
    for (uint32_t k = 0; k < 3; k++) {
        ClickAt(kSlot1X, kLoadSlot1Y, 500 + 2000 * k);
        ClickAt(kActionX, kActionY, 1000 + 2000 * k);
    }
    const int32_t depth = gDStackDepth;
    SaveLoadMenu(1, 0, 0);
    EXPECT_EQ(gDStackDepth, depth);
    EXPECT_EQ(gWatch.entries, 3);
    EXPECT_EQ(gWatch.digest, saved) << "the game starts from the blocks as saved";
    ASSERT_EQ(gWatch.depths.size(), 3u);
    EXPECT_EQ(gWatch.depths[1], gWatch.depths[0]);
    EXPECT_EQ(gWatch.depths[2], gWatch.depths[0]);
    EXPECT_EQ(gLoadRequest, 0);
    EXPECT_EQ(gQuitGame, 0);
}

TEST_F(SaveLoadMenuTest, AnEmailSaveIsLeftBySavingOrByTheCloseBox) {
    struct Case {
        const char* what;
        bool save;  // SAVE into slot 1 before the exit
        bool close; // the close box rather than Escape at the end
        bool leaves;
    } cases[] = {
        {"Escape alone is refused", false, false, false},
        {"the close box lets the player out", false, true, true},
        {"Escape after a save", true, false, true},
    };
    for (const Case& c : cases) {
        fs::remove(Slot(1));
        uint32_t t = 300;
        CharAt(27, t); // refused: nothing saved yet
        if (c.save) {
            ClickAt(kSlot1X, kSlot1Y, t += 500);
            ClickAt(kActionX, kActionY, t += 500);
        }
        t += 1000;
        if (c.close)
            Queue(PLAT_EV_CLOSE, 0, 0, 0, t);
        else
            CharAt(27, t);
        // Whatever stays open is let go by the close box later still.
        const uint32_t fallback = t + 5000;
        Queue(PLAT_EV_CLOSE, 0, 0, 0, fallback);
        const uint32_t start = GetTickMs();
        SaveLoadMenu(0, 1, 1);
        const uint32_t took = GetTickMs() - start;
        EXPECT_EQ(took < fallback, c.leaves) << c.what << " " << took;
        EXPECT_EQ(fs::exists(Slot(1)), c.save) << c.what;
        EXPECT_EQ(gEmailSave, 1) << c.what;
        // The fallback must not reach the next case.
        DrainUntil(start, fallback);
    }
}

TEST_F(SaveLoadMenuTest, AnEmailSaveThatKeepsFailingLetsThePlayerOut) {
    // The game's save folder is a file: every save fails.
    fs::remove_all(base / "dat" / "save" / "VEL");
    scripted::WriteFile(base / "dat" / "save" / "VEL", "not a folder");
    uint32_t t = 300;
    ClickAt(kSlot1X, kSlot1Y, t);
    ClickAt(kActionX, kActionY, t += 500);
    CharAt(27, t += 500); // one failure: still held
    const uint32_t held = t;
    for (int i = 0; i < 2; i++)
        ClickAt(kActionX, kActionY, t += 500);
    CharAt(27, t += 500);
    const uint32_t fallback = t + 5000;
    Queue(PLAT_EV_CLOSE, 0, 0, 0, fallback);
    const uint32_t start = GetTickMs();
    SaveLoadMenu(0, 1, 1);
    const uint32_t took = GetTickMs() - start;
    EXPECT_GT(took, held);
    EXPECT_LT(took, fallback);
    EXPECT_TRUE(fs::is_regular_file(base / "dat" / "save" / "VEL"));
    DrainUntil(start, fallback);
}

TEST_F(SaveLoadMenuTest, AFailedSaveTellsThePlayerWhyAtAnyMessageLevel) {
    fs::remove_all(base / "dat" / "save" / "VEL");
    scripted::WriteFile(base / "dat" / "save" / "VEL", "not a folder");
    uint32_t t = 300;
    ClickAt(kSlot1X, kSlot1Y, t);
    ClickAt(kActionX, kActionY, t += 500);
    CharAt(27, t += 500);
    const uint32_t fallback = t + 5000;
    Queue(PLAT_EV_CLOSE, 0, 0, 0, fallback);
    const uint32_t start = GetTickMs();
    ::testing::internal::CaptureStderr();
    SaveLoadMenu(0, 1, 0);
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("Error: failed to save game"), std::string::npos) << shown;
    EXPECT_NE(shown.find("the saved-games folder cannot be written to"), std::string::npos) << shown;
    DrainUntil(start, fallback);
}

// Something in a slot that does not open as a saved game is not "Empty": the
// player is asked before it is saved over, and No keeps it.
TEST_F(SaveLoadMenuTest, ADamagedSlotIsSavedOverOnlyWhenThePlayerSaysSo) {
    gPrefs.word[36] = 1; // pop-up warnings on
    struct Case {
        const char* what;
        void (*make)(const fs::path& slot);
    } cases[] = {
        {"not an archive", [](const fs::path& p) { scripted::WriteFile(p, "a letter, not a saved game"); }},
        {"cut short",
         [](const fs::path& p) {
             ASSERT_TRUE(SaveGame(1));
             fs::resize_file(p, fs::file_size(p) / 2);
         }},
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    };
    // SAVE on slot 1, the answer, then Escape.
    const auto saveAnswering = [](char answer) {
        uint32_t t = 300;
        ClickAt(kSlot1X, kSlot1Y, t);
        ClickAt(kActionX, kActionY, t += 500);
        CharAt(answer, t += 800);
        CharAt(27, t += 800);
        const uint32_t fallback = t + 5000;
        Queue(PLAT_EV_CLOSE, 0, 0, 0, fallback);
        const uint32_t start = GetTickMs();
        SaveLoadMenu(0, 1, 0);
        EXPECT_LT(GetTickMs() - start, fallback);
        DrainUntil(start, fallback);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove(Slot(1), ec);
        c.make(Slot(1));
        const auto type = fs::symlink_status(Slot(1)).type();
        const uintmax_t size = type == fs::file_type::regular ? fs::file_size(Slot(1)) : 0;
        saveAnswering('n');
        EXPECT_EQ(fs::symlink_status(Slot(1)).type(), type) << "No keeps it";
        if (type == fs::file_type::regular) {
            EXPECT_EQ(fs::file_size(Slot(1)), size) << "No keeps it";
        }
        saveAnswering('y');
        ASSERT_TRUE(fs::is_regular_file(Slot(1)));
        uint32_t dataSize = 0;
        LoadGame(1, true, &dataSize);
        EXPECT_EQ(LastSaveStatus(), SaveStatus::Ok) << "saved over after Yes";
    }
}

TEST_F(SaveLoadMenuTest, CommentsStayInsideTheirField) {
    const std::string typed(1100, 'c');
    uint32_t t = 300;
    ClickAt(kSlot1X, kSlot1Y, t);
    ClickAt(kCommentsX, kCommentsY, t += 500);
    t += 500;
    for (char ch : typed)
        CharAt(static_cast<unsigned char>(ch), t += 20);
    CharAt(13, t += 50);
    ClickAt(kActionX, kActionY, t += 500);
    CharAt(27, t += 500);
    SaveLoadMenu(0, 1, 0);
    ASSERT_TRUE(fs::exists(Slot(1)));

    uint32_t size = 0;
    std::memset(gSaveHeaders, 0x55, sizeof gSaveHeaders);
    LoadGame(1, true, &size);
    const char* header = gSaveHeaders[1];
    EXPECT_EQ(std::string(header, strnlen(header, 1000)), typed.substr(0, 999));
    // The date saved and the game time follow in their own fields.
    const std::string date(header + 1000, strnlen(header + 1000, 1000));
    EXPECT_NE(date.find(" at "), std::string::npos) << date;
    EXPECT_GT(strnlen(header + 2000, 1000), 0u) << "the game time";
}

} // namespace
