/*
 * Checks the choices made at start-up: window or full screen, the processor mask, and the settings
 * read from a file. The first three tests run rows of inputs through functions that take
 * everything as arguments. The rest share a fixture that points KSV_CONFIG at a path in a fresh
 * temporary folder. Each change of that variable, and each file the fixture writes, is followed by
 * PlatReloadSettings, so that later reads see the new state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "platform/platform.h"

namespace {

struct ArgsCase {
    std::vector<const char*> args;
    int32_t windowedSetting;
    bool fullScreen;
};

TEST(StartupCommandLine, WindowedArgumentsAndSetting) {
    const ArgsCase cases[] = {
        {{}, 0, true},
        {{"-W"}, 0, false},
        {{"/windowed"}, 0, false},
        {{"-WINDOWED"}, 0, false},
        {{"/w"}, 0, false},
        {{"w"}, 0, true},          // no leading '-' or '/'
        {{"windowed"}, 0, true},
        {{"-win"}, 0, true},
        {{"-test"}, 0, true},
        {{"-test2", "-w"}, 0, false},
        {{"--w"}, 0, true},
        {{}, 1, false},            // the setting forces a window
        {{"-test"}, 7, false},
    };
    for (const ArgsCase& c : cases) {
        // The program name fills argv[0], so a case's own arguments start at index 1: {"-test2",
        // "-w"} gives a count of 3, and the window comes from the last one.
        std::vector<const char*> argv = {"kessavar"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string label;
        for (const char* a : c.args) label += std::string(a) + " ";
        EXPECT_EQ(WantFullScreen(int(argv.size()), argv.data(), c.windowedSetting), c.fullScreen)
            << "args: " << label << "setting " << c.windowedSetting;
    }
}

TEST(StartupAffinity, SingleCoreOnlyForModesOneAndTwoWithOneCoreMask) {
    // aff is a bit mask, not a core number: 4 has one bit set and comes back as 4, while 3 has two
    // and gives 0, meaning no single core.
    struct Case {
        int32_t am, aff;
        uint32_t mask;
    } cases[] = {
        {1, 1, 1}, {2, 2, 2}, {2, 4, 4}, {1, 8, 8},
        {2, 3, 0},   // two cores
        {2, 16, 0},  // core 4 is not offered
        {1, -1, 0}, {2, 0, 0}, {0, 2, 0}, {3, 2, 0}, {5, 8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartAffinityMask(c.am, c.aff), c.mask) << "AM " << c.am << " Aff " << c.aff;
}

TEST(StartupAffinity, StartupModeRestoresAlwaysModeKeepsTheCore) {
    // Mode 2 ("startup") ends its single-core stretch; mode 1 ("always") keeps it.
    EXPECT_TRUE(RestoreMaskAfterStartup(2, 2, 2, 0xFF));
    EXPECT_FALSE(RestoreMaskAfterStartup(1, 2, 2, 0xFF));
    // With -1 for the core, mode 1 depends on the last two masks: equal ones give false, 0x0F
    // against 0xFF gives true. Mode 0 gives true even when they are equal.
    EXPECT_FALSE(RestoreMaskAfterStartup(1, -1, 0xFF, 0xFF));
    EXPECT_TRUE(RestoreMaskAfterStartup(1, -1, 0x0F, 0xFF));
    EXPECT_TRUE(RestoreMaskAfterStartup(0, -1, 0xFF, 0xFF));
}

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the X's, so this must be a writable array.
        char tmpl[] = "/tmp/ksv_settings_XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The sub folder is not made here, so a test that skips Write also checks that saving a
        // setting creates it.
        path_ = dir_ + "/sub/settings.conf";
        setenv("KSV_CONFIG", path_.c_str(), 1);
        PlatReloadSettings();
    }
    void TearDown() override {
        std::string cmd = "rm -rf '" + dir_ + "'";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
    }
    // A failed ASSERT leaves only this helper; the calling test carries on.
    void Write(const char* text) {
        std::string mk = "mkdir -p '" + dir_ + "/sub'";
        ASSERT_EQ(std::system(mk.c_str()), 0);
        FILE* f = std::fopen(path_.c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(text, f);
        std::fclose(f);
        PlatReloadSettings();
    }
    std::string dir_, path_;
};

TEST_F(SettingsFile, MissingValuesKeepTheirDefaults) {
    // The globals outlive a test, so the defaults are set by hand before the read.
    gDxDrawMode = 0, gProcessorAM = 0, gProcessorAff = -1, gWindowedSetting = 0, gSkipIntro = 0;
    Write("Windowed=1\nProcessorAff=0xFFFFFFFF\n# comment\nbroken line\nSkipIntro=abc\n");
    ReadStartupSettings();
    EXPECT_EQ(gWindowedSetting, 1);
    EXPECT_EQ(gProcessorAff, -1);  // a double word read back signed
    EXPECT_EQ(gSkipIntro, 0);      // unreadable value: default kept
    EXPECT_EQ(gDxDrawMode, 0);
    EXPECT_EQ(gProcessorAM, 0);
}

TEST_F(SettingsFile, WritesAreAtomicAndReadBack) {
    ASSERT_TRUE(PlatSetSettingInt("ProcessorAM", 2));
    ASSERT_TRUE(PlatSetSettingText("Name", "a b=c"));
    EXPECT_FALSE(PlatSetSettingText("Bad=Name", "x"));
    EXPECT_FALSE(PlatSetSettingText("Multi", "x\ny"));
    // Reloading makes the checks below read the file, not values still held in memory.
    PlatReloadSettings();
    int32_t v = 0;
    ASSERT_TRUE(PlatGetSettingInt("ProcessorAM", &v));
    EXPECT_EQ(v, 2);
    std::string s;
    ASSERT_TRUE(PlatGetSettingText("Name", &s));
    EXPECT_EQ(s, "a b=c");
    FILE* tmp = std::fopen((path_ + ".tmp").c_str(), "r");
    EXPECT_EQ(tmp, nullptr) << "temporary file left behind";
    if (tmp) std::fclose(tmp);
}

}  // namespace
