#include "ui/info/end_game.h"

#include <algorithm>
#include <cstdio>

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "engine/image_draw.h"
#include "engine/image_load.h"
#include "engine/image_table.h"
#include "engine/list_pane.h"
#include "engine/random.h"
#include "engine/sound_stream.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/plane_types_devices.h"
#include "game/screen_state/preferences.h"
#include "game/setup/scenario_import.h"
#include "game/sim/control_mode.h"
#include "game/sim/score.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/hover_help.h"
#include "game/screen_calls.h"
#include "ui/kit/screen_art.h"
#include "ui/kit/sound_effects.h"
#include "ui/info/score_panels.h"
#include "ui/map/map_frame.h"
#include "ui/kit/screen_kit.h"

int32_t gEndGameResult = -1;
int32_t gEndGameOutcome = -1;

namespace {

constexpr int32_t kPictureBase = 121000;
constexpr int32_t kDefenderDataId = 11, kAttackerDataId = 12;
constexpr int32_t kMusicOn = 22;

const char* AttackerColumn() {
    return gDataSet43 == 1 ? "ALLIED" : "GERMAN";
}
const char* DefenderColumn() {
    return gDataSet43 == 1 ? "AXIS" : "BRITISH";
}

int32_t ResultOfOutcome(int32_t outcome) {
    // Within each point of view the three rows run win, loss, draw.
    static constexpr int32_t kResult[12] = {1, 0, 2, 0, 1, 2, 0, 1, 2, 1, 0, 2};
    return outcome >= 0 && outcome < 12 ? kResult[outcome] : 2;
}

bool ComponentScore() {
    if (gScenarioId == 101 || gScenarioId == 108 || gScenarioId == 109) return false;
    return gLastDay >= 30 || gGameSelect == 1;
}

void Build(int32_t outcome, int32_t story, int32_t attackerLosses, int32_t defenderLosses) {
    CloseListPanes();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    ShowEndPicture(0, outcome);
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAtLiteral(50, 480, AttackerColumn());
    PrintAtLiteral(260, 480, DefenderColumn());
    // Our font is wider than the one the columns were set for: a figure
    // stands right of its caption when the caption reaches past its place.
    const int32_t gap = std::max(TextWidth("Aircraft Lost:"), TextWidth("Pilots Lost:")) + 4;
    const int32_t leftX = std::max(130, 50 + gap), rightX = std::max(340, 260 + gap);
    PrintAtLiteral(50, 510, "Aircraft Lost:");
    PrintAt(leftX, 510, "%d", attackerLosses);
    PrintAtLiteral(260, 510, "Aircraft Lost:");
    PrintAt(rightX, 510, "%d", defenderLosses);
    PrintAtLiteral(50, 525, "Pilots Lost:");
    PrintAt(leftX, 525, "%d", gPilotsKilled[0] + gPilotsMissing[0]);
    PrintAtLiteral(260, 525, "Pilots Lost:");
    PrintAt(rightX, 525, "%d", gPilotsKilled[1] + gPilotsMissing[1]);
    if (ComponentScore()) {
        const ScoreTerms terms = CurrentScoreTerms();
        const int32_t superiority = terms.superiority, industry = terms.industry, terror = terms.terror;
        PrintAtLiteral(100, 560, "Air Superiority");
        PrintAt(280, 560, "%d", superiority);
        PrintAtLiteral(100, 575, "Industry Damage");
        PrintAt(280, 575, "%d", industry);
        PrintAtLiteral(100, 590, "Terror");
        PrintAt(280, 590, "%d", terror);
        PrintAtLiteral(100, 605, "Total Score:");
        PrintAt(280, 605, "%d", superiority + industry + terror);
    } else {
        PrintAtLiteral(50, 540, "Score:");
        PrintAt(leftX, 540, "%d", gAttackerPoints);
        PrintAtLiteral(260, 540, "Score:");
        PrintAt(rightX, 540, "%d", gDefenderPoints);
    }
    char storyFile[32];
    EndStoryFile(storyFile, sizeof storyFile, outcome, story);
    SetTextColor(4);
    // The pane ends above the column names, which would stand inside it.
    if (OpenListPane(0, EngRect{50, 280, 430, 474}, -1)) {
        ListTextFile(0, storyFile, 0);
        RefreshListPane(0, false);
    }
    char label[64];
    std::snprintf(label, sizeof label, " %s DATA", AttackerColumn());
    AddLabelledButton(kAttackerDataId, 30, 670, 101161, 50, 672, label, "");
    SetHelpText(kAttackerDataId, "examine final %s data", AttackerColumn());
    std::snprintf(label, sizeof label, " %s DATA", DefenderColumn());
    AddLabelledButton(kDefenderDataId, 240, 670, 101161, 260, 672, label, "");
    SetHelpText(kDefenderDataId, "examine final %s data", DefenderColumn());
    AddLabelledButton(ID_ESCAPE, 900, 750, 101160, 920, 752, "CONTINUE", "return to main menu");
    RefreshScreen();
}

} // namespace

int32_t EndGameOutcome(int32_t result) {
    if (result < 0 || result > 2) result = 2;
    const bool humanAttacker = gControlMode == 1;
    if (gGameSelect == 0) {
        static const int32_t kComputer[3] = {1, 0, 2};
        static const int32_t kHuman[3] = {3, 4, 5};
        return humanAttacker ? kHuman[result] : kComputer[result];
    }
    static const int32_t kHuman[3] = {6, 7, 8};
    static const int32_t kComputer[3] = {10, 9, 11};
    return humanAttacker ? kHuman[result] : kComputer[result];
}

const char* EndPictureFile(int32_t outcome) {
    static constexpr const char* kPictures[12] = {
        "VeL_Allied_Victory.bmp", "VeL_Allied_Defeat.bmp", "VeL_Draw.bmp",           "VeL_Axis_Victory.bmp",
        "VeL_Axis_Defeat.bmp",    "VeL_Draw.bmp",          "KSV_Allied_Victory.bmp", "KSV_Allied_Defeat.bmp",
        "KSV_Draw.bmp",           "KSV_Axis_Victory.bmp",  "KSV_Axis_Defeat.bmp",    "KSV_Draw.bmp"};
    return outcome >= 0 && outcome < 12 ? kPictures[outcome] : "";
}

void EndStoryFile(char* out, int32_t size, int32_t outcome, int32_t story) {
    if (outcome < 0 || outcome > 11) outcome = 2;
    const bool attackerView = outcome >= 3 && outcome <= 8;
    const char* who = attackerView ? (gYear < 43 ? "gr" : "al") : (gYear < 43 ? "br" : "ax");
    static constexpr const char* kEnd[3] = {"win", "loss", "draw"};
    std::snprintf(out, size_t(size), "%s%s%02d.txt", who, kEnd[outcome % 3],
                  story < 1 || story > 5 ? 1 : story);
}

int32_t EndMusicRow(int32_t result) {
    if (result == 1) return gCurrentSide == 1 ? 94 : 97;
    if (result == 0) {
        if (gCurrentSide != 0) return 97;
        return gScenarioId == 102 || gScenarioId == 103 || gScenarioId == 107 ? 95 : 96;
    }
    return 80;
}

int32_t SideAircraftLosses(int32_t side) {
    int32_t sum = 0;
    for (int32_t t = 1; t < kPlaneTypeSlots; ++t)
        if (gPlaneType[t].speed > 0 && (t <= 200) == (side == 1)) sum += gTypeLosses[t];
    return sum;
}

void ShowEndPicture(int32_t present, int32_t outcome) {
    const char* file = EndPictureFile(outcome);
    if (!file[0]) return;
    const int32_t id = kPictureBase + outcome;
    int32_t slot = FindImage(id);
    if (slot < 1) slot = LoadImageFile(file, id, int32_t(RGB_MAGENTA));
    if (slot < 1) return;
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    DrawImageEx(&gImage[slot], 0, 0, nullptr, 0, 4000, present != 0, nullptr);
}

void ShowFinalScore(int32_t outcome) {
    PushDStack("in ShowFinalScore");
    gPrefs.word[kMusicOn] = 1;
    StopStream();
    PlaySoundEffect(EndMusicRow(ResultOfOutcome(outcome)));
    AddScore();
    const int32_t attackerLosses = SideAircraftLosses(0), defenderLosses = SideAircraftLosses(1);
    gEndGameReview = 1;
    gQuitGame = 0;
    // The engine's drawing generator: the game's own stays untouched.
    const int32_t story = int32_t(gEngineRandom.RandomBelow(5)) + 1;
    // With the computer on both sides the screen is shown once and returns at
    // once; without a display (the simulation's own tests) nothing is drawn.
    if (gControlMode == 3 || gBackBuffer == nullptr) {
        if (gBackBuffer != nullptr) Build(outcome, story, attackerLosses, defenderLosses);
        CloseListPanes();
        PopDStack();
        return;
    }
    bool redraw = true;
    for (;;) {
        if (redraw || gRedrawScreen) {
            Build(outcome, story, attackerLosses, defenderLosses);
            redraw = false;
            gRedrawScreen = 0;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(0);
        if (id == -1) continue;
        if (id == ID_ESCAPE) break;
        if (id == kDefenderDataId || id == kAttackerDataId) {
            CloseListPanes();
            if (id == kDefenderDataId)
                DefenderMenu();
            else
                BriefingMenu();
            gQuitGame = 0;
            gLoadRequest = 0;
        }
        redraw = true;
    }
    CloseListPanes();
    PopDStack();
}

void EndGame(int32_t result) {
    gEndGameResult = result;
    gEndGameOutcome = EndGameOutcome(result);
    ShowFinalScore(gEndGameOutcome);
    gContinuousPlay = 0;
    gQuitGame = 0;
}
