// A 1940 week played by two people through the real program, headless, to
// the end screen. Each day the Luftwaffe plans by hand a raid on the North
// Foreland radar station with a close and a high escort, and a fighter sweep
// over Kent; in the action the RAF sends the first squadron of the intercept
// list against the first raid plotted and puts a patrol over Kent; on the
// first day it rebases a squadron from Wick to Grangemouth after the action.
// Hot seat: both at one computer, each side's menus in turn, and each
// side's own end screen. E-mail: each turn played on its own player's
// computer (their own settings, so their own handle) and sent over as the
// e-mail save. The saves are read back by the campaign runner and checked
// against those orders: every planned plane took off, the fighters sent met
// their raid, and each day's sorties and losses add up.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::LineStarting;
using gamerun::ReadSave;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::ValueAfter;

// A menu's End Phase, confirmed.
constexpr const char* kEndPhase = "char e\nwait 800\nchar y\nwait 3000\n";
// Pick Lead Unit, the list's first row, Done.
constexpr const char* kFirstLead = "click 450 20\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\nwait 2000\n";

// The Luftwaffe's day: 'b' on North Foreland (the first of the two radar
// stations under the cursor), its lead, Add Fighter Escorts with the two
// Zerstörergruppen (rows 7 and 8: I/ZG 2 close, I/ZG 26 high; with single-seat
// escorts from the coast the raid is over before the RAF's orders are in);
// 'f' over Kent with its lead.
std::string PlanDay() {
    return std::string("char b\nwait 2000\nclick 318 405\nwait 2000\nclick 57 568\nwait 1000\n") +
           kFirstLead +
           "click 450 52\nwait 2000\nclick 36 651\nwait 1000\nclick 302 6\nwait 1000\nclick 36 665\n"
           "wait 1500\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n"
           "char f\nwait 2000\nclick 300 430\nwait 2000\n" +
           kFirstLead + "char ESC\nwait 2000\n";
}

// A save from a menu into slot s of the save menu (1 is the first below the
// autosave), the menu closed.
std::string Save(int slot) {
    return "char CTRL+S\nwait 4000\nclick 40 " + std::to_string(283 + 32 * (slot - 1)) +
           "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
}

// The RAF's action. On the first day the message level goes from 2 by 3
// to 0, so that no message holds the clock and its minutes keep pace with
// the script's; the clock speed stays from the day before, and 4 becomes 1
// with one click. The clock started, at about six the first raid is plotted
// over Calais: List Raids, its row, Intercept, the first squadron's "launch
// 3", Done, the list left; 'p' and Kent, the first row's "launch 4", Done.
// Saved into actionSlot when one is given, the halted command loop left,
// then clock speed 4 until all missions are home.
std::string ActionDay(bool firstDay, int actionSlot) {
    std::string s = firstDay ? "click 450 4\nwait 500\nclick 450 4\nwait 500\n" : "click 450 20\nwait 500\n";
    s += "char s\nwait 20000\nclick 200 24\nwait 2000\nclick 27 568\nwait 1500\nchar i\nwait 2500\n"
         "click 190 568\nwait 1500\nchar ESC\nwait 1500\nchar ESC\nwait 1500\n"
         "char p\nwait 1000\nclick 260 400\nwait 3000\nclick 200 568\nwait 2000\nchar ESC\nwait 1500\n";
    // Saved in the halted command loop, then the loop left.
    if (actionSlot > 0)
        s += "char CTRL+S\nwait 4000\nclick 40 " + std::to_string(283 + 32 * (actionSlot - 1)) +
             "\nwait 1000\nclick 37 683\nwait 5000\nchar ESC\nwait 2000\n";
    s += "char ESC\nwait 1500\n";
    s += "click 450 20\nwait 500\nclick 450 20\nwait 500\n";
    return s + gamerun::ClockRuns(6);
}

// After the action: 'a', the map scrolled to its top-left corner (the
// menus keep the view the action left), Wick, its first
// squadron, Grangemouth as its new base.
std::string Rebase() {
    // The pointer held at the window's left and top edges scrolls the map.
    return std::string("char a\nwait 3000\nmove 0 400\nwait 3000\nmove 500 0\nwait 3000\n") +
           "click 145 150\nwait 2000\nclick 22 573\nwait 2000\nclick 113 318\nwait 3000\n"
           "char ESC\nwait 2000\n";
}

using DayRead = gamerun::DayLine;
constexpr auto ReadDay = gamerun::ReadDayLine;

// The planes a raid line holds (bombers/fighters) and those it launched.
int Planned(const std::string& raid) {
    int bombers = -1, fighters = -1;
    const size_t at = raid.find(" planes ");
    if (at == std::string::npos || std::sscanf(raid.c_str() + at, " planes %d/%d", &bombers, &fighters) != 2)
        return -1;
    return bombers + fighters;
}

// One day's orders against its planning save (empty when none was taken:
// the briefing's raids then stand for it) and its briefing save (empty on
// the last day): the escorted raid and the sweep planned and flown with
// every plane, the defender's sorties those of the fighters sent, and the
// day's losses matching its action reports.
void ExpectDay(int day, const std::string& planning, const std::string& briefed, DayRead* campaign) {
    SCOPED_TRACE("day " + std::to_string(day));
    const std::string& planned = planning.empty() ? briefed : planning;
    const std::string bombing = LineStarting(planned, "loaded raid 1 "),
                      sweep = LineStarting(planned, "loaded raid 2 ");
    EXPECT_EQ(ValueAfter(bombing, "", " kind "), 1) << planned;
    EXPECT_EQ(ValueAfter(bombing, "", " target "), 1554) << "North Foreland: " << bombing;
    EXPECT_NE(bombing.find(" escorts 1/1 "), std::string::npos) << bombing;
    EXPECT_EQ(ValueAfter(sweep, "", " kind "), 4) << planned;
    EXPECT_EQ(LineStarting(planned, "loaded raid 3 "), "") << "two raids a day";
    for (const std::string& r : {bombing, sweep}) {
        EXPECT_GT(Planned(r), 0) << r;
        if (!planning.empty()) {
            EXPECT_EQ(ValueAfter(r, "", " launched "), 0) << "nothing flown before the action: " << r;
        }
    }
    if (briefed.empty()) return;
    for (const char* head : {"loaded raid 1 ", "loaded raid 2 "})
        EXPECT_EQ(ValueAfter(LineStarting(briefed, head), "", " launched "),
                  Planned(LineStarting(planned, head)))
            << "every planned plane took off: " << LineStarting(briefed, head);
    const DayRead d = ReadDay(briefed);
    EXPECT_EQ(d.day, day) << briefed;
    EXPECT_EQ(d.raids, 2) << briefed;
    const int launched = ValueAfter(LineStarting(briefed, "loaded raid 1 "), "", " launched ") +
                         ValueAfter(LineStarting(briefed, "loaded raid 2 "), "", " launched ");
    EXPECT_EQ(d.sorties[0], launched) << "the attacker's sorties are its raids' planes";
    // Three intercepting and four on patrol; a squadron whose take-off is
    // delayed past the last raid's return may keep some of its three down.
    EXPECT_GE(d.sorties[1], 5) << "four on patrol and at least one interceptor";
    EXPECT_LE(d.sorties[1], 7) << "no more than were sent";
    // The attacker's losses are those its raids' reports tally; the
    // defender's at least those the reports and the ground count.
    const std::string report = LineStarting(briefed, "loaded report ");
    int destroyed[3] = {-1, -1, -1}, ground = -1;
    ASSERT_EQ(std::sscanf(report.c_str(), "loaded report destroyed %d/%d/%d damaged %*d/%*d/%*d ground %d",
                          &destroyed[0], &destroyed[1], &destroyed[2], &ground),
              4)
        << briefed;
    EXPECT_EQ(d.losses[0], destroyed[0] + destroyed[1]) << report;
    EXPECT_GE(d.losses[1], destroyed[2] + ground) << report;
    // The campaign's sorties are the days' sums.
    if (campaign->campaign[0] >= 0) {
        EXPECT_EQ(d.campaign[0], campaign->campaign[0] + d.sorties[0]) << briefed;
        EXPECT_EQ(d.campaign[1], campaign->campaign[1] + d.sorties[1]) << briefed;
    }
    *campaign = d;
}

// The fighters sent, in a save taken in the action right after the orders:
// two flights, the interceptors' three linked to a flight of one of the
// day's two raids (intercepting it, or patrolling where it was last seen),
// the patrol's four with no raid.
void ExpectSent(const std::string& action) {
    std::map<int, int> planes;
    for (size_t at = action.find("loaded flight "); at != std::string::npos;
         at = action.find("loaded flight ", at + 1)) {
        int f = -1, n = -1;
        if (std::sscanf(action.c_str() + at, "loaded flight %d group %*d planes %d", &f, &n) == 2)
            planes[f] = n;
    }
    ASSERT_EQ(planes.size(), 2u) << action;
    int linked = 0, patrol = 0;
    for (size_t at = action.find("loaded sent "); at != std::string::npos;
         at = action.find("loaded sent ", at + 1)) {
        int f = -1, mission = -1, link = -1, raid = -1;
        ASSERT_EQ(std::sscanf(action.c_str() + at, "loaded sent %d mission %d link %d raid %d", &f, &mission,
                              &link, &raid),
                  4);
        EXPECT_TRUE(mission == 10 || mission == 11) << action;
        if (link > 0) {
            linked++;
            EXPECT_EQ(planes[f], 3) << "the launch button's three";
            EXPECT_TRUE(raid == 1 || raid == 2) << "sent against a raid of the day: " << action;
        } else {
            patrol++;
            EXPECT_EQ(mission, 11) << action;
            EXPECT_EQ(planes[f], 4) << "the patrol's four";
        }
    }
    EXPECT_EQ(linked, 1) << action;
    EXPECT_EQ(patrol, 1) << action;
}

// The saves of a run copied aside (a later run may write the same slots)
// and read back.
std::map<int, std::string> ReadSaves(const fs::path& dir, std::initializer_list<int> slots) {
    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    std::map<int, std::string> read;
    for (int slot : slots) {
        char name[32];
        std::snprintf(name, sizeof name, "save%03d.vel", slot);
        std::error_code ec;
        fs::copy_file(dir / "dat/save/VEL" / name, kept / name, fs::copy_options::overwrite_existing, ec);
        read[slot] = ec ? "" : ReadSave(dir, kept / name);
        EXPECT_FALSE(read[slot].empty()) << name << " was not written";
    }
    return read;
}

fs::path Folder(const std::string& name) {
    const fs::path dir = gamerun::MakeRunFolder("two-player-week", name);
    fs::create_directories(dir / "dat/save/VEL");
    return dir;
}

using gamerun::ScriptMs;

// The end screen: its story and CONTINUE.
void ExpectEndScreen(const gamerun::Frame& f) {
    EXPECT_GT(TextPixels(f, 50, 282, 430, 380), 400) << "the story";
    EXPECT_GT(TextPixels(f, 900, 750, 1020, 766), 30) << "CONTINUE";
}

// The week at one computer: the start-up's Multiplayer, hot seat, the week;
// the RAF's set-up menu ended. Saved: day 1's planning (slot 1), its action
// after the orders (2), each briefing of days 1-6 (3-8), the last day's
// planning (9) and its action (10); the last action ends at the end screen.
TEST(TwoPlayerWeekRun, AHotSeatWeekCarriesOutBothSidesOrdersEveryDayToTheEndScreen) {
    const fs::path dir = Folder("hot-seat");
    std::string play = "wait 3000\nchar v\nwait 500\nclick 356 717\nwait 1000\nclick 44 304\nwait 500\n"
                       "click 44 729\nwait 2000\nclick 57 293\nwait 500\nclick 567 708\nwait 4000\n" +
                       std::string(kEndPhase);
    for (int d = 1; d <= 7; d++) {
        play += PlanDay();
        if (d == 1 || d == 7) play += Save(d == 1 ? 1 : 9);
        play += kEndPhase + ActionDay(d == 1, d == 1 ? 2 : d == 7 ? 10 : 0);
        if (d == 7) break;
        if (d == 1) play += Rebase();
        play += kEndPhase + Save(d + 2) + kEndPhase;
    }
    // The end screen (its frame before the click), CONTINUE, the start-up menu's quit.
    play += "wait 5000\nmove 600 300\nwait 1000\n";
    const uint32_t endMs = ScriptMs(play);
    // Each side's player has an end screen of its own: CONTINUE on both.
    play += "click 904 754\nwait 3000\n";
    const uint32_t secondMs = ScriptMs(play);
    play += "click 904 754\nwait 3000\nchar q\n";
    std::string out;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const std::map<int, std::string> saves = ReadSaves(dir, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    DayRead campaign;
    ExpectDay(1, saves.at(1), saves.at(3), &campaign);
    for (int d = 2; d <= 6; d++)
        ExpectDay(d, "", saves.at(d + 2), &campaign);
    ExpectDay(7, saves.at(9), "", &campaign);
    for (int slot : {2, 10}) {
        SCOPED_TRACE("the action saved in slot " + std::to_string(slot));
        ExpectSent(saves.at(slot));
    }
    // The rebase: eighteen Hurricanes paid one operation each, the twelve
    // ready ones on their way.
    EXPECT_EQ(ValueAfter(saves.at(3), "loaded moves", "operations 100/"), 82) << saves.at(3);
    EXPECT_EQ(ValueAfter(saves.at(3), "loaded rebased", " transit "), 12) << saves.at(3);
    const gamerun::Frame first = FrameAt(dir, "play", endMs), second = FrameAt(dir, "play", secondMs);
    ExpectEndScreen(first);
    ExpectEndScreen(second);
    EXPECT_GT(gamerun::Differing(first, second, 40, 270, 440, 400), 100) << "each side's own story";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// An e-mail week: two computers, each with its own data folder and
// settings. Each turn's player loads the save the other sent (it lands as
// slot 1) and sends back the one they write at the end of their phase
// (slot 2); every save sent is kept in order of the turns.
class EmailWeek {
  public:
    EmailWeek()
        : raf_(Folder("email-raf")), luft_(Folder("email-luft")), kept_(raf_.parent_path() / "email-kept") {
        fs::remove_all(kept_);
        fs::create_directories(kept_);
    }
    const fs::path& Raf() const { return raf_; }
    const fs::path& Luft() const { return luft_; }
    // Plays the next turn on the player's computer; false when the program
    // failed or wrote no save. sent is the slot the turn saved into.
    bool Play(const fs::path& player, const std::string& script, int sent = 2) {
        turn_++;
        const fs::path save = player / "dat/save/VEL" / (sent == 1 ? "save001.vel" : "save002.vel");
        std::error_code ec;
        fs::remove(save, ec);
        std::string out;
        const int code = RunGame(player, Name(), script, &out);
        EXPECT_EQ(code, 0) << Name() << ": " << out;
        EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
        if (code != 0 || !fs::exists(save)) {
            ADD_FAILURE() << Name() << " wrote no save";
            return false;
        }
        const fs::path kept = kept_ / (Name() + ".vel");
        fs::copy_file(save, kept, fs::copy_options::overwrite_existing);
        reads_.push_back(ReadSave(player, kept, gamerun::kEmailPhrase));
        // Sent to the other player, where it is the first save.
        const fs::path other = player == raf_ ? luft_ : raf_;
        for (const char* name : {"save001.vel", "save002.vel"})
            fs::remove(other / "dat/save/VEL" / name, ec);
        fs::copy_file(kept, other / "dat/save/VEL/save001.vel");
        return true;
    }
    // What the campaign runner reads of the save of turn t (1 the first).
    const std::string& Read(int t) const { return reads_.at(size_t(t - 1)); }
    const fs::path& Kept() const { return kept_; }
    std::string Name() const { return "turn" + std::to_string(turn_); }

  private:
    fs::path raf_, luft_, kept_;
    int turn_ = 0;
    std::vector<std::string> reads_;
};

// End Phase, confirmed: the e-mail save menu opens; its slot 2, SAVE, closed.
constexpr const char* kEndAndSend =
    "char e\nwait 800\nchar y\nwait 3000\nclick 40 315\nwait 800\nclick 37 683\n"
    "wait 4000\nchar ESC\nwait 2000\n";

// The week by e-mail: the RAF's set-up (turn 1), then each day the
// Luftwaffe's briefing and planning (turn 2d) and the RAF's action and its
// menu after it (turn 2d + 1); the last action ends at the end screen, whose
// CONTINUE sends the result. Turn 2's save is refused once on a third
// computer, which has no RAF handle, and turns 1 and 2 loaded again on the
// Luftwaffe's computer are refused as played already.
TEST(TwoPlayerWeekRun, AnEmailWeekIsPlayedTurnByTurnByEachPlayerToTheEndScreen) {
    EmailWeek game;
    // The 1940/41 game's Multiplayer, e-mail, the RAF's handle, the week; the
    // binding screen's first local handle; the set-up menu ended and sent.
    const std::string first =
        "wait 3000\nchar v\nwait 500\nclick 356 717\nwait 1000\nclick 44 324\nwait 500\n"
        "click 44 384\nwait 1000\n" +
        gamerun::Typed("Ashby") +
        "key ENTER\nwait 1000\nclick 44 729\nwait 1000\n" +
        gamerun::AgreePhrase() +
        "wait 1000\nclick 57 293\nwait 500\n"
        "click 567 708\nwait 4000\nclick 44 384\nwait 1500\n" +
        "char e\nwait 800\nchar y\nwait 3000\nclick 40 283\nwait 800\nclick 37 683\nwait 4000\n"
        "char ESC\nwait 2000\nchar q\n";
    ASSERT_TRUE(game.Play(game.Raf(), first, 1));
    DayRead campaign;
    uint32_t endMs = 0;
    for (int d = 1; d <= 7; d++) {
        SCOPED_TRACE("day " + std::to_string(d));
        // The Luftwaffe: the first time its handle is named and bound.
        std::string luft = gamerun::LoadTurn(1, d == 1);
        if (d == 1)
            luft += "click 44 384\nwait 1000\n" + gamerun::Typed("Brandt") +
                    "key ENTER\nwait 1500\nclick 44 384\nwait 1500\n";
        luft += std::string(kEndPhase) + PlanDay() + kEndAndSend + "char q\n";
        ASSERT_TRUE(game.Play(game.Luft(), luft));
        if (d == 1) {
            // A third computer has no RAF handle: refused, nothing written.
            const fs::path other = Folder("email-other");
            fs::copy_file(game.Kept() / "turn2.vel", other / "dat/save/VEL/save001.vel");
            const std::string before = gamerun::Bytes(other / "dat/save/VEL/save001.vel");
            std::string out;
            ASSERT_EQ(RunGame(other, "refused", gamerun::LoadTurn(1, true) + "wait 8000\nchar q\n", &out), 0) << out;
            EXPECT_EQ(gamerun::Bytes(other / "dat/save/VEL/save001.vel"), before);
            EXPECT_FALSE(fs::exists(other / "dat/save/VEL/save002.vel"));
            EXPECT_FALSE(fs::exists(other / "dat/save/VEL/save000.vel"));
            EXPECT_GT(TextPixels(FrameAt(other, "refused", 12000), 300, 300, 724, 470),
                      TextPixels(FrameAt(other, "refused", 2500), 300, 300, 724, 470) + 50)
                << "the refusal's message";
            if (!::testing::Test::HasFailure()) fs::remove_all(other);
            // The Luftwaffe's computer again: the RAF's turn it played, and
            // its own turn it sent, are refused (a turn is never replayed).
            for (int slot : {1, 2}) {
                SCOPED_TRACE("slot " + std::to_string(slot));
                const std::string name = "again" + std::to_string(slot);
                const fs::path sent = game.Luft() / "dat/save/VEL/save002.vel",
                               autosave = game.Luft() / "dat/save/VEL/save000.vel";
                const std::string sentBefore = gamerun::Bytes(sent), autosaveBefore = gamerun::Bytes(autosave);
                ASSERT_EQ(RunGame(game.Luft(), name,
                                  gamerun::LoadTurn(slot) + "wait 1000\nchar ESC\nwait 2000\nchar q\n", &out),
                          0)
                    << out;
                EXPECT_NE(out.find("This turn has been played already."), std::string::npos) << out;
                EXPECT_EQ(gamerun::Bytes(sent), sentBefore);
                EXPECT_EQ(gamerun::Bytes(autosave), autosaveBefore) << "nothing played, nothing saved";
            }
            // The runner takes the phrase from a file or the environment as
            // from its command line, and opens nothing without it.
            const fs::path phraseFile = game.Kept() / "phrase.txt";
            scripted::WriteFile(phraseFile, std::string(gamerun::kEmailPhrase) + "\n");
            // A new reading computer each time, as RunnerCommand makes it.
            const auto bareCommand = [&] {
                const std::string plain = gamerun::RunnerCommand(game.Luft(), game.Kept() / "turn2.vel", "x");
                return plain.substr(0, plain.find(" --pass-phrase "));
            };
            const auto loaded = [](const std::string& text) { return gamerun::LineStarting(text, "loaded day "); };
            const std::string expected = loaded(game.Read(2));
            ASSERT_FALSE(expected.empty()) << game.Read(2);
            int code = -1;
            std::string got = gamerun::Shell(bareCommand() + " --pass-phrase-file '" + phraseFile.string() + "' --days 1", &code);
            EXPECT_EQ(code, 0) << got;
            EXPECT_EQ(loaded(got), expected) << got;
            EXPECT_NE(got.find("kessavar-autoplay: This turn file is turn 2 of the e-mail game "), std::string::npos)
                << "the runner names a game new to its computer\n"
                << got;
            const std::string withEnv = "export KSV_PASS_PHRASE='" + std::string(gamerun::kEmailPhrase) +
                                        "' && " + bareCommand() + " --days 1";
            got = gamerun::Shell(withEnv, &code);
            EXPECT_EQ(code, 0) << got;
            EXPECT_EQ(loaded(got), expected) << got;
            got = gamerun::Shell(bareCommand() + " --days 1", &code);
            EXPECT_NE(code, 0) << got;
            EXPECT_TRUE(loaded(got).empty()) << got;
            // A settings file the reading computer cannot write: the load
            // fails, naming the file, rather than letting the turn in unnoted.
            const fs::path reader = game.Luft() / "reader.conf";
            for (const bool folder : {true, false}) {
                SCOPED_TRACE(folder ? "a folder in its place" : "read-only");
                std::string command = bareCommand();
                std::error_code ec;
                fs::remove_all(reader, ec);
                if (folder) {
                    fs::create_directories(reader);
                } else {
                    scripted::WriteFile(reader, "# kept as it is\n");
                    fs::permissions(reader, fs::perms::owner_read);
                }
                got = gamerun::Shell(command + " --pass-phrase-file '" + phraseFile.string() + "' --days 1", &code);
                EXPECT_NE(code, 0) << got;
                EXPECT_NE(got.find("settings file " + reader.string()), std::string::npos) << got;
                if (!folder) {
                    EXPECT_EQ(gamerun::Bytes(reader), "# kept as it is\n");
                }
                fs::permissions(reader, fs::perms::owner_all, fs::perm_options::add, ec);
                fs::remove_all(reader, ec);
            }
        }
        // The RAF: the action from its start, then its menu; the last day's
        // action ends at the end screen instead.
        std::string raf = gamerun::LoadTurn(1) + ActionDay(d == 1, 0);
        if (d < 7) {
            if (d == 1) raf += Rebase();
            raf += std::string(kEndAndSend) + "char q\n";
        } else {
            raf += "wait 5000\nmove 600 300\nwait 1000\n";
            endMs = ScriptMs(raf);
            raf += "click 904 754\nwait 3000\nclick 40 315\nwait 800\nclick 37 683\nwait 4000\nchar ESC\n"
                   "wait 2000\nchar q\n";
        }
        ASSERT_TRUE(game.Play(game.Raf(), raf));
        if (d < 7) ExpectDay(d, game.Read(2 * d), game.Read(2 * d + 1), &campaign);
    }
    // The result sent after the end screen holds the last day.
    ExpectDay(7, game.Read(14), game.Read(15), &campaign);
    ExpectEndScreen(FrameAt(game.Raf(), "turn15", endMs));
    // The rebase on day 1.
    EXPECT_EQ(ValueAfter(game.Read(3), "loaded moves", "operations 100/"), 82) << game.Read(3);
    EXPECT_EQ(ValueAfter(game.Read(3), "loaded rebased", " transit "), 12) << game.Read(3);
    if (!::testing::Test::HasFailure())
        for (const fs::path& d : {game.Raf(), game.Luft(), game.Kept()})
            fs::remove_all(d);
}

} // namespace
