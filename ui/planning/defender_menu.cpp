// The human defender's menu of the planning phase after the end of day, and
// the review of the final data after the game.
#include "app/startup.h"
#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/planning/doctrine_screen.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/planning/movement_screens.h"
#include "game/screen_calls.h"
#include "ui/kit/sound_effects.h"
#include "ui/planning/turn_menu.h"
#include "ui/info/action_reports.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/info/location_lists.h"
#include "ui/info/pilot_lists.h"
#include "ui/kit/player_prefs.h"
#include "ui/info/production_screens.h"
#include "ui/info/replay_screen.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kMusicRow = 82, kMusicSpread = 3;
constexpr int32_t kOutOfSupply = 100; // a supply cost above this is no supply

enum : int32_t {
    kDoctrineId = 11,
    kRailFlakId = 15,
    kMoveGunsId = 6,
    kMoveUnitsId = 7,
    kEndPhaseId = 97,
    kProductionId = 112,
};

const MapToggle kToggles[] = {
    {50, 50, 116010, 116010, "Highlight target damage (%s)", nullptr, 7, nullptr},
    {52, 75, 116045, 116045, "Highlight Balloons (%s)", nullptr, 18, nullptr},
    {51, 100, 116040, 116040, "Highlight AA Guns (%s)", nullptr, 17, nullptr},
    {53, 125, 116065, 116050, "Highlight airfields with squadrons (%s)",
     "Highlight airfields with Axis air units (%s)", 10, nullptr},
    {65, 150, 116085, 116085, "Show Radar Ranges (%s)", nullptr, -1, &gShowRadarRanges},
    {56, 175, 116090, 116090, "Toggle on/off urban areas (%s)", nullptr, -1, &gShowUrbanAreas},
    {57, 200, 116100, 116100, "Toggle on/off clouds (%s)", nullptr, 24, nullptr},
    {58, 225, 116105, 116105, "Toggle on/off sound effects (%s)", nullptr, 25, nullptr},
    {59, 250, 116110, 116110, "Toggle on/off music (%s)", nullptr, 22, nullptr},
};
constexpr int32_t kToggleCount = int32_t(sizeof kToggles / sizeof kToggles[0]);

bool ReplacementsArrived() {
    if (gDay > 0) return true;
    for (int32_t received : gPlanesReceived)
        if (received > 0) return true;
    return false;
}

int16_t DoctrineHQ() {
    return gYear > 42 ? 508 : 503;
}

void Build() {
    BeginTurnMenuBuild(0);
    gPickMode = 0;
    ResetTurnMenuControls(true);
    PrintScenarioTitle();
    AddMapToggleColumn(kToggles, kToggleCount, "Zoom in the map currently at %d. (Z)",
                       "Unzoom in the map currently at %d. (X)");
    const bool review = gEndGameReview != 0;
    Font* const light = &gFontThin;
    // 'p' is both the pilots' and the production list's key: the pilots come first and take it.
    const OfferedSlot kStrip[] = {
        {{kMoveGunsId, 0, 0, 101050, "Move AA Guns", 'g', "move AA guns to or from the transit pool (G)"}},
        {{kMoveUnitsId, 0, 16, 101051, "Move Air Units", 'a', "transfer air units between airfields (A)"}},
        {{kRailFlakId, 0, 32, 101052, "Move Rail-Flak Units", 'f',
          "move rail flak units to a new location (F)"},
         gYear > 42},
        {{kDoctrineId, 0, 48, 101053, "Set Doctrine", 'd',
          "set fighter doctrines for your fighter groups (D)"}},
        {{kTargetsId, 148, 0, 101054, "List Targets", 't', "list target locations on the map (T)"}},
        {{kPilotsId, 148, 16, 101055, "List Top Pilots", 'p', "list the top scoring pilots (P)"}},
        {{kUnitsId, 148, 32, 101056, "List Air Units", 'u', "list friendly air units (U)"}},
        {{kLossesId, 296, 0, 101058, "Aircraft Losses", 'l', "list aircraft lost during the campaign (L)"}},
        {{kReplacementsId, 296, 16, 101059, "Aircraft Replacements", 'n',
          "list aircraft received during the campaign (N)", nullptr, light},
         ReplacementsArrived()},
        {{kReportsId, 296, 32, 101060, "Action Reports", 'r',
          "review reports from previous days missions (R)"}},
        {{kCampaignSummaryId, 444, 0, 101062, "Campaign Summary", 0, "review campaign progress"}},
        {{kWeaponsDatabaseId, 444, 16, 101063, "Weapons Database", 0, "review weapons statistics"}},
        {{kProductionId, 444, 32, 101050, "Production List", 'p', "go to the production list (P)"}},
        {{kGameOptionsId, 592, 0, 101066, "Game Options", 15, "go to the game options menu (CTRL-O)"}},
        {{kReplayTurnId, 592, 16, 101067, "Replay Turn", 0, "Replay the last turn."}},
        {{kEndPhaseId, 740, 48, 101073, review ? "End Review" : "End Phase", 'e',
          review ? "return to end-game summary (E)" : "end the planning phase (E)"}},
    };
    AddOfferedStrip(kStrip, int32_t(sizeof kStrip / sizeof kStrip[0]));
    AddTurnMenuGameButtons();
    FinishTurnMenuBuild();
}

void OnPlacePicked(int32_t p) {
    if (!IsLocationIndex(p)) return;
    const Location& place = gLocation[p];
    if (place.side == 1 && place.type == LOC_HQ) {
        gCurrentHQ = uint16_t(p);
        gHQSelected = 1;
        ClearMapLines();
    } else if (place.side == 1 && place.type == LOC_TROOPS) {
        gCurrentHQ = 0;
        gHQSelected = 0;
        const int32_t cost = TraceSupplyRoute(p);
        if (cost <= kOutOfSupply)
            ShowMessageIfLevel(0, "%.20s supply cost is %u", place.name, uint32_t(cost));
        else
            ShowMessageIfLevel(0, "%.20s is OUT OF SUPPLY (%u)", place.name, uint32_t(cost));
        PlayMenuClick();
    } else {
        gCurrentHQ = 0;
        gHQSelected = 0;
        ClearMapLines();
    }
    ShowDetailFromMap(int16_t(p));
}

void RunCommand(TurnMenuState& m, int32_t id) {
    if (RunCommonCommand(id) || RunListCommand(id, 1) ||
        RunLeaveCommand(m, id, kEndPhaseId, "Quit The Game ?%3730@", "End the Movement Phase ?%3729@"))
        return;
    switch (id) {
    case kMoveGunsId:
        SetScreenMode(1);
        gMapCacheKey = uint32_t(-1);
        DrawMap(gCurrentSide, 1, 0);
        MoveAAGunsMenu(1);
        break;
    case kMoveUnitsId:
        SetScreenMode(2);
        gMapCacheKey = uint32_t(-1);
        gPickMode = 1;
        DrawMap(gCurrentSide, 1, 0);
        SelectAirfieldMenu(1);
        gPickMode = 0;
        break;
    case kRailFlakId:
        SetScreenMode(24);
        gMapCacheKey = uint32_t(-1);
        DrawMap(gCurrentSide, 1, 0);
        RailFlakMenu();
        SetScreenMode(0);
        break;
    case kDoctrineId:
        SetScreenMode(3);
        DoctrineMenu(DoctrineHQ());
        break;
    case kReportsId:
        SetScreenMode(6);
        DefenderRaidList();
        break;
    case kProductionId:
        FactoryList();
        break;
    default:
        RunTurnMenuToggle(kToggles, kToggleCount, id, kMusicRow, kMusicSpread);
        break;
    }
}

// The planning pin of modes "planning phase" and "always", else back to the
// mask the program started with.
void SetPlanningAffinity() {
    if ((gProcessorAM == 4 || gProcessorAM == 1) && gProcessorAff != -1)
        PinPhaseAffinity(gProcessorAM);
    else
        ReleasePhaseAffinity();
}

} // namespace

void DefenderMenu() {
    if ((!gEndGameReview && DefenderMenuSkipped()) || !TurnMenuCanRun()) return;
    PushDStack("in DefenderMenu%3684@");
    SetPlanningAffinity();
    gMenuMode = 1;
    LeaveMapPick();
    gPickLocationsOn = 1;
    gCurrentSide = 1;
    ApplyPlayerPrefs(1);
    TallyGroupPlanes(-1);
    CenterTurnMenuMap(1);
    if (!gEndGameReview) StartTurnMenuMusic(kMusicRow, kMusicSpread);

    TurnMenuState m;
    RunTurnMenuLoop(m, {[](TurnMenuState&) { Build(); }, RunCommand,
                        [](TurnMenuState&, int32_t p) { OnPlacePicked(p); }, nullptr, true});

    for (int32_t word : {17, 18, 10})
        gPrefs.word[word] = 0;
    StorePrefs();
    gShowRadarRanges = 0;
    gShowUrbanAreas = 0;
    gCurrentHQ = 0;
    gHQSelected = 0;
    PopDStack();
}
