// The attacker commands' target settings screen, driven by clicks as a
// player drives it, and the automatic planning of a human attacker's
// commands under computer control on the built data sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "game/ai/hq_targets.h"
#include "game/ai/planning_handover.h"
#include "game/ai/raid_build_common.h"
#include "game/setup/campaign_setups.h"
#include "game/data/game_random.h"
#include "game/setup/scenario_import.h"
#include "platform/platform.h"
#include "tests/game/ai/ai_fixture.h"
#include "engine/input_loop.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/planning/hq_target_settings.h"
#include "game/screen_calls.h"

namespace {

// Control ids of the screen.
constexpr int32_t kCloudMinus = 9, kCloudPlus = 8, kMoraleMinus = 59, kMoralePlus = 58;
constexpr int32_t kRangeMinus = 89, kRangePlus = 88, kDamageMinus = 79, kDamagePlus = 78;
constexpr int32_t kComputerControl = 77, kSingleRaid = 3, kRaidGroup = 4, kAllRaids = 7;
// A target type's row has the id 100 plus its location type.
constexpr int32_t kTypeRow = 100, kFifteenthAirForce = 34;

// The settings are spread over two tables. Range, damage limit and mandatory type are in
// gLocation; cloud limit, morale, primary type and computer control are in gHQDoctrine. The tests
// click on the screen and read both back.
class HqScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        MakeButtonArt(101250, 20, 15, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
        MakeButtonArt(101265, 20, 15, {0x404040, 0x606060, 0x808080, 0xa0a0a0});
        // Side 0 is the attacker, and control mode 1 leaves it to a human player.
        gCurrentSide = 0;
        gControlMode = 1;
        gAutoPlan = 1;
        // 2502 names 2501 as its parent and is its sub-command. The other two are their own
        // parents and stand alone.
        Command(2501, "Luftflotte 2", 2501);
        Command(2502, "I Fliegerkorps", 2501);
        Command(2506, "Luftflotte 3", 2506);
    }
    void TearDown() override {
        gScreenExit = 0;
        ScreenTest::TearDown();
    }
    // The limits start well inside their ranges, so a single step from them neither stops nor
    // wraps unless a test moves them first.
    static void Command(int32_t h, const char* name, int16_t parent) {
        PlacePlace(h, 400, 600, 0, LOC_HQ);
        Location& l = gLocation[h];
        std::snprintf(l.name, sizeof l.name, "%s", name);
        l.parent = parent;
        l.maxTargetRange = 500;
        l.maxTargetDamage = 65;
        // -1 means that no type is mandatory, which leaves the primary type open to choice. A real
        // type here takes the target rows off the screen.
        l.mandatoryTargetType = -1;
        HQDoctrine& d = gHQDoctrine[h];
        d.maxCloudCover = 70;
        d.minMorale = 35;
        d.primaryTargetType = LOC_PRIMARY_AIRFIELD;
        d.computerControl = 1;
    }
    // A larger gap leaves time between clicks for something slow, such as a plot that ends in a
    // message.
    static void Run(int16_t h, const std::vector<int32_t>& ids, uint32_t gap = 300) {
        ClickThroughScreen(SetTargetsMenu, h, ids, gap);
    }
};

// The limits behave differently at their ends. Range wraps, up from 1475 to 50 and down from 50 to
// 2000. Cloud stops at 10 and 100, so 95 + 10 gives 100. Morale refuses a step that would pass its
// end: 9 - 5 leaves 9 and is not pulled to 5.
TEST_F(HqScreenTest, LimitButtonsStepAndWrapAsTheyShould) {
    struct Case {
        const char* what;
        int32_t start;
        int32_t button;
        int32_t expected;
        // A pair of functions for each limit, since the limits sit in different tables and have
        // different widths.
        int32_t (*read)();
        void (*write)(int32_t);
    };
    // The plus sign turns the lambda into a plain function pointer, the type the table's columns
    // hold.
    auto range = +[]() { return gLocation[2501].maxTargetRange; };
    auto setRange = +[](int32_t v) { gLocation[2501].maxTargetRange = v; };
    auto cloud = +[]() { return int32_t(gHQDoctrine[2501].maxCloudCover); };
    // Cloud and morale are stored in one byte, so start values must lie between 0 and 255.
    auto setCloud = +[](int32_t v) { gHQDoctrine[2501].maxCloudCover = uint8_t(v); };
    auto morale = +[]() { return int32_t(gHQDoctrine[2501].minMorale); };
    auto setMorale = +[](int32_t v) { gHQDoctrine[2501].minMorale = uint8_t(v); };
    auto damage = +[]() { return gLocation[2501].maxTargetDamage; };
    auto setDamage = +[](int32_t v) { gLocation[2501].maxTargetDamage = v; };
    const Case cases[] = {
        {"range 1475 + 25", 1475, kRangePlus, 50, range, setRange},
        {"range 50 - 25", 50, kRangeMinus, 2000, range, setRange},
        {"range 2000 + 25", 2000, kRangePlus, 50, range, setRange},
        {"range 75 - 25", 75, kRangeMinus, 50, range, setRange},
        {"range 500 + 25", 500, kRangePlus, 525, range, setRange},
        {"cloud 20 - 10", 20, kCloudMinus, 10, cloud, setCloud},
        {"cloud 10 - 10", 10, kCloudMinus, 10, cloud, setCloud},
        {"cloud 100 + 10", 100, kCloudPlus, 100, cloud, setCloud},
        {"cloud 95 + 10", 95, kCloudPlus, 100, cloud, setCloud},
        {"morale 90 + 5", 90, kMoralePlus, 90, morale, setMorale},
        {"morale 10 - 5", 10, kMoraleMinus, 5, morale, setMorale},
        {"morale 9 - 5", 9, kMoraleMinus, 9, morale, setMorale},
        {"damage 85 + 5", 85, kDamagePlus, 90, damage, setDamage},
        {"damage 90 + 5", 90, kDamagePlus, 90, damage, setDamage},
        {"damage 10 - 5", 10, kDamageMinus, 5, damage, setDamage},
    };
    for (const Case& c : cases) {
        c.write(c.start);
        Run(2501, {c.button});
        EXPECT_EQ(c.read(), c.expected) << c.what;
    }
    // Twice down from 20 stays at 10.
    setCloud(20);
    Run(2501, {kCloudMinus, kCloudMinus});
    EXPECT_EQ(cloud(), 10);
    // The screen let go of the command and the message level it raised.
    EXPECT_EQ(gCurrentHQ, 0);
    EXPECT_EQ(gPrefs.word[PREF_MESSAGE_LEVEL], 2);
}

TEST_F(HqScreenTest, ComputerControlSwitchesTheSubCommandsAndLetsTheDaysPlanningRunAgain) {
    // A 1 means the day's planning has already run. Switching a command off leaves it alone;
    // switching one on sets it to 0, so that PlotAllHQRaids will plan again the same day.
    gDailyPlotDone = 1;
    Run(2501, {kComputerControl});
    EXPECT_EQ(gHQDoctrine[2501].computerControl, 0);
    EXPECT_EQ(gHQDoctrine[2502].computerControl, 0) << "the sub-command follows";
    EXPECT_EQ(gHQDoctrine[2506].computerControl, 1) << "another command keeps its own";
    EXPECT_EQ(gDailyPlotDone, 1) << "switching off plans nothing";
    Run(2501, {kComputerControl});
    EXPECT_EQ(gHQDoctrine[2502].computerControl, 1);
    EXPECT_EQ(gDailyPlotDone, 0);
}

TEST_F(HqScreenTest, TargetTypeRowsSetThePrimaryTypeUnlessAMandatoryTypeIsSet) {
    Run(2501, {kTypeRow + LOC_RAILYARD});
    EXPECT_EQ(gHQDoctrine[2501].primaryTargetType, LOC_RAILYARD);
    EXPECT_GE(FindControl(100 + LOC_RADAR, 0), 0);

    // The directive is set after a primary type was chosen, to show that it hides the rows and
    // leaves the stored choice as it was.
    gLocation[2501].mandatoryTargetType = LOC_OIL_STORAGE;
    Run(2501, {});
    EXPECT_EQ(gHQDoctrine[2501].primaryTargetType, LOC_RAILYARD);
    EXPECT_LT(FindControl(100 + LOC_RADAR, 0), 0) << "no type is offered under a directive";
    // Shows that the screen was really built, so the missing row is not just an empty control
    // table.
    EXPECT_GE(FindControl(ID_ESCAPE, 0), 0);
}

TEST_F(HqScreenTest, WithoutAFreeRaidSlotThePlotButtonsDoNothing) {
    // Slots count from 1, and a lead group of 1 or more marks a slot as taken.
    for (int32_t r = 1; r < kRaidSlots; ++r)
        gRaid[r].leadGroup = 1;
    // Planning a raid draws random numbers, so an unchanged generator shows that no plan was
    // begun.
    RandomGenerator before;
    before.CopyStateFrom(gRandom);
    const uint32_t start = GetTickMs();
    Run(2501, {kSingleRaid, kRaidGroup, kAllRaids});
    EXPECT_TRUE(gRandom.SameStateAs(before)) << "no plan was drawn";
    // The message of a failed plot holds the screen for 2500 ms or more, as the next test
    // measures. Three clicks that finish sooner than 2000 ms cannot have shown it.
    EXPECT_LT(GetTickMs() - start, 2000u) << "no message waited";
}

TEST_F(HqScreenTest, APlotWithoutARaidShowsTheMessageAndTheScreenStays) {
    // A free slot but no unit to fly: each plot ends in the message.
    const uint32_t start = GetTickMs();
    gHQDoctrine[2501].maxCloudCover = 50;
    // The plot opens the raid planning screen for the target: left at once.
    SetClickHook(+[] {
        // The hook removes itself first, so the Escape is queued once and later clicks pass
        // without one.
        SetClickHook(nullptr);
        Queue(PLAT_EV_CHAR, 0, 0, 27, 1500);
    });
    // The wide gap lets the plot, its planning screen and the message finish before the second
    // click. That click raises the cloud limit from 50 to 60, which proves the screen still takes
    // input.
    Run(2501, {kSingleRaid, kCloudPlus}, 8000);
    SetClickHook(nullptr);
    EXPECT_GE(GetTickMs() - start, 2500u) << "the message waited its pause";
    EXPECT_EQ(gHQDoctrine[2501].maxCloudCover, 60) << "the screen took the next click";
    EXPECT_LT(gRaid[1].leadGroup, 1);
    // The plot must hand back the global planning switches, or they would still be set for the
    // next plan.
    EXPECT_EQ(gTargetOnlyPlanning, 0);
    EXPECT_EQ(gAiKeepRaidTime, 0);
}

// The later game's commands. Each one is its own parent, including 2502, which the base fixture
// had placed under 2501, so a change to 2501 no longer reaches it.
class HqScreen44Test : public HqScreenTest {
  protected:
    void SetUp() override {
        HqScreenTest::SetUp();
        gYear = 44;
        gMonth = 6;
        gGameSelect = 1;
        // With no scenario the screen shows the command it is opened with; a scenario can replace
        // it, as the test with 105 shows.
        gScenarioId = 0;
        for (const int32_t h : {2537, 2503, 2535, 2534, 2536, 2502, 2519, 2520, 2531})
            Command(h, "Command", static_cast<int16_t>(h));
    }
};

TEST_F(HqScreen44Test, InvasionRegionsAreOfferedByCommandAndHqButtonsSwitchTheCommand) {
    // The same two regions are looked up before and after the change of command, and the answers
    // swap. Without clicks this run only builds the rows for 2501.
    Run(2501, {});
    EXPECT_LT(FindControl(100 + LOC_REGION_AVALANCHE, 0), 0) << "8th Air Force";
    EXPECT_GE(FindControl(100 + LOC_REGION_OVERLORD, 0), 0);
    // The command button switches the screen over; then its cloud limit goes up.
    gHQDoctrine[2502].maxCloudCover = 40;
    Run(2501, {kFifteenthAirForce, kCloudPlus});
    EXPECT_EQ(gHQDoctrine[2502].maxCloudCover, 50);
    EXPECT_GE(FindControl(100 + LOC_REGION_AVALANCHE, 0), 0);
    EXPECT_LT(FindControl(100 + LOC_REGION_OVERLORD, 0), 0) << "15th Air Force";
}

TEST_F(HqScreen44Test, AScenarioShowsItsOwnCommand) {
    gScenarioId = 105; // the 15th Air Force's
    gHQDoctrine[2502].maxCloudCover = 40;
    // Both commands start at 40, so the one that reads 50 afterwards is the one the screen showed,
    // although it was opened with 2501.
    gHQDoctrine[2501].maxCloudCover = 40;
    Run(2501, {kCloudPlus});
    EXPECT_EQ(gHQDoctrine[2502].maxCloudCover, 50);
    EXPECT_EQ(gHQDoctrine[2501].maxCloudCover, 40);
}

// ---- the automatic planning of a human attacker's commands ----

struct GameCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    bool (*load)();
    void (*setup)();
    int16_t year;
    int16_t hq; // the command left to the computer
};

// gtest finds this by its name and the argument's type. Without it a failure would print the case
// as raw bytes.
void PrintTo(const GameCase& c, std::ostream* os) {
    *os << c.name;
}

const GameCase kGames[] = {
    {"Campaign40", LoadScenarioData40, SetupCampaign40, 40, 2501},
    {"Campaign44", LoadScenarioData44, Campaign44, 44, 2501},
};

// The fixture already derives from a gtest class through ScreenTest, so it adds just the parameter
// interface; TestWithParam would bring in a second Test base.
class AutoPlanTest : public ScreenTest, public ::testing::WithParamInterface<GameCase> {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        const GameCase& c = GetParam();
        // Kept for the test body, which asserts it before anything else so that no planning runs
        // on data that failed to load.
        loaded_ = LoadBuiltGame(c.load, c.setup, c.year);
        gCurrentHQ = 0;
        // A clear sky in every zone, so that no command's cloud limit comes into play.
        for (int16_t& cloud : gZoneCloudCover)
            cloud = 0;
        gCurrentSide = 0;
        gControlMode = 1; // a human attacker
        gAutoPlan = 1;
        gDailyPlotDone = 0;
        // Starts at 1 so that the test can see the planning switch it off.
        gContinuousPlay = 1;
        // The loop must run before the chosen command is switched on, as its range from 2500 to
        // 2599 includes that command.
        for (int32_t h = 2500; h < 2600; ++h)
            gHQDoctrine[h].computerControl = 0;
        gHQDoctrine[c.hq].computerControl = 1;
        SetSubHQControl(c.hq);
    }
    void TearDown() override {
        gQuitGame = 0;
        gCurrentHQ = 0;
        ScreenTest::TearDown();
    }
    // Counts the slots in use, from 1 up; slot 0 is left out, as in the other loops over raids.
    static int32_t Raids() {
        int32_t n = 0;
        for (int32_t r = 1; r < kRaidSlots; ++r)
            n += gRaid[r].leadGroup >= 1;
        return n;
    }
    bool loaded_ = false;
};

TEST_P(AutoPlanTest, TheCommandsUnderComputerControlArePlannedOnceADay) {
    ASSERT_TRUE(loaded_);
    const int32_t hq = GetParam().hq;
    PlotAllHQRaids();
    const int32_t planned = Raids();
    EXPECT_GT(planned, 0) << "a human attacker's command under computer control flies";
    int32_t ours = 0, bombing = 0;
    for (int32_t r = 1; r < kRaidSlots; ++r) {
        const Raid& raid = gRaid[r];
        if (raid.leadGroup < 1) continue;
        // A raid belongs to the command of its lead group, so comparing this count with the total
        // shows that no other command planned one.
        ours += BaseCommand(gGroup[raid.leadGroup]) == hq;
        bombing += raid.raidKind == RAID_BOMBING;
    }
    EXPECT_EQ(ours, planned) << "only the command left to the computer";
    // Bombing raids are demanded of the later campaign only. For 1940 it is enough that some raid
    // was planned.
    if (GetParam().year >= 43) {
        EXPECT_GT(bombing, 0);
    }
    EXPECT_EQ(gDailyPlotDone, 1);
    EXPECT_EQ(gContinuousPlay, 0) << "the commands the player keeps stop continuous play";
    EXPECT_EQ(gCurrentHQ, 0);
    EXPECT_EQ(gPlanReconMissions + gPlanSweepMissions, 0);

    // gDailyPlotDone is now 1, so a second call on the same day must add nothing.
    PlotAllHQRaids();
    EXPECT_EQ(Raids(), planned) << "the day's planning has run";
}

// The two conditions are tried one at a time: first a human attacker without automatic planning,
// then automatic planning with control mode 3, where the computer has the attacker.
TEST_P(AutoPlanTest, NothingIsPlannedForAComputerAttackerOrWithoutAutomaticPlanning) {
    ASSERT_TRUE(loaded_);
    gAutoPlan = 0;
    PlotAllHQRaids();
    EXPECT_EQ(Raids(), 0);
    gAutoPlan = 1;
    gControlMode = 3;
    PlotAllHQRaids();
    EXPECT_EQ(Raids(), 0);
    // A call that plans nothing must not mark the day as done, or planning switched on later that
    // day would be skipped.
    EXPECT_EQ(gDailyPlotDone, 0);
}

// Runs both parameterised tests for both campaigns, four in all.
INSTANTIATE_TEST_SUITE_P(Games, AutoPlanTest, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<GameCase>& i) {
                             // Names a run after its campaign, such as Campaign40, where gtest
                             // would otherwise use the index.
                             return std::string(i.param.name);
                         });

} // namespace
