// The real program, headless, through the turn menus of a day: the
// attacker's planning menu, the action, the defender's menu and the
// briefing, into the next day's planning; each menu is seen in the frame
// before the key that ends it, and the day's autosave is read back by the
// campaign runner. The frames stay in build/turn_menu_frames.
#include <gtest/gtest.h>

#include <cstdlib>

#include <string>

#include "tests/app/scripted_run.h"

namespace {

namespace fs = std::filesystem;

// A data folder of the run's own, so that its autosaves are its own.
fs::path MakeRunFolder(const std::string& name) {
    const fs::path dir = fs::path(KSV_BINARY_DIR) / "test-tmp" / "turn_menus" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "dat" / "save");
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(KSV_RUNTIME_DIR) / "dat"))
        if (e.path().filename() != "save" && e.path().filename() != "ksvuser.dat")
            fs::create_symlink(e.path(), dir / "dat" / e.path().filename());
    scripted::WriteFile(dir / "settings.conf", "SkipIntro=1\n");
    return dir;
}

std::string Run(const fs::path& cwd, const std::string& command) {
    std::string output;
    const std::string cmd = "cd '" + cwd.string() + "' && env KSV_DRIVES= KSV_CONFIG='" +
                            (cwd / "settings.conf").string() + "' " + command + " 2>&1; echo \"exit $?\"";
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            output.append(buf, n);
        pclose(p);
    }
    return output;
}

std::string PlayScript(const fs::path& cwd, const std::string& script, const fs::path& frames) {
    scripted::WriteFile(cwd / "script.txt", script);
    fs::remove_all(frames);
    fs::create_directories(frames);
    return Run(cwd, "KSV_PLATFORM=headless KSV_IDLE_LIMIT=30000 KSV_INPUT='" + (cwd / "script.txt").string() +
                        "' KSV_FRAMES='" + frames.string() + "' '" KSV_BINARY_DIR "/kessavar' -w");
}

// The day the saved game holds, as the campaign runner loads it; -1 unread.
int32_t SavedDay(const fs::path& cwd, const fs::path& save) {
    const std::string out =
        Run(cwd, "'" KSV_BINARY_DIR "/kessavar-autoplay' --load '" + save.string() + "' --days 1");
    const size_t at = out.find("loaded day ");
    if (at == std::string::npos || out.find(" state ", at) == std::string::npos) return -1;
    return int32_t(std::strtol(out.c_str() + at + 11, nullptr, 10));
}

// Which command-strip slots carry a label: the light text 20 pixels right of
// a slot's button. The slots (0,0), (0,48), (296,48) and (148,0) tell the
// menus apart; the action screen has its clock button at (740,0).
enum Screen { PLANNING, DEFENDER, BRIEFING, ACTION, UNKNOWN };
const char* const kScreenNames[] = {"planning", "defender", "briefing", "action", "unknown"};

bool LabelAt(const scripted::Frame& f, int32_t x, int32_t y) {
    int32_t light = 0;
    for (int32_t py = y + 2; py < y + 14; py++)
        for (int32_t px = x + 20; px < x + 120; px++) {
            const scripted::Rgb c = f.At(px, py);
            light += c.r + c.g + c.b > 450;
        }
    return light > 40;
}

Screen ScreenOf(const scripted::Frame& f) {
    // Only the action screen has its clock button (START or STOP) there.
    if (LabelAt(f, 740, 0)) return ACTION;
    const bool a = LabelAt(f, 0, 0), b = LabelAt(f, 0, 48), c = LabelAt(f, 296, 48), d = LabelAt(f, 148, 0);
    if (a && !b && c && d) return PLANNING;
    if (a && b && !c && d) return DEFENDER;
    if (!a && !b && !c && d) return BRIEFING;
    return UNKNOWN;
}

struct Seen {
    uint32_t beforeMs;
    Screen screen;
};

void ExpectScreens(const fs::path& frames, std::initializer_list<Seen> seen) {
    for (const Seen& s : seen) {
        scripted::Frame f;
        ASSERT_TRUE(scripted::LastFrameBefore(frames, s.beforeMs, &f)) << s.beforeMs;
        EXPECT_STREQ(kScreenNames[ScreenOf(f)], kScreenNames[s.screen])
            << "the frame before " << s.beforeMs << " ms";
    }
}

// A one-week 1940 campaign for the German side against the computer: the
// planning menu, automatic planning switched on, the phase ended, the action
// run, the briefing ended, and the next day's planning quit.
constexpr const char* kVelmoraWeek = R"(wait 3000
char v
wait 500
click 356 701
wait 500
click 57 293
wait 500
click 567 708
wait 3000
char CTRL+A
wait 1000
char e
wait 500
char y
wait 2000
char s
wait 9000
char e
wait 500
char y
wait 3500
char q
wait 500
char y
wait 2000
char q
)";

TEST(TurnMenusRun, AHumanAttackerPlansEndsThePhaseAndIsBriefedAfterTheAction) {
    const fs::path dir = MakeRunFolder("velmora");
    const fs::path frames = fs::path(KSV_BINARY_DIR) / "turn_menu_frames" / "velmora";
    const std::string output = PlayScript(dir, kVelmoraWeek, frames);
    // A missed key leaves a menu waiting: the run then ends at the idle limit.
    EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;
    ExpectScreens(
        frames, {{7500, PLANNING}, {8500, PLANNING}, {11000, ACTION}, {20000, BRIEFING}, {24000, PLANNING}});
    // The briefing's end advanced the day and saved it.
    EXPECT_EQ(SavedDay(dir, dir / "dat" / "save" / "VEL" / "save000.vel"), 2);
}

// A 1943 long campaign with both sides human: the defender's menu before the
// first day, the planning menu, the action, the defender's menu after it, the
// briefing, and the next day's planning quit.
constexpr const char* kKessavarBothHuman = R"(wait 3000
char k
wait 500
click 504 685
wait 500
click 565 260
wait 500
click 57 293
wait 500
click 567 708
wait 3000
char e
wait 500
char y
wait 2500
char e
wait 500
char y
wait 2500
char s
wait 20000
char e
wait 500
char y
wait 2500
char e
wait 500
char y
wait 2500
char q
wait 500
char y
wait 2000
char q
)";

TEST(TurnMenusRun, BothHumanSidesGetTheDefendersMenuAfterTheActionAndTheBriefingAfterThat) {
    const fs::path dir = MakeRunFolder("kessavar");
    const fs::path frames = fs::path(KSV_BINARY_DIR) / "turn_menu_frames" / "kessavar";
    const std::string output = PlayScript(dir, kKessavarBothHuman, frames);
    EXPECT_NE(output.find("exit 0"), std::string::npos) << output;
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;
    ExpectScreens(frames, {{8000, DEFENDER},
                           {11000, PLANNING},
                           {14000, ACTION},
                           {34000, DEFENDER},
                           {37000, BRIEFING},
                           {40000, PLANNING}});
    EXPECT_EQ(SavedDay(dir, dir / "dat" / "save" / "KSV" / "save000.ksv"), 2);
}

} // namespace
