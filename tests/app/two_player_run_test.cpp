// The real program, headless, played by two people. E-mail: the RAF player
// names a handle, ends the moves before the first day and must save; the
// Luftwaffe player, on another computer (their own data folder and settings,
// so their own key), loads that save, binds their handle, is briefed, plans
// and saves; the RAF player's computer then resumes it at the action. The
// same save on a computer without the RAF handle, or with the RAF player's
// handle file copied over by hand, is refused and nothing is written. Hot
// seat: both sides' screens follow each other on one computer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::Bytes;
using gamerun::FrameAt;
using gamerun::LoadedDay;
using gamerun::LoadedState;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::Typed;

fs::path Folder(const std::string& name) {
    const fs::path dir = gamerun::MakeRunFolder("two-player", name);
    fs::create_directories(dir / "dat/save/VEL");
    return dir;
}

// Start-up: the 1940/41 game's Multiplayer, e-mail, the first handle named,
// Start with the pass phrase agreed, a one-day RAF campaign.
std::string NewEmailGame(const std::string& handle) {
    return "wait 3000\nchar v\nwait 500\nclick 356 717\nwait 1000\nclick 44 324\nwait 500\nclick 44 384\n"
           "wait 1000\n" +
           Typed(handle) + "key ENTER\nwait 1000\nclick 44 729\nwait 1000\n" + gamerun::AgreePhrase() +
           "wait 1000\nclick 57 279\nwait 500\n" +
           "click 567 708\nwait 4000\n";
}
// The binding screen of the turn check: the first local handle.
constexpr const char* kBindFirstHandle = "click 44 384\nwait 1500\n";
// The phase's menu ended, then the e-mail save into a slot and out.
std::string EndPhaseAndSave(int32_t slotY) {
    return "char e\nwait 800\nchar y\nwait 3000\nclick 40 " + std::to_string(slotY) +
           "\nwait 800\nclick 37 683\nwait 4000\nchar ESC\nwait 2000\n";
}
using gamerun::LoadTurn;

TEST(TwoPlayerRun, AnEmailGameIsPlayedTurnByTurnAndOnlyByItsOwnPlayers) {
    const fs::path raf = Folder("raf"), luft = Folder("luft"), other = Folder("other");
    std::string out;

    // The RAF player: the moves before the first day, saved into slot 1.
    const std::string first = NewEmailGame("Ashby") + kBindFirstHandle + EndPhaseAndSave(283) + "char q\n";
    ASSERT_EQ(RunGame(raf, "first", first, &out), 0) << out;
    const fs::path save1 = raf / "dat/save/VEL/save001.vel";
    ASSERT_TRUE(fs::exists(save1)) << out;
    EXPECT_EQ(fs::file_size(raf / "dat/ksvuser.dat"), 792u);
    EXPECT_NE(Bytes(raf / "dat/ksvuser.dat").find("Ashby"), std::string::npos);
    // The key is the player's own, in their private settings, not in the save.
    const std::string settings = Bytes(raf / "settings.conf");
    const size_t at = settings.find("EmailUserKey=");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(Bytes(save1).find(settings.substr(at + 13, 64)), std::string::npos);
    const std::vector<std::string> afterRaf = LoadedState(raf, save1, gamerun::kEmailPhrase);
    ASSERT_GT(afterRaf.size(), 40u) << afterRaf[0];

    // The Luftwaffe player loads it: their handle is bound at their first
    // phase, the briefing, then they plan the day and save into slot 2.
    fs::copy_file(save1, luft / "dat/save/VEL/save001.vel");
    const std::string second = LoadTurn(1, true) + "click 44 384\nwait 1000\n" + Typed("Brandt") +
                               "key ENTER\nwait 1500\nclick 44 384\nwait 1500\n" +
                               "char e\nwait 800\nchar y\n" + "wait 3000\n" + EndPhaseAndSave(283 + 32) +
                               "char q\n";
    ASSERT_EQ(RunGame(luft, "second", second, &out), 0) << out;
    EXPECT_NE(out.find("This turn file is turn 1 of the e-mail game "), std::string::npos)
        << "a game new to this computer is named before it is taken up\n"
        << out;
    const fs::path save2 = luft / "dat/save/VEL/save002.vel";
    ASSERT_TRUE(fs::exists(save2)) << out;
    const std::vector<std::string> afterLuft = LoadedState(luft, save2, gamerun::kEmailPhrase);
    ASSERT_GT(afterLuft.size(), 40u) << afterLuft[0];
    EXPECT_NE(afterLuft, afterRaf) << "the Luftwaffe player's turn changed the game";

    // A computer with no RAF handle, then one whose handle file is the RAF
    // player's own copied by hand: both refuse, and write nothing.
    fs::copy_file(save2, other / "dat/save/VEL/save002.vel");
    const std::string before = Bytes(other / "dat/save/VEL/save002.vel");
    const std::string refused = LoadTurn(2, true) + "wait 8000\nchar q\n";
    ASSERT_EQ(RunGame(other, "refused", refused, &out), 0) << out;
    EXPECT_EQ(Bytes(other / "dat/save/VEL/save002.vel"), before);
    EXPECT_FALSE(fs::exists(other / "dat/save/VEL/save000.vel"));
    const gamerun::Frame told = FrameAt(other, "refused", 12000);
    fs::copy_file(raf / "dat/ksvuser.dat", other / "dat/ksvuser.dat", fs::copy_options::overwrite_existing);
    ASSERT_EQ(RunGame(other, "edited", refused, &out), 0) << out;
    EXPECT_EQ(Bytes(other / "dat/save/VEL/save002.vel"), before);
    EXPECT_FALSE(fs::exists(other / "dat/save/VEL/save000.vel"));
    const gamerun::Frame toldAgain = FrameAt(other, "edited", 12000);

    // The RAF player's own computer resumes it: the action runs, and the
    // one-day campaign ends at the final score screen; CONTINUE, the turn's
    // save (the Luftwaffe player is sent the result), then the start-up
    // menu's quit.
    fs::copy_file(save2, raf / "dat/save/VEL/save002.vel");
    const std::string third =
        LoadTurn(2) + "char s\nwait 20000\nclick 904 754\nwait 3000\nclick 40 347\nwait 800\nclick 37 "
                      "683\nwait 4000\nchar ESC\nwait 2000\nchar q\n";
    ASSERT_EQ(RunGame(raf, "third", third, &out), 0) << out;
    EXPECT_EQ(out.find("which this computer has not seen"), std::string::npos) << "the RAF player started it";
    const gamerun::Frame final = FrameAt(raf, "third", 27000);
    EXPECT_GT(TextPixels(final, 900, 750, 1020, 766), 30) << "CONTINUE on the final score screen";
    EXPECT_GT(TextPixels(final, 50, 282, 430, 380), 400) << "the story";
    EXPECT_TRUE(fs::exists(raf / "dat/save/VEL/save003.vel"));

    // The refusal's message over the start-up picture, in both refused runs.
    const gamerun::Frame menu = FrameAt(other, "refused", 2500);
    EXPECT_GT(TextPixels(told, 300, 300, 724, 470), TextPixels(menu, 300, 300, 724, 470) + 50);
    EXPECT_GT(TextPixels(toldAgain, 300, 300, 724, 470), TextPixels(menu, 300, 300, 724, 470) + 50);
    if (!::testing::Test::HasFailure())
        for (const fs::path& d : {raf, luft, other})
            fs::remove_all(d);
}

// A settings file the game may not write (read-only) cannot note the new
// e-mail game's first turn: the game says so, does not start, and leaves the
// file as it was.
TEST(TwoPlayerRun, AnEmailGameOnASettingsFileThatCannotBeWrittenIsRefusedWithAMessage) {
    const fs::path dir = Folder("settings-read-only");
    const fs::path settings = dir / "settings.conf";
    const std::string kept = Bytes(settings);
    fs::permissions(settings, fs::perms::owner_read | fs::perms::group_read);
    std::string out;
    const std::string script = NewEmailGame("Ashby") + "char ESC\nwait 1500\nchar q\n";
    ASSERT_EQ(RunGame(dir, "read-only", script, &out), 0) << out;
    EXPECT_NE(out.find("The settings file " + settings.string() + " could not be written"), std::string::npos)
        << out;
    fs::permissions(settings, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(Bytes(settings), kept);
    EXPECT_FALSE(fs::exists(dir / "dat/save/VEL/save000.vel")) << "no game was started";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Which command-strip slots carry a label tells the turn menus apart; the
// action screen alone has its clock button at (740, 0).
enum Screen { PLANNING, DEFENDER, BRIEFING, ACTION, UNKNOWN };
const char* const kScreenNames[] = {"planning", "defender", "briefing", "action", "unknown"};

bool LabelAt(const gamerun::Frame& f, int32_t x, int32_t y) {
    return TextPixels(f, x + 20, y + 2, x + 120, y + 14) > 40;
}

Screen ScreenOf(const gamerun::Frame& f) {
    if (LabelAt(f, 740, 0)) return ACTION;
    const bool a = LabelAt(f, 0, 0), b = LabelAt(f, 0, 48), c = LabelAt(f, 296, 48), d = LabelAt(f, 148, 0);
    if (a && !b && c && d) return PLANNING;
    if (a && b && !c && d) return DEFENDER;
    if (!a && !b && !c && d) return BRIEFING;
    return UNKNOWN;
}

// Hot seat from the Multiplayer screen, a 1940 week: the RAF's moves before
// the first day, the Luftwaffe's planning, the action (the RAF's), and the
// RAF's menu after it, each menu ended by its own player.
TEST(TwoPlayerRun, AHotSeatDayGivesEachSideItsOwnMenus) {
    const fs::path dir = Folder("hot-seat");
    const std::string script =
        "wait 3000\nchar v\nwait 500\nclick 356 717\nwait 1000\nclick 44 304\nwait 500\nclick 44 729\n"
        "wait 2000\nclick 57 293\nwait 500\nclick 567 708\nwait 4000\n"
        "char e\nwait 800\nchar y\nwait 3000\n"
        "char CTRL+A\nwait 1000\nchar e\nwait 800\nchar y\nwait 2500\nchar s\nwait 20000\n"
        "char q\nwait 800\nchar y\nwait 3000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", script, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const struct {
        uint32_t ms;
        Screen screen;
    } seen[] = {{11400, DEFENDER}, {15200, PLANNING}, {19500, ACTION}, {39500, DEFENDER}};
    for (const auto& s : seen)
        EXPECT_STREQ(kScreenNames[ScreenOf(FrameAt(dir, "play", s.ms))], kScreenNames[s.screen]) << s.ms;
    // Each menu is its own side's: the command's emblem beside the map differs.
    const gamerun::Frame raf = FrameAt(dir, "play", 39500), luft = FrameAt(dir, "play", 15200);
    int32_t differ = 0;
    for (int32_t y = 80; y < 300; y += 2)
        for (int32_t x = 770; x < 1010; x += 2) {
            const scripted::Rgb a = raf.At(x, y), b = luft.At(x, y);
            differ += a.r != b.r || a.g != b.g || a.b != b.b;
        }
    EXPECT_GT(differ, 1000);
    // No e-mail save in hot seat.
    EXPECT_FALSE(fs::exists(dir / "dat/save/VEL/save001.vel"));
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
