#include "game/setup/campaign_setups.h"

#include <cstring>
#include <initializer_list>

#include "app/trace_stack.h"
#include "game/ai/alert_setting.h"
#include "game/ai/flak_moves.h"
#include "game/ai/mandatory_targets.h"
#include "game/ai/production_planning.h"
#include "game/data/campaign_block.h"
#include "game/setup/campaign_setup.h"
#include "game/setup/division_lists.h"
#include "game/setup/doctrine_presets.h"
#include "game/data/game_random.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/data/markers.h"
#include "game/setup/oob_fixups.h"
#include "game/setup/scenario_import.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/day_cycle.h"
#include "game/sim/economy/defender_moves.h"
#include "game/sim/ground/ground_fronts.h"
#include "game/sim/economy/industry_values.h"
#include "game/sim/economy/oil.h"
#include "game/sim/economy/pilots_morale.h"
#include "game/ai/factory_moves.h"
#include "game/sim/economy/production.h"
#include "game/sim/air/recon_reports.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "game/sim/weather.h"
#include "game/screen_state/map_view_state.h"
#include "game/screen_calls.h"

namespace {
void SetEntries(int32_t (&table)[500], std::initializer_list<int32_t> indexes, int32_t value) {
    for (int32_t i : indexes)
        table[i] = value;
}

bool ComputerDefends() {
    return gControlMode == 1 || gControlMode == 3;
}

// Pools of the parameter block replace the set-up's own when the file is loaded.
void PoolsFromScenarioFile(const uint8_t* block) {
    if (!block || !ScenarioFileValid()) return;
    for (int32_t i = 0; i < 500; ++i) {
        gPlanePool[i] = ScenarioBlockI32(block, SB_PLANE_POOL + 4 * static_cast<uint32_t>(i));
        gDevicePool[i] = ScenarioBlockI32(block, SB_DEVICE_POOL + 4 * static_cast<uint32_t>(i));
        gDeviceTransit[i] = 0;
    }
}

// One day back, into the previous month (and year) from the first.
void DayBack() {
    if (gDayOfMonth > 1) {
        --gDayOfMonth;
        return;
    }
    if (gMonth <= 1) {
        gMonth = 12;
        --gYear;
    } else {
        --gMonth;
    }
    gDayOfMonth = static_cast<int16_t>(MonthLength(gMonth));
}

// The common start of play. Returns false when the game is not to start.
bool StartPlay(const uint8_t* block, bool movesFirst, bool game43, bool stopOnLoad, int16_t emailDay,
               int16_t emailMonth, int16_t emailYear) {
    if (ComputerDefends()) {
        if (movesFirst) DefenderMoveGroups();
        gPhase = 0;
        gDay = 1;
    } else if (gMultiplayMode == 1) {
        if (block && ScenarioFileValid()) {
            SetDayBeforeStart(block);
        } else if (game43) {
            DayBack();
        } else {
            gDayOfMonth = emailDay;
            gMonth = emailMonth;
            gYear = emailYear;
        }
        gPhase = 2;
        gDay = 0;
    } else {
        // The human defender's moves before the first day: a game saved from
        // this menu resumes at the first day's planning, not at a day 0.
        gDay = 1;
        gPhase = 0;
        // The first day's moon, which the menu's panel shows: the game loop
        // would set the same times only once the menu is left.
        SetMoonTimes();
        DefenderMenu();
        if (gQuitGame == 1) return false;
        if (stopOnLoad && gLoadRequest) return false;
    }
    UpdateClouds(1);
    return true;
}

void ClearLossTotals() {
    gBestScoreRatio = 0;
    for (int32_t s = 0; s < 2; ++s) {
        gPilotsKilled[s] = 0;
        gPilotsMissing[s] = 0;
        gPilotsWounded[s] = 0;
    }
    gDefenderPlanesLow = 9999;
}

void ClearSorties() {
    for (int32_t s = 0; s < 2; ++s) {
        gSorties[s] = 0;
        gSortiesToday[s] = 0;
    }
}

void SetStartClock() {
    gClock = 270;
    gHour = 4;
    gMinute = 30;
}

// ---- 1940/41 ----

void SetupCampaign4041(bool is1940) {
    SetTargetTypeReference(TARGET_REFERENCE_40);
    gAiStrategy = static_cast<uint16_t>(Random(is1940 ? 6 : 8));
    ClearLossTotals();

    const int16_t choice = gDay;
    gDayOfMonth = is1940 ? 12 : 1;
    gMonth = is1940 ? 8 : 5;
    gYear = is1940 ? 40 : 41;
    gLastDay = choice == 0 ? 1 : choice == 1 ? 7 : choice == 2 ? 31 : (is1940 ? 79 : 184);
    const uint8_t* block = ScenarioBlockAt(is1940 ? 0 : 1);
    ApplyScenarioOptions(block);

    gDay = 0;
    ClearSorties();
    gMoonPhase = 14;
    gMoonPhaseStep = 2;
    UpdateMoon();
    gMoonriseHHMM = is1940 ? 1519 : 800;
    gMoonsetHHMM = is1940 ? 20 : 2344;

    gZoneCloudCover[0] = static_cast<int16_t>(1 + Random(20));
    gZoneCloudBase[0] = (1 + Random(50)) * 100;

    SetStartClock();
    for (uint32_t& r : gRadioActivity)
        r = 0;
    gCurrentSide = 1;
    gOperationsLeft[0] = gOperationsLeft[1] = 100;

    if (is1940) {
        gPlanePool[1] = 100;
        gPlanePool[4] = 50;
    } else {
        SetEntries(gPlanePool, {1, 2, 4, 5}, 100);
    }
    for (int32_t d = 61; d <= 71; ++d) {
        gDevicePool[d] = 25;
        gDeviceTransit[d] = 0;
    }
    PoolsFromScenarioFile(block);

    InitTargetValueTotals();
    RecalcTargetValues();
    RecountPlaceDefences();
    for (int32_t k = 0; k < 5; ++k)
        OilOperations();
    Production();

    gLastReportFlight = -1;
    gAttackerTargetType = is1940 ? 5 : 25;
    gHQDoctrine[2514].primaryTargetType = is1940 ? 26 : 0;
    gQuitGame = 0;

    SetAlertRadii40();
    if (is1940)
        SetDoctrines40();
    else
        SetDoctrines41();
    AIFlakMove(1500);
    AISetSectorAlerts();
    ClearRaidsAndFlights();
    ClearDailyPilotCounts();
    AdjustMorale(0);
    AssignPilotsToPlanes();
    TallyGroupPlanes(-1);
    AddScore();

    if (StartPlay(block, false, false, false, is1940 ? 11 : 30, is1940 ? 8 : 4, is1940 ? 40 : 41)) GameLoop();
}

// ---- 1943/44 ----

enum LengthRule { LENGTH_FIXED, LENGTH_BY_CHOICE, LENGTH_SHORT_FULL };

struct HqTarget {
    int16_t hq;
    uint8_t targetType;
};
struct HqMandatory {
    int16_t hq;
    int16_t mandatory; // -2: leave as it is
    bool cap;
};

// One 1943/44 set-up: its calendar, targets and steps.
struct Setup43 {
    uint16_t id;
    const char* title;
    int32_t block; // of the parameter file
    int16_t day, month, year;
    LengthRule lengthRule = LENGTH_FIXED;
    int16_t length[4] = {}; // fixed: [0]; by choice: day, week, month, full; short/full: [0] short, [1] full
    MapBounds bounds;
    int16_t shownZone = -1; // -1: leave the shown zone
    int16_t frontDelay[3];
    int16_t frontPhaseIndex = -1, frontPhase = 0; // index -1: every phase 0
    int16_t moonPhase, moonStep;
    uint16_t targetType;
    std::initializer_list<HqTarget> hqTargets;
    std::initializer_list<HqMandatory> mandatory = {};
    uint16_t operations;
    int16_t flakPool;
    int32_t flakMoves;
    bool movesFirst = false; // the computer defender moves its groups before play
    void (*early)() = nullptr;
    void (*middle)() = nullptr;
    void (*late)() = nullptr;
    void (*afterFlak)() = nullptr;
    void (*afterTally)() = nullptr;
    void (*checkpoint)(int32_t) = nullptr; // trace checkpoints of the long 1944 campaign
};

void ItalianCaptures() {
    CapturePlace(440, 1075, 610, 1250, 2519);
    CapturePlace(440, 950, 620, 1050, 2519);
    CapturePlace(845, 1039, 1090, 1500, 2519);
    CapturePlace(760, 1075, 795, 1090, 2519);
}

void RunSetup43(const Setup43& s) {
    SetTargetTypeReference(s.id < 100 ? TARGET_REFERENCE_LONG_43 : TARGET_REFERENCE_SCENARIO_43);
    gAiStrategy = static_cast<uint16_t>(Random(10));
    std::memset(gScenarioTitle, 0, sizeof gScenarioTitle);
    std::strncpy(gScenarioTitle, s.title, sizeof gScenarioTitle - 1);
    gScenarioId = s.id;
    ClearLossTotals();

    for (int32_t k = 0; k < 3; ++k) {
        gFrontDelay[k] = s.frontDelay[k];
        gFrontPhase[k] = 0;
    }
    if (s.frontPhaseIndex >= 0) gFrontPhase[s.frontPhaseIndex] = s.frontPhase;
    gMapBounds = s.bounds;
    if (s.shownZone >= 0) gShownWeatherZone = static_cast<uint16_t>(s.shownZone);
    std::memset(gTypeLosses, 0, sizeof gTypeLosses);

    const int16_t choice = gDay;
    gDayOfMonth = s.day;
    gMonth = s.month;
    gYear = s.year;
    if (s.lengthRule == LENGTH_BY_CHOICE)
        gLastDay = s.length[choice >= 0 && choice <= 3 ? choice : 3];
    else if (s.lengthRule == LENGTH_SHORT_FULL)
        gLastDay = gShortScenario ? s.length[0] : s.length[1];
    else
        gLastDay = s.length[0];
    const uint8_t* block = ScenarioBlockAt(s.block);
    ApplyScenarioOptions(block);
    gDay = 0;
    ClearSorties();
    if (s.checkpoint) s.checkpoint(1);

    if (s.early) s.early();
    if (s.checkpoint) s.checkpoint(2);

    gAttackerTargetType = s.targetType;
    for (const HqTarget& t : s.hqTargets)
        gHQDoctrine[t.hq].primaryTargetType = t.targetType;
    for (const HqMandatory& m : s.mandatory) {
        if (m.mandatory != -2) gLocation[m.hq].mandatoryTargetType = m.mandatory;
        if (m.cap) gLocation[m.hq].maxTargetDamage = 50;
    }

    gMoonPhase = s.moonPhase;
    gMoonPhaseStep = s.moonStep;
    UpdateMoon();
    if (s.id == 1) {
        gMoonrise = 1258;
        gMoonset = 1873;
    }
    SetStartClock();

    for (int32_t z = 0; z < kCloudZones; ++z) {
        gZoneCloudCover[z] = static_cast<int16_t>(4 + RandomFrom1(6));
        gZoneCloudBase[z] = (1 + Random(50)) * 100;
        gRadioActivity[z] = 0;
    }

    gCurrentSide = 1;
    gOperationsLeft[0] = gOperationsLeft[1] = s.operations;
    SetFlakPool(s.flakPool);
    PoolsFromScenarioFile(block);
    if (s.checkpoint) s.checkpoint(3);

    if (s.middle) s.middle();
    InitTargetValueTotals();
    RecalcTargetValues();
    RecountPlaceDefences();
    for (int32_t k = 0; k < 2; ++k) {
        OilOperations();
        Production();
    }
    if (s.checkpoint) s.checkpoint(4);

    gLastReportFlight = -1;
    gQuitGame = 0;
    SetAlertRadii43();
    SetDoctrines43();
    if (s.late) s.late();
    AIFlakMove43(s.flakMoves);
    if (s.afterFlak) s.afterFlak();
    AISetAlert43();
    ClearRaidsAndFlights();
    PlanAircraftProduction();
    ClearDailyPilotCounts();
    AdjustMorale(0);
    AssignPilotsToPlanes();
    TallyGroupPlanes(-1);
    if (s.afterTally) s.afterTally();
    AddScore();
    if (s.id >= 100) gStartAttackerPoints = gAttackerPoints;
    RecountPlaceDefences();
    SetMandatoryTargets();
    if (s.checkpoint) s.checkpoint(5);

    if (StartPlay(block, s.movesFirst, true, s.id == 1, 0, 0, 0)) GameLoop();
}

void Campaign44Checkpoint(int32_t n) {
    static const char* const kNames[6] = {"",
                                          "in Campaign44.1%350@",
                                          "in Campaign44.2%351@",
                                          "in Campaign44.3%352@",
                                          "in Campaign44.4%353@",
                                          "in Campaign44.5%354@"};
    SetDStackTop(kNames[n]);
}

void Late1944() {
    AddItalyDivisions44();
    AddFranceDivisions();
    MakeFranceRoadJunctions();
    GetNewTroops44();
    MakeGustavLine();
    AdvanceDivisions();
}

void OverlordDivisions() {
    AddOverlordDivisions();
    MakeFranceRoadJunctions();
    RebuildLocationIndex();
}

constexpr MapBounds kWholeMap = {0, 0, 0, 1980};
constexpr MapBounds kNightMap = {0, 0, 1100, 650};
constexpr MapBounds kOverlordMap = {0, 0, 1000, 700};
} // namespace

void SetTargetTypeReference(int32_t set) {
    for (int32_t& v : gTargetTypeReference)
        v = 100;
    gTargetTypeReference[29] = 0;
    gTargetTypeReference[30] = 0;
    switch (set) {
    case TARGET_REFERENCE_40:
        gTargetTypeReference[14] = 500;
        break;
    case TARGET_REFERENCE_LONG_43:
        for (int32_t t : {7, 9, 10, 12, 17, 18, 19})
            gTargetTypeReference[t] = 200;
        for (int32_t t : {11, 13, 16, 20, 26})
            gTargetTypeReference[t] = 500;
        gTargetTypeReference[14] = 1500;
        gTargetTypeReference[15] = 300;
        gTargetTypeReference[25] = 4000;
        break;
    default:
        gTargetTypeReference[7] = 200;
        for (int32_t t : {11, 13, 16, 26})
            gTargetTypeReference[t] = 500;
        gTargetTypeReference[14] = 2000;
        gTargetTypeReference[15] = 300;
        gTargetTypeReference[25] = 4000;
        break;
    }
}

void SetupCampaign40() {
    SetupCampaign4041(true);
}
void SetupCampaign41() {
    SetupCampaign4041(false);
}

void SetupCampaign43() {
    RunSetup43({.id = 1,
                .title = "1943 Long Campaign",
                .block = 2,
                .day = 17,
                .month = 8,
                .year = 43,
                .lengthRule = LENGTH_BY_CHOICE,
                .length = {1, 7, 31, 700},
                .bounds = kWholeMap,
                .frontDelay = {14, 291, 375},
                .moonPhase = 26,
                .moonStep = 2,
                .targetType = 16,
                .hqTargets = {{2503, 0}, {2520, 0}, {508, 0}},
                .operations = 1000,
                .flakPool = 800,
                .flakMoves = 1600,
                .movesFirst = true,
                .middle = SpreadWingPilots,
                .late = [] {
                    AddFranceDivisions();
                    AddItalyDivisions43();
                    MakeItalyRoadJunctions();
                    MakeFranceRoadJunctions();
                    RebuildLocationIndex();
                }});
}

void Campaign44() {
    PushDStack("in Campaign44%348@");
    RunSetup43({.id = 2,
                .title = "1944 Long Campaign",
                .block = 3,
                .day = 20,
                .month = 2,
                .year = 44,
                .lengthRule = LENGTH_BY_CHOICE,
                .length = {1, 7, 31, 500},
                .bounds = kWholeMap,
                .frontDelay = {90, 104, 180},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 4,
                .moonStep = -2,
                .targetType = 17,
                .hqTargets = {{2501, 17}, {2502, 17}, {2503, 0}, {2520, 0}, {508, 0}},
                .operations = 200,
                .flakPool = 1000,
                .flakMoves = 2000,
                .early =
                    [] {
                        ItalianCaptures();
                        MakeAnzioFront();
                    },
                .middle =
                    [] {
                        SpreadWingPilots();
                        InitFactoryGrowth();
                    },
                .late = [] { ThinAxisPilots(30); },
                .afterFlak = Late1944,
                .checkpoint = Campaign44Checkpoint});
    PopDStack();
}

void SetupJetAge44() {
    RunSetup43({.id = 3,
                .title = "1944 Jet Age Campaign",
                .block = 9,
                .day = 20,
                .month = 2,
                .year = 44,
                .length = {500},
                .bounds = kWholeMap,
                .frontDelay = {90, 104, 180},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 4,
                .moonStep = -2,
                .targetType = 17,
                .hqTargets = {{2501, 17}, {2502, 17}, {2503, 0}, {2520, 0}, {508, 0}},
                .operations = 200,
                .flakPool = 1000,
                .flakMoves = 2000,
                .early =
                    [] {
                        ItalianCaptures();
                        MakeAnzioFront();
                        SetupJetAgeTypes();
                    },
                .middle = InitFactoryGrowth,
                .late =
                    [] {
                        ThinAxisPilots(30);
                        SpreadWingPilots();
                    },
                .afterFlak = Late1944});
}

void SetupAvalanche() {
    RunSetup43({.id = 101,
                .title = "Avalanche Scenario",
                .block = 4,
                .day = 17,
                .month = 8,
                .year = 43,
                .length = {60},
                .bounds = {500, 700, 1250, 1500},
                .shownZone = 4,
                .frontDelay = {14, 300, 330},
                .moonPhase = 28,
                .moonStep = -2,
                .targetType = 27,
                .hqTargets = {{2536, 25}, {2519, 5}, {2520, 0}, {508, 0}},
                .operations = 100,
                .flakPool = 100,
                .flakMoves = 400,
                .movesFirst = true,
                .middle = SpreadWingPilots,
                .late = [] {
                    DelayOffMapGroups(2519);
                    DelayOffMapGroups(2536);
                    AddItalyDivisions43();
                    MakeItalyRoadJunctions();
                    RebuildLocationIndex();
                }});
}

void SetupNachtjagd1() {
    RunSetup43({.id = 102,
                .title = "Nachtjagd I Scenario",
                .block = 5,
                .day = 22,
                .month = 8,
                .year = 43,
                .lengthRule = LENGTH_SHORT_FULL,
                .length = {7, 42},
                .bounds = kNightMap,
                .frontDelay = {14, 300, 330},
                .moonPhase = 18,
                .moonStep = -2,
                .targetType = 0,
                .hqTargets = {{2503, 0}, {508, 0}},
                .mandatory = {{2503, -1, true}},
                .operations = 200,
                .flakPool = 200,
                .flakMoves = 400,
                .early = KeepNightCommands,
                .middle = [] {
                    SetEntries(gPlanePool, {224, 227}, 200);
                }});
}

void SetupNachtjagd2() {
    RunSetup43({.id = 103,
                .title = "Nachtjagd II Scenario",
                .block = 6,
                .day = 16,
                .month = 2,
                .year = 44,
                .lengthRule = LENGTH_SHORT_FULL,
                .length = {7, 42},
                .bounds = kNightMap,
                .frontDelay = {14, 300, 330},
                .moonPhase = 12,
                .moonStep = -2,
                .targetType = 0,
                .hqTargets = {{2503, 0}, {508, 0}},
                .mandatory = {{2503, -1, true}},
                .operations = 200,
                .flakPool = 1000,
                .flakMoves = 2000,
                .early = KeepNightCommands,
                .middle = [] {
                    SetEntries(gPlanePool, {225, 228}, 200);
                }});
}

void SetupBigWeek() {
    RunSetup43({.id = 104,
                .title = "Big Week Scenario",
                .block = 10,
                .day = 20,
                .month = 2,
                .year = 44,
                .length = {7},
                .bounds = {220, 0, 1550, 1400},
                .shownZone = 0,
                .frontDelay = {14, 300, 330},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 4,
                .moonStep = -2,
                .targetType = 17,
                .hqTargets = {{2502, 17}, {2501, 17}, {508, 17}},
                .mandatory = {{2501, -2, true}, {2502, -2, true}},
                .operations = 200,
                .flakPool = 1000,
                .flakMoves = 2000,
                .movesFirst = true,
                .early =
                    [] {
                        ItalianCaptures();
                        SpreadWingPilots();
                        KeepDayScenarioCommands();
                        SetEntries(gPlanePool, {314, 320, 306, 283, 287}, 100);
                    },
                .late = [] { ThinAxisPilots(30); }});
}

void SetupOilOffensive1() {
    RunSetup43({.id = 105,
                .title = "Oil Offensive I Scenario",
                .block = 11,
                .day = 6,
                .month = 6,
                .year = 44,
                .length = {7},
                .bounds = {650, 350, 1980, 1400},
                .shownZone = 4,
                .frontDelay = {20, 40, 70},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 28,
                .moonStep = -2,
                .targetType = 10,
                .hqTargets = {{2502, 10}, {508, 10}},
                .mandatory = {{2502, -2, true}},
                .operations = 200,
                .flakPool = 2000,
                .flakMoves = 4000,
                .early = [] {
                    ItalianCaptures();
                    SpreadWingPilots();
                    KeepDayScenarioCommands();
                    SetEntries(gPlanePool, {314, 306}, 100);
                    SetEntries(gPlanePool, {320, 287}, 400);
                    gPlanePool[283] = 300;
                    gPlanePool[81] = 200;
                    FastForwardDays(85);
                    ThinAxisPilots(90);
                }});
}

void SetupOilOffensive2() {
    RunSetup43({.id = 106,
                .title = "Oil Offensive II Scenario",
                .block = 12,
                .day = 16,
                .month = 6,
                .year = 44,
                .lengthRule = LENGTH_SHORT_FULL,
                .length = {7, 42},
                .bounds = {220, 0, 1980, 1400},
                .shownZone = 0,
                .frontDelay = {999, 75, 999},
                .frontPhaseIndex = 0,
                .frontPhase = 2,
                .moonPhase = 14,
                .moonStep = -2,
                .targetType = 10,
                .hqTargets = {{2502, 10}, {2501, 12}, {508, 12}},
                .mandatory = {{2501, -2, true}, {2502, -2, true}},
                .operations = 200,
                .flakPool = 2500,
                .flakMoves = 6000,
                .early =
                    [] {
                        CapturePlace(440, 1075, 610, 1250, 2519);
                        CapturePlace(440, 950, 620, 1050, 2519);
                        CapturePlace(845, 1039, 1090, 1500, 2519);
                        CapturePlace(160, 1, 240, 425, 2528);
                        CapturePlace(525, 915, 925, 1485, 2519);
                        SpreadWingPilots();
                        KeepDayScenarioCommands();
                        SetEntries(gPlanePool, {314, 306, 283, 287, 81}, 200);
                        gPlanePool[320] = 400;
                        FastForwardDays(115);
                        ThinAxisPilots(90);
                    },
                .middle =
                    [] {
                        gDevicePool[66] = 200;
                        gDevicePool[65] = 400;
                    }});
}

void SetupNachtjagd3() {
    RunSetup43({.id = 107,
                .title = "Nachtjagd III Scenario",
                .block = 7,
                .day = 16,
                .month = 7,
                .year = 44,
                .lengthRule = LENGTH_SHORT_FULL,
                .length = {7, 42},
                .bounds = kNightMap,
                .frontDelay = {999, 15, 999},
                .frontPhaseIndex = 1,
                .frontPhase = 1,
                .moonPhase = 16,
                .moonStep = -2,
                .targetType = 0,
                .hqTargets = {{2503, 0}, {508, 0}},
                .mandatory = {{2503, -1, true}},
                .operations = 200,
                .flakPool = 2500,
                .flakMoves = 5000,
                .early = [] {
                    gLocation[2004].damage = 6;
                    GenerateLocationMarkers(2004);
                    KeepNightCommands();
                    SetEntries(gPlanePool, {166, 205, 224, 228}, 200);
                    SetEntries(gPlanePool, {407, 411}, 30);
                    gPlanePool[227] = 100;
                    FastForwardDays(150);
                    ThinAxisPilots(70);
                    gFrontPhase[1] = 1;
                    CapturePlace(160, 1, 240, 425, 2528);
                }});
}

void SetupOverlord1() {
    RunSetup43({.id = 108,
                .title = "Overlord I Scenario",
                .block = 13,
                .day = 1,
                .month = 5,
                .year = 44,
                .length = {123},
                .bounds = kOverlordMap,
                .shownZone = 0,
                .frontDelay = {999, 34, 330},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 14,
                .moonStep = -2,
                .targetType = 28,
                .hqTargets = {{2501, 28}, {2534, 28}, {2503, 28}, {2535, 28}, {508, 0}},
                .operations = 200,
                .flakPool = 2000,
                .flakMoves = 4000,
                .early =
                    [] {
                        SetEntries(gPlanePool, {314, 320, 321, 306, 227, 228}, 400);
                        gPlanePool[166] = 50;
                        gPlanePool[205] = 200;
                        SetEntries(gPlanePool, {407, 411}, 30);
                        FastForwardDays(70);
                        ThinAxisPilots(60);
                    },
                .late = OverlordDivisions});
}

void SetupOverlord2() {
    RunSetup43({.id = 109,
                .title = "Overlord II Scenario",
                .block = 14,
                .day = 4,
                .month = 6,
                .year = 44,
                .length = {89},
                .bounds = kOverlordMap,
                .shownZone = 0,
                .frontDelay = {999, 2, 330},
                .frontPhaseIndex = 0,
                .frontPhase = 1,
                .moonPhase = 14,
                .moonStep = -2,
                .targetType = 12,
                .hqTargets = {{2501, 12}, {2503, 12}, {2534, 28}, {2535, 28}, {508, 0}},
                .mandatory = {{2534, 28, false}, {2535, 28, false}, {2501, 28, false}, {2503, 28, false}},
                .operations = 200,
                .flakPool = 2000,
                .flakMoves = 4000,
                .early =
                    [] {
                        SetEntries(gPlanePool, {314, 320, 321, 306}, 400);
                        SetEntries(gPlanePool, {283, 287}, 200);
                        FastForwardDays(105);
                        ThinAxisPilots(70);
                    },
                .late = OverlordDivisions,
                .afterTally = DamageInvasionRegion});
}

void SetupIntroductory() {
    RunSetup43({.id = 110,
                .title = "Introductory Scenario",
                .block = 8,
                .day = 14,
                .month = 10,
                .year = 43,
                .length = {1},
                .bounds = kNightMap,
                .frontDelay = {14, 300, 330},
                .moonPhase = 18,
                .moonStep = -2,
                .targetType = 13,
                .hqTargets = {{2501, 13}, {508, 13}},
                .mandatory = {{2501, -1, true}},
                .operations = 200,
                .flakPool = 400,
                .flakMoves = 800,
                .movesFirst = true,
                .early = [] {
                    KeepIntroductoryCommands();
                    FastForwardDays(58);
                }});
}
