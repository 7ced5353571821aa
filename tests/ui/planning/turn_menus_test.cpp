// The three turn menus run in-process on the headless engine: who gets them,
// which commands each scenario offers, the presets of a new raid, a full raid
// table, and what each menu leaves behind.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "engine/input_loop.h"
#include "game/ai/planning_handover.h"
#include "tests/ui/kit/screen_fixture.h"
#include "game/screen_calls.h"
#include "ui/map/map_overlays.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kPopUpWarnings = 36;

class TurnMenuTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        gQuitGame = gLoadRequest = 0;
        gEndGameReview = 0;
        gContinuousPlay = 0;
        gAutoPlan = 0;
        gControlMode = 2;
        gScenarioId = 0;
        gDay = 1;
        // The day's automatic planning has run: these tests are of the menus,
        // not of the headquarters they would plan for.
        gDailyPlotDone = 1;
        // The questions answer yes at once, so a menu ends on its key alone.
        for (PreferenceBlock& p : gSidePrefs)
            p.word[kPopUpWarnings] = 0;
        gPrefs.word[kPopUpWarnings] = 0;
    }
    void TearDown() override {
        gControlMode = 0;
        ScreenTest::TearDown();
    }
    // Keys for the menu, 100 ms apart from the first frame on.
    static void Keys(std::initializer_list<int32_t> keys) {
        uint32_t at = 100;
        for (int32_t k : keys) {
            Queue(PLAT_EV_CHAR, 0, 0, k, at);
            at += 100;
        }
    }
    static bool Offered(int32_t id) { return FindControl(id, 0) >= 0; }
    static std::set<int32_t> OfferedOf(std::initializer_list<int32_t> ids) {
        std::set<int32_t> found;
        for (int32_t id : ids)
            if (Offered(id)) found.insert(id);
        return found;
    }
};

struct SkipCase {
    uint16_t mode;
    uint8_t continuous, autoPlan;
    bool planning, defender, briefing; // shown
};

// The computer's sides never wait for a player; a watched game of two
// computers (continuous play off) shows every menu.
constexpr SkipCase kSkipCases[] = {
    {0, 0, 0, false, true, false}, {0, 1, 1, false, true, false}, {1, 0, 0, true, false, true},
    {1, 1, 0, true, false, true},  {1, 0, 1, true, false, true},  {1, 1, 1, false, false, false},
    {2, 1, 1, true, true, true},   {3, 0, 0, true, true, true},   {3, 1, 0, false, false, false},
};

TEST_F(TurnMenuTest, EachMenuShowsOnlyWhenAPlayerHasItsSide) {
    const struct {
        const char* name;
        void (*menu)();
        uint32_t menuMode;
        bool SkipCase::*shown;
    } kMenus[] = {{"planning", PlanningMenu, 3, &SkipCase::planning},
                  {"defender", DefenderMenu, 1, &SkipCase::defender},
                  {"briefing", BriefingMenu, 2, &SkipCase::briefing}};
    for (const SkipCase& c : kSkipCases)
        for (const auto& m : kMenus) {
            SCOPED_TRACE(testing::Message() << m.name << " mode " << c.mode << " continuous "
                                            << int(c.continuous) << " auto-plan " << int(c.autoPlan));
            gControlMode = c.mode;
            gContinuousPlay = c.continuous;
            gAutoPlan = c.autoPlan;
            gMenuMode = 99;
            if (c.*m.shown) Keys({'e'});
            m.menu();
            EXPECT_EQ(gMenuMode, c.*m.shown ? m.menuMode : 99u);
        }
}

TEST_F(TurnMenuTest, TheReviewOfTheFinalDataShowsTheDefenderAndBriefingMenusToAComputerSide) {
    gEndGameReview = 1;
    gControlMode = 1;
    gContinuousPlay = 1;
    gAutoPlan = 1;
    for (void (*menu)() : {DefenderMenu, BriefingMenu})
        for (int32_t key : {'e', 'q'}) {
            gMenuMode = 99;
            // No question: the key alone leaves, even with the pop-up questions on.
            gSidePrefs[0].word[kPopUpWarnings] = gSidePrefs[1].word[kPopUpWarnings] = 1;
            Keys({key});
            menu();
            EXPECT_NE(gMenuMode, 99u);
            EXPECT_EQ(gQuitGame, 0) << char(key);
        }
}

struct OfferCase {
    uint16_t scenario;
    std::set<int32_t> missions; // of 3, 4, 5, 11, 12
};

const OfferCase kOfferCases[] = {
    {0, {3, 4, 5, 11, 12}}, {1, {3, 4, 5, 11, 12}}, {101, {3, 4, 5}}, {102, {11, 12}},
    {103, {11, 12}},        {104, {3, 4, 5}},       {107, {11, 12}},  {110, {3, 5}},
};

TEST_F(TurnMenuTest, TheScenarioDecidesTheMissionKindsOffered) {
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.scenario);
        gScenarioId = c.scenario;
        Keys({'e'});
        PlanningMenu();
        EXPECT_EQ(OfferedOf({3, 4, 5, 11, 12}), c.missions);
        // Every other command is always there, the game buttons too.
        for (int32_t id : {15, 91, 6, 97, 10, 9, 7, 96, 103, 102, 95, 99, 90, 98, 94})
            EXPECT_TRUE(Offered(id)) << id;
    }
}

TEST_F(TurnMenuTest, RailFlakAndReplacementsAreOfferedOnlyWhereTheyApply) {
    struct Case {
        int16_t year, day;
        int32_t received; // aircraft delivered to one type
        bool railFlak, defenderReplacements, briefingReplacements;
    };
    for (const Case& c : {Case{40, 0, 0, false, false, false}, Case{40, 0, 5, false, true, false},
                          Case{43, 0, 0, true, false, false}, Case{43, 3, 0, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.year << " day " << c.day << " received " << c.received);
        gYear = c.year;
        gDay = c.day;
        gPlanesReceived[7] = c.received;
        Keys({'e'});
        DefenderMenu();
        EXPECT_EQ(Offered(15), c.railFlak);
        EXPECT_EQ(Offered(13), c.defenderReplacements);
        // The production list and the pilots share 'p'; both are offered.
        EXPECT_TRUE(Offered(112) && Offered(14));
        Keys({'e'});
        BriefingMenu();
        EXPECT_EQ(Offered(13), c.briefingReplacements);
        EXPECT_FALSE(Offered(15));
    }
}

struct PresetCase {
    int32_t key;
    uint16_t altitude;
    int16_t hour;
};

// The raid as the planning screen opened with it: a click on its "Follow"
// (which does nothing for raid 1) lets the test look, then the screen and
// the menu are left. An unfinished raid is cancelled as the screen closes.
Raid gOpened;
PlatEvent Event(int32_t type, int32_t value, int32_t x = 0, int32_t y = 0) {
    PlatEvent ev;
    ev.type = type;
    ev.x = x;
    ev.y = y;
    ev.value = value;
    return ev;
}
void LookAtOpenedRaid() {
    if (gPlannedRaid < 1) return; // the menu's own mission button
    gOpened = gRaid[gPlannedRaid];
    SetClickHook(nullptr);
    PlatHeadlessQueue(Event(PLAT_EV_CHAR, 27), 300);
    PlatHeadlessQueue(Event(PLAT_EV_CHAR, 'e'), 1500);
}
void OpenMissionAndLook(int32_t key) {
    std::memset(&gOpened, 0, sizeof gOpened);
    SetClickHook(LookAtOpenedRaid);
    PlatHeadlessQueue(Event(PLAT_EV_CHAR, key), 100);
    for (const int32_t type : {PLAT_EV_MOUSE_MOVE, PLAT_EV_LBUTTON_DOWN, PLAT_EV_LBUTTON_UP})
        PlatHeadlessQueue(Event(type, 0, 6, 36), 2000);
}

TEST_F(TurnMenuTest, TheFirstRaidOfTheDayTakesItsKindsPresets) {
    for (const PresetCase& c : {PresetCase{'b', 20000, 6}, PresetCase{'r', 5000, 6}, PresetCase{'f', 5000, 6},
                                PresetCase{'n', 15000, 19}, PresetCase{'i', 15000, 19}}) {
        SCOPED_TRACE(char(c.key));
        std::memset(gRaid, 0, sizeof gRaid);
        gRaid[0].altitude = 999; // slot 0 is never used, nor read
        gRaid[0].startHour = 13;
        OpenMissionAndLook(c.key);
        PlanningMenu();
        EXPECT_EQ(gOpened.altitude, c.altitude);
        EXPECT_EQ(gOpened.startHour, c.hour);
        EXPECT_EQ(gOpened.startMinuteOfHour, 0);
        EXPECT_LT(gRaid[1].leadGroup, 1) << "left without a lead, the raid is cancelled";
    }
}

TEST_F(TurnMenuTest, ALaterRaidFollowsTheRaidInTheSlotBelow) {
    std::memset(gRaid, 0, sizeof gRaid);
    for (int32_t r : {1, 2}) {
        gRaid[r].leadGroup = int16_t(r);
        gRaid[r].altitude = uint16_t(11000 + r);
        gRaid[r].startHour = int16_t(8 + r);
        gRaid[r].startMinuteOfHour = int16_t(15 + r);
    }
    // A night raid planned before: its time and height carry over, whatever the kind.
    gRaid[2].night = 1;
    OpenMissionAndLook('b');
    PlanningMenu();
    EXPECT_EQ(gOpened.altitude, 11002);
    EXPECT_EQ(gOpened.startHour, 10);
    EXPECT_EQ(gOpened.startMinuteOfHour, 17);
    EXPECT_EQ(gRaid[1].altitude, 11001) << "the raids before are left alone";
}

TEST_F(TurnMenuTest, AFullRaidTableMakesTheMissionButtonsDoNothing) {
    for (int32_t r = 1; r < kRaidSlots; r++) {
        gRaid[r].leadGroup = 1;
        gRaid[r].altitude = uint16_t(r);
    }
    std::vector<Raid> before(gRaid, gRaid + kRaidSlots);
    gCurrentHQ = 2501;
    Keys({'b', 'r', 'f', 'n', 'i', 'e'});
    PlanningMenu();
    EXPECT_EQ(std::memcmp(before.data(), gRaid, sizeof gRaid), 0);
}

TEST_F(TurnMenuTest, LeavingThePlanningMenuSetsTheMapLayersBack) {
    // The player's own choices, switched here: photos and own airfields on,
    // airfields, factories and ports off; radar and urban areas shown.
    PreferenceBlock& p = gSidePrefs[0];
    p.word[9] = p.word[10] = 1;
    p.word[11] = p.word[12] = p.word[14] = 0;
    gShowRadarRanges = gShowUrbanAreas = 1;
    gHQSelected = 1;
    gCurrentHQ = 2501;
    Keys({'e'});
    PlanningMenu();
    for (const PreferenceBlock* b : {&gPrefs, &gSidePrefs[0]}) {
        EXPECT_EQ(b->word[9], 0);
        EXPECT_EQ(b->word[10], 0);
        EXPECT_EQ(b->word[11], 1);
        EXPECT_EQ(b->word[12], 1);
        EXPECT_EQ(b->word[14], 1);
    }
    EXPECT_EQ(gShowRadarRanges, 0);
    EXPECT_EQ(gShowUrbanAreas, 0);
    EXPECT_EQ(gHQSelected, 0);
    EXPECT_EQ(gCurrentHQ, 0);
}

TEST_F(TurnMenuTest, AutoPlanIsSwitchedByItsKeyAndShownPressed) {
    Keys({1, 'e'});
    PlanningMenu();
    EXPECT_EQ(gAutoPlan, 1);
    const int32_t i = FindControl(91, 0);
    ASSERT_GE(i, 0);
    EXPECT_EQ(gControlTable->records[i].state, CTRL_STATE_SELECTED);
    Keys({1, 'e'});
    PlanningMenu();
    EXPECT_EQ(gAutoPlan, 0);
}

TEST_F(TurnMenuTest, ACloudsToggleIsStoredInTheSidesPreferencesAtOnce) {
    // The toggle column stands only with the zoom art loaded.
    MakeButtonArt(116005, 26, 25, {0x303030, 0x505050, 0x707070, 0x909090});
    MakeButtonArt(116100, 26, 25, {0x303030, 0x505050, 0x707070, 0x909090});
    const struct {
        void (*menu)();
        int32_t side, offset; // of the clouds toggle below the map's top
    } kMenus[] = {{PlanningMenu, 0, 250}, {DefenderMenu, 1, 200}, {BriefingMenu, 0, 175}};
    for (const auto& m : kMenus) {
        SCOPED_TRACE(m.offset);
        gSidePrefs[m.side].word[24] = 0;
        SetPanelSize(0);
        const int32_t x = gMapWindow.right - 26 + 10, y = gMapWindow.top + m.offset + 10;
        Queue(PLAT_EV_MOUSE_MOVE, x, y, 0, 50);
        Queue(PLAT_EV_LBUTTON_DOWN, x, y, 0, 60);
        Queue(PLAT_EV_LBUTTON_UP, x, y, 0, 70);
        Queue(PLAT_EV_CHAR, 0, 0, 'e', 300);
        m.menu();
        EXPECT_EQ(gSidePrefs[m.side].word[24], 1);
        const int32_t i = FindControl(57, 0);
        ASSERT_GE(i, 0);
        EXPECT_TRUE(gControlTable->records[i].state & CTRL_STATE_SELECTED) << "shown pressed while on";
    }
}

} // namespace
