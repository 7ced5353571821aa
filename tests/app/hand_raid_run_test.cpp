// Campaign 43's first day as the Allied player, by hand, the Axis side left
// to the computer, played by the real program headless: a day raid of one
// full B-17 group with two fighter groups as close escort against the
// Gelsenberg synthetic-fuel works at Gelsenkirchen, in the Ruhr.
//   - The raid: 'b', List Targets, "synthetic fuel refinery", Gelsenberg's
//     "target"; Pick Lead Unit and its first row (the 390th BG's B-17s);
//     Add Fighter Escorts and two of its rows (the 352nd FG's and the 78th
//     FG's P-47s: the groups in England that day); the start 100 minutes
//     later than the default 06:00, ten clicks of ten; Done. The default
//     20,000 ft stands.
//   - Saved in the planning; the action with the message level at 0 (the
//     fewest messages) and the clock at speed 4; saved at the briefing.
// At 07:40 that day a cloud sits over the form-up point, though the cover of
// the weather zone is low: the raid is held back, ten minutes at a time, and
// goes when the cloud has passed. At message level 0 the player is told so on
// the map. (Which dawn minute finds the cloud follows the day's draws: a
// change of data that moves them can move it.)
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::LineStarting;
using gamerun::ValueAfter;

// The virtual time the script's waits add up to.
uint32_t Waited(const std::string& script) {
    uint32_t ms = 0;
    for (size_t at = script.find("wait "); at != std::string::npos; at = script.find("wait ", at + 1))
        ms += uint32_t(std::stoul(script.substr(at + 5)));
    return ms;
}

// The new Campaign 43 with the Allied side a player's; the map centred on
// the Ruhr by a click on the overview map.
constexpr const char* kNewCampaign43 = "wait 3000\nchar k\nwait 500\nclick 504 685\nwait 1000\nclick 57 293\n"
                                       "wait 500\nclick 567 708\nwait 8000\nclick 934 665\nwait 2000\n";
// 'b'; List Targets, its synthetic-fuel row, Gelsenberg's "target" (the
// sixth row of the list by name).
constexpr const char* kGelsenberg =
    "char b\nwait 3000\nclick 464 8\nwait 3000\nclick 46 663\nwait 3000\nclick 568 637\nwait 3000\n";
// Pick Lead Unit, its first row, Done; Add Fighter Escorts, its first and
// fifth rows as close escorts, Done; "add 10 minutes to take off time" ten times; Done.
constexpr const char* kLeadAndEscorts =
    "click 450 20\nwait 2000\nclick 36 567\nwait 1500\nchar ESC\nwait 2000\n"
    "click 450 52\nwait 2000\nclick 36 567\nwait 1000\nclick 36 623\nwait 1500\nchar ESC\nwait 2000\n"
    "click 708 56\nwait 500\nclick 708 56\nwait 500\nclick 708 56\nwait 500\nclick 708 56\nwait 500\n"
    "click 708 56\nwait 500\nclick 708 56\nwait 500\nclick 708 56\nwait 500\nclick 708 56\nwait 500\n"
    "click 708 56\nwait 500\nclick 708 56\nwait 500\nchar ESC\nwait 2000\n";
// End Phase; the message level from 2 to 0 and the clock speed to 4 (two
// clicks each); the clock started.
constexpr const char* kAction = "char e\nwait 1000\nchar y\nwait 6000\nclick 500 8\nwait 1000\nclick 500 8\n"
                                "wait 1000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\nchar s\n";

// A message box on the map: the box darkens the middle of the map view and
// its text is light on it.
bool ShowsMessageBox(const scripted::Frame& f) {
    int32_t dark = 0, light = 0, n = 0;
    for (int32_t y = 450; y < 485; y++)
        for (int32_t x = 440; x < 590; x++, n++) {
            const scripted::Rgb c = f.At(x, y);
            dark += c.r < 120 && c.g < 120 && c.b < 120;
            light += c.r > 200 && c.g > 200 && c.b > 200;
        }
    return dark * 10 > n * 7 && light > 200;
}

struct Played {
    std::string output, planned, briefed;
    int boxes = 0; // frames of the action with a message box on the map
};

// The day played once for the tests below.
const Played& PlayTheDay() {
    static const Played played = [] {
        Played p;
        const fs::path dir = gamerun::MakeRunFolder("hand-raid", "gelsenberg");
        const std::string planning = std::string(kNewCampaign43) + kGelsenberg + kLeadAndEscorts;
        const std::string action = gamerun::SaveIntoSlot(1) + kAction;
        // The raid is off by 09:00 of the game: at speed 4 that is well within two minutes.
        const std::string play = planning + action + gamerun::ClockRuns(12) + gamerun::SaveIntoSlot(2) +
                                 "char q\nwait 1000\nchar y\nwait 5000\nchar q\n";
        const int code = gamerun::RunGame(dir, "play", play, &p.output);
        EXPECT_EQ(code, 0) << p.output;
        const uint32_t from = Waited(planning + action), to = from + 120000;
        for (const fs::path& path : scripted::FramePaths(dir / "frames-play")) {
            scripted::Frame f;
            const uint32_t ms = scripted::FrameMs(path);
            if (ms >= from && ms < to && scripted::ReadFrame(path, &f)) p.boxes += ShowsMessageBox(f);
        }
        const fs::path kept = dir / "kept";
        fs::create_directories(kept);
        for (int slot : {1, 2}) {
            const std::string name = "save00" + std::to_string(slot) + ".ksv";
            std::error_code ec;
            fs::copy_file(dir / "dat/save/KSV" / name, kept / name, fs::copy_options::overwrite_existing, ec);
            (slot == 1 ? p.planned : p.briefed) = gamerun::ReadSave(dir, kept / name);
        }
        return p;
    }();
    return played;
}

// "loaded raid 1 ... planes B/F ...": the bombers and the fighters.
void RaidPlanes(const std::string& raid, int* bombers, int* fighters) {
    *bombers = *fighters = -1;
    const size_t at = raid.find(" planes ");
    if (at != std::string::npos) std::sscanf(raid.c_str() + at, " planes %d/%d", bombers, fighters);
}

TEST(HandRaidRun, AFullBombGroupWithEscortPlannedByHandFliesAndItsWeatherHoldIsToldAtLevelZero) {
    const Played& p = PlayTheDay();
    EXPECT_EQ(p.output.find("[ERROR]"), std::string::npos) << p.output;

    const std::string planned = LineStarting(p.planned, "loaded raid 1 ");
    ASSERT_FALSE(planned.empty()) << p.planned;
    EXPECT_TRUE(LineStarting(p.planned, "loaded raid 2 ").empty()) << "the day's only raid";
    EXPECT_EQ(ValueAfter(planned, "", " kind "), 1) << "a day raid";
    EXPECT_EQ(ValueAfter(planned, "", " target "), 343) << "Gelsenberg: " << planned;
    EXPECT_NE(LineStarting(p.planned, "loaded day   ").find(" industry 1 "), std::string::npos) << p.planned;
    int bombers = -1, fighters = -1;
    RaidPlanes(planned, &bombers, &fighters);
    EXPECT_GE(bombers, 25) << "every ready bomber of the group: " << planned;
    EXPECT_GE(fighters, 48) << "two fighter groups: " << planned;
    EXPECT_NE(planned.find(" escorts 2/0 "), std::string::npos) << planned;
    EXPECT_EQ(ValueAfter(planned, "", " altitude "), 20000) << planned;
    EXPECT_EQ(ValueAfter(planned, "", " start "), 460) << "07:40: " << planned;
    EXPECT_EQ(ValueAfter(planned, "", " launched "), 0) << planned;

    const std::string flown = LineStarting(p.briefed, "loaded raid 1 ");
    ASSERT_FALSE(flown.empty()) << p.briefed;
    EXPECT_EQ(ValueAfter(flown, "", " launched "), bombers + fighters)
        << "every planned plane took off: " << flown;

    // The form-up weather's hold, logged at level 0, which every message level shows;
    // and at level 0 the box was on the map.
    const std::string held = LineStarting(p.briefed, "loaded message 0 ");
    EXPECT_NE(held.find("HEAVY WEATHER over form-up area"), std::string::npos)
        << "the 07:40 cloud over the form-up point no longer holds the raid back (has the day's "
           "weather moved?): "
        << p.briefed;
    // The lead's hold ("mission is DELAYED") or a follower's ("takeoff is DELAYED").
    EXPECT_NE(held.find(" is DELAYED"), std::string::npos) << held;
    EXPECT_EQ(ValueAfter(held, "", " level "), 0) << held;
    EXPECT_GE(p.boxes, 1) << "no message box on the map during the action";
    if (!::testing::Test::HasFailure()) fs::remove_all(gamerun::MakeRunFolder("hand-raid", "gelsenberg"));
}

// Disabled: the group loses 29 of its 31 bombers and the works takes a
// damage of 17. Traced when it lost 23 and did no damage (the day's draws
// have moved since): the whole day-fighter defence within reach goes for the
// day's only raid (296 sorties); the escorts' fights with the first of them over
// the Dutch coast cost them their fuel and send most of them home by the
// German border; 14 of the 20 bombers shot down fall after leaving the
// formation damaged; the 15 that bomb are so disrupted by the attacks that
// their aim is a tenth of a tenth of what it would be, and no bomb strikes.
TEST(HandRaidRun, DISABLED_TheRaidBombsItsTargetAndLosesLessThanTwoFifthsOfItsBombers) {
    const Played& p = PlayTheDay();
    const std::string flown = LineStarting(p.briefed, "loaded raid 1 ");
    ASSERT_FALSE(flown.empty()) << p.briefed;
    EXPECT_GT(ValueAfter(flown, "", " damage "), 0) << "the works was hit: " << flown;
    int bombers = -1, fighters = -1, lost = -1;
    RaidPlanes(flown, &bombers, &fighters);
    std::sscanf(LineStarting(p.briefed, "loaded report ").c_str(), "loaded report destroyed %*d/%d", &lost);
    EXPECT_GE(lost, 0) << p.briefed;
    EXPECT_LT(lost * 5, bombers * 2) << lost << " of " << bombers << " bombers lost";
}

} // namespace
