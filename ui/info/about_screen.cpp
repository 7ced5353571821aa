#include "ui/info/about_screen.h"

#include "app/trace_stack.h"
#include "engine/engine.h"
#include "game/screen_state/game_fonts.h"
#include "game/setup/game_select.h"
#include "game/data/plane_types_devices.h"
#include "game/setup/scenario_import.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_art.h"
#include "ui/info/weapons_database.h"

const char* const kGameVersion = "v1.02";

namespace {
constexpr int32_t kPictureTypes = 400;
constexpr int32_t kCloseButtonImage = 101100;

const char* const kCredits[] = {
    "Design and programming: the development team",
    "Order of battle: compiled from published unit histories",
    "Maps: drawn from public-domain coastline data",
    "Aircraft data: from published performance figures",
    "Sound and music: synthesised by our own tools",
    "Fonts: Gelasio, under the SIL Open Font License",
    "Testing: the whole team",
    "With thanks to the historians whose work",
    "records the men and machines of the air war",
    "and to everyone who played the early builds.",
};
const char* const kLegal[] = {
    "Copyright the development team.",
    "Places, units and aircraft are those of history;",
    "the people and events portrayed are not endorsed",
    "by any veterans' body or government.",
    "Press Escape or Close Window to return.",
};

void DrawAbout() {
    LoadPopupArt();
    ClearHelpTexts();
    ResetButtons(-500, 330, -1, "");
    SetFont(&gFontBold);
    SetFontColor(&gFontBold, 4);
    PrintAtLiteral(350, 215, "Paxonia");
    SetFont(&gFontNormal);
    SetFontColor(&gFontNormal, 4);
    PrintAt(232, 235, "Game Version %.20s", kGameVersion);
    PrintAt(232, 250, "OOB Version %.25s", gOobVersion ? gOobVersion : "");
    int32_t y = 300;
    for (int32_t i = 0; i < 10; i++, y += 15) {
        Font* f = i >= 5 ? &gFontThin : &gFontNormal;
        SetFont(f);
        SetFontColor(f, 4);
        PrintAtLiteral(232, y, kCredits[i]);
    }
    y = 465;
    for (int32_t i = 0; i < 5; i++, y += 15) {
        Font* f = i == 0 ? &gFontBold : &gFontNormal;
        SetFont(f);
        SetFontColor(f, 4);
        PrintAtLiteral(232, y, kLegal[i]);
    }
    SetFont(&gFontNormal);
    SetTextColor(5);
    if (const int32_t type = DrawPictureType(); type >= 0) {
        const int32_t slot = FindImage(AircraftPictureId(type));
        if (slot > 0)
            DrawImage(&gImage[slot], 422 + gImage[slot].hotX, 235 + gImage[slot].hotY, nullptr, 4000,
                      nullptr);
    }
    AddButton(ID_ESCAPE, 232, 539, kCloseButtonImage);
    PrintAtLiteral(252, 539, "Close Window");
    SetHelpText(ID_ESCAPE, "close this screen");
    UpdateScreen();
    SetFontColor(&gFontNormal, 4);
}
} // namespace

int32_t AircraftPictureId(int32_t type) {
    if (type < 0 || type >= kPictureTypes || gPlaneType[type].picture < 1) return 0;
    const bool attacker = type > 200;
    const int32_t base = gGameSelect == 0 ? (attacker ? 138000 : 136000) : (attacker ? 132000 : 134000);
    return base + gPlaneType[type].picture;
}

int32_t DrawPictureType() {
    int32_t candidates = 0;
    for (int32_t t = 0; t < kPictureTypes; t++)
        if (gPlaneType[t].picture >= 1) candidates++;
    // Without any picture the draw would never end.
    if (candidates == 0) return -1;
    // The screen's own generator: opening it never moves the game's draws.
    for (;;) {
        const int32_t t = int32_t(gEngineRandom.RandomBelow(kPictureTypes));
        if (gPlaneType[t].picture >= 1) return t;
    }
}

void ShowAboutScreen() {
    PushDStack("In ShowAboutScreen");
    const LiveMouseOptions options{1};
    bool redraw = true;
    for (;;) {
        if (redraw || gRedrawScreen) {
            DrawAbout();
            gRedrawScreen = 0;
            redraw = false;
        }
        const int32_t id = GetInput(true, true, 1);
        LiveMouse(15, 0, &options);
        if (id == 31) gScreenExit = 1;
        // Escape closes the screen even when the button's art is missing.
        const bool escape = id == -1 && gKeyCode == 27;
        if (escape) gKeyCode = 0;
        if (id == ID_ESCAPE || escape || gScreenExit) break;
    }
    PopDStack();
}

int16_t OpenWeaponsDatabase() {
    WeaponsDatabase();
    return 0;
}
