/*
 * Builds and refreshes the map screen of the action phase and handles its buttons and keys.
 * DrawReactScreen either runs FullRebuild, which lays out the controls again and redraws panels,
 * strip and map, or does a light redraw at intervals timed by gStatusRefreshTime. Handlers change
 * global settings and then call Rebuild, or go through FlipToggle, which redraws the map without
 * laying out the controls again. Saving, loading and quitting only set request flags here.
 * Handlers that open a dialog or another screen do so between SuspendMapUpdate and
 * ResumeMapUpdate.
 */
#include "ui/action/action_screen.h"

#include <cstring>

#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/screen_state/preferences.h"
#include "game/sim/control_mode.h"
#include "game/sim/turn_loop.h"
#include "ui/info/about_screen.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "game/screen_calls.h"
#include "ui/action/react_loop.h"
#include "ui/kit/player_prefs.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "ui/kit/sound_effects.h"
#include "ui/info/campaign_info.h"
#include "ui/info/preferences_menu.h"
#include "ui/info/score_panels.h"

// The tick at which the next light redraw is due. Both kinds of redraw move it forward.
uint32_t gStatusRefreshTime = 0;

namespace {

// The gPanelSize value for the layout in which the strip moves into a list pane that the player
// opens and closes.
constexpr int32_t kPickLayout = 3;
constexpr int32_t kStripPane = 2;
constexpr int32_t kSlotWidth = 148, kSlotHeight = 16;

// The strip is being built into its pane on the full-screen map.
bool gStripInPane = false;

// The pane is narrower than the strip: its slots stand in two columns, each
// pair of the strip's columns one under the other, clear of the pane's edge.
void PaneSlot(int32_t x, int32_t y, int32_t* px, int32_t* py) {
    // A strip column has up to four rows, so each pair of columns takes four pane rows. The slot
    // at 444, 16 is column 3, row 1 and lands at 205, 120; the one at 740, 0 is column 5, row 0
    // and lands at 205, 186.
    const int32_t column = x / kSlotWidth, row = y / kSlotHeight;
    *px = 10 + 195 * (column % 2);
    *py = 10 + 22 * (column / 2 * 4 + row);
}

void DrawIcon(int32_t id, int32_t x, int32_t y) {
    // A pane holds only rows: the icons stay off it.
    if (!gStripInPane) DrawStripIcon(id, x, y);
}

void StripButton(int32_t id, int32_t x, int32_t y, int32_t icon, const char* label, int32_t key,
                 void (*onClick)(int32_t), const char* help) {
    // Callers pass strip coordinates in both layouts, and only this step translates them. A new
    // button must therefore sit on the 148 by 16 grid, or it shares a pane slot with another.
    if (gStripInPane) {
        PaneSlot(x, y, &x, &y);
        icon = 0;
    }
    AddStripButton(id, x, y, icon, label, key, onClick, help);
}

// A hot key without a place on the screen, never inside the pane.
void AddOffScreenKey(int32_t id, int32_t x, int32_t y, int32_t key) {
    // Lifts the redirection for this one control and then restores it with the same arguments
    // FullRebuild used, so the buttons that follow still go to the pane.
    if (gStripInPane) EndListPaneRedirect();
    AddButtonKey(id, x, y, kStripButtonArt, key);
    if (gStripInPane) RedirectToListPane(kStripPane, 0, 0, gControlTable);
}

// The map drawing leaves the strip's pane out: it goes over the map.
void DrawStripPane() {
    if (gPanelSize == kPickLayout && gPickPanelShown) DrawListPane(kStripPane, false);
}

const MapToggle kToggles[] = {
    {50, 50, 116010, 116010, "Highlight target damage (%s)", nullptr, 7, nullptr, OnToggleTargetDamage},
    {52, 75, 116020, 116015, "Hightlight RAF planes (%s)", "Highlight Axis planes (%s)", 5, nullptr,
     OnToggleDefenderPlanes},
    {51, 100, 116015, 116020, "Highlight Luftwaffe planes (%s)", "Highlight Allied planes (%s)", 4, nullptr,
     OnToggleAttackerPlanes},
    {53, 125, 116025, 116025, "Toggle on/off flight lines (%s)", nullptr, 33, nullptr, OnToggleFlightLines},
    {54, 150, 116030, 116030, "Toggle on/off stragglers (%s)", nullptr, 6, nullptr, OnToggleStragglers},
    {60, 175, 116055, 116055, "Toggle on/off following units (%s)", nullptr, 26, nullptr,
     OnToggleFollowingUnits},
    {65, 200, 116085, 116085, "Show Radar Ranges (%s)", nullptr, -1, &gShowRadarRanges, OnToggleRadarRanges},
    {56, 225, 116090, 116090, "Toggle on/off urban areas (%s)", nullptr, -1, &gShowUrbanAreas,
     OnToggleUrbanAreas},
    {57, 250, 116100, 116100, "Toggle on/off clouds (%s)", nullptr, 24, nullptr, OnToggleClouds},
    {58, 275, 116105, 116105, "Toggle on/off sound effects (%s)", nullptr, 25, nullptr, OnToggleSoundEffects},
    {59, 300, 116110, 116110, "Toggle on/off music (%s)", nullptr, 22, nullptr, OnToggleMusic},
};
constexpr int32_t kToggleCount = int32_t(sizeof kToggles / sizeof kToggles[0]);

// The setting flips before its value is read back, so the button shows the new state. An id
// without a table entry changes nothing.
void FlipToggle(int32_t id) {
    const MapToggle* t = FindMapToggle(kToggles, kToggleCount, id);
    if (!t) return;
    FlipMapToggle(*t);
    gReactRedraw = 1;
    SetButtonState(id, MapToggleValue(*t) ? CTRL_STATE_SELECTED : CTRL_STATE_NORMAL, true, 0);
    DrawMap(gCurrentSide, 0, 0);
    DrawStripPane();
    RefreshScreen();
}

void AddMapToggles() {
    AddMapToggleColumn(kToggles, kToggleCount, "Zoom in the map currently at %d. (Z)",
                       "Unzoom in the map currently at %d (X).");
}

void AddDefenderStrip(bool commandLoop) {
    static constexpr struct {
        int32_t icon, x, y;
    } kIcons[] = {{101050, 0, 0},   {101051, 0, 16},   {101052, 0, 32}, {101054, 296, 0},
                  {101058, 148, 0}, {101059, 148, 16}, {101070, 740, 0}};
    for (const auto& i : kIcons)
        DrawIcon(i.icon, i.x, i.y);
    // In the command loop the buttons keep their keys and texts but get a null callback, so a
    // press runs none of these handlers.
    auto cb = [commandLoop](void (*f)(int32_t)) { return commandLoop ? nullptr : f; };
    StripButton(11, 0, 0, 0, "Set Patrol", 'p', cb(OnPatrolMission), "set up a patrol mission (P)");
    StripButton(13, 0, 16, 0, "Move Patrol", 'm', cb(OnMovePatrol), "move a patrol to a new location (M)");
    StripButton(29, 0, 32, 0, "Recall Unit", 'r', cb(OnReturnToBase),
                "order an air unit to return to base (R)");
    StripButton(12, 148, 0, 0, "Intercept Raid", 'i', cb(OnInterceptMission),
                "launch an intercept mission (I)");
    StripButton(15, 148, 16, 0, "List Raids", commandLoop ? 12 : 18, cb(OnListRaids),
                "list all raids detected (CTRL-L)");
    StripButton(kFlightListId, 148, 32, 0, "Flight List", 'f', cb(OnFlightList),
                "list your flights in the air (F)");
    StripButton(14, 296, 0, 0, "Set Doctrine", 'd', cb(OnFighterDoctrine),
                "set fighter doctrine for each HQ (D)");
}

// Offers one of three buttons in the same slot: CONTINUE in the command loop, START while paused,
// STOP while the clock runs. As the label depends on gPaused, a change to it shows only after a
// rebuild.
void AddHaltButton(bool commandLoop, bool defender) {
    if (commandLoop) {
        StripButton(ID_ESCAPE, 740, 0, 0, "CONTINUE", 'c', nullptr, "return to react menu (C)");
        // Gives the defender S as a second key for the same id as CONTINUE.
        if (defender) AddOffScreenKey(ID_ESCAPE, -999, 3, 's');
        return;
    }
    if (gPaused) {
        StripButton(4, 740, 0, 0, "START", 's', OnHaltContinue,
                    "Continue with the game, I.E. restart the game clock (S)");
        SetButtonState(4, CTRL_STATE_SELECTED, true, 0);
    } else {
        StripButton(4, 740, 0, 0, "STOP", 's', OnHaltContinue,
                    defender ? "Halt the game (s)" : "Halt the game (S)");
    }
}

void AddCommonStrip(bool pickLayout) {
    // Key 15 is the control code of CTRL-O, the 15th letter. In the same way 18, 3 and 13 below
    // stand for CTRL-R, CTRL-C and CTRL-M.
    StripButton(96, 592, 0, 101066, "Game Options", 15, OnGameOptions,
                "go to the game options menu (CTRL-O)");
    StripButton(103, 592, 32, 101068, "Campaign Summary", 0, OnCampaignProgress, "review campaign progress");
    StripButton(102, 592, 48, 101069, "Weapons Database", 0, OnWeaponsDatabase, "go to the weapons database");
    if (gCurrentSide == 0 || gControlMode == 3)
        StripButton(97, 296, 32, 101060, "Review Missions", 18, OnReviewMissions,
                    "review your missions (CTRL-R)");
    if (gControlMode == 3 || (gControlMode == 1 && gAutoPlan)) {
        char label[40];
        // The fixed text takes 16 of the 40 bytes and the terminator one, so the word may be at
        // most 23 characters long.
        Sprintf(label, "Continuous Play %s", kOffOnWords[gContinuousPlay ? 1 : 0]);
        StripButton(86, 740, 16, 101071, label, 3, OnContinuousPlay,
                    "toggle continuous play on/off (CTRL-C)");
        if (gContinuousPlay) SetButtonState(86, CTRL_STATE_SELECTED, true, 0);
    }
    // The two buttons below print their values at fixed screen positions that PaneSlot does not
    // translate, so the pick layout goes without them.
    if (pickLayout) return;
    StripButton(21, 444, 0, 101062, "Message Level:", 13, OnMessageLevel,
                "change the message level (CTRL-M)");
    PrintAt(564, 1, "%d", gPrefs.word[PREF_MESSAGE_LEVEL]);
    StripButton(22, 444, 16, 101063, "Clock Speed:", 0, OnGameSpeed, "change the game speed");
    PrintAt(564, 17, "%d", int32_t(gTimeStepSetting));
}

void AddGameButtons(bool pickLayout) {
    // The pick layout keeps only saving (CTRL-S) and quitting (Q), as keys on buttons placed far
    // off the screen. Loading and the about screen get no control here.
    if (pickLayout) {
        AddButtonCallbackKey(9, -5000, 542, kStripButtonArt, OnSaveGame, 19);
        AddButtonCallbackKey(8, -5000, 542, kStripButtonArt, OnQuitGame, 'q');
        return;
    }
    AddGameButtonColumn({8, 90, 9, 94}, {OnQuitGame, OnLoadGame, OnSaveGame, OnAboutGame});
}

void Rebuild() {
    // DrawReactScreen ignores its first argument; the last one asks for the full rebuild.
    DrawReactScreen(4, int32_t(gCommandLoopActive), 1);
}

// Lays out the whole screen from the current globals, so handlers must change their settings
// before they call Rebuild. The strip comes before the map, and the pane is drawn again after it,
// since the map would cover it.
void FullRebuild(int32_t commandLoop) {
    const bool loop = commandLoop != 0;
    if (gPaused) {
        ResetButtons(-500, 330, -1, "");
    } else {
        ResetButtonsEx(-500, 330, -1, "", false);
        gHover.lastMouseX = -1;
    }
    CloseListPane(kStripPane);
    // Any other panel size falls back to 0, so the code below has just two layouts to tell apart.
    if (gPanelSize != kPickLayout) gPanelSize = 0;
    const bool pickLayout = gPanelSize == kPickLayout;
    if (pickLayout && gPickPanelShown) ActionPanelLayout(0);
    DrawSideTabArt(gPanelSize);
    SetPanelSize(gPanelSize);
    ClampMapScroll();
    ClearHelpTexts();
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAt(560, StripBaseLine(gPanelSize), "%.30s", gScenarioTitle);
    ShowScore();
    DrawStatusPanel(DefenderLossesToday(), AttackerLossesToday());
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    static const char* const kTitles[6] = {"",
                                           "SET PATROL LOCATION",
                                           "SELECT RAID TO INTERCEPT",
                                           "SELECT PATROL TO MOVE",
                                           "SET NEW PATROL LOCATION",
                                           "SELECT UNIT TO RECALL"};
    // The bounds keep the index within the six titles and skip the empty one. A new click mode
    // needs a title here and a higher limit.
    if (!pickLayout && gReactClickMode < 6 && gReactClickMode > 0)
        PrintAtLiteral(20, 740, kTitles[gReactClickMode]);
    AddMapToggles();
    // These buttons sit off the screen at x = -800 and are reached through their key codes alone.
    // Which of the two exists depends on the side being played.
    if (gCurrentSide == 1)
        AddTextButtonCallbackKeyLiteral(888, -800, 0, 0x7000, OnRecallAll, " ");
    else
        AddTextButtonCallbackKeyLiteral(889, -800, 0, 0x7100, OnToggleTargetMarkers, " ");
    // In the pick layout the strip shows only when the player opened it, in its pane.
    const bool strip = !pickLayout || gPickPanelShown;
    // Must be set before the strip is built, because StripButton, DrawIcon and AddOffScreenKey all
    // read it.
    gStripInPane = pickLayout && gPickPanelShown && gReactClickMode == CLICK_NONE;
    if (gStripInPane) RedirectToListPane(kStripPane, 0, 0, gControlTable);
    if (strip) {
        if (gCurrentSide == 1) AddDefenderStrip(loop);
        // AddDefenderStrip draws this icon among its own, so only the other side needs it here.
        if (gCurrentSide != 1) DrawIcon(101070, 740, 0);
        AddHaltButton(loop, gCurrentSide == 1);
        AddCommonStrip(pickLayout);
    }
    // The redirection ends before the game buttons are added, as those belong to the screen and
    // not to the pane.
    if (gStripInPane) {
        EndListPaneRedirect();
        gStripInPane = false;
    }
    AddGameButtons(pickLayout);
    // Nothing of a closed pop-up may stay where the map shows.
    EngRect map = gMapWindow;
    FillRectColour(&map, gTextPalette[0], false, nullptr, nullptr);
    DrawMap(gCurrentSide, 0, 0);
    DrawStripPane();
    AddTextButtonCallbackKeyLiteral(88, -500, -500, ',', OnToggleStratMap, "");
    // Key 96 is the backquote. It is left out while a click mode is active, so pick mode cannot be
    // switched in the middle of choosing a place or unit.
    if (gReactClickMode == CLICK_NONE)
        AddTextButtonCallbackKeyLiteral(77, -500, -500, 96, OnTogglePickMode, "");
    if (!gPickPanelShown) HideListPaneControls(kStripPane);
    UpdateScreen();
    // A full rebuild has just drawn everything, so the next light redraw waits a whole interval.
    gStatusRefreshTime = GetTickMs() + kStatusRefreshMs;
}

} // namespace

namespace {
// The day's losses of the types first..end-1, four types to a lane: the sum
// wraps alike in any order.
int32_t LossesOfTypes(int32_t first, int32_t end) {
    using Lanes = uint32_t __attribute__((vector_size(16)));
    Lanes lanes = {};
    int32_t t = first;
    // For 0 to 201 this takes 50 rounds and leaves type 200 to the loop below; for 201 to 500 it
    // takes 74 and leaves 497 to 499. A range shorter than four goes entirely to that loop.
    for (; t + 4 <= end; t += 4) {
        Lanes v;
        // Copying with memcpy allows a start such as 201 that need not lie on a 16-byte boundary.
        // Each table entry must be four bytes wide for a lane to hold exactly one type.
        std::memcpy(&v, &gTypeLossesToday[t], sizeof v);
        lanes += v;
    }
    // Adding as unsigned makes an overflow wrap, where signed addition would be undefined.
    uint32_t n = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    for (; t < end; t++)
        n += static_cast<uint32_t>(gTypeLossesToday[t]);
    return static_cast<int32_t>(n);
}
} // namespace

int32_t DefenderLossesToday() {
    // Types 0 to 200 count for the defender and 201 to 499 for the attacker. The bound 201 appears
    // in both functions and must change in both, or types are counted twice or missed.
    return LossesOfTypes(0, 201);
}

int32_t AttackerLossesToday() {
    return LossesOfTypes(201, 500);
}

void DrawReactScreen(int32_t, int32_t commandLoop, int32_t full) {
    gScreenExit = 0;
    if (full) {
        FullRebuild(commandLoop);
        return;
    }
    // What is drawn between two presents is never seen: draw only when one is due.
    const uint32_t now = GetTickMs();
    // The signed difference stays right when the tick counter wraps: with a due time of 0xFFFFFFFB
    // and now = 5 it is 10, so the redraw is due.
    if (int32_t(now - gStatusRefreshTime) < 0) return;
    DrawMap(gCurrentSide, 0, 0);
    DrawStripPane();
    DrawStatusPanel(DefenderLossesToday(), AttackerLossesToday());
    RefreshScreen();
    // Counted from now and not from the old due time, so a long delay is not followed by a burst
    // of redraws.
    gStatusRefreshTime = now + kStatusRefreshMs;
}

void OnToggleTargetDamage(int32_t id) {
    FlipToggle(id);
}
void OnToggleAttackerPlanes(int32_t id) {
    FlipToggle(id);
}
void OnToggleDefenderPlanes(int32_t id) {
    FlipToggle(id);
}
void OnToggleStragglers(int32_t id) {
    FlipToggle(id);
}
void OnToggleUrbanAreas(int32_t id) {
    FlipToggle(id);
}
void OnToggleClouds(int32_t id) {
    FlipToggle(id);
}
void OnToggleSoundEffects(int32_t id) {
    FlipToggle(id);
}
void OnToggleFollowingUnits(int32_t id) {
    FlipToggle(id);
}
void OnToggleRadarRanges(int32_t id) {
    FlipToggle(id);
}

void OnToggleFlightLines(int32_t id) {
    // The lines and boxes already on the map are cleared first, because FlipToggle redraws the map
    // at once.
    ClearMapLines();
    ClearMapBoxes();
    FlipToggle(id);
}

void OnToggleMusic(int32_t id) {
    // The setting flips first, so StartActionMusic runs under the new value.
    FlipToggle(id);
    StopStream();
    StartActionMusic();
}

void OnGameOptions(int32_t) {
    SuspendMapUpdate();
    // The mode is 15 only while the menu is up, and SetSideViewFlags follows each change of it.
    // The weapons and campaign screens do the same with modes 21 and 22.
    gScreenMode = 15;
    SetSideViewFlags();
    PreferencesMenu(gPrefs);
    gScreenMode = 0;
    SetSideViewFlags();
    // Opening the options drops a half-finished map command, such as choosing a patrol location.
    gReactClickMode = CLICK_NONE;
    StorePrefs();
    Rebuild();
    ResumeMapUpdate();
}

void OnSaveGame(int32_t) {
    SuspendMapUpdate();
    gMapCacheKey = uint32_t(-1);
    // Only records the request; as the message tells the player, the save menu comes at the end of
    // the action pulse.
    gSaveRequest = 1;
    gReactRedraw = 0;
    ShowMessage(1, "Save Menu will appear ~ at the end of the Action Pulse%3278@");
    ResumeMapUpdate();
}

void OnLoadGame(int32_t) {
    SuspendMapUpdate();
    const bool yes = AskYesNo("Really discard current game?");
    gMapCacheKey = uint32_t(-1);
    // Answering no also withdraws a load request made earlier in the same pulse.
    gLoadRequest = yes ? 1 : 0;
    gReactRedraw = 0;
    if (yes) ShowMessage(1, "load menu will appear ~ at end of action pulse %3278@");
    ResumeMapUpdate();
}

void OnAboutGame(int32_t) {
    SuspendMapUpdate();
    ShowAboutScreen();
    // The game stays paused after the about screen. This is set before Rebuild so that the halt
    // button can come up as START.
    gPaused = 1;
    Rebuild();
    ResumeMapUpdate();
}

void OnQuitGame(int32_t) {
    SuspendMapUpdate();
    // Unlike in OnLoadGame, answering no leaves every flag as it was.
    if (AskYesNo("Quit the Game ?")) {
        gMapCacheKey = uint32_t(-1);
        gQuitGame = 1;
        gReactRedraw = 0;
        Rebuild();
        ShowMessage(1, "Please Wait for ~  the end of the Action Pulse");
    }
    ResumeMapUpdate();
}

void OnGameSpeed(int32_t) {
    // Steps through 1, 2, 4 and back to 1: doubling 4 gives 8, which is over the limit.
    gTimeStepSetting = uint16_t(gTimeStepSetting * 2);
    if (gTimeStepSetting > 4) gTimeStepSetting = 1;
    gScreenMode = 0;
    SetSideViewFlags();
    gReactRedraw = 1;
    Rebuild();
}

void OnMessageLevel(int32_t) {
    int32_t& level = gPrefs.word[PREF_MESSAGE_LEVEL];
    // Steps through 0, 1, 2, 3 and back to 0. Levels 1 to 3 set the message pause to 120, and
    // level 0 sets it to 0.
    level += 1;
    gPrefs.word[PREF_MESSAGE_PAUSE] = 120;
    if (level > 3) level = gPrefs.word[PREF_MESSAGE_PAUSE] = 0;
    StorePrefs();
    Rebuild();
}

void OnToggleStratMap(int32_t) {
    SuspendMapUpdate();
    ToggleStratMap();
    Rebuild();
    ResumeMapUpdate();
}

void OnContinuousPlay(int32_t) {
    SuspendMapUpdate();
    // Subtracting from 1 flips the flag only while it holds 0 or 1.
    gContinuousPlay = uint8_t(1 - gContinuousPlay);
    Rebuild();
    ResumeMapUpdate();
}

void OnWeaponsDatabase(int32_t) {
    SuspendMapUpdate();
    gScreenMode = 21;
    SetSideViewFlags();
    OpenWeaponsDatabase();
    gScreenMode = 0;
    SetSideViewFlags();
    Rebuild();
    ResumeMapUpdate();
}

void OnCampaignProgress(int32_t) {
    SuspendMapUpdate();
    gScreenMode = 22;
    SetSideViewFlags();
    CampaignInfo();
    gScreenMode = 0;
    SetSideViewFlags();
    Rebuild();
    ResumeMapUpdate();
}

void OnEmptyClick() {
    // An empty click opens or closes the strip's pane only in the pick layout and while no redraw
    // is pending. The messages are flushed in either case.
    if (!gReactRedraw && gPanelSize == kPickLayout) {
        gPickPanelShown = gPickPanelShown ? 0 : 1;
        Rebuild();
    }
    FlushMessages();
}
