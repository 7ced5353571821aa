/*
 * Drives the game day by day through its phases. gPhase names the phase to run next, and each
 * phase function stores its successor there, so one pass of the loop falls from phase to phase and
 * a game can be entered at whichever one gPhase holds. A phase that returns false ends the loop.
 * The victory flag is set in defender planning, shapes the briefing and decides whether another
 * day begins.
 */
#include "game/sim/turn_loop.h"

#include <cstdio>

#include "app/startup.h"
#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/ai/target_selection.h"
#include "game/data/campaign_block.h"
#include "game/data/game_random.h"
#include "game/data/locations.h"
#include "game/data/markers.h"
#include "game/data/planes_pilots.h"
#include "game/screen_state/preferences.h"
#include "game/save/save_game.h"
#include "game/sim/air/movement_pass.h"
#include "game/sim/calendar.h"
#include "game/sim/control_mode.h"
#include "game/sim/day_cycle.h"
#include "game/sim/end_of_day.h"
#include "game/sim/score.h"
#include "game/sim/weather.h"
#include "game/screen_calls.h"
#include "game/save/save_time_stamp.h"
#include "game/save/replay_buffers.h"

uint8_t gEndGameReview;
uint16_t gDetectedRaidNo;
uint8_t gQuitGame;
uint8_t gLoadRequest;
uint8_t gContinuousPlay;
int16_t gCurrentSide;
uint8_t gPaused;
uint16_t gTimeStepSetting = 1;
uint16_t gCurrentHQ;
void (*gPhaseHook)(uint16_t phase);

namespace {

constexpr int32_t kPinTurnResolution = 3;
constexpr int32_t kPinPlanning = 4;

void NotePhase(uint16_t phase) {
    if (gPhaseHook) gPhaseHook(phase);
}

// A failed save keeps the slot's previous file; the player is told, as the
// day's progress is no longer safe on disk, and the game goes on.
void Autosave(int32_t slot) {
    FormatSaveTimeStamp(gSaveHeaders[slot]);
    if (SaveGame(static_cast<int16_t>(slot))) return;
    char text[240];
    std::snprintf(
        text, sizeof text, "The %s of day %d could not be written (%s); the slot keeps its previous save.",
        slot == 0 ? "daily automatic save" : "monthly save", int32_t(gDay), SaveStatusText(LastSaveStatus()));
    ShowMessageBox(text, "Save Game");
}

// Each returns false when the loop is to leave.
bool AttackerPlanning() {
    PinPhaseAffinity(kPinPlanning);
    if (!CheckEmailUsers(0)) return false;
    gCurrentHQ = 0;
    AddScore();
    AISelectTargets();
    PlanningMenu();
    // Leaving here keeps gPhase at attacker planning, so the next entry to the loop repeats this
    // phase.
    if (gQuitGame || gLoadRequest) return false;
    StartReplayRecording();
    gDetectedRaidNo = 0;
    gPhase = PHASE_ACTION;
    if (ForceEmailSave()) return false;
    ReleasePhaseAffinity();
    return true;
}

bool Action() {
    PinPhaseAffinity(kPinTurnResolution);
    if (!CheckEmailUsers(1)) return false;
    RebuildLocationIndex();
    ClearMapLines();
    ClearMapBoxes();
    RecountPlanes();
    RecountPilots();
    RecountMarkers();
    AddScore();
    ReactMenu();
    // Set before the quit test, unlike in the planning phases: a game left during the action
    // resumes at the end of the day.
    gPhase = PHASE_END_OF_DAY;
    gDailyPlotDone = 0;
    if (gQuitGame || gLoadRequest) return false;
    ReleasePhaseAffinity();
    return true;
}

void EndOfDay() {
    PinPhaseAffinity(kPinTurnResolution);
    if (gControlMode != 1) gCurrentSide = 1;
    if (gDay < gLastDay) {
        // Raised by one only while the list runs, then lowered by one rather than restored from a
        // copy, so a change made meanwhile survives.
        int32_t& level = gPrefs.word[PREF_MESSAGE_LEVEL];
        level += 1;
        EndOfDayList();
        level -= 1;
    }
    gPhase = PHASE_DEFENDER_PLANNING;
    ReleasePhaseAffinity();
}

bool DefenderPlanning(uint8_t& victory) {
    if (!CheckEmailUsers(1)) return false;
    PinPhaseAffinity(kPinPlanning);
    if (gDay > 0) {
        // Also keeps AddScore from skipping its recount, which it does only at gMenuMode 0, so the
        // check sees fresh points.
        gMenuMode = 1;
        victory = CheckVictory();
    }
    if (!victory) {
        AddScore();
        DefenderMenu();
    }
    // A quit request is passed over once the game is decided, so that the briefing phase still
    // gets its turn.
    if ((gQuitGame && !victory) || gLoadRequest) return false;
    gPhase = PHASE_BRIEFING;
    if (ForceEmailSave()) return false;
    ReleasePhaseAffinity();
    return true;
}

bool Briefing(uint8_t& victory) {
    if (!CheckEmailUsers(0)) return false;
    PinPhaseAffinity(kPinPlanning);
    // Runs the check again as side 0 in control mode 1 and then leaves the loop, ignoring the
    // check's answer. The new mode also keeps this branch from being taken again.
    if (gEndGameReview && gControlMode != 0 && gControlMode != 1) {
        gCurrentSide = 0;
        gControlMode = 1;
        gContinuousPlay = 0;
        CheckVictory();
        gCurrentSide = 1;
        return false;
    }
    if (!victory) BriefingMenu();
    if (gQuitGame || victory == 1 || gLoadRequest) return false;
    gPhase = PHASE_ATTACKER_PLANNING;
    ReleasePhaseAffinity();
    return true;
}

} // namespace

void AdvanceDay() {
    ClearRaidsAndFlights();
    ClearPlaneFlightLinks();
    NextDay();
    MakeDailyWeather();
    UpdateMoon();
    // Must come before the saves below, which are to hold the new day together with its weather
    // and seed.
    gDay = static_cast<int16_t>(gDay + 1);
    // The 1940/41 moon follows the day number, which NextDay's moon times
    // did not yet hold: the times are those that a load of the day sets.
    SetMoonTimes();
    ComputeDaylight();
    gDaySeed = static_cast<uint16_t>(Random(32000));
    Autosave(0);
    // The monthly saves use slots 31 to 42: March goes to slot 33.
    if (gDayOfMonth == 1 && gMonth >= 1 && gMonth <= 12) Autosave(gMonth + 30);
}

void GameLoop() {
    PushDStack("in GameLoop");
    NotePhase(kLoopEntry);
    // Tested after the hook has been called, so a quit request it makes stops the game before any
    // state is touched.
    if (gQuitGame) {
        PopDStack();
        return;
    }
    // A phase that leaves the loop early returns without its own release, so a pin left from the
    // last run is dropped here.
    ReleasePhaseAffinity();
    gTimeStepSetting = static_cast<uint16_t>(gTimeStep);
    gPaused = 1;
    RebuildLocationIndex();
    RecountPlaceDefences();
    UpdateGroupNavAids();
    UpdateClouds(0);
    SetMoonTimes();
    AssignAreaParents();

    // A phase code the loop does not know would never run a phase.
    if (gPhase > PHASE_END_OF_DAY) gPhase = PHASE_ATTACKER_PLANNING;
    uint8_t victory = 0;
    for (;;) {
        // Separate tests, not an else chain: each phase changes gPhase, and the next test picks it
        // up in the same pass. They stand in running order, so code 4 comes before 2 and 3.
        if (gPhase == PHASE_ATTACKER_PLANNING) {
            NotePhase(PHASE_ATTACKER_PLANNING);
            if (!AttackerPlanning()) break;
        }
        if (gPhase == PHASE_ACTION) {
            NotePhase(PHASE_ACTION);
            if (!Action()) break;
        }
        if (gPhase == PHASE_END_OF_DAY) {
            NotePhase(PHASE_END_OF_DAY);
            EndOfDay();
        }
        if (gPhase == PHASE_DEFENDER_PLANNING) {
            NotePhase(PHASE_DEFENDER_PLANNING);
            if (!DefenderPlanning(victory)) break;
        }
        if (gPhase == PHASE_BRIEFING) {
            NotePhase(PHASE_BRIEFING);
            if (!Briefing(victory)) break;
        }
        // The briefing has already set gPhase back to attacker planning, so the next pass starts
        // the new day from the top.
        if (gDay < gLastDay) {
            AdvanceDay();
        } else if (!victory) {
            // The last day was played and the check still found the game
            // undecided: the campaign is over all the same.
            break;
        }
        if (victory) break;
    }
    PopDStack();
}
