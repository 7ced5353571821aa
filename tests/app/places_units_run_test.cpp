// A person commanding the RAF in the set-up menu of the first day of 1940,
// played by the real program headless: flak guns moved into and out of an
// airfield and a second visit undone by Reset; a squadron rebased, and in
// the week's campaign flown from its new base the next day; a place's
// detail opened by a click on the map and a unit's detail from it; in 1943
// rockets given to a German fighter unit there and carried by its patrol.
// What the moves leave is read back from the save by the campaign runner.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/app/game_run.h"

namespace {

namespace fs = std::filesystem;
using gamerun::FrameAt;
using gamerun::RunGame;
using gamerun::TextPixels;
using gamerun::ValueAfter;

// The start-up menu to the one-day RAF campaign's set-up defender menu.
constexpr const char* kRafSetupMenu = "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 1000\nclick 57 "
                                      "278\nwait 500\nclick 567 708\nwait 6000\n";
// From the defender menu: the save into the first slot, then quit.
constexpr const char* kSaveAndQuit =
    "char CTRL+S\nwait 14000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\n"
    "char ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
// Wick, a primary airfield in the far north with two squadrons, at the
// menu's map view; Grangemouth, a secondary airfield near Edinburgh.
constexpr const char* kClickWick = "click 145 150\n";
constexpr const char* kClickGrangemouth = "click 113 318\n";

int32_t DarkPixels(const scripted::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r < 60 && c.g < 60 && c.b < 60;
        }
    return n;
}

// Pixels of the window's text colour and of the other light colours.
int32_t LightPixels(const scripted::Frame& f, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    int32_t n = 0;
    for (int32_t y = top; y < bottom; y++)
        for (int32_t x = left; x < right; x++) {
            const scripted::Rgb c = f.At(x, y);
            n += c.r > 150 && c.g > 150;
        }
    return n;
}

std::string Loaded(const fs::path& dir) {
    return gamerun::ReadSave(dir, dir / "dat/save/VEL/save001.vel");
}

TEST(PlacesUnitsRun, FlakMovedAtAnAirfieldCostsOperationsAndResetUndoesAVisit) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "flak");
    std::string out;
    // 'g', Dyce airfield (14000): "+1" on the 3in AA gun (pool 40, cost 5)
    // and "-1" on the Lewis guns (cost 1); Done. A second visit: "+1" twice
    // on the 3in guns, then Reset (25000); Done and Exit.
    const std::string play = std::string(kRafSetupMenu) +
                             "char g\nwait 3000\nclick 175 240\nwait 2000\nclick 247 632\nwait 1000\n"
                             "click 287 600\nwait 2000\nchar ESC\nwait 2000\nclick 175 240\nwait 2000\n"
                             "click 247 632\nwait 1000\nclick 247 632\nwait 1000\nclick 8 8\nwait 2000\n"
                             "char ESC\nwait 2000\nchar ESC\nwait 2000\n" +
                             kSaveAndQuit;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The gun rows of the transfer screen, and after the steps the figures
    // the rows show change where the clicks were.
    const scripted::Frame opened = FrameAt(dir, "play", 14900), stepped = FrameAt(dir, "play", 17900);
    EXPECT_GT(TextPixels(opened, 40, 580, 560, 735), 2000) << "ten gun types with their figures";
    EXPECT_NE(TextPixels(opened, 40, 625, 560, 640), TextPixels(stepped, 40, 625, 560, 640)) << "the 3in row";
    // Reset brings the second visit's screen back to how it opened.
    const scripted::Frame before = FrameAt(dir, "play", 22900), reset = FrameAt(dir, "play", 25900);
    EXPECT_EQ(TextPixels(before, 40, 529, 560, 735), TextPixels(reset, 40, 529, 560, 735));

    const std::string read = Loaded(dir);
    EXPECT_EQ(ValueAfter(read, "loaded moves", "operations 100/"), 94) << read;
    EXPECT_EQ(ValueAfter(read, "loaded moves", " transit "), 1) << "the Lewis gun taken out" << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, ASquadronIsRebasedAndItsReadyPlanesAreOnTheirWay) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "rebase");
    std::string out;
    // 'a', Wick (14000): its squadrons; the first row, No 3 Sqn (16000),
    // then Grangemouth on the map as its new base; Exit.
    const std::string play = std::string(kRafSetupMenu) + "char a\nwait 3000\n" + kClickWick +
                             "wait 2000\nclick 22 573\nwait 2000\n" + kClickGrangemouth +
                             "wait 3000\nchar ESC\nwait 2000\n" + kSaveAndQuit;
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 15900), 10, 565, 310, 600), 300) << "the squadrons at Wick";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 17900), 40, 675, 400, 695), 200) << "Transfering No 3 Sqn";

    const std::string read = Loaded(dir);
    // Eighteen Hurricanes paid one operation each; the twelve ready ones fly
    // over to Grangemouth.
    EXPECT_EQ(ValueAfter(read, "loaded moves", "operations 100/"), 82) << read;
    EXPECT_EQ(ValueAfter(read, "loaded rebased", " transit "), 12) << read;
    const int base = ValueAfter(read, "loaded rebased", " base ");
    EXPECT_GT(base, 0) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// The "loaded flight F group G planes N from X,Y base B at X,Y" line of a unit.
struct FlightRead {
    int planes = -1, fromX = -1, fromY = -1, base = -1, baseX = -2, baseY = -2;
};
FlightRead ReadFlight(const std::string& out, int group) {
    FlightRead r;
    const size_t at = out.find(" group " + std::to_string(group) + " planes ");
    if (at == std::string::npos || out.rfind("loaded flight ", at) == std::string::npos) return r;
    std::sscanf(out.c_str() + at + 1, "group %*d planes %d from %d,%d base %d at %d,%d", &r.planes, &r.fromX,
                &r.fromY, &r.base, &r.baseX, &r.baseY);
    return r;
}

TEST(PlacesUnitsRun, ARebasedSquadronFliesFromItsNewBaseTheNextDay) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "rebase-flown");
    std::string out;
    // The week's campaign: No 3 Sqn rebased from Wick to Grangemouth in the
    // set-up menu as above, saved into slot 1 (46000). The first day ends
    // the set-up and is played out at clock speed 4, the mouse moving so
    // that the clock is not idle; the menu after the action is ended too.
    std::string play =
        "wait 3000\nchar v\nwait 500\nclick 356 685\nwait 1000\nclick 57 293\nwait 500\n"
        "click 567 708\nwait 6000\nchar a\nwait 3000\n" +
        std::string(kClickWick) + "wait 2000\nclick 22 573\nwait 2000\n" + kClickGrangemouth +
        "wait 3000\nchar ESC\nwait 2000\nchar CTRL+S\nwait 14000\nclick 40 283\nwait 1000\n"
        "click 37 683\nwait 6000\nchar ESC\nwait 2000\n"
        "char e\nwait 1000\nchar y\nwait 6000\nclick 450 20\nwait 500\nclick 450 20\nwait 500\n"
        "char s\n";
    play += gamerun::ClockRuns(35);
    // Day 2's action before its start (about 412000): the map scrolled up
    // to Scotland, a patrol over Grangemouth (417000: the list), No 3 Sqn's
    // "launch 4" on the second row (the list sorts squadrons by number), Done;
    // saved into slot 2 once the clock has run its first pulse.
    play += "char e\nwait 1000\nchar y\nwait 8000\nmove 400 0\nwait 1500\nmove 400 300\nwait 2000\n"
            "char p\nwait 1000\n" +
            std::string(kClickGrangemouth) +
            "wait 3000\nclick 200 580\nwait 2000\nchar ESC\nwait 2000\nchar CTRL+S\nwait 1000\nchar s\n"
            "wait 14000\nclick 40 315\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\nchar q\n"
            "wait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The patrol list's second row: No 3 Sqn, twelve ready, based at Grangemouth.
    const scripted::Frame patrol = FrameAt(dir, "play", 420400);
    EXPECT_GT(TextPixels(patrol, 40, 574, 400, 589), 300) << "No 3 Sqn's row";
    EXPECT_GT(TextPixels(patrol, 670, 574, 770, 589), 100) << "its base";

    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {"save001.vel", "save002.vel"})
        fs::copy_file(dir / "dat/save/VEL" / name, kept / name);
    auto read = [&](const char* name) { return gamerun::ReadSave(dir, kept / name); };
    // After the move: the squadron's twelve ready planes on their way.
    const std::string moved = read("save001.vel");
    const size_t line = moved.find("loaded rebased ");
    int group = -1, base = -1, transit = -1;
    ASSERT_NE(line, std::string::npos) << moved;
    ASSERT_EQ(
        std::sscanf(moved.c_str() + line, "loaded rebased %d base %d transit %d", &group, &base, &transit), 3)
        << moved;
    EXPECT_EQ(transit, 12) << moved;

    // The next day: arrived, and the patrol sets out from Grangemouth.
    const std::string flown = read("save002.vel");
    EXPECT_NE(flown.find("loaded day   2 "), std::string::npos) << flown;
    EXPECT_EQ(flown.find("loaded rebased " + std::to_string(group) + " "), std::string::npos)
        << "no planes still in transit: " << flown;
    const FlightRead flight = ReadFlight(flown, group);
    EXPECT_EQ(flight.planes, 4) << flown;
    EXPECT_EQ(flight.base, base) << flown;
    EXPECT_EQ(flight.fromX, flight.baseX) << flown;
    EXPECT_EQ(flight.fromY, flight.baseY) << flown;
    // The day's sorties: the defender's are the patrol's four.
    int attackerSorties = -1, defenderSorties = -1;
    const size_t day = flown.find(" sorties ", flown.find("loaded day   2 "));
    ASSERT_NE(day, std::string::npos) << flown;
    ASSERT_EQ(std::sscanf(flown.c_str() + day, " sorties %d/%d", &attackerSorties, &defenderSorties), 2);
    EXPECT_EQ(defenderSorties, 4) << flown;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, RocketsAddedOnTheUnitDetailAreCarriedByTheUnitsPatrol) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "rockets");
    std::string out;
    // The Axis defender of Campaign 43: 'u', the Bf 109G-6 (19000), the
    // sixth unit, I/JG 3 (22000), which centres the map on its base; a
    // click there opens Munster-Handorf's detail (25000), its unit row the
    // unit detail (28000); "Add Rockets" (31000). Saved into slot 1 (41000).
    // The set-up ended, the day's action before its start (the map over
    // Berlin): a patrol over the Ruhr, whose second row is I/JG 3's "launch 4"
    // (the rows are the units in reach with planes ready, by name: I/JG 1,
    // I/JG 3, I/JG 300), Done; saved
    // into slot 2 once the clock has run its first pulse.
    std::string play =
        "wait 3000\nchar k\nwait 500\nclick 504 701\nwait 1000\nclick 57 293\nwait 500\n"
        "click 567 708\nwait 8000\nmove 500 500\nwait 3000\nchar u\nwait 3000\nclick 32 97\n"
        "wait 3000\nclick 35 642\nwait 3000\nclick 512 288\nwait 3000\nclick 327 606\nwait 3000\n"
        "click 412 383\nwait 2000\n";
    for (int i = 0; i < 4; i++)
        play += "char ESC\nwait 2000\n";
    play += "char CTRL+S\nwait 14000\nclick 40 283\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\n"
            "char e\nwait 1000\nchar y\nwait 6000\nchar p\nwait 1000\nclick 214 385\nwait 3000\n"
            "click 200 581\nwait 2000\nchar ESC\nwait 2000\nchar CTRL+S\nwait 1000\nchar s\nwait 14000\n"
            "click 40 315\nwait 1000\nclick 37 683\nwait 6000\nchar ESC\nwait 2000\nchar q\nwait 1000\n"
            "char y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    // The fourth load line: the drop tank, then the rockets in its place.
    const scripted::Frame before = FrameAt(dir, "play", 30900), after = FrameAt(dir, "play", 32900);
    EXPECT_GT(LightPixels(before, 405, 362, 600, 376), 150) << "300l drop tank";
    EXPECT_GT(LightPixels(after, 405, 362, 600, 376), 150) << "Wfr.Gr. 21 rockets";
    EXPECT_NE(LightPixels(before, 405, 362, 600, 376), LightPixels(after, 405, 362, 600, 376));

    const fs::path kept = dir / "kept";
    fs::create_directories(kept);
    for (const char* name : {"save001.ksv", "save002.ksv"})
        fs::copy_file(dir / "dat/save/KSV" / name, kept / name);
    auto read = [&](const char* name) { return gamerun::ReadSave(dir, kept / name); };
    struct LoadRead {
        int group = -1, device = -1, count = -1, planes = -1, carrying = -1, flying = -1, flyingCarrying = -1,
            sorties = -1;
    };
    auto loadOf = [](const std::string& text) {
        LoadRead r;
        const size_t at = text.find("loaded load ");
        if (at != std::string::npos)
            std::sscanf(text.c_str() + at,
                        "loaded load %d special %d x %d slot %*d planes %d carrying %d flying %d carrying %d "
                        "sorties %d",
                        &r.group, &r.device, &r.count, &r.planes, &r.carrying, &r.flying, &r.flyingCarrying,
                        &r.sorties);
        return r;
    };
    // Only I/JG 3 has a special load, every one of its planes the rockets.
    const std::string changed = read("save001.ksv");
    const LoadRead set = loadOf(changed);
    ASSERT_GT(set.group, 0) << changed;
    EXPECT_EQ(changed.find("loaded load ", changed.find("loaded load ") + 1), std::string::npos) << changed;
    EXPECT_EQ(set.count, 2) << "two rockets a plane: " << changed;
    EXPECT_GT(set.planes, 0) << changed;
    EXPECT_EQ(set.carrying, set.planes) << changed;
    EXPECT_EQ(set.sorties, 0) << changed;

    // On patrol: the four planes in the air carry them.
    const std::string flown = read("save002.ksv");
    const LoadRead patrol = loadOf(flown);
    EXPECT_EQ(patrol.group, set.group) << flown;
    EXPECT_EQ(patrol.device, set.device) << flown;
    EXPECT_EQ(patrol.flying, 4) << flown;
    EXPECT_EQ(patrol.flyingCarrying, 4) << flown;
    EXPECT_EQ(patrol.sorties, 4) << flown;
    EXPECT_NE(flown.find(" group " + std::to_string(set.group) + " planes 4 "), std::string::npos) << flown;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, AClickOnAPlaceOpensItsDetailAndAUnitRowItsUnitDetail) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "detail");
    std::string out;
    const std::string play = std::string(kRafSetupMenu) + kClickWick +
                             "wait 3000\nclick 327 603\nwait 3000\nchar ESC\nwait 2000\nchar ESC\nwait 2000\n"
                             "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame detail = FrameAt(dir, "play", 13900), unit = FrameAt(dir, "play", 16900);
    EXPECT_GT(TextPixels(detail, 40, 529, 560, 545), 300) << "Wick : primary airfield";
    EXPECT_GT(TextPixels(detail, 320, 599, 560, 630), 300) << "its two squadrons";
    // The unit's window: its dark plate over the map, with its figures.
    EXPECT_GT(DarkPixels(unit, 229, 300, 400, 460), 10000) << "the window's plate";
    EXPECT_LT(DarkPixels(detail, 229, 300, 400, 460), 5000) << "the map before";
    EXPECT_GT(LightPixels(unit, 600, 230, 830, 490), 1500) << "the performance and aircraft figures";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, TheUnitListsDetailOpensTheChosenUnitsWindow) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "list-detail");
    std::string out;
    // The Luftwaffe's planning menu (9000): List Air Units, its first type
    // (12000), the first unit's row (15000), Detail (18000).
    const std::string play = "wait 3000\nchar v\nwait 500\nclick 356 701\nwait 1000\nclick 57 293\nwait 500\n"
                             "click 567 708\nwait 4000\nclick 500 8\nwait 3000\nclick 40 101\nwait 3000\n"
                             "click 37 567\nwait 3000\nclick 12 8\nwait 3000\nchar ESC\nwait 2000\nchar ESC\n"
                             "wait 2000\nchar ESC\nwait 2000\nchar q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame list = FrameAt(dir, "play", 17900), unit = FrameAt(dir, "play", 20900);
    EXPECT_GT(TextPixels(list, 30, 560, 860, 750), 3000) << "the unit list";
    EXPECT_GT(DarkPixels(unit, 229, 300, 400, 460), 10000) << "the unit window's plate";
    EXPECT_LT(DarkPixels(list, 229, 300, 400, 460), 5000) << "the map before";
    EXPECT_GT(LightPixels(unit, 600, 230, 830, 490), 1500) << "the unit's figures";
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, SeveralPlacesUnderOneClickOpenTheChooserAndEachRowItsPlace) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "chooser");
    std::string out;
    // The Axis defender of Campaign 43; a click on Berlin finds four places
    // (16000): the chooser. Its first, second and third rows are picked in
    // turn, each opening that place's detail (17000, 23000, 29000).
    std::string play = "wait 3000\nchar k\nwait 500\nclick 504 701\nwait 1000\nclick 57 293\nwait 500\n"
                       "click 567 708\nwait 8000\nmove 500 500\nwait 3000\n";
    for (const char* row : {"567", "581", "595"})
        play +=
            std::string("click 903 348\nwait 1000\nclick 57 ") + row + "\nwait 2000\nchar ESC\nwait 3000\n";
    play += "char q\nwait 1000\nchar y\nwait 6000\nchar q\n";
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    const scripted::Frame chooser = FrameAt(dir, "play", 16900);
    EXPECT_GT(TextPixels(chooser, 60, 560, 300, 615), 800) << "four rows";
    EXPECT_GT(TextPixels(chooser, 290, 735, 450, 750), 200) << "units: 0     locations: 4";
    // Each pick shows a detail of its own: the title rows differ.
    int32_t titles[3] = {};
    for (int32_t k = 0; k < 3; k++) {
        const scripted::Frame detail = FrameAt(dir, "play", 18900 + 6000 * uint32_t(k));
        titles[k] = TextPixels(detail, 40, 529, 700, 545);
        EXPECT_GT(titles[k], 200) << "pick " << k;
        EXPECT_GT(TextPixels(detail, 40, 550, 450, 600), 300) << "its figures, pick " << k;
    }
    EXPECT_NE(titles[0], titles[1]);
    EXPECT_NE(titles[1], titles[2]);
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, ARailFlakUnitPickedFromItsListIsSentToAPlacePickedFromTheLists) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "rail-flak");
    std::string out;
    // The Axis defender of Campaign 43: 'f', "Show Rail-Flak List", the
    // first unit's select button (15000); "List locations", the areas, the
    // first area's select button (21000): the unit goes by rail.
    const std::string play =
        "wait 3000\nchar k\nwait 500\nclick 504 701\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
        "wait 8000\nchar f\nwait 2000\nclick 8 8\nwait 2000\nclick 15 570\nwait 2000\nclick 8 8\nwait 2000\n"
        "click 47 563\nwait 2000\nclick 15 570\nwait 3000\nchar ESC\nwait 2000\n" +
        std::string(kSaveAndQuit);
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 16900), 40, 675, 400, 695), 200) << "Moving Arenbergpark tower";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 23900), 40, 695, 600, 710), 800) << "... will arrive in ...";
    const std::string read = gamerun::ReadSave(dir, dir / "dat/save/KSV/save001.ksv");
    EXPECT_EQ(ValueAfter(read, "loaded moves", "operations 1000/"), 999)
        << "one operation for the move" << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

TEST(PlacesUnitsRun, ALineChangedByTheDefenderRetoolsAndProductionPassesToThePlayer) {
    const fs::path dir = gamerun::MakeRunFolder("places-units", "production");
    std::string out;
    // The Axis side of Campaign 43 (the list's second row): "Production
    // List" (13000); the first row, AGO Oschersleben's Fw 190A line
    // (16000); Change, the first other line (Bf 109G), Accept (22000);
    // Show Requirements and its production control switch (26000).
    const std::string play =
        "wait 3000\nchar k\nwait 500\nclick 504 701\nwait 1000\nclick 57 293\nwait 500\nclick 567 708\n"
        "wait 8000\nclick 450 36\nwait 3000\nclick 37 549\nwait 2000\nclick 155 8\nwait 2000\n"
        "click 60 549\nwait 2000\nclick 155 8\nwait 2000\nclick 8 8\nwait 2000\nclick 52 739\nwait 2000\n"
        "char ESC\nwait 2000\nchar ESC\nwait 2000\n" +
        std::string(kSaveAndQuit);
    ASSERT_EQ(RunGame(dir, "play", play, &out), 0) << out;
    EXPECT_EQ(out.find("[ERROR]"), std::string::npos) << out;
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 15900), 40, 529, 600, 735), 5000) << "the factory rows";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 21900), 440, 560, 600, 640), 300) << "the line changed to";
    EXPECT_GT(TextPixels(FrameAt(dir, "play", 27900), 60, 735, 250, 750), 200)
        << "Production Control:  human";
    const std::string read = gamerun::ReadSave(dir, dir / "dat/save/KSV/save001.ksv");
    // Three machines retooling to another type than the successor: ten days each.
    EXPECT_NE(read.find("loaded retooling 206 slot 0 device 101 days 30"), std::string::npos) << read;
    EXPECT_EQ(ValueAfter(read, "loaded moves", " production "), 1) << read;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace
