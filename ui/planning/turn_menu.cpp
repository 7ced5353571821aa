/*
 * Supplies the shared parts of the turn menus and the loop that drives them. RunTurnMenuLoop
 * builds the screen through the caller's callbacks, polls for a command, and otherwise hands the
 * input to the map. Commands go to the caller, which can try the Run functions here; these return
 * whether they recognised the id, not what the player answered. TurnMenuState carries the pending
 * redraw, the map pick and the end flag between passes, while quitting and loading are requested
 * through globals that also stop the loop.
 */
#include "ui/planning/turn_menu.h"

#include "engine/engine.h"
#include "ui/kit/screen_kit.h"
#include "engine/input_state.h"
#include "engine/random.h"
#include "engine/sound_stream.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/screen_state/preferences.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/info/about_screen.h"
#include "ui/info/replay_screen.h"
#include "ui/info/pilot_lists.h"
#include "ui/info/location_lists.h"
#include "ui/info/aircraft_type_lists.h"
#include "ui/planning/aircraft_type_pick.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "game/screen_calls.h"
#include "ui/kit/player_prefs.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/sound_effects.h"
#include "ui/info/campaign_info.h"
#include "ui/info/location_detail.h"
#include "ui/info/preferences_menu.h"
#include "ui/info/save_load_menu.h"
#include "ui/info/score_panels.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"

namespace {} // namespace

// Control mode 0 always skips these menus, mode 3 only in continuous play, and mode 1 only when
// automatic planning is on as well. In mode 2 neither side's menu is skipped.
bool AttackerMenusSkipped() {
    return gControlMode == 0 || (gControlMode == 3 && gContinuousPlay) ||
           (gControlMode == 1 && gContinuousPlay && gAutoPlan);
}

bool DefenderMenuSkipped() {
    return gControlMode == 1 || (gControlMode == 3 && gContinuousPlay);
}

bool TurnMenuCanRun() {
    return gControlTable != nullptr;
}

// Drawn from the engine's generator so that opening a menu never shifts the
// game's own draws.
void StartTurnMenuMusic(int32_t row, int32_t spread) {
    // Four of the nine equally likely draws (0 to 3) choose from row up to row + spread - 1; the
    // other five choose from 100 to 105. With row 10 and spread 4 the first group is 10 to 13, so
    // spread must be at least 1.
    if (gEngineRandom.RandomBelow(9) <= 3)
        PlaySoundEffect(row + int32_t(gEngineRandom.RandomBelow(uint32_t(spread))));
    else
        PlaySoundEffect(100 + int32_t(gEngineRandom.RandomBelow(6)));
}

void CenterTurnMenuMap(int32_t side) {
    int32_t x = gLocationPos[1020].x, y = gLocationPos[1020].y;
    // Neither of our data sets has the place: its empty slot reads (0, 0),
    // the map's far corner, where a menu would open on open sea.
    if ((x <= 0 && y <= 0) || !InMapBounds(x, y)) {
        // The fallback is the map point under the middle of the window, so the view stays about
        // where it is. A window from 100 to 500 gives screen x 300.
        const EngRect& w = gMapWindow;
        ScreenToMap((w.right - w.left) / 2 + w.left, (w.bottom - w.top) / 2 + w.top, &x, &y);
    }
    CenterMap(side, 0, x, y);
}

void SetScreenMode(uint32_t mode) {
    gScreenMode = mode;
    SetSideViewFlags();
}

void BeginTurnMenuBuild(uint32_t panelSize) {
    // Uses up the flag that TurnMenuIdleRedraw tests; left at 1, a menu that watches zoom art
    // would rebuild on every idle pass.
    if (gZoomArtChanged == 1) gZoomArtChanged = 0;
    SetScreenMode(0);
    gScreenExit = 0;
    SetPanelSize(panelSize);
    ClearHelpTexts();
}

void ResetTurnMenuControls(bool freshMap) {
    ClampMapScroll();
    ResetButtons(-500, 330, -1, "");
    // The key must be overwritten before DrawMap below, so that a fresh map is not matched against
    // the cached one.
    if (freshMap) gMapCacheKey = uint32_t(-1);
    DrawMap(gCurrentSide, 0, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    SetFontColor(&gFontThin, 4);
}

void PrintScenarioTitle() {
    SetFont(&gFontNormal);
    PrintAt(560, StripBaseLine(gPanelSize), "%.30s", gScenarioTitle);
}

void AddOfferedStrip(const OfferedSlot* slots, int32_t count) {
    SetFont(&gFontNormal);
    for (int32_t i = 0; i < count; i++)
        if (slots[i].offered) AddStripButton(slots[i].slot);
}

void AddTurnMenuGameButtons() {
    SetFont(&gFontNormal);
    AddGameButtonColumn({kQuitGameId, kLoadGameId, kSaveGameId, kAboutId});
}

void FinishTurnMenuBuild() {
    ShowScore();
    DrawStatusPanel(-1, -1);
    UpdateScreen();
    // Cleared last, once everything is drawn; if it stayed set, RunTurnMenuLoop would build again
    // on every pass.
    gRedrawScreen = 0;
}

int32_t PollTurnMenu() {
    const int32_t id = GetInput(true, true, 1);
    LiveMouse(15, 0, nullptr);
    return id;
}

// Returns the picked location or -1, and reports through m.redraw whether anything was picked. A
// pick without a location therefore still rebuilds the screen, but the caller's picked callback is
// not run.
int32_t TurnMenuMapInput(TurnMenuState& m) {
    if (EdgeScrollMap()) {
        DrawMap(gCurrentSide, 1, 0);
        return -1;
    }
    // A click waiting on a control is left for the next poll, so a button lying over the map does
    // not also pick what is beneath it.
    if (gLeftClick && PendingClickOnControl()) return -1;
    // The click is saved before PickMapObject runs, so the mini-map test below sees the same click
    // whatever the pick does to the globals.
    const bool clicked = gLeftClick != 0;
    const int32_t clickX = gClickX, clickY = gClickY;
    m.redraw = PickMapObject(gCurrentSide, &m.pick, 1, 1);
    if (!m.redraw) {
        if (clicked && ClickMiniMap(&gStratMap, clickX, clickY, 1)) RefreshScreen();
        return -1;
    }
    const int32_t place = m.pick.location;
    // The pick is forgotten: the next click starts afresh.
    m.pick = MapPickRecord{-1, -1, -1, -1, -1, -1};
    return place;
}

void ShowDetailFromMap(int16_t place) {
    gDetailFromMap = 1;
    ShowLocationDetail(place);
    // The flag holds only for the duration of the call, so details opened by other routes do not
    // count as coming from the map.
    gDetailFromMap = 0;
}

// Most cases leave their own screen mode set. The loop asks for a rebuild after each command, and
// BeginTurnMenuBuild puts the mode back to 0.
bool RunCommonCommand(int32_t id) {
    switch (id) {
    case kGameOptionsId:
        SetScreenMode(15);
        PreferencesMenu(gPrefs);
        StorePrefs();
        SetScreenMode(0);
        return true;
    case kCampaignSummaryId:
        SetScreenMode(22);
        CampaignInfo();
        return true;
    case kWeaponsDatabaseId:
        SetScreenMode(21);
        OpenWeaponsDatabase();
        return true;
    case kAboutId:
        ShowAboutScreen();
        return true;
    case kSaveGameId:
        SetScreenMode(19);
        StorePrefs();
        SaveLoadMenu(0, 1, 0);
        return true;
    default:
        return false;
    }
}

void AskLoadGame() {
    // Only records the request; the loop sees it at its next test and ends, and a refusal leaves
    // the flag untouched.
    if (AskYesNo("discard current game?")) gLoadRequest = 1;
}

bool AskEndPhase(const char* question) {
    const bool yes = AskYesNo(question);
    DrawMap(gCurrentSide, 1, 0);
    return yes;
}

bool RunTurnMenuToggle(const MapToggle* toggles, int32_t count, int32_t id, int32_t musicRow,
                       int32_t musicSpread) {
    const MapToggle* t = FindMapToggle(toggles, count, id);
    if (!t) return false;
    FlipMapToggle(*t);
    DrawMap(gCurrentSide, 1, 0);
    // Flipping word 22 in either direction stops the running stream and draws a new piece, after
    // the new setting is in place.
    if (t->word == 22) {
        StopStream();
        StartTurnMenuMusic(musicRow, musicSpread);
    }
    return true;
}

bool TurnMenuIdleRedraw(bool withZoomArt) {
    if (ViewZoneChanged()) return true;
    return withZoomArt && gZoomArtChanged != 0;
}

// Either m.redraw or gRedrawScreen must be set on entry, or input is polled before anything has
// been built. The end conditions are tested only at the top, so a command that ends the menu is
// not followed by another build.
void RunTurnMenuLoop(TurnMenuState& m, const TurnMenuCalls& calls) {
    bool firstBuild = true;
    while (!m.end && !gQuitGame && !gLoadRequest) {
        if (m.redraw || gRedrawScreen) {
            calls.build(m);
            m.redraw = false;
            // The callback runs once, over a finished screen, and the second build restores the
            // menu after whatever it showed.
            if (firstBuild && calls.afterFirstBuild) {
                calls.afterFirstBuild();
                calls.build(m);
            }
            firstBuild = false;
        }
        const int32_t id = PollTurnMenu();
        if (id != -1) {
            calls.command(m, id);
            // Set for every id, even one the caller did not recognise, because a command may have
            // covered the screen.
            m.redraw = true;
            continue;
        }
        const int32_t p = TurnMenuMapInput(m);
        if (m.redraw) {
            if (p >= 0) calls.picked(m, p);
        } else {
            // Reached only when neither a command nor a pick came in, so a changed view is noticed
            // on idle passes.
            m.redraw = TurnMenuIdleRedraw(calls.idleZoomArt);
        }
    }
}

bool RunListCommand(int32_t id, int16_t side) {
    switch (id) {
    case kTargetsId:
        SetScreenMode(5);
        LocationTypeList();
        return true;
    case kPilotsId:
        SetScreenMode(9);
        LeadingPilots(side);
        return true;
    case kUnitsId:
        SetScreenMode(4);
        PickAircraftType(side);
        return true;
    case kLossesId:
        SetScreenMode(7);
        ShowSortiesLosses();
        return true;
    case kReplacementsId:
        SetScreenMode(8);
        ShowAircraftTotals(side);
        return true;
    case kReplayTurnId:
        ReplayScreen(gCurrentSide);
        return true;
    default:
        return false;
    }
}

// True means the id belonged here, even when the player answered no; m.end and gQuitGame hold the
// outcome.
bool RunLeaveCommand(TurnMenuState& m, int32_t id, int32_t endPhaseId, const char* quitQuestion,
                     const char* endQuestion) {
    if (id == kLoadGameId) {
        AskLoadGame();
    } else if (id == kQuitGameId) {
        // In the end-of-game review quitting merely closes the menu, without a question and
        // without touching gQuitGame.
        if (gEndGameReview)
            m.end = true;
        else
            gQuitGame = AskYesNo(quitQuestion) ? 1 : 0;
    } else if (id == endPhaseId) {
        // The review flag is tested first, so during the review neither the question nor the map
        // redraw in AskEndPhase takes place.
        m.end = gEndGameReview || AskEndPhase(endQuestion);
    } else {
        return false;
    }
    return true;
}
