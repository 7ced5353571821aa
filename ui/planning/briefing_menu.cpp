// The attacker's menu of the briefing phase, and the review of the final
// data after the game.
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/sim/turn_loop.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick_mode.h"
#include "game/screen_calls.h"
#include "ui/planning/raid_planning.h"
#include "ui/planning/turn_menu.h"
#include "ui/info/action_reports.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/info/location_lists.h"
#include "ui/info/pilot_lists.h"
#include "ui/kit/player_prefs.h"
#include "ui/info/replay_screen.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/place_marks.h"

namespace {

constexpr int32_t kMusicRow = 98, kMusicSpread = 2;

enum : int32_t {
    kEndPhaseId = 97,
};

const MapToggle kToggles[] = {
    {50, 50, 116010, 116010, "Highlight target damage (%s)%3910@", nullptr, 7, nullptr},
    {51, 75, 116060, 116060, "Highlight target damage with current photos(1-2 days old) ~ (%s)%3911@",
     nullptr, 9, nullptr},
    {52, 100, 116050, 116065, "Highlight German airfields with aircraft (%s)",
     "Highlight Allied airfields with aircraft (%s)", 10, nullptr},
    {65, 125, 116085, 116085, "Show Radar Ranges (%s)%3914@", nullptr, -1, &gShowRadarRanges},
    {56, 150, 116090, 116090, "Toggle on/off urban areas (%s)%3915@", nullptr, -1, &gShowUrbanAreas},
    {57, 175, 116100, 116100, "Toggle on/off clouds (%s)%3916@", nullptr, 24, nullptr},
    {58, 200, 116105, 116105, "Toggle on/off sound effects (%s)%3917@", nullptr, 25, nullptr},
    {59, 225, 116110, 116110, "Toggle on/off music (%s)%3918@", nullptr, 22, nullptr},
};
constexpr int32_t kToggleCount = int32_t(sizeof kToggles / sizeof kToggles[0]);

void Build() {
    BeginTurnMenuBuild(gPanelSize);
    gTargetPickMode = 0;
    ResetTurnMenuControls(false);
    PrintScenarioTitle();
    const bool review = gEndGameReview != 0;
    Font* const light = &gFontThin;
    const OfferedSlot kStrip[] = {
        {{kCampaignSummaryId, 592, 32, 101068, "Campaign Summary", 0, "review campaign progress"}},
        {{kWeaponsDatabaseId, 592, 48, 101065, "Weapons Database", 0, "review weapons statistics"}},
    };
    AddOfferedStrip(kStrip, int32_t(sizeof kStrip / sizeof kStrip[0]));
    AddMapToggleColumn(kToggles, kToggleCount, "Zoom in the map currently at %d. (Z)%3908@",
                       "Unzoom in the map currently at %d (X).%3909@");
    const OfferedSlot kCommands[] = {
        {{kTargetsId, 148, 0, 101054, "List Targets", 't', "list target locations on the map (T)"}},
        {{kPilotsId, 148, 16, 101055, "List Top Pilots", 'p', "list the top scoring pilots (P)"}},
        {{kUnitsId, 148, 32, 101056, "List Air Units", 'u', "list friendly air units (U)"}},
        {{kLossesId, 296, 0, 101058, "Aircraft Losses", 'l', "list aircraft lost during the campaign (L)"}},
        {{kReplacementsId, 296, 16, 101059, "Aircraft Replacements", 'n',
          "list aircraft received during the campaign (N)", nullptr, light},
         gDay > 0},
        {{kReportsId, 296, 32, 101060, "Action Reports", 'r',
          "review reports from previous days missions (R)"}},
        {{kGameOptionsId, 592, 0, 101066, "Game Options", 15, "go to the game options menu (CTRL-O)"}},
        {{kReplayTurnId, 592, 16, 101067, "Replay Turn", 0, "Replay the last turn."}},
        {{kEndPhaseId, 740, 48, 101073, review ? "End Review" : "End Phase", 'e',
          review ? "return to end-game summary (E)" : "end the briefing phase (E)"}},
    };
    AddOfferedStrip(kCommands, int32_t(sizeof kCommands / sizeof kCommands[0]));
    AddTurnMenuGameButtons();
    FinishTurnMenuBuild();
    StorePrefs();
}

void OnPlacePicked(int32_t p) {
    if (!IsLocationIndex(p)) return;
    const Location& place = gLocation[p];
    if (place.side == 0 && place.type == LOC_HQ) {
        gCurrentHQ = uint16_t(p);
        gHQSelected = 1;
    } else {
        gCurrentHQ = 0;
        gHQSelected = 0;
    }
    ShowDetailFromMap(int16_t(p));
}

void RunCommand(TurnMenuState& m, int32_t id) {
    if (RunCommonCommand(id) || RunListCommand(id, 0) ||
        RunLeaveCommand(m, id, kEndPhaseId, "Quit The Game ?%3940@", "End the Briefing Phase ?%3939@"))
        return;
    switch (id) {
    case kReportsId:
        SetScreenMode(6);
        BriefingRaidReports();
        break;
    default:
        RunTurnMenuToggle(kToggles, kToggleCount, id, kMusicRow, kMusicSpread);
        break;
    }
}

} // namespace

void BriefingMenu() {
    if ((!gEndGameReview && AttackerMenusSkipped()) || !TurnMenuCanRun()) return;
    gPanelSize = 0;
    LeaveMapPick();
    gMenuMode = 2;
    gCurrentSide = 0;
    ApplyPlayerPrefs(0);
    TallyGroupPlanes(-1);
    CenterTurnMenuMap(0);
    if (!gEndGameReview) StartTurnMenuMusic(kMusicRow, kMusicSpread);

    TurnMenuState m;
    RunTurnMenuLoop(m, {[](TurnMenuState&) { Build(); }, RunCommand,
                        [](TurnMenuState&, int32_t p) { OnPlacePicked(p); }});
    gCurrentHQ = 0;
    gHQSelected = 0;
}
