/*
 * Runs the replay as a modal loop over the strategic map: build the screen if something changed,
 * take input, advance the playback, then act on the choice. The buttons, the loop and the playback
 * share gReplayFrame and gPlaybackRunning, and Build enables the controls from these two. A choice
 * of -1 means no input, and setting it to 0 is how the loop asks for a rebuild on its next pass.
 * The tables guard spans the whole visit, because frames are drawn into the live flight tables.
 */
#include "ui/info/replay_screen.h"

#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/screen_state/preferences.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/screen_kit.h"
#include "game/save/replay_buffers.h"
#include "ui/info/replay_playback.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"

namespace {

constexpr int32_t kStartId = 10, kStopId = 11, kLevelId = 12;
constexpr int32_t kPrefShowClouds = 24;

struct StepButton {
    int32_t id, x, face, delta;
    const char* help;
};
// The ids are repeated in the disable lists of AddControlStrip and in the loop's switch, so a new
// button has to be added there too. Id 33 does not use its delta: the loop plays that one frame
// instead of jumping.
constexpr StepButton kSteps[] = {
    {21, 444, 101210, -100, "move back 100 frames"}, {22, 464, 101205, -10, "move back 10 frames"},
    {23, 484, 101200, -1, "move back 1 frame"},      {33, 532, 101215, 1, "move forward 1 frame"},
    {32, 552, 101220, 10, "move forward 10 frames"}, {31, 572, 101225, 100, "move forward 100 frames"},
};

bool HasTape() {
    return gReplayMinutes.recording && gReplayMinutes.frameCount >= 1;
}

// gReplayFrame may equal frameCount, one past the last frame: with 40 frames, 0 to 39 can be drawn
// and 40 is the end.
bool AtEnd() {
    return gReplayFrame >= gReplayMinutes.frameCount;
}

void Disable(int32_t id) {
    SetButtonState(id, CTRL_STATE_INACTIVE, true, 0);
}

void AddControlStrip() {
    AddStripButton(kStartId, 592, 0, 101066, "Start Replay", 's', nullptr, "Start the play back. (s)");
    AddStripButton(kStopId, 592, 16, 101067, "Stop Playback", 'e', OnStopPlayback, "Stop the playback. (e)");
    char label[40];
    Sprintf(label, "Message Level: %d", int32_t(gReplayMessageLevel));
    AddStripButton(kLevelId, 592, 32, 101068, label, 'l', nullptr, "Set the playback message level. (l)");
    DrawStripIcon(101062, 444, 0);
    PrintAtLiteral(464, 1, "Controls");
    for (const StepButton& b : kSteps) {
        DrawStripIcon(b.face, b.x, 16);
        AddButton(b.id, b.x, 16, kStripButtonArt);
        SetHelpText(b.id, "%s", b.help);
    }
    // While the tape runs, only Stop and the message level stay enabled in this strip; stepping
    // would move the frame under the playback.
    if (gPlaybackRunning) {
        for (int32_t id : {kStartId, 21, 22, 23, 33, 32, 31})
            Disable(id);
        return;
    }
    Disable(kStopId);
    if (gReplayFrame == 0)
        for (int32_t id : {21, 22, 23})
            Disable(id);
    if (AtEnd())
        for (int32_t id : {kStartId, 33, 32, 31})
            Disable(id);
}

void Build(bool* showFrame) {
    ResetButtons(-500, 330, -1, "");
    SetSideViewFlags();
    gPanelSize = 0;
    SetPanelSize(gPanelSize);
    DrawMap(gCurrentSide, 0, 0);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    ClampMapScroll();
    ClearHelpTexts();
    // The preference cleared here is one the guard restores on leaving.
    if (AddMapToggleColumn(nullptr, 0, "Zoom in the map currently at %d. (Z)",
                           "Unzoom in the map currently at %d. (X)"))
        gPrefs.word[PREF_FLIGHT_LINES] = 0;
    const bool tape = HasTape();
    if (tape)
        AddControlStrip();
    else
        PrintAtLiteral(50, 654, "No record for previous day.");
    SetFontColor(&gFontNormal, 4);
    DrawStripIcon(101070, 740, 0);
    AddButtonKey(ID_ESCAPE, 740, 0, kStripButtonArt, 0);
    PrintAtLiteral(760, 1, "Exit Replay Screen");
    ReachOverLabel(ID_ESCAPE, 101070, 740, 760, "Exit Replay Screen");
    SetHelpText(ID_ESCAPE, "%s", "Exit the replay screen");
    if (tape) {
        // The clock packs the hour in the high byte: 3619 is 14 x 256 + 35 and prints as 14:35.
        if (!AtEnd())
            PrintAt(50, 654, "Time: %-2.2d:%2.2d", int32_t(gReplayTime >> 8), int32_t(gReplayTime & 0xff));
        else
            PrintAtLiteral(50, 654, "End of Tape");
    }
    // Redraws the current frame without moving on or repeating its messages. Clearing the flag
    // keeps later rebuilds from drawing it again unless a step asks for it.
    if (*showFrame) {
        PlayReplayFrame(false, false);
        *showFrame = false;
    }
    UpdateScreen();
    gRedrawScreen = 0;
}

} // namespace

void ReplayScreen(int16_t side) {
    // Declared first so that it outlives every frame drawn below, and the changes to the
    // preferences are made after it has saved them.
    const ReplayTablesGuard keep;
    gCurrentSide = side;
    gReplayView = 1;
    gScreenMode = 23;
    uint16_t first = 0, last = 0;
    GetReplayTimeSpan(&first, &last);
    gReplayTime = first;
    gReplayFrame = 0;
    gPlaybackRunning = 0;
    gPlaybackStopRequest = 0;
    gPrefs.word[kPrefShowClouds] = 0;
    // The first frame shows at once, however recently a replay drew its last.
    gLastFrameTime = GetTickMs() - kReplayFrameMs - 1;
    bool showFrame = true;
    // Not -1, so the first pass builds the screen before waiting on input.
    int32_t choice = 0;
    for (;;) {
        if (choice != -1 || gRedrawScreen || gZoomArtChanged) {
            gZoomArtChanged = 0;
            Build(&showFrame);
        }
        choice = GetInput(true, true, 1);
        LiveMouse();
        // The Stop button's callback only raises the request; the playback is stopped here,
        // between frames. The choice is then replaced by 0, which rebuilds the strip with the
        // stepping buttons enabled again.
        if (gPlaybackStopRequest) {
            StopPlayback();
            gPlaybackStopRequest = 0;
            choice = 0;
        }
        if (gPlaybackRunning) {
            PlayReplayFrame(true, true);
            // The tape can run out inside the call above. Without a rebuild the strip would still
            // show the buttons of a running playback.
            if (!gPlaybackRunning && choice == -1) choice = 0;
        }
        const bool stopped = !gPlaybackRunning;
        switch (choice) {
        case kStartId:
            if (gReplayMinutes.recording && !AtEnd()) {
                gPlaybackStopRequest = 0;
                StartPlayback();
            }
            break;
        case kStopId:
            StopPlayback();
            break;
        case kLevelId:
            // Cycles 0, 1, 2, 3 and back to 0; the rebuild that follows renews the number in the
            // label.
            gReplayMessageLevel = int16_t(gReplayMessageLevel >= 3 ? 0 : gReplayMessageLevel + 1);
            break;
        case 21:
        case 22:
        case 23:
        case 32:
        case 31:
            if (stopped) {
                for (const StepButton& b : kSteps)
                    if (b.id == choice) StepReplay(b.delta);
                showFrame = true;
            }
            break;
        case 33:
            // A single step forward plays the frame with its messages, while the other steps only
            // move the position and show the frame silently.
            if (stopped) PlayReplayFrame(true, true);
            break;
        case -1:
            // Clicks on a control are left for the control; the rest of the screen passes them to
            // the map, and the click is consumed so that it is not handled twice.
            if (gLeftClick && !PendingClickOnControl()) {
                const int32_t x = gClickX, y = gClickY;
                gLeftClick = 0;
                ClickMiniMap(&gStratMap, x, y, 1);
                choice = 0;
            } else if (EdgeScrollMap()) {
                // Edge scrolling redraws just the map and leaves the choice at -1, so the buttons
                // are not rebuilt at each scroll step.
                DrawMap(gCurrentSide, 1, 0);
            }
            break;
        default:
            break;
        }
        PollInputTick();
        if (choice == ID_ESCAPE) break;
    }
    StopPlayback();
    gReplayView = 0;
    gScreenMode = 0;
    // Leaving, the guard puts back the flights, the daylight, the view and
    // the preferences the replay drew over.
}
