/*
 * Finds or loads pictures by image id, draws them, and works out which side's art, view scheme and
 * panel place apply. Required pictures go through LoadScreenPicture, which raises a fatal error
 * when the load fails; decorations go through LoadDecoration, whose slot 0 lets the screen carry
 * on without them. The choices rest on shared globals such as gGameSelect, gYear, gCurrentSide and
 * gPanelSize. gViewNation and gViewScheme are stored results, so SetSideViewFlags has to run again
 * after the side, the year or the screen mode changes.
 */
#include "ui/kit/screen_art.h"

#include "engine/engine.h"
#include "game/setup/game_select.h"
#include "ui/kit/hover_help.h"
#include "ui/kit/screen_kit.h"

// Engine colour words, red in the low byte; entry 4 is the normal text colour.
const uint32_t gTextPalette[kTextPaletteSize] = {0x000000, 0x0000f0, 0x00f000, 0xf0a0a0, 0xf0f0f0,
                                                 0x00e0e0, 0xc0c0c0, 0x00d2ff, 0x00df1f};

void SetFontColor(Font* font, int32_t n) {
    // A null font and a negative n are ignored too, so SetTextColor may be called while no font is
    // current.
    if (!font || n < 0 || n >= kTextPaletteSize) return;
    SetFontColour(font, 0, gTextPalette[n]);
}

void SetTextColor(int32_t n) {
    SetFontColor(gCurrentFont, n);
}

int32_t LoadScreenPicture(const char* file, int32_t id, const char* fatalText) {
    int32_t slot = FindImage(id);
    // An image already loaded under the id is reused, and the file is read only when there is
    // none.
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
    // The lookup comes first so that a second visit to the screen does not load the picture again.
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

void LoadSaveMenuArt() {
    const bool game43 = gGameSelect == 1;
    const int32_t slot = LoadScreenPicture(game43 ? "ksv_save.bmp" : "vel_save.bmp", 115000,
                                           "Error: save.bmp art load failed");
    DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
}

void RefreshScreen() {
    UpdateScreen();
}

void AddStripExitButton(const char* help) {
    // A strip slot, so the whole plate answers, not only its round button.
    AddStripButton(ID_ESCAPE, 740, 0, 101070, "Exit Screen", 0, nullptr, help);
}

#include "game/data/campaign_block.h"
#include "game/sim/turn_loop.h"
#include "ui/kit/map_messages.h"
#include "ui/map/map_frame.h"
#include "ui/map/map_overlays.h"
#include "ui/map/map_view.h"
#include "ui/map/overview_map.h"
#include "ui/map/strat_map.h"
#include "ui/kit/map_pick_mode.h"
#include "ui/kit/screen_kit.h"

uint32_t gScreenMode = 0;
uint8_t gReplayView = 0;
uint32_t gViewNation = 0;
uint32_t gViewScheme = 1;

void SetSideViewFlags() {
    // Side 1 defends: the British in the 1940/41 game, the Germans in 1943/44.
    const bool defender = gCurrentSide == 1;
    // Before 43 side 0 is the German one, from 43 on it is side 1. With gYear 40 and side 0,
    // german is true, the nation is 1 and the scheme is 3.
    const bool german = gYear < 43 ? !defender : defender;
    gViewNation = german ? 1 : 0;
    const uint32_t scheme = german ? 3 : 1;
    // A screen open over the map takes the scheme one lower: 3 becomes 2 and 1 becomes 0.
    gViewScheme = gScreenMode == 0 ? scheme : scheme - 1;
}

namespace {
// Decorative art: a missing file is skipped.
int32_t LoadDecoration(const char* file, int32_t id) {
    int32_t slot = FindImage(id);
    if (slot < 1) slot = LoadImageFile(file, id, int32_t(RGB_MAGENTA));
    // Slot 0 stands for a missing picture, so a caller must test for a slot above 0 before it
    // indexes gImage.
    if (slot < 1) return 0;
    gImage[slot].hotX = 0;
    gImage[slot].hotY = 0;
    return slot;
}
} // namespace

int32_t ImageHeight(int32_t id) {
    const int32_t slot = FindImage(id);
    return slot > 0 ? gImage[slot].height : 0;
}

void DrawScreenFrame(int32_t n, const EngRect* clip) {
    static constexpr struct {
        int32_t x, y;
    } kPlaces[8] = {{821, 0}, {821, 0}, {0, 0}, {0, 68}, {0, 640}, {0, 512}, {0, 0}, {0, 0}};
    // This comes before the range check, so on the full-screen map even an n outside 0 to 7 draws
    // piece 7.
    if (gPanelSize == 3) n = 7;
    if (n < 0 || n > 7) return;
    char file[16];
    // File names count from 1 and image ids from 0: n = 2 loads if03.bmp under id 100002.
    Sprintf(file, "if%2.2d.bmp", n + 1);
    const int32_t slot = LoadDecoration(file, 100000 + n);
    if (slot < 1) return;
    // Piece 7 gets a black strip behind it, as high as the picture but as wide as the screen, so
    // the part to the right of the picture is covered as well.
    if (n == 7) {
        EngRect strip{0, 0, gScreenWidth, gImage[slot].height};
        FillRectColour(&strip, gTextPalette[0], false, nullptr, clip);
    }
    DrawImage(&gImage[slot], kPlaces[n].x, kPlaces[n].y, clip, 4000, nullptr);
}

void LoadPopupArt() {
    if (const int32_t slot = LoadDecoration("paxon_pop.bmp", 126608); slot > 0)
        DrawImage(&gImage[slot], 212, 204, nullptr, 4000, nullptr);
}

bool SideTabArt(uint32_t size, const char** file, int32_t* id) {
    // A negative size converted to the unsigned parameter becomes a large number and is refused
    // here too. On false the outputs are left as they were.
    if (size > 2) return false;
    struct Art {
        const char* file;
        int32_t id;
    };
    // [size][own side 1 / other]
    static constexpr Art kVel[3][2] = {{{"vel_alliedmin.bmp", 126604}, {"vel_axismin.bmp", 126605}},
                                       {{"vel_alliedmid.bmp", 126602}, {"vel_axismid.bmp", 126603}},
                                       {{"vel_alliedmax.bmp", 126606}, {"vel_axismax.bmp", 126607}}};
    // Used at every zoom level but 0. Only sizes 0 and 1 have wide pictures; size 2 repeats the
    // row of kVel.
    static constexpr Art kVelWide[3][2] = {{{"vel_alliedminw.bmp", 126614}, {"vel_axisminw.bmp", 126615}},
                                           {{"vel_alliedmidw.bmp", 126612}, {"vel_axismidw.bmp", 126613}},
                                           {{"vel_alliedmax.bmp", 126606}, {"vel_axismax.bmp", 126607}}};
    static constexpr Art kKsv[3][2] = {{{"ksv_axismin.bmp", 126505}, {"ksv_alliedmin.bmp", 126504}},
                                       {{"ksv_axismid.bmp", 126503}, {"ksv_alliedmid.bmp", 126502}},
                                       {{"ksv_axismax.bmp", 126507}, {"ksv_alliedmax.bmp", 126506}}};
    static constexpr Art kNoSide[3] = {
        {"vel_axisminw.bmp", 126615}, {"vel_axismid.bmp", 126603}, {"vel_axismax.bmp", 126607}};
    Art a;
    // Column 0 of the tables belongs to side 1. Outside game 1, size 0 with side 1 gives
    // vel_alliedmin.bmp at zoom 0 and vel_alliedminw.bmp at any other zoom.
    if (gGameSelect == 1)
        a = gCurrentSide == 0 || gCurrentSide == 1 ? kKsv[size][gCurrentSide == 1 ? 0 : 1] : kNoSide[size];
    else
        a = (gZoomLevel == 0 ? kVel : kVelWide)[size][gCurrentSide == 1 ? 0 : 1];
    *file = a.file;
    *id = a.id;
    return true;
}

void DrawSideTabArt(uint32_t size) {
    const char* file = nullptr;
    int32_t id = 0;
    if (!SideTabArt(size, &file, &id)) return;
    if (const int32_t slot = LoadDecoration(file, id); slot > 0)
        DrawImage(&gImage[slot], 0, 0, nullptr, 4000, nullptr);
}

namespace {
void DrawDecoration(const char* file, int32_t id, int32_t x, int32_t y) {
    if (const int32_t slot = LoadDecoration(file, id); slot > 0)
        DrawImage(&gImage[slot], x, y, nullptr, 4000, nullptr);
}
} // namespace

void LoadPrefsArt() {
    const bool game43 = gGameSelect == 1;
    DrawDecoration(game43 ? "ksv_prefs.bmp" : "vel_prefs.bmp", 118000, 0, 0);
}

void DrawSideStatArt(int32_t, int32_t side) {
    struct Art {
        const char* file;
        int32_t id;
    };
    // [1943/44 rules][side 0 / other]
    static constexpr Art kArt[2][2] = {{{"vel_axisstat.bmp", 126601}, {"vel_alliedstat.bmp", 126600}},
                                       {{"ksv_alliedstat.bmp", 126500}, {"ksv_axisstat.bmp", 226501}}};
    // The row follows gYear, not gGameSelect as the other backgrounds do.
    const Art& a = kArt[gYear < 43 ? 0 : 1][side == 0 ? 0 : 1];
    DrawDecoration(a.file, a.id, 0, 0);
    // The window stays at this rectangle until other code sets it, and code that places things by
    // it, such as AddMapToggleColumn, needs a real one first.
    gMapWindow = EngRect{-1, -1, -1, -1};
}

void DrawDoctrineArt() {
    const bool game43 = gGameSelect == 1;
    DrawDecoration(game43 ? "ksv_DoctrineBG.bmp" : "vel_DoctrineBG.bmp", game43 ? 126621 : 126620, 0, 0);
}

int32_t LoadFsMenuArt() {
    return LoadDecoration("fsmenu.bmp", 131000);
}

void DrawViewerFrame(int32_t show, int32_t x, int32_t y) {
    if (show > 0) DrawDecoration("3dviewer.bmp", 130000, x, y);
}

namespace {
constexpr int32_t kStripPane = 2;
constexpr int32_t kFsMenuLeft = 600;
constexpr int32_t kFsMenuTop = 200;
constexpr int32_t kFsMenuHeight = 300;
constexpr uint32_t kPlainPanelColour = 0xdc1c60;
} // namespace

EngRect ActionPanelRect() {
    const int32_t zoom = FindImage(kZoomInArt);
    // The pane may reach only as far as the zoom buttons' column, or the screen's edge while their
    // picture is not loaded.
    const int32_t right = gScreenWidth - (zoom > 0 ? gImage[zoom].width : 0);
    // The size without art: from column 600 to the right limit, so a limit of 1000 gives a width
    // of 400. A loaded picture replaces both measures with its own.
    int32_t width = right - kFsMenuLeft, height = kFsMenuHeight;
    if (const int32_t art = LoadFsMenuArt(); art > 0) {
        width = gImage[art].width;
        height = gImage[art].height;
    }
    // A pane too wide for its place moves left instead of being cut: with a limit of 1000 and a
    // width of 450, left is 550.
    const int32_t left = kFsMenuLeft + width > right ? right - width : kFsMenuLeft;
    // Below the pick layout's art, unless that leaves the pane no room on the screen.
    int32_t top = gPickPanelHeight > 0 ? gPickPanelHeight : kFsMenuTop;
    // On a screen 768 high, a pane of 300 below a pick panel of 500 would end at 800, so it goes
    // back to 200 and may then overlap that panel's rows.
    if (top + height > gScreenHeight) top = kFsMenuTop;
    return EngRect{left, top, left + width, top + height};
}

void ActionPanelLayout(int32_t reset) {
    if (gPanelSize != 3) return;
    const EngRect rect = ActionPanelRect();
    CloseListPane(kStripPane);
    // Without the picture the pane is filled with this plain colour; with it, the picture is drawn
    // first and the pane opens with -1 in place of a colour.
    int32_t background = int32_t(kPlainPanelColour);
    if (const int32_t art = LoadFsMenuArt(); art > 0) {
        DrawImage(&gImage[art], rect.left, rect.top, nullptr, 4000, nullptr);
        background = -1;
    }
    OpenListPane(kStripPane, rect, background);
    ResetListPane(kStripPane);
    if (reset) gPickPanelShown = 0;
}
