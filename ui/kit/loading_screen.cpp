#include "ui/kit/loading_screen.h"

#include <algorithm>

#include "app/startup.h"
#include "engine/engine.h"
#include "game/data/campaign_block.h"
#include "game/setup/data_set.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/sim/control_mode.h"
#include "ui/kit/screen_art.h"

// Defined here, below the app library that sets it, so every program that
// draws the bar links.
uint8_t gStartupLoading = 0;

namespace {

int32_t gLoadingPercent = 0;
constexpr int32_t kBarLeft = 230, kBarRight = 845, kBarY = 713;
constexpr int32_t kBlockUnlit = 113001, kBlockLit = 113002;

// "radioact.bmp" is cut into 9 x 9 blocks on first use.
const Image* Block(int32_t id) {
    int32_t slot = FindImage(id);
    if (slot < 1) {
        LoadImageCells("radioact.bmp", kBlockUnlit, 9, 9, int32_t(RGB_MAGENTA));
        slot = FindImage(id);
    }
    if (slot < 1) return nullptr;
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    return &gImage[slot];
}

constexpr int32_t kLabelX = 172, kLabelY = 710, kLabelGap = 4;

// The label start-up prints beside the bar, and the one of the loading screen.
const char* BarLabel() {
    return gStartupLoading ? "INITIALISING" : "LOADING";
}

// The bar starts right of its label, so no block covers a letter whatever
// the face's widths.
int32_t BarStart() {
    const int32_t start = gStartupLoading ? kBarLeft + 20 : kBarLeft;
    return std::max(start, kLabelX + FontTextWidth(BarLabel(), &gFontNormal) + kLabelGap);
}

// Blocks from the bar's start: count of them, or all that fit when count < 0.
void DrawBlocks(int32_t id, int32_t count) {
    const Image* b = Block(id);
    if (!b) return;
    int32_t step = b->width + 1;
    for (int32_t i = 0, x = BarStart(); x + b->width <= kBarRight && (count < 0 || i < count); i++, x += step)
        DrawImage(b, x, kBarY, nullptr, 4000, nullptr);
}

} // namespace

void DrawStartupScreen(int32_t present) {
    int32_t slot =
        LoadScreenPicture("PAXON_INTRO_01.bmp", 110000, "Error: PAXON_INTRO_01.bmp art load failed");
    DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
    // Before the fonts exist the label cannot be measured: the bar waits for
    // its first step rather than start under the label.
    if (gFontNormal.glyphCount > 0) DrawBlocks(kBlockUnlit, -1);
    if (present) RefreshScreen();
}

void AdvanceLoadingBar(int32_t percent, int32_t present, int32_t redraw) {
    if (percent == 0) {
        gLoadingPercent = 0;
        return;
    }
    gLoadingPercent += percent;
    if (gLoadingPercent > 100) gLoadingPercent = 100;
    if (redraw) {
        if (gStartupLoading)
            DrawStartupScreen(1);
        else
            ShowLoadingScreen(1);
    }
    DrawBlocks(kBlockUnlit, -1);
    if (const Image* b = Block(kBlockLit))
        DrawBlocks(kBlockLit, (kBarRight - kBarLeft) / (b->width + 1) * gLoadingPercent / 100 + 1);
    if (present) RefreshScreen();
}

void ShowLoadingScreen(int32_t present) {
    // The picture of the side that will look at the screen.
    bool defenderLooks = gControlMode == 0 || (gControlMode == 2 && gPhase != 0 && gPhase != 3);
    const char* file;
    if (gGameSelect == 0)
        file = defenderLooks ? "vel_allied_load.bmp" : "vel_axis_load.bmp";
    else
        file = defenderLooks && gDataSet43 ? "ksv_axis_load.bmp" : "ksv_allied_load.bmp";
    ResetButtons(-500, 330, -1, "");
    ReleaseLayerSurfaces();
    FreeImage(113000, true);
    int32_t slot = LoadImageFile(file, 113000, int32_t(RGB_MAGENTA));
    if (slot < 1) return;
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
    FreeImage(113000, true);
    SetTextColor(4);
    // In the face the bar is measured against, whatever the last screen chose.
    Font* const font = gCurrentFont;
    gCurrentFont = &gFontNormal;
    PrintAtLiteral(kLabelX, kLabelY, BarLabel());
    gCurrentFont = font;
    DrawBlocks(kBlockUnlit, -1);
    if (present) RefreshScreen();
}

int32_t LoadingBarPercent() {
    return gLoadingPercent;
}
