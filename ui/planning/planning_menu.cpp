// The human attacker's menu of the planning phase.
#include <initializer_list>

#include "engine/engine.h"
#include "game/ai/planning_handover.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/ground/divisions.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/planning/hq_target_settings.h"
#include "ui/planning/mandatory_notice.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/planning/mission_list.h"
#include "ui/planning/mission_overlays.h"
#include "ui/planning/movement_screens.h"
#include "game/screen_calls.h"
#include "ui/planning/raid_planning.h"
#include "ui/kit/sound_effects.h"
#include "ui/planning/turn_menu.h"
#include "ui/info/location_lists.h"
#include "ui/kit/player_prefs.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kMusicRow = 81;
constexpr int32_t kFirstHQ = 2501;

enum : int32_t {
    kBombingId = 3,
    kReconId = 4,
    kSweepId = 5,
    kReviewId = 6,
    kMoveUnitsId = 7,
    kTargetsId = 9,
    kUnitsId = 10,
    kNightBombingId = 11,
    kIntruderId = 12,
    kBomberTargetsId = 15,
    kAutoPlanId = 91,
    kEndPhaseId = 95,
    kAllPathsId = 97,
    kTargetedSitesId = 78,
};

struct PlanningState : TurnMenuState {
    bool allPaths = false;
    bool supplyRoute = false; // a ground unit's route is on the map: rebuilds keep the lines
};

uint8_t sTargetedSites; // the map shows only places no raid targets

const MapToggle kToggles[] = {
    {50, 50, 116010, 116010, "Highlight target damage (%s)%4007@", nullptr, 7, nullptr},
    {52, 75, 116050, 116065, "Highlight German airfields with aircraft (%s)",
     "Highlight Allied airfields with aircraft (%s)", 10, nullptr},
    {51, 100, 116060, 116060, "Highlight target damage with current photos (%s)%4008@", nullptr, 9, nullptr},
    {63, 125, 116070, 116070, "Show Airfields (%s)%4011@", nullptr, 11, nullptr},
    {64, 150, 116075, 116075, "Show Factories (%s)%4012@", nullptr, 12, nullptr},
    {66, 175, 116080, 116080, "Show Ports (%s)%4013@", nullptr, 14, nullptr},
    {65, 200, 116085, 116085, "Show Radar Ranges (%s)%4014@", nullptr, -1, &gShowRadarRanges},
    {56, 225, 116090, 116090, "Toggle on/off urban areas (%s)%4015@", nullptr, -1, &gShowUrbanAreas},
    {57, 250, 116100, 116100, "Toggle on/off clouds (%s)%4016@", nullptr, 24, nullptr},
    {kTargetedSitesId, 275, 116095, 116095, "Toggle on/off targeted sites (%s)%4017@", nullptr, -1,
     &sTargetedSites},
    {58, 300, 116105, 116105, "Toggle on/off sound effects (%s)%4018@", nullptr, 25, nullptr},
    {59, 325, 116110, 116110, "Toggle on/off music (%s)%4019@", nullptr, 22, nullptr},
};
constexpr int32_t kToggleCount = int32_t(sizeof kToggles / sizeof kToggles[0]);

// A mission kind: the raid planning screen it opens, and the altitude and
// start hour of the first raid of the day.
struct MissionKind {
    int32_t id;
    uint16_t altitude;
    int16_t startHour;
    void (*plan)(int16_t);
};
constexpr MissionKind kMissionKinds[] = {
    {kBombingId, 20000, 6, PlanDayRaid},         {kReconId, 5000, 6, PlanReconMission},
    {kSweepId, 5000, 6, PlanFighterSweep},       {kNightBombingId, 15000, 19, PlanNightRaid},
    {kIntruderId, 15000, 19, PlanNightIntruder},
};

bool ScenarioIsOneOf(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids)
        if (gScenarioId == id) return true;
    return false;
}

void Build(const PlanningState& m) {
    BeginTurnMenuBuild(0);
    gAiKeepAltitude = 0;
    if (!m.supplyRoute) {
        if (m.allPaths) {
            DrawMissionPaths(0);
        } else {
            ClearMapLines();
            ClearMapBoxes();
        }
    }
    ResetTurnMenuControls(true);
    AddMapToggleColumn(kToggles, kToggleCount, "Zoom in the map currently at %d. (Z)%4005@",
                       "Unzoom in the map currently at %d. (X)%4006@");

    const bool nightOnly = ScenarioIsOneOf({102, 103, 107});
    const bool dayOnly = ScenarioIsOneOf({101, 104, 105, 106, 110});
    char autoPlanLabel[40];
    Sprintf(autoPlanLabel, "Auto-Plan Missions (%s)", kOffOnWords[gAutoPlan ? 1 : 0]);
    Font* const light = &gFontThin;
    const OfferedSlot kStrip[] = {
        {{kBombingId, 0, 0, 101050, "Bombing Mission", 'b', "plan a bombing mission (B)"}, !nightOnly},
        {{kReconId, 0, 16, 101051, "Recon Mission", 'r', "plan a recon mission (R)"},
         !nightOnly && gScenarioId != 110},
        {{kSweepId, 0, 32, 101052, "Fighter Sweep", 'f', "plan a fighter sweep (F)"}, !nightOnly},
        {{kNightBombingId, 148, 0, 101054, "Night Bombing Mission", 'n', "plan a night bombing mission (N)",
          nullptr, light},
         !dayOnly},
        {{kIntruderId, 148, 16, 101055, "Night Intruder Mission", 'i', "plan a night intruder mission (I)",
          nullptr, light},
         !dayOnly},
        {{kBomberTargetsId, 296, 0, 101058, "Set Bomber Targets", 's',
          "set primary targets for bomber formations (S)"}},
        {{kAutoPlanId, 296, 16, 101059, autoPlanLabel, 1,
          "sets the computer to plan all of your missions (CTRL-A)", nullptr, light, gAutoPlan != 0}},
        {{kReviewId, 296, 32, 101060, "Review Missions", 18, "review your missions (CTRL-R)"}},
        {{kAllPathsId, 296, 48, 101061, "Show All Paths", 16, "toggle raid path lines on/off (CTRL-P)"}},
        {{kUnitsId, 444, 0, 101062, "List Air Units", 'u', "review data on friendly air units (U)"}},
        {{kTargetsId, 444, 16, 101063, "List Targets", 't', "review data on all enemy targets (T)"}},
        {{kMoveUnitsId, 444, 48, 101065, "Move Air Units", 'a', "transfer air units between airfields (A)"}},
        {{kGameOptionsId, 592, 0, 101066, "Game Options", 15, "go to the game options menu (CTRL-O)"}},
        {{kCampaignSummaryId, 592, 32, 101068, "Campaign Summary", 0, "review campaign progress"}},
        {{kWeaponsDatabaseId, 592, 48, 101065, "Weapons Database", 0, "review weapons statistics"}},
        {{kEndPhaseId, 740, 48, 101073, "End Phase", 'e', "end the planning phase (E)"}},
    };
    AddOfferedStrip(kStrip, int32_t(sizeof kStrip / sizeof kStrip[0]));
    if (gAutoPlan) SetButtonState(kAutoPlanId, CTRL_STATE_SELECTED, true, 0);
    if (m.allPaths) SetButtonState(kAllPathsId, CTRL_STATE_SELECTED, true, 0);
    AddTurnMenuGameButtons();
    if (gYear > 42) PrintScenarioTitle();
    FinishTurnMenuBuild();
}

// A new raid of the kind in the first free slot, preset and handed to the
// raid planning screen. A full raid table leaves everything as it is.
void StartMission(const MissionKind& kind) {
    SetScreenMode(16);
    const int16_t r = AllocRaid();
    if (r < 1) return;
    FreeRaid(r);
    Raid& raid = gRaid[r];
    if (r == 1) {
        raid.altitude = kind.altitude;
        raid.startHour = kind.startHour;
    } else {
        // The day's raids follow one another: the slot below holds the last one planned.
        const Raid& last = gRaid[r - 1];
        raid.altitude = last.altitude;
        raid.startHour = last.startHour;
        raid.startMinuteOfHour = last.startMinuteOfHour;
    }
    gCurrentHQ = 0;
    gHQSelected = 0;
    kind.plan(r);
}

void OnPlacePicked(PlanningState& m, int32_t p) {
    m.supplyRoute = false;
    if (!IsLocationIndex(p)) return;
    const Location& place = gLocation[p];
    if (place.side == 0 && place.type == LOC_HQ) {
        gCurrentHQ = uint16_t(p);
        gHQSelected = 1;
    } else if (place.side == 0) {
        gCurrentHQ = 0;
        gHQSelected = 0;
        ShowDetailFromMap(int16_t(p));
    } else if (place.side == 1) {
        ShowDetailFromMap(int16_t(p));
        if (place.type == LOC_TROOPS) {
            m.supplyRoute = true;
            TraceSupplyRoute(p);
            PlayMenuClick();
        }
    }
}

void RunCommand(PlanningState& m, int32_t id) {
    for (const MissionKind& kind : kMissionKinds)
        if (kind.id == id) {
            StartMission(kind);
            return;
        }
    if (RunCommonCommand(id) ||
        RunLeaveCommand(m, id, kEndPhaseId, "Quit The Game ?%4051@", "End the Planning Phase ?%4050@"))
        return;
    switch (id) {
    case kBomberTargetsId:
        SetScreenMode(18);
        SetTargetsMenu(kFirstHQ);
        break;
    case kAutoPlanId:
        gAutoPlan = gAutoPlan ? 0 : 1;
        // Switched on with nothing to plan for, it says what it needs.
        if (gAutoPlan && !AnyCommandUnderComputer())
            ShowMessageIfLevel(0, "Auto-Plan plans only for commands ~ under computer control. ~ "
                                  "In Set Bomber Targets (S) ~ switch a command's Computer Control on.");
        if (gAutoPlan) PlotAllHQRaids();
        break;
    case kReviewId:
        SetScreenMode(17);
        MissionList();
        break;
    case kAllPathsId:
        m.allPaths = !m.allPaths;
        if (!m.allPaths) {
            ClearMapLines();
            ClearMapBoxes();
        }
        m.supplyRoute = false;
        break;
    case kUnitsId:
        SetScreenMode(4);
        PickAircraftType(0);
        break;
    case kTargetsId:
        SetScreenMode(5);
        LocationTypeList();
        break;
    case kMoveUnitsId:
        SetScreenMode(2);
        gMapCacheKey = uint32_t(-1);
        DrawMap(gCurrentSide, 1, 0);
        SelectAirfieldMenu(0);
        gPickMode = 0;
        break;
    default:
        if (RunTurnMenuToggle(kToggles, kToggleCount, id, kMusicRow, 1) && id == kTargetedSitesId) {
            if (sTargetedSites)
                HideTargetedPlaces();
            else
                ShowAllPlaces();
        }
        break;
    }
}

} // namespace

void PlanningMenu() {
    // The automatic planning runs first: with it a computer-defender game
    // may need no menu at all.
    const bool humanAttacker = gControlMode == 1 || gControlMode == 2;
    if (humanAttacker && TurnMenuCanRun()) DrawMap(gCurrentSide, 0, 0);
    PlotAllHQRaids();
    if (AttackerMenusSkipped() || !TurnMenuCanRun()) return;

    LeaveMapPick();
    gMenuMode = 3;
    gCurrentSide = 0;
    ApplyPlayerPrefs(0);
    CenterMap(0, 0, gLocationPos[1001].x, gLocationPos[1001].y);
    StartTurnMenuMusic(kMusicRow, 1);

    PlanningState m;
    sTargetedSites = 0;
    RunTurnMenuLoop(m, {[](TurnMenuState& s) { Build(static_cast<PlanningState&>(s)); },
                        [](TurnMenuState& s, int32_t id) { RunCommand(static_cast<PlanningState&>(s), id); },
                        [](TurnMenuState& s, int32_t p) { OnPlacePicked(static_cast<PlanningState&>(s), p); },
                        ShowMandatoryTargets, true});

    ShowAllPlaces();
    for (int32_t word : {11, 12, 14})
        gPrefs.word[word] = 1;
    gPrefs.word[9] = gPrefs.word[10] = 0;
    StorePrefs();
    gShowRadarRanges = 0;
    gShowUrbanAreas = 0;
    gHQSelected = 0;
    gCurrentHQ = 0;
}
