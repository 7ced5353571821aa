// The real program, headless, played from the start-up menu through both
// games' new-game screens into their set-ups and back, then quit. The frames
// stay in build/menu_run_frames for a person to look at.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// Row centres of the campaign list, and the fixed buttons.
constexpr const char* kScript = R"(wait 3000
# the 1940/41 game: hover help on the quit button, then a one-day RAF campaign
move 909 750
wait 400
char v
wait 500
click 356 685
wait 500
click 57 278
wait 500
click 567 708
wait 3000
# the 1943/44 game: the introductory scenario, Axis side, both computer then Axis human
char k
wait 500
click 504 701
wait 500
click 565 275
wait 500
click 565 260
wait 500
click 57 278
wait 500
click 567 708
wait 3000
# the 1940/41 game again: a 1941 week for the German side
char v
wait 500
click 356 701
wait 500
click 57 348
wait 500
click 567 708
wait 3000
# a screen left with Escape, and the options screen
char k
wait 500
click 504 685
wait 500
char ESC
wait 500
char k
wait 500
click 504 749
wait 500
char q
)";

int RunProgram(const std::string& dir, const std::string& frames, std::string* output) {
    std::string cmd = "cd '" KSV_RUNTIME_DIR
                      "' && env KSV_PLATFORM=headless KSV_IDLE_LIMIT=30000 KSV_CONFIG='" +
                      dir + "/settings.conf' KSV_INPUT='" + dir + "/script.txt' KSV_FRAMES='" + frames +
                      "' '" KSV_BINARY_DIR "/kessavar' -w 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        output->append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WriteFile(const fs::path& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fputs(text.c_str(), f);
    std::fclose(f);
}

TEST(StartupMenuRun, BothGamesStartFromTheMenuAndQuitEndsTheProgram) {
    char tmpl[] = "/tmp/ksv_menu_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const fs::path frames = fs::path(KSV_BINARY_DIR) / "menu_run_frames";
    fs::remove_all(frames);
    fs::create_directories(frames);
    WriteFile(fs::path(dir) / "settings.conf", "SkipIntro=1\n");
    WriteFile(fs::path(dir) / "script.txt", kScript);

    std::string output;
    // A click that missed leaves a screen waiting: the run then ends at the
    // idle limit with another code instead of reaching the quit.
    EXPECT_EQ(RunProgram(dir, frames.string(), &output), 0) << output;
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;

    int32_t count = 0;
    for (const auto& e : fs::directory_iterator(frames))
        count += e.path().extension() == ".png";
    // Menu, three new-game screens with their changes, three loading screens.
    EXPECT_GT(count, 40);
    fs::remove_all(dir);
}

} // namespace
