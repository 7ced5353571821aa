// The rules behind the preferences, end-of-game, campaign information and
// order of battle screens: the radio groups' values, the outcome's picture,
// story and music, the attrition tallies and the command tree's limits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "game/data/campaign_block.h"
#include "game/setup/game_select.h"
#include "game/data/groups.h"
#include "game/data/plane_types_devices.h"
#include "game/data/planes_pilots.h"
#include "tests/ui/kit/screen_fixture.h"
#include "ui/info/campaign_info.h"
#include "ui/info/end_game.h"
#include "ui/info/order_of_battle.h"
#include "ui/info/preferences_menu.h"
#include "ui/info/score_panels.h"

namespace {

TEST(PreferenceRadios, ButtonsStoreTheirValuesAndValuesShowTheirButtons) {
    struct Case {
        const char* group;
        int32_t (*of)(int32_t);
        int32_t (*button)(int32_t);
        int32_t stored[6];
    } cases[] = {
        {"volume", VolumeOfButton, VolumeButton, {0, 20, 40, 60, 80, 100}},
        {"scroll", ScrollSpeedOfButton, ScrollSpeedButton, {5, 4, 3, 2, 1, 0}},
        {"clock", ClockSpeedOfButton, ClockSpeedButton, {2000, 1000, 500, 333, 250, 200}},
        {"plane size", PlaneSizeOfButton, PlaneSizeButton, {210, 180, 150, 120, 90, 60}},
    };
    for (const Case& c : cases)
        for (int32_t k = 0; k < 6; ++k) {
            EXPECT_EQ(c.of(k), c.stored[k]) << c.group << " " << k;
            EXPECT_EQ(c.button(c.stored[k]), k) << c.group << " " << k;
        }
    // Values from a file outside every range still show a button of the group.
    for (const int32_t v : {-1000, -1, 0, 1, 7, 5000})
        for (const Case& c : cases) {
            EXPECT_GE(c.button(v), 0) << c.group << " " << v;
            EXPECT_LE(c.button(v), 5) << c.group << " " << v;
        }
}

TEST(PreferenceRadios, TheClockLabelAndTheOwnerNameNeverLeaveTheirTables) {
    struct Case {
        int32_t value;
        const char* label;
    } cases[] = {{2000, "Max Clock Speed is 1 minute per 2 seconds"},
                 {333, "Max Clock Speed is 3 minutes per second"},
                 {200, "Max Clock Speed is 5 minutes per second"},
                 {0, "Max Clock Speed is 1 minute per 2 seconds"},
                 {-5, "Max Clock Speed is 1 minute per 2 seconds"}};
    for (const Case& c : cases) {
        char label[100];
        ClockSpeedLabel(label, sizeof label, "Max Clock Speed", c.value);
        EXPECT_STREQ(label, c.label) << c.value;
    }
    // Each game names its own sides: side 0 attacks.
    const int32_t game = gGameSelect;
    for (const auto& [select, attacker, defender] :
         {std::tuple{0, "Luftwaffe", "RAF"}, {1, "Allied", "Luftwaffe"}}) {
        gGameSelect = select;
        EXPECT_STREQ(PrefsOwnerName(0), attacker) << select;
        EXPECT_STREQ(PrefsOwnerName(1), defender) << select;
        for (const int32_t w : {2, 3, -1, 1 << 30})
            EXPECT_STREQ(PrefsOwnerName(w), "Start") << w;
    }
    gGameSelect = game;
}

class InfoRulesTest : public ScreenTest {};

TEST_F(InfoRulesTest, EachOutcomeHasItsPictureStoryAndMusic) {
    struct Case {
        int32_t game, year;
        uint16_t mode;
        int32_t result;
        int32_t outcome;
        const char* picture;
        const char* story3;
    } cases[] = {
        {0, 40, 0, 1, 0, "VeL_Allied_Victory.bmp", "brwin03.txt"},
        {0, 40, 0, 0, 1, "VeL_Allied_Defeat.bmp", "brloss03.txt"},
        {0, 41, 1, 2, 5, "VeL_Draw.bmp", "grdraw03.txt"},
        {0, 40, 1, 7, 5, "VeL_Draw.bmp", "grdraw03.txt"},
        {1, 43, 1, 0, 6, "KSV_Allied_Victory.bmp", "alwin03.txt"},
        {1, 44, 2, 0, 10, "KSV_Axis_Defeat.bmp", "axloss03.txt"},
        {1, 43, 0, 1, 9, "KSV_Axis_Victory.bmp", "axwin03.txt"},
    };
    for (const Case& c : cases) {
        gGameSelect = c.game;
        gYear = int16_t(c.year);
        gControlMode = c.mode;
        const int32_t outcome = EndGameOutcome(c.result);
        EXPECT_EQ(outcome, c.outcome) << c.picture;
        EXPECT_STREQ(EndPictureFile(outcome), c.picture);
        char story[32];
        EndStoryFile(story, sizeof story, outcome, 3);
        EXPECT_STREQ(story, c.story3);
    }
    gCurrentSide = 1;
    EXPECT_EQ(EndMusicRow(1), 94);
    EXPECT_EQ(EndMusicRow(0), 97);
    EXPECT_EQ(EndMusicRow(2), 80);
    gCurrentSide = 0;
    EXPECT_EQ(EndMusicRow(1), 97);
    gScenarioId = 103;
    EXPECT_EQ(EndMusicRow(0), 95);
    gScenarioId = 104;
    EXPECT_EQ(EndMusicRow(0), 96);
}

// With the computer on both sides the final score screen returns at once, but
// the game ends as with a player: the music switched on, the score recounted
// (a 1943/44 game with no planes on hand has no points), the final data open
// for review.
TEST_F(InfoRulesTest, TheFinalScoreOfAComputerOnlyGameIsCountedAndOpensTheReview) {
    gControlMode = 3;
    gGameSelect = 1;
    gYear = 43;
    gEndGameReview = 0;
    gContinuousPlay = 1;
    gQuitGame = 1;
    gPrefs.word[22] = 0;
    gAttackerPoints = 777;
    gDefenderPoints = 555;
    EndGame(0);
    EXPECT_EQ(gEndGameReview, 1);
    EXPECT_EQ(gQuitGame, 0);
    EXPECT_EQ(gContinuousPlay, 0);
    EXPECT_EQ(gPrefs.word[22], 1) << "the music is switched on";
    EXPECT_EQ(gEndGameOutcome, EndGameOutcome(0));
    EXPECT_EQ(gAttackerPoints, 0);
    EXPECT_EQ(gDefenderPoints, 0);
}

void MakeType(int32_t t, int16_t planeClass, int32_t lost, int32_t lostToday) {
    gPlaneType[t].speed = 300;
    gPlaneType[t].planeClass = uint16_t(planeClass);
    gTypeLosses[t] = lost;
    gTypeLossesToday[t] = lostToday;
}

TEST_F(InfoRulesTest, AttritionNamesTheTypeThatLostMostAndTheGroundFormWeighsBombers) {
    std::memset(gPlaneType, 0, sizeof(PlaneType) * kPlaneTypeSlots);
    MakeType(201, 0, 10, 0); // attacker fighters
    MakeType(230, 4, 10, 0); // attacker bombers
    MakeType(5, 0, 4, 0);
    MakeType(7, 0, 9, 2);
    MakeType(8, 0, 9, 2); // the same count today: the first one is named
    MakeType(9, 0, 0, 5); // no campaign losses: takes no part
    CampaignTally t = TallyCampaign(false);
    EXPECT_EQ(t.losses[0], 20);
    EXPECT_EQ(t.losses[1], 22);
    EXPECT_EQ(t.lossesToday[1], 4);
    EXPECT_EQ(t.worstType[1], 7);
    EXPECT_EQ(t.worstType[0], 201) << "nothing lost today: the first type with losses";
    EXPECT_EQ(GroundFormAircraftPoints(), 50);
    // Type 200 is the attacker's in this form, the defender's in the ground one.
    MakeType(200, 0, 3, 0);
    EXPECT_EQ(TallyCampaign(false).losses[0], 23);
    EXPECT_EQ(TallyCampaign(true).losses[1], 25);
}

TEST_F(InfoRulesTest, TheShortFormIsA1940CampaignOfUnder29Days) {
    struct Case {
        int16_t year, last;
        bool shortForm;
    } cases[] = {{40, 28, true}, {40, 29, false}, {41, 7, true}, {43, 7, false}};
    for (const Case& c : cases) {
        gYear = c.year;
        gLastDay = c.last;
        EXPECT_EQ(CampaignInfoShortForm(), c.shortForm) << c.year << " " << c.last;
    }
}

class OrderOfBattleTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        std::memset(gPlaneType, 0, sizeof(PlaneType) * kPlaneTypeSlots);
        gPlaneType[3].speed = 300;
        gCurrentSide = 1;
    }
    void Hq(int32_t i, int32_t parent, int16_t delay = 0, int32_t x = 100) {
        PlacePlace(i, x, 100, 1, 4);
        std::snprintf(gLocation[i].name, sizeof gLocation[i].name, "HQ %d", i);
        gLocation[i].parent = int16_t(parent);
        gLocation[i].delay = delay;
    }
    void Unit(int32_t g, int32_t hq, uint16_t arrival, int32_t base = 0) {
        gGroup[g].hq = uint16_t(hq);
        gGroup[g].arrivalDelay = arrival;
        gGroup[g].base = int16_t(base);
        gGroup[g].planeType = 3;
        gGroup[g].side = 1;
        std::snprintf(gGroup[g].name, sizeof gGroup[g].name, "Unit %d", g);
    }
    std::vector<BattleEntry> Entries() {
        std::vector<BattleEntry> e(kBattleEntries);
        e.resize(size_t(BuildBattleEntries(e.data())));
        return e;
    }
};

TEST_F(OrderOfBattleTest, TheTreeHoldsInBoundsHqsAndUnitsDueWithin700Days) {
    Hq(500, 500);
    Hq(501, 500);
    Hq(502, 501);
    Hq(503, 503, 5);       // held back: no subtree
    Hq(504, 504, 0, -500); // off the map: no subtree
    Hq(505, 503);
    Unit(1, 502, 1);
    Unit(2, 500, 700);
    Unit(3, 500, 701); // held back
    Unit(4, 505, 3);
    const std::vector<BattleEntry> e = Entries();
    ASSERT_EQ(e.size(), 5u);
    const int32_t want[5][3] = {{0, 500, 50}, {1, 2, 110}, {0, 501, 80}, {0, 502, 95}, {1, 1, 110}};
    for (size_t k = 0; k < e.size(); ++k) {
        EXPECT_EQ(e[k].kind, want[k][0]) << k;
        EXPECT_EQ(e[k].index, want[k][1]) << k;
        EXPECT_EQ(e[k].indent, want[k][2]) << k;
    }
    char text[40];
    ArrivalText(text, sizeof text, 1);
    EXPECT_STREQ(text, "arrives in 1 day");
    ArrivalText(text, sizeof text, 700);
    EXPECT_STREQ(text, "arrives in 700 days");
    // The list prints it at x 390 in the thin face and the base at 500; in the
    // normal face "arrives in 59 days" ran into the base's name.
    SetFont(&gFontThin);
    EXPECT_LT(390 + TextWidth(text), 500 - 3);
    SetFont(&gFontNormal);
    ArrivalText(text, sizeof text, 59);
    EXPECT_GT(390 + TextWidth(text), 500 - 3) << "why the thin face: the normal one reaches the base column";
}

TEST_F(OrderOfBattleTest, AUnitUnderManyHqsNeverRunsPastTheList) {
    // Fifty top-level HQs, each holding every one of 1,999 arriving units:
    // the first HQ's subtree alone is past the stop, and the list is full.
    for (int32_t i = 500; i < 550; ++i)
        Hq(i, i);
    for (int32_t g = 1; g < kGroupSlots; ++g)
        Unit(g, 500, 2);
    for (int32_t i = 501; i < 550; ++i)
        gLocation[i].parent = 500;
    const std::vector<BattleEntry> e = Entries();
    EXPECT_EQ(e.size(), size_t(kBattleEntries));
}

} // namespace

namespace {

// The figures of a 1943 day as the campaign runner printed them: the panel's
// terms are the points' ratio, the industry base less the value over 500 and
// the area damage over 10,000; no defender points divide as 1 and stay 0.
TEST_F(InfoRulesTest, TheScoreTermsAreThoseOfThePointsTheTablesHold) {
    gGameSelect = 1;
    gYear = 43;
    struct Case {
        int32_t attacker, defender, value, area;
        ScoreTerms want;
    } cases[] = {
        {5803, 2433, 36000, 0, {2, 0, 0}},
        {6123, 2484, 36000 - 530, 23380, {2, 1, 2}},
        {700, 0, 36000 - 1200, 9999, {700, 2, 0}},
    };
    for (const Case& c : cases) {
        gAttackerPoints = c.attacker;
        gDefenderPoints = c.defender;
        gIndustryValue = c.value;
        gAreaDamageScore = c.area;
        const ScoreTerms t = CurrentScoreTerms();
        EXPECT_EQ(t.superiority, c.want.superiority) << c.attacker << "/" << c.defender;
        EXPECT_EQ(t.industry, c.want.industry) << c.value;
        EXPECT_EQ(t.terror, c.want.terror) << c.area;
        EXPECT_EQ(gDefenderPoints, c.defender);
    }
}

} // namespace

#include <cstdlib>
#include <filesystem>

#include "app/startup.h"
#include "platform/platform.h"
#include "engine/engine.h"

namespace {

class PreferencesScreenTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        alarm(120);
        gPrefs.word[PREF_MESSAGE_LEVEL] = 0;
        gPrefs.word[PREF_OWNER] = 1;
        savedMask = gStartMask;
        savedMode = gProcessorAM;
        // The machine-wide options go to a settings file of the test's own.
        const std::filesystem::path dir = std::filesystem::path(KSV_BINARY_DIR) / "test-tmp" / "prefs-screen";
        std::filesystem::create_directories(dir);
        setenv("KSV_CONFIG", (dir / "settings.conf").c_str(), 1);
        PlatReloadSettings();
    }
    void TearDown() override {
        unsetenv("KSV_CONFIG");
        PlatReloadSettings();
        gStartMask = savedMask;
        gProcessorAM = savedMode;
        alarm(0);
        ScreenTest::TearDown();
    }
    // Clicks at the points, one every 200 ms, then Escape, with the screen open.
    static void ClickThrough(const std::vector<std::pair<int32_t, int32_t>>& at) {
        uint32_t t = 50;
        for (const auto& [x, y] : at) {
            Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, t);
            Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, t + 1);
            Queue(PLAT_EV_LBUTTON_UP, x, y, 0, t + 2);
            t += 200;
        }
        Queue(PLAT_EV_CHAR, 0, 0, 27, t);
        PreferencesMenu(gPrefs);
    }
    uint32_t savedMask = 0;
    int32_t savedMode = 0;
};

TEST_F(PreferencesScreenTest, MusicOffSwitchesMusicOffAndRaisingItSwitchesItOn) {
    gPrefs.word[22] = 1;
    gPrefs.word[25] = 1;
    ClickThrough({{44, 289}, {44, 309}}); // both volumes OFF
    EXPECT_EQ(gPrefs.word[PREF_MUSIC_VOLUME], 0);
    EXPECT_EQ(gPrefs.word[22], 0);
    EXPECT_EQ(gPrefs.word[PREF_EFFECTS_VOLUME], 0);
    EXPECT_EQ(gPrefs.word[25], 0);
    ClickThrough({{104, 289}, {104, 469}}); // music 60 percent, clock button 3
    EXPECT_EQ(gPrefs.word[PREF_MUSIC_VOLUME], 60);
    EXPECT_EQ(gPrefs.word[22], 1);
    EXPECT_EQ(gPrefs.word[PREF_TICK_MS], 333);
    ClickThrough({{44, 469}}); // the slow clock button
    EXPECT_EQ(gPrefs.word[PREF_TICK_MS], 2000);
}

TEST_F(PreferencesScreenTest, TheCoreButtonsFollowTheCoresAndTheModeCyclesInSix) {
    struct Case {
        uint32_t mask;
        bool core01, core23;
    } cases[] = {{1, false, false}, {3, true, false}, {15, true, true}, {255, true, true}};
    for (const Case& c : cases) {
        gStartMask = c.mask;
        Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
        PreferencesMenu(gPrefs);
        EXPECT_GE(FindControl(510, 0), 0) << c.mask;
        EXPECT_EQ(FindControl(511, 0) >= 0, c.core01) << c.mask;
        EXPECT_EQ(FindControl(512, 0) >= 0, c.core01) << c.mask;
        EXPECT_EQ(FindControl(514, 0) >= 0, c.core23) << c.mask;
        EXPECT_EQ(FindControl(518, 0) >= 0, c.core23) << c.mask;
        EXPECT_GE(FindControl(9998, 0), 0) << "a side's block can be locked";
    }
    gProcessorAM = 2;
    ClickThrough(std::vector<std::pair<int32_t, int32_t>>(5, {44, 639}));
    EXPECT_EQ(gProcessorAM, 1);
    int32_t stored = -1;
    EXPECT_TRUE(PlatGetSettingInt("ProcessorAM", &stored));
    EXPECT_EQ(stored, 1) << "written at each press";
    ClickThrough({{44, 639}});
    EXPECT_EQ(gProcessorAM, 2);
    // The start-up menu's block (no side) cannot be locked; word 0 out of
    // range reads as no side.
    for (const int32_t owner : {2, 7, -3}) {
        gPrefs.word[PREF_OWNER] = owner;
        Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
        PreferencesMenu(gPrefs);
        EXPECT_LT(FindControl(9998, 0), 0) << owner;
    }
}

} // namespace

namespace {

// Under the 1943/44 rules the tree opens with its HQ rows only; choosing an
// HQ shows the units of its own subtree, and the other HQs' stay hidden.
TEST_F(OrderOfBattleTest, The1943TreeShowsAnHqsUnitsOnlyOnceItIsChosen) {
    alarm(120);
    gYear = 43;
    Hq(500, 500);
    Hq(501, 500);
    Hq(502, 502);
    Unit(1, 501, 2);
    Unit(2, 502, 2);
    // Entries: 500, 501, unit 1, 502, unit 2 (ids 10000 + entry).
    Queue(PLAT_EV_CHAR, 0, 0, 27, 50);
    ShowOrderOfBattle();
    EXPECT_GE(FindControl(10000, 0), 0);
    EXPECT_GE(FindControl(10003, 0), 0);
    EXPECT_LT(FindControl(10002, 0), 0) << "no unit before an HQ is chosen";
    EXPECT_LT(FindControl(10004, 0), 0);
    // A click on HQ 501's row (entry 1), where the first opening put it.
    const int32_t i = FindControl(10001, 0);
    ASSERT_GE(i, 0);
    const Control& c = gControlTable->records[i];
    const int32_t x = c.x + 4, y = c.y + 4;
    Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 50);
    Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 51);
    Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 52);
    Queue(PLAT_EV_CHAR, 0, 0, 27, 400);
    ShowOrderOfBattle();
    EXPECT_GE(FindControl(10002, 0), 0) << "its unit";
    EXPECT_LT(FindControl(10004, 0), 0) << "another HQ's unit";
}

} // namespace
