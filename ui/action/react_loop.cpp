/*
 * Runs the defender's action phase in two loops that share the click mode, the pick settings and
 * the redraw flags. ReactMenu advances the clock through OneMinute; ReactCommandLoop does not call
 * it, so time stands still while orders are given. Handlers such as OnPatrolMission set a click
 * mode and enter the command loop through EnterPickCommand, while others open a sub-screen and
 * rebuild afterwards. A map click goes through IdleMouse to HandleReactPick, which acts on
 * gReactClickMode. Changes of gScreenMode take effect through SetSideViewFlags, which has to
 * follow them.
 */
#include "ui/action/react_loop.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "ui/kit/screen_kit.h"
#include "game/data/campaign_block.h"
#include "game/data/groups.h"
#include "game/data/locations.h"
#include "game/data/map_geometry.h"
#include "game/screen_state/preferences.h"
#include "game/data/raids_flights.h"
#include "game/sim/air/action_minute.h"
#include "game/sim/air/courses.h"
#include "game/sim/air/fuel_range.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/control_mode.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "ui/action/action_screen.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/map_messages.h"
#include "ui/kit/map_pick.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/planning/mission_list.h"
#include "ui/action/defender_orders.h"
#include "ui/action/defender_flight_list.h"
#include "ui/action/detected_raids.h"
#include "ui/planning/doctrine_screen.h"
#include "ui/action/intercept_assignment.h"
#include "ui/action/patrol_assignment_menu.h"
#include "ui/action/patrol_lines.h"
#include "game/setup/game_select.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/sound_effects.h"
#include "ui/kit/player_prefs.h"
#include "ui/info/save_load_menu.h"
#include "ui/map/map_overlays.h"
#include "game/screen_state/map_picking.h"
#include "ui/map/map_view.h"

// Nonzero makes ReactMenu skip the minute and go round again to redraw first.
uint8_t gReactRedraw = 0;
// Decides what a pick on the map means; HandleReactPick ignores picks in a mode it has no case
// for.
uint32_t gReactClickMode = CLICK_NONE;
uint32_t gCommandLoopActive = 0;
uint32_t gCommandLoopEnd = 0;
// Tick time at which the music stream was last seen playing, the start of the two-minute silence.
uint32_t gMusicIdleSince = 0;
uint8_t gSaveRequest = 0;
// Flight slot waiting for its new patrol point, or -1. Set by the first click of a move and used
// up by the second.
int32_t gSelectedPatrol = -1;

namespace {

constexpr int32_t kFirstPatrolSlot = 200;
constexpr int32_t kPickLayout = 3;
constexpr uint32_t kMusicIdleMs = 120000;
constexpr int32_t kMaxFrameWait = 50;
constexpr int32_t kSaveGameId = 9; // the action screen's Save Game

void Rebuild() {
    DrawReactScreen(4, int32_t(gCommandLoopActive), 1);
}

void Notice(bool commandLoop, const char* inMenu, const char* inLoop) {
    ShowMessage(1, commandLoop ? inLoop : inMenu);
}

// Edge scroll, then the map pick, then the overview map: what a frame with
// no chosen control does with the mouse.
void IdleMouse(MapPickRecord& pick, bool commandLoop) {
    if (EdgeScrollMap()) {
        DrawMap(gCurrentSide, 1, 0);
        return;
    }
    // A click waiting for a control is left to the next GetInput, so it does not also pick
    // whatever lies on the map there.
    if (gLeftClick && PendingClickOnControl()) return;
    // Copied first, so the overview map is tested with the click as it stood before PickMapObject
    // ran.
    const bool clicked = gLeftClick != 0;
    const int32_t clickX = gClickX, clickY = gClickY;
    const bool picked = PickMapObject(gCurrentSide, &pick, 1, 0);
    gReactRedraw = picked ? 1 : 0;
    if (picked) {
        HandleReactPick(pick, false, commandLoop);
    } else if (clicked && ClickMiniMap(&gStratMap, clickX, clickY, 1)) {
        RefreshScreen();
    }
}

void SaveRequestedGame() {
    gScreenMode = 19;
    SetSideViewFlags();
    StorePrefs();
    // Save only: the running day goes on after the menu.
    const uint8_t loadRequest = gLoadRequest;
    SaveLoadMenu(0, 1, 0);
    gLoadRequest = loadRequest;
    gScreenMode = 0;
    SetSideViewFlags();
    gSaveRequest = 0;
}

// Presets of the four pick commands before the command loop runs.
void EnterPickCommand(uint32_t screenMode, uint32_t clickMode, int32_t pickLocations, uint8_t pickPoint) {
    gScreenMode = screenMode;
    SetSideViewFlags();
    gReactClickMode = clickMode;
    if (pickLocations >= 0) gPickLocationsOn = uint8_t(pickLocations);
    gPickMapPoint = pickPoint;
    gReactRedraw = 1;
    gPaused = 1;
    SuspendMapUpdate();
    ReactCommandLoop();
    ResumeMapUpdate();
    Rebuild();
}

// The defender's fighter headquarters, whose doctrine the action screen sets.
int16_t FighterCommandHQ() {
    return gGameSelect == 0 ? 503 : 508;
}

// Takes down the pick layout before another screen opens and notes in gPickModeResume that
// ResumePickAfterSubScreen should bring it back.
void LeavePickForSubScreen() {
    if (gPanelSize == kPickLayout) {
        LeaveMapPick();
        gPickModeResume = 3;
    }
}

void ResumePickAfterSubScreen() {
    // Callers that want the layout back must set CLICK_NONE first; while a pick command is active
    // the layout stays away.
    if (gReactClickMode == CLICK_NONE && gPickModeResume == 3) EnterMapPick();
}

// The frame's wait for input: until the next tick or present is due, so an
// idle screen does not spin, yet never so long that input lags.
int32_t FrameWait(uint32_t lastTick) {
    if (gPaused) return kMaxFrameWait;
    const uint32_t now = GetTickMs();
    const int32_t delay = gPrefs.word[PREF_TICK_MS] > 0 ? gPrefs.word[PREF_TICK_MS] : 0;
    // The sum and difference are unsigned and only then made signed, so the result holds when the
    // tick counter wraps. With the last tick at 1000, a delay of 200 and now 1170 the wait is 30;
    // at 1250 it is -50, which the last line turns into 1.
    int32_t wait = int32_t(lastTick + uint32_t(delay) - now);
    const int32_t present = int32_t(gStatusRefreshTime - now);
    if (present < wait) wait = present;
    if (wait > kMaxFrameWait) wait = kMaxFrameWait;
    return wait < 1 ? 1 : wait;
}

// The recall answered on the map's message line: the unit and where it goes.
void ReportRecall(int32_t recalled, int32_t last) {
    if (recalled == 0) return;
    gReactRedraw = 1;
    // The course home shows while the message is read.
    MarkRecallableFlights();
    DrawMap(gCurrentSide, 1, 0);
    if (recalled > 1) {
        ShowMessage(1, "%d units returning to base", recalled);
        return;
    }
    // The last slot is valid here because a count of zero has already returned.
    const int32_t g = gFlight[last].group;
    const bool known = IsGroupIndex(g);
    const int32_t base = known ? gGroup[g].base : -1;
    ShowMessage(1, "%.20s ~ returning to %.20s", known ? gGroup[g].name : "unit",
                IsLocationIndex(base) ? gLocation[base].name : "base");
}

} // namespace

// With box set, the flights are in gPickFlights and only a recall reads them; the other modes use
// the single pick. commandLoop changes nothing but the wording of a notice.
void HandleReactPick(const MapPickRecord& pick, bool box, bool commandLoop) {
    switch (gReactClickMode) {
    case CLICK_SET_PATROL:
        // A refused point leaves the click mode as it was, so the next click can try another
        // place.
        if (IsAttackerAirspaceOrOffMap(pick.mapX, pick.mapY)) {
            Notice(commandLoop, "may not patrol near enemy base%3285@",
                   "may not patrol near enemy base%3289@");
            break;
        }
        AssignPatrolMenu(pick.mapX, pick.mapY);
        // The menu clears the map's lines as it closes, so they are drawn again, now with the
        // flights it launched.
        DrawPatrolLines();
        break;
    case CLICK_INTERCEPT:
        if (pick.flight > 0 && pick.flight < kFlightSlots) AssignInterceptMenu(int16_t(pick.flight));
        break;
    case CLICK_SELECT_PATROL:
        // First half of a move: a good pick switches to CLICK_MOVE_PATROL, and the next click
        // gives the new point.
        if (pick.flight >= kFirstPatrolSlot && pick.flight < kFlightSlots) {
            gSelectedPatrol = pick.flight;
            gPickMapPoint = 1;
            gReactClickMode = CLICK_MOVE_PATROL;
            // Takes back the three settings above for a flight of the other side, so the mode
            // still waits for a patrol.
            if (gFlightPos[pick.flight].side != 1) {
                gSelectedPatrol = -1;
                gPickMapPoint = 0;
                gReactClickMode = CLICK_SELECT_PATROL;
            }
        }
        break;
    case CLICK_MOVE_PATROL:
        if (IsAttackerAirspaceOrOffMap(pick.mapX, pick.mapY)) {
            Notice(commandLoop, "may not patrol near enemy base", "may not patrol near enemy base%3290@");
            break;
        }
        if (gSelectedPatrol >= 0) {
            // The old way-points go first, so the new point becomes the next one and not the last
            // of the old course. patrolX and patrolY are set too, since DrawPatrolLines reads
            // those and not the way-points.
            ClearFlightWaypoints(gSelectedPatrol);
            gFlight[gSelectedPatrol].patrolX = pick.mapX;
            gFlight[gSelectedPatrol].patrolY = pick.mapY;
            AddWaypoint(gSelectedPatrol, pick.mapX, pick.mapY);
            DrawPatrolLines();
        }
        // Back to the first half, so several patrols can be moved one after another without
        // leaving the command.
        gSelectedPatrol = -1;
        gPickMapPoint = 0;
        gReactClickMode = CLICK_SELECT_PATROL;
        break;
    case CLICK_RECALL: {
        int32_t recalled = 0, last = -1;
        auto recall = [&](int32_t f) {
            SendFlightHome(f);
            recalled++;
            last = f;
        };
        // Flights of the other side inside a box are passed over silently, while a single click on
        // one gets the message. A box round three own flights and two raids recalls three and
        // reports "3 units returning to base".
        if (box) {
            for (uint32_t k = 0; k < gPickFlightCount; k++) {
                const int32_t f = int32_t(gPickFlights[k]);
                if (gFlightPos[f].side == 1) recall(f);
            }
        } else if (pick.flight >= 0 && gFlightPos[pick.flight].side == 1) {
            recall(pick.flight);
        } else if (pick.flight >= 0) {
            ShowMessage(1, "Only your own units can be recalled: ~ those boxed in green");
        }
        ReportRecall(recalled, last);
        break;
    }
    default:
        break;
    }
}

// Each frame draws, waits for input, serves pending requests and only then may run a minute. A
// frame that asks for a redraw goes round again before the clock moves. The phase ends when
// AllRaidsComplete reports so after a minute, or on a quit or load request.
void ReactMenu() {
    PushDStack("In React Menu");
    CloseAllPanels();
    SetRightClickHook(OnEmptyClick);
    StopStream();
    gReactRedraw = 1;
    gMapCacheKey = uint32_t(-1);
    gReactClickMode = CLICK_NONE;
    gLiveMapUpdate = 1;
    gMenuMode = 0;
    gCurrentSide = gControlMode == 1 ? 0 : 1;
    ApplyPlayerPrefs(gCurrentSide);
    CenterMap(gCurrentSide, 0, gLocationPos[1001].x, gLocationPos[1001].y);
    gPickMapPoint = 0;
    gScreenMode = 0;
    SetSideViewFlags();
    gSelectedPatrol = -1;
    StartActionMusic();
    // Starts at 0, so the first minute with any other daylight value redraws the map.
    int16_t shownDaylight = 0;
    MapPickRecord pick{-1, -1, -1, -1, -1, -1};
    uint32_t lastTick = GetTickMs();
    bool done = false;
    while (!done && !gQuitGame && !gLoadRequest) {
        // A running clock draws every frame, a paused one only on request.
        if (gReactRedraw || !gPaused) {
            if (gZoomArtChanged == 1) gZoomArtChanged = 0;
            DrawReactScreen(4, 0, gReactRedraw);
            gReactRedraw = 0;
        }
        int32_t id = GetInput(true, true, FrameWait(lastTick));
        LiveMouse(15, 0, nullptr);
        const uint32_t now = GetTickMs();
        // The silence is counted from the last frame with an active stream; once it exceeds 120000
        // ms the music starts again, provided the preference is 1.
        if (gStreamActive) {
            gMusicIdleSince = now;
        } else if (gPrefs.word[22] == 1 && now - gMusicIdleSince > kMusicIdleMs) {
            StartActionMusic();
        }
        if (gTimeStepSetting != uint16_t(gTimeStep)) {
            gTimeStep = int16_t(gTimeStepSetting);
            gReactRedraw = 1;
            // An id of -2 marks the frame as dealt with: neither the idle mouse nor the
            // chosen-control branch below acts on it.
            id = -2;
        }
        if (gSaveRequest) {
            SaveRequestedGame();
            gReactRedraw = 1;
            gPaused = 1;
            id = -2;
        }
        // The request stays set on leaving, so whatever runs after this loop can still see it.
        if (gLoadRequest) {
            gScreenMode = 25;
            SetSideViewFlags();
            StorePrefs();
            gScreenMode = 0;
            SetSideViewFlags();
            gReactRedraw = 1;
            gPaused = 1;
            break;
        }
        if (id == -1)
            IdleMouse(pick, false);
        else if (id != -2)
            gReactRedraw = 1;
        if (gReactRedraw) continue;
        const bool ran = OneMinute();
        // Moves only when a minute ran, because FrameWait counts the time to the next one from
        // here.
        if (ran) lastTick = GetTickMs();
        if (gDaylight != shownDaylight) {
            DrawMap(gCurrentSide, 1, 0);
            shownDaylight = gDaylight;
        }
        // Nothing changes between ticks, so only a tick can end the day.
        if (ran) done = AllRaidsComplete();
        if (!gReactRedraw) gReactRedraw = ViewZoneChanged() ? 1 : gZoomArtChanged;
    }
    // A Save Game pressed during the pause of the minute that ended the phase
    // waits as the held choice, which no frame of this loop is left to take:
    // it is pressed now. That save, or one asked for in the frame that ended
    // the phase, is still taken.
    if (HeldChoice() == kSaveGameId) GetInput(true, false, 0);
    if (gSaveRequest) SaveRequestedGame();
    // The end of the day polls input while this screen's controls are still
    // in the table: none may be pressed then, as a save pressed there would
    // promise a menu that no frame opens.
    ResetButtons(-500, 330, -1, "");
    gLiveMapUpdate = 0;
    ClearMapLines();
    ClearMapBoxes();
    StorePrefs();
    SetRightClickHook(nullptr);
    // Under continuous play the pick layout is left standing.
    if (gPanelSize == kPickLayout && !gContinuousPlay) LeaveMapPick();
    if (gStratMapShown == 1) ToggleStratMap();
    if (gRaidTargetView) ToggleRaidTargetView();
    PopDStack();
}

// Callers set the click mode and pick settings first and hold map updates round the call. The loop
// ends on Escape, on a quit or load request, or when a redraw finds all raids complete.
void ReactCommandLoop() {
    // Controls pressed inside the loop may call it again; the guard keeps a second loop from
    // starting within the first.
    if (gCommandLoopActive > 0) return;
    gCommandLoopActive = 1;
    gCommandLoopEnd = 0;
    FlushMessages();
    gMenuMode = 0;
    ApplyPlayerPrefs(gCurrentSide);
    if (gControlMode == 1) gCurrentSide = 0;
    bool redraw = true;
    MapPickRecord pick{-1, -1, -1, -1, -1, -1};
    do {
        if (redraw || gRedrawScreen) {
            if (gZoomArtChanged == 1) gZoomArtChanged = 0;
            // A pick command and the pick layout are not shown together. The layout is taken down
            // while a click mode is set, and the call below restores it once the mode is
            // CLICK_NONE.
            if (gReactClickMode != CLICK_NONE && gPanelSize == kPickLayout) {
                LeaveMapPick();
                gPickModeResume = 3;
            }
            ResumePickAfterSubScreen();
            DrawReactScreen(4, 1, 1);
            // Checked only on a redraw, which is enough because no minute passes in this loop.
            gCommandLoopEnd = AllRaidsComplete() ? 1 : 0;
            gRedrawScreen = 0;
            redraw = false;
        }
        gReactRedraw = 0;
        const int32_t id = GetInput(true, true, kMaxFrameWait);
        LiveMouse(15, 0, nullptr);
        // The clock is held here, so a save asked for in this loop is taken at
        // once rather than after CONTINUE; a load leaves the loop for the phase to end.
        if (gSaveRequest) {
            SaveRequestedGame();
            redraw = true;
            // In a do-while this jumps to the condition at the bottom, so an end already noted in
            // gCommandLoopEnd still takes effect.
            continue;
        }
        if (gLoadRequest) break;
        bool handled = true;
        switch (id) {
        case ID_DRAG_DONE:
            if (FindFlightsInBox(gCurrentSide, &pick, gReactClickMode != CLICK_RECALL))
                HandleReactPick(pick, true, true);
            break;
        case -1:
            IdleMouse(pick, true);
            // An idle frame counts as handled only if the mouse asked for a redraw, so a still
            // mouse does not rebuild the screen each time.
            handled = gReactRedraw != 0;
            break;
        // Ids 11, 12, 13 and 29 only switch the command; the loop keeps running and
        // SetSideViewFlags after the switch applies the new screen mode. Ids and modes do not run
        // in step: id 12 uses mode 13 and id 13 uses mode 12, as OnInterceptMission and
        // OnMovePatrol do.
        case 11:
            gScreenMode = 11;
            gReactClickMode = CLICK_SET_PATROL;
            gPickMapPoint = 1;
            break;
        case 12:
            gScreenMode = 13;
            gReactClickMode = CLICK_INTERCEPT;
            gPickLocationsOn = 0;
            gPickMapPoint = 0;
            break;
        case 13:
            gScreenMode = 12;
            gDragBoxOn = 1;
            gReactClickMode = CLICK_SELECT_PATROL;
            gPickLocationsOn = 0;
            gPickMapPoint = 0;
            break;
        case 29:
            MarkRecallableFlights();
            gScreenMode = 10;
            gDragBoxOn = 1;
            gReactClickMode = CLICK_RECALL;
            gPickLocationsOn = 0;
            gPickMapPoint = 0;
            break;
        case 14:
            LeavePickForSubScreen();
            gScreenMode = 3;
            // Called here as well as after the switch, because the sub-screen runs before that
            // point is reached.
            SetSideViewFlags();
            DoctrineMenu(FighterCommandHQ());
            gScreenMode = 0;
            break;
        case 15:
            LeavePickForSubScreen();
            gScreenMode = 14;
            SetSideViewFlags();
            InterceptRecallMenu();
            gScreenMode = 0;
            gReactClickMode = CLICK_NONE;
            break;
        case kFlightListId:
            LeavePickForSubScreen();
            DefenderFlightList();
            gReactClickMode = CLICK_NONE;
            break;
        case ID_ESCAPE:
            gReactClickMode = CLICK_NONE;
            gPickMapPoint = 0;
            gScreenMode = 0;
            gCommandLoopEnd = 1;
            break;
        default:
            handled = id != -1;
            break;
        }
        SetSideViewFlags();
        redraw = handled || ViewZoneChanged() || gZoomArtChanged;
    } while (gCommandLoopEnd == 0 && gQuitGame == 0 && gLoadRequest == 0);
    // Brings the layout back when the loop ended with no click mode set; after Escape that is the
    // case.
    ResumePickAfterSubScreen();
    gDragBoxOn = 0;
    gReactRedraw = 1;
    ClearMapLines();
    ClearMapBoxes();
    // Leaving the command loop lets the clock run again, whatever the pause state was on entry.
    gPaused = 0;
    gPickLocationsOn = 1;
    gCommandLoopActive = 0;
}

// One control with two effects: a paused game is released at once, while a running one is paused
// and put into the command loop, returning only when that ends.
void OnHaltContinue(int32_t) {
    if (gPaused) {
        gPaused = 0;
        gReactRedraw = 1;
        gPickLocationsOn = 1;
        return;
    }
    gReactRedraw = 1;
    gScreenMode = 0;
    SetSideViewFlags();
    gReactClickMode = CLICK_NONE;
    gPaused = 1;
    SuspendMapUpdate();
    ReactCommandLoop();
    ResumeMapUpdate();
    Rebuild();
}

void OnPatrolMission(int32_t) {
    // Drawn before the loop starts, which keeps the marks it finds and clears them only on its way
    // out.
    DrawPatrolLines();
    // The -1 keeps the current location picking, and the final 1 lets a bare map point be picked.
    EnterPickCommand(11, CLICK_SET_PATROL, -1, 1);
}
void OnInterceptMission(int32_t) {
    EnterPickCommand(13, CLICK_INTERCEPT, 0, 0);
}
void OnMovePatrol(int32_t) {
    DrawPatrolLines();
    EnterPickCommand(12, CLICK_SELECT_PATROL, 0, 0);
}
void OnReturnToBase(int32_t) {
    MarkRecallableFlights();
    EnterPickCommand(10, CLICK_RECALL, 0, 0);
}

// Map updates stay held until the screen is rebuilt. The game is left paused, so the clock does
// not run on by itself after the doctrine screen.
void OnFighterDoctrine(int32_t) {
    SuspendMapUpdate();
    gReactRedraw = 1;
    gScreenMode = 3;
    SetSideViewFlags();
    LeavePickForSubScreen();
    DoctrineMenu(FighterCommandHQ());
    gScreenMode = 0;
    SetSideViewFlags();
    gPaused = 1;
    ResumePickAfterSubScreen();
    Rebuild();
    ResumeMapUpdate();
}

void OnListRaids(int32_t) {
    SuspendMapUpdate();
    gReactRedraw = 1;
    gScreenMode = 14;
    SetSideViewFlags();
    LeavePickForSubScreen();
    InterceptRecallMenu();
    gScreenMode = 0;
    SetSideViewFlags();
    // Has to come before the resume below, which restores the pick layout only in CLICK_NONE.
    gReactClickMode = CLICK_NONE;
    ResumePickAfterSubScreen();
    Rebuild();
    ResumeMapUpdate();
}

void OnFlightList(int32_t) {
    SuspendMapUpdate();
    gReactRedraw = 1;
    LeavePickForSubScreen();
    DefenderFlightList();
    gReactClickMode = CLICK_NONE;
    ResumePickAfterSubScreen();
    Rebuild();
    ResumeMapUpdate();
}

void OnReviewMissions(int32_t) {
    SuspendMapUpdate();
    gScreenMode = 17;
    SetSideViewFlags();
    LeavePickForSubScreen();
    // Runs before the list opens, so the list is built after the scores have been added.
    AddScore();
    MissionList();
    gScreenMode = 0;
    SetSideViewFlags();
    gReactClickMode = CLICK_NONE;
    ResumePickAfterSubScreen();
    gPaused = 1;
    Rebuild();
    ResumeMapUpdate();
}

void OnRecallAll(int32_t) {
    // A refusal leaves before anything is changed or redrawn.
    if (!AskYesNo("Recall all interceptors and patrols?%3281@")) return;
    RecallAllDefenders();
    DrawMap(gCurrentSide, 1, 0);
}

void OnToggleTargetMarkers(int32_t) {
    ToggleRaidTargetView();
    // Reset before DrawMap, so the map is drawn afresh with the changed markers.
    gMapCacheKey = uint32_t(-1);
    DrawMap(gCurrentSide, 1, 0);
}

// Switches the pick layout on or off by the current panel size; either way the screen is rebuilt
// before map updates resume.
void OnTogglePickMode(int32_t) {
    SuspendMapUpdate();
    if (gPanelSize == kPickLayout) {
        LeaveMapPick();
        AddScore();
    } else
        EnterMapPick();
    Rebuild();
    ResumeMapUpdate();
}
