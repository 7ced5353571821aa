#include "ui/command/screen_art.h"

#include "engine/engine.h"
#include "game/data/game_select.h"

// Engine colour words, red in the low byte; entry 4 is the normal text colour.
const uint32_t gTextPalette[kTextPaletteSize] = {0x000000, 0x0000f0, 0x00f000, 0xf0a0a0, 0xf0f0f0,
                                                 0x00e0e0, 0xc0c0c0, 0x00d2ff, 0x00df1f};

void SetFontColor(Font* font, int32_t n) {
    if (!font || n < 0 || n >= kTextPaletteSize) return;
    SetFontColour(font, 0, gTextPalette[n]);
}

void SetTextColor(int32_t n) {
    SetFontColor(gCurrentFont, n);
}

int32_t LoadScreenPicture(const char* file, int32_t id, const char* fatalText) {
    int32_t slot = FindImage(id);
    if (slot < 1) slot = LoadImageFile(file, id, int32_t(RGB_MAGENTA));
    if (slot < 1) FatalError(fatalText, nullptr);
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    return slot;
}

void ShowIntroPicture() {
    int32_t slot =
        LoadScreenPicture("PAXON_INTRO_02.bmp", 110001, "Error: PAXON_INTRO_02.bmp art load failed");
    DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
}

void LoadCampaignArt() {
    const bool game43 = gGameSelect == 1;
    int32_t slot = game43 ? LoadScreenPicture("ksv_camp.bmp", 112000, "Error: ksv_camp.bmp art load failed")
                          : LoadScreenPicture("vel_camp.bmp", 112001, "Error: vel_camp.bmp art load failed");
    DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
    const int32_t mapId = game43 ? 114000 : 114500;
    if (FindImage(mapId) < 1) {
        // The map picture is decoration: a missing one is skipped.
        if (int32_t m =
                LoadImageFile(game43 ? "Ksv_campmap.bmp" : "vel_campmap.bmp", mapId, int32_t(RGB_MAGENTA));
            m > 0) {
            gImage[m].hotX = 0;
            gImage[m].hotY = 0;
        }
    }
}

void RefreshScreen() {
    UpdateScreen();
}

// The side tab art arrives with the command screens.
void DrawSideTabArt(uint32_t) {}
